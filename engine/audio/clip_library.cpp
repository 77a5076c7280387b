#include "engine/audio/clip_library.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/synth.hpp"
#include "engine/content/json_file.hpp"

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

// The clips rendered off the caller's thread: a job list and the workers that empty it. A
// worker exits when the list is empty; a clip asked for later (music on first play) starts a
// new one. Clips reach the queue only through a weak pointer, so a clip that outlives its
// library simply stays pending.
struct ClipLibrary::RenderQueue {
    std::mutex mutex;
    std::condition_variable idle;
    // By entry index; read-only once Load() has returned.
    std::vector<SynthRecipe> recipes;
    std::vector<std::shared_ptr<AudioClip>> clips;
    std::deque<std::size_t> jobs;
    std::vector<std::thread> threads;
    std::size_t running = 0;
    std::size_t maxWorkers = 1;
    bool stopping = false;

    static void Enqueue(const std::shared_ptr<RenderQueue>& queue, std::size_t index) {
        std::lock_guard lock(queue->mutex);
        if (queue->stopping) return;
        queue->jobs.push_back(index);
        if (queue->running < queue->maxWorkers && queue->running < queue->jobs.size()) {
            ++queue->running;
            queue->threads.emplace_back(&RenderQueue::Work, queue);
        }
    }

    static void Work(std::shared_ptr<RenderQueue> queue) {
        for (;;) {
            std::size_t index = 0;
            {
                std::lock_guard lock(queue->mutex);
                if (queue->stopping || queue->jobs.empty()) {
                    --queue->running;
                    queue->idle.notify_all();
                    return;
                }
                index = queue->jobs.front();
                queue->jobs.pop_front();
            }
            queue->clips[index]->Fill(RenderSynthRecipe(queue->recipes[index]));
        }
    }

    /// Waits for the workers to finish (`stop`: after the clip each is on) and joins them.
    void Drain(bool stop) {
        std::vector<std::thread> finished;
        {
            std::unique_lock lock(mutex);
            if (stop) {
                stopping = true;
                jobs.clear();
            }
            idle.wait(lock, [this] { return running == 0; });
            finished.swap(threads);
        }
        for (std::thread& t : finished) t.join();
    }
};

std::unique_ptr<ClipLibrary> ClipLibrary::Load(const std::string& dir, std::string& error,
                                               const ClipLibraryOptions& options) {
    namespace fs = std::filesystem;
    const std::string listPath = (fs::path(dir) / "clips.json").string();
    std::optional<nlohmann::json> read = ReadJsonFile(listPath, error);
    if (!read) return nullptr;
    nlohmann::json& list = *read;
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
        library->m_entries.push_back(std::move(entry));
        recipes.push_back(std::move(*parsed.recipe));
    }

    const int threads = PickThreads(options.threads);
    enum class When { Now, Background, FirstUse };
    auto when = [&](const Entry& e) {
        switch (options.render) {
            case ClipRendering::AllNow:
                return When::Now;
            case ClipRendering::MusicInBackground:
                return e.music ? When::Background : When::Now;
            case ClipRendering::AllInBackground:
                break;
        }
        return e.music ? When::FirstUse : When::Background;
    };
    auto queue = std::make_shared<RenderQueue>();
    // Leave a core to the caller, which goes on starting the game.
    queue->maxWorkers = static_cast<std::size_t>(std::max(1, threads - 1));
    const std::weak_ptr<RenderQueue> weak = queue;
    std::vector<std::size_t> now, background;
    for (std::size_t i = 0; i < library->m_entries.size(); ++i) {
        Entry& e = library->m_entries[i];
        const When w = when(e);
        std::function<void()> onFirstUse;
        if (w == When::FirstUse) {
            onFirstUse = [weak, i] {
                if (auto q = weak.lock()) RenderQueue::Enqueue(q, i);
            };
        }
        e.clip = AudioClip::MakePending(e.name, recipes[i].sampleRate,
                                        SynthLengthEstimate(recipes[i]), std::move(onFirstUse));
        if (w == When::Now) now.push_back(i);
        if (w == When::Background) background.push_back(i);
    }
    ParallelFor(now.size(), threads, [&](std::size_t k) {
        const std::size_t i = now[k];
        library->m_entries[i].clip->Fill(RenderSynthRecipe(recipes[i]));
    });
    for (const Entry& e : library->m_entries) queue->clips.push_back(e.clip);
    queue->recipes = std::move(recipes);
    library->m_queue = queue;
    // Short clips first: they are the ones a player can ask for soonest.
    std::stable_sort(background.begin(), background.end(), [&](std::size_t a, std::size_t b) {
        return !library->m_entries[a].music && library->m_entries[b].music;
    });
    for (std::size_t i : background) RenderQueue::Enqueue(queue, i);
    return library;
}

ClipLibrary::~ClipLibrary() {
    if (m_queue) m_queue->Drain(true);
}

void ClipLibrary::WaitUntilReady() {
    for (const Entry& e : m_entries) e.clip->Request();
    if (m_queue) m_queue->Drain(false);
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
