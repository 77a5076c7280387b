#include "engine/audio/clip_library.hpp"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/synth.hpp"

namespace engine {
namespace {

int PickThreads(int requested) {
    if (requested > 0) return requested;
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores == 0 ? 2u : cores, 1u, 8u));
}

// Runs job(i) for every i in [0, count) on up to `threads` threads (the caller's included).
template <typename Job>
void ParallelFor(std::size_t count, int threads, Job job) {
    std::atomic<std::size_t> next{0};
    auto work = [&]() {
        for (std::size_t i = next++; i < count; i = next++) job(i);
    };
    std::vector<std::thread> helpers;
    const std::size_t extra = std::min<std::size_t>(count, static_cast<std::size_t>(threads)) - 1;
    for (std::size_t t = 0; t < extra && count > 0; ++t) helpers.emplace_back(work);
    work();
    for (auto& h : helpers) h.join();
}

}  // namespace

std::unique_ptr<ClipLibrary> ClipLibrary::Load(const std::string& dir, std::string& error,
                                               const ClipLibraryOptions& options) {
    namespace fs = std::filesystem;
    const std::string listPath = (fs::path(dir) / "clips.json").string();
    std::ifstream in(listPath, std::ios::binary);
    if (!in) {
        error = listPath + ": cannot be read";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json list;
    try {
        list = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        error = listPath + ": is not valid JSON: " + e.what();
        return nullptr;
    }
    if (!list.is_object() || !list.contains("clips") || !list["clips"].is_object()) {
        error = listPath + ": clips: must be an object of clip names";
        return nullptr;
    }
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it.key() != "clips" && it.key() != "comment") {
            error = listPath + ": " + it.key() + ": unknown key";
            return nullptr;
        }
    }

    std::unique_ptr<ClipLibrary> library(new ClipLibrary());
    std::vector<SynthRecipe> recipes;
    for (auto it = list["clips"].begin(); it != list["clips"].end(); ++it) {
        const std::string where = listPath + ": clips." + it.key();
        const nlohmann::json& e = it.value();
        if (!e.is_object() || !e.contains("recipe") || !e["recipe"].is_string()) {
            error = where + ".recipe: must be the recipe's file name";
            return nullptr;
        }
        if (!e.contains("group") || !e["group"].is_string()) {
            error = where + ".group: must be a mixer group name";
            return nullptr;
        }
        for (auto k = e.begin(); k != e.end(); ++k) {
            if (k.key() != "recipe" && k.key() != "group" && k.key() != "comment") {
                error = where + "." + k.key() + ": unknown key";
                return nullptr;
            }
        }
        const std::string group = e["group"].get<std::string>();
        if (group != "Bgs" && group != "Sfxs" && group != "UI") {
            error = where + ".group: must be \"Bgs\", \"Sfxs\" or \"UI\", not \"" + group + "\"";
            return nullptr;
        }
        // Recipes must stay inside the audio folder.
        const fs::path relative = e["recipe"].get<std::string>();
        if (relative.is_absolute() || std::any_of(relative.begin(), relative.end(),
                                                  [](const fs::path& p) { return p == ".."; })) {
            error = where + ".recipe: must be a path inside " + dir;
            return nullptr;
        }
        Entry entry;
        entry.name = it.key();
        entry.recipePath = (fs::path(dir) / relative).string();
        entry.group = group;
        SynthRecipeResult parsed = LoadSynthRecipe(entry.recipePath);
        if (!parsed.recipe) {
            error = parsed.error;
            return nullptr;
        }
        entry.music = parsed.recipe->music;
        entry.clip = AudioClip::MakePending(entry.name, parsed.recipe->sampleRate,
                                            SynthLengthEstimate(*parsed.recipe));
        library->m_entries.push_back(std::move(entry));
        recipes.push_back(std::move(*parsed.recipe));
    }

    const int threads = PickThreads(options.threads);
    std::vector<std::size_t> now, later;
    for (std::size_t i = 0; i < library->m_entries.size(); ++i) {
        const bool music = library->m_entries[i].music;
        const bool background = options.render == ClipRendering::AllInBackground ||
                                (options.render == ClipRendering::MusicInBackground && music);
        (background ? later : now).push_back(i);
    }
    // Short clips first: they are the ones a player can ask for soonest.
    std::stable_sort(later.begin(), later.end(), [&](std::size_t a, std::size_t b) {
        return !library->m_entries[a].music && library->m_entries[b].music;
    });
    ParallelFor(now.size(), threads, [&](std::size_t k) {
        const std::size_t i = now[k];
        library->m_entries[i].clip->Fill(RenderSynthRecipe(recipes[i]));
    });
    if (!later.empty()) {
        // The background threads own their recipes; the clips are shared with the entries.
        using Job = std::pair<SynthRecipe, std::shared_ptr<AudioClip>>;
        auto jobs = std::make_shared<std::vector<Job>>();
        for (std::size_t i : later)
            jobs->emplace_back(std::move(recipes[i]), library->m_entries[i].clip);
        auto next = std::make_shared<std::atomic<std::size_t>>(0);
        // Leave a core to the caller, which goes on starting the game.
        const std::size_t workers =
            std::min(jobs->size(), static_cast<std::size_t>(std::max(1, threads - 1)));
        for (std::size_t t = 0; t < workers; ++t) {
            library->m_background.emplace_back([jobs, next]() {
                for (std::size_t i = (*next)++; i < jobs->size(); i = (*next)++) {
                    (*jobs)[i].second->Fill(RenderSynthRecipe((*jobs)[i].first));
                }
            });
        }
    }
    return library;
}

ClipLibrary::~ClipLibrary() {
    WaitUntilReady();
}

void ClipLibrary::WaitUntilReady() {
    for (auto& t : m_background) {
        if (t.joinable()) t.join();
    }
    m_background.clear();
}

bool ClipLibrary::AllReady() const {
    return std::all_of(m_entries.begin(), m_entries.end(),
                       [](const Entry& e) { return e.clip->IsReady(); });
}

const ClipLibrary::Entry* ClipLibrary::FindEntry(std::string_view name) const {
    for (const Entry& e : m_entries) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

std::shared_ptr<const AudioClip> ClipLibrary::Find(std::string_view name) const {
    const Entry* e = FindEntry(name);
    return e ? e->clip : nullptr;
}

std::string ClipLibrary::GroupOf(std::string_view name) const {
    const Entry* e = FindEntry(name);
    return e ? e->group : std::string();
}

}  // namespace engine
