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
#include "engine/core/threads.hpp"

namespace engine {
namespace {

int PickThreads(int requested) {
    if constexpr (!kCanStartThreads) return 1;
    if (requested > 0) return requested;
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores == 0 ? 2u : cores, 1u, 8u));
}

// Runs job(i) for every i in [0, count) on up to `threads` threads (the caller's included).
template <typename Job>
void ParallelFor(std::size_t count, int threads, Job job) {
    // The shared counter hands each index to exactly one thread, and a thread with short jobs
    // simply takes more of them.
    std::atomic<std::size_t> next{0};
    auto work = [&]() {
        for (std::size_t i = next++; i < count; i = next++) job(i);
    };
    std::vector<std::thread> helpers;
    // The caller works too, so 3 jobs on 8 threads start 2 helpers. With no jobs the subtraction
    // wraps to a huge value, and the count check in the loop is what keeps helpers from starting.
    const std::size_t extra = std::min<std::size_t>(count, static_cast<std::size_t>(threads)) - 1;
    for (std::size_t t = 0; t < extra && count > 0; ++t) helpers.emplace_back(work);
    work();
    // The helpers use the counter and the job by reference, so they must end before this returns.
    for (auto& h : helpers) h.join();
}

}  // namespace

// The clips rendered off the caller's thread: a job list and the workers that empty it. A
// worker exits when the list is empty; a clip asked for later (music on first play) starts a
// new one. Clips reach the queue only through a weak pointer, so a clip that outlives its
// library simply stays pending.
struct ClipLibrary::RenderQueue {
    // Guards jobs, threads, running and stopping. Workers read clips and recipes without it, so
    // both must be complete before the first Enqueue().
    std::mutex mutex;
    std::condition_variable idle;
    // By entry index; read-only once Load() has returned.
    std::vector<SynthRecipe> recipes;
    std::vector<std::shared_ptr<AudioClip>> clips;
    std::deque<std::size_t> jobs;
    std::vector<std::thread> threads;
    // Workers that have not yet decided to exit, the one just being started included.
    std::size_t running = 0;
    std::size_t maxWorkers = 1;
    bool stopping = false;

    static void Enqueue(const std::shared_ptr<RenderQueue>& queue, std::size_t index) {
        std::lock_guard lock(queue->mutex);
        if (queue->stopping) return;
        if constexpr (!kCanStartThreads) {
            // No worker to hand it to: the clip is rendered by the caller that first needs it.
            queue->clips[index]->Fill(RenderSynthRecipe(queue->recipes[index]));
            return;
        }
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
                    // Finding the list empty and leaving the count happen under one lock. Were
                    // they apart, Enqueue() could count on a worker that is about to exit.
                    --queue->running;
                    queue->idle.notify_all();
                    return;
                }
                index = queue->jobs.front();
                queue->jobs.pop_front();
            }
            // Rendered outside the lock, so workers run side by side and Enqueue() does not wait
            // for a whole clip.
            queue->clips[index]->Fill(RenderSynthRecipe(queue->recipes[index]));
        }
    }

    /// Waits for the workers to finish (`stop`: after the clip each is on) and joins them.
    void Drain(bool stop) {
        std::vector<std::thread> finished;
        {
            std::unique_lock lock(mutex);
            if (stop) {
                // This is never reset, so later requests are ignored. Without `stop` the queue
                // stays usable, and a later Enqueue() can start new workers.
                stopping = true;
                jobs.clear();
            }
            idle.wait(lock, [this] { return running == 0; });
            // The threads are moved out under the lock and joined after it, so Enqueue() can
            // meanwhile add a worker to the emptied list.
            finished.swap(threads);
        }
        for (std::thread& t : finished) t.join();
    }
};

namespace {

// clips.json itself: an object with "clips" (and perhaps "comment") and nothing else.
std::optional<nlohmann::json> ReadClipList(const std::string& listPath, std::string& error) {
    std::optional<nlohmann::json> list = ReadJsonFile(listPath, error);
    if (!list) return std::nullopt;
    // The order matters: contains() has to come before the lookup, because operator[] on a
    // non-const object inserts a missing key.
    if (!list->is_object() || !list->contains("clips") || !(*list)["clips"].is_object()) {
        error = listPath + ": clips: must be an object of clip names";
        return std::nullopt;
    }
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (it.key() != "clips" && it.key() != "comment") {
            error = listPath + ": " + it.key() + ": unknown key";
            return std::nullopt;
        }
    }
    return list;
}

}  // namespace

std::optional<ClipLibrary::Entry> ClipLibrary::ReadEntry(const std::string& dir,
                                                         const std::string& where,
                                                         const std::string& name,
                                                         const nlohmann::json& e,
                                                         SynthRecipe& recipe, std::string& error) {
    namespace fs = std::filesystem;
    if (!e.is_object() || !e.contains("recipe") || !e["recipe"].is_string()) {
        error = where + ".recipe: must be the recipe's file name";
        return std::nullopt;
    }
    if (!e.contains("group") || !e["group"].is_string()) {
        error = where + ".group: must be a mixer group name";
        return std::nullopt;
    }
    // Extra keys are refused, so a misspelt or unsupported one is reported by name instead of
    // being ignored.
    for (auto k = e.begin(); k != e.end(); ++k) {
        if (k.key() != "recipe" && k.key() != "group" && k.key() != "comment") {
            error = where + "." + k.key() + ": unknown key";
            return std::nullopt;
        }
    }
    const std::string group = e["group"].get<std::string>();
    if (group != "Bgs" && group != "Sfxs" && group != "UI") {
        error = where + ".group: must be \"Bgs\", \"Sfxs\" or \"UI\", not \"" + group + "\"";
        return std::nullopt;
    }
    // Recipes must stay inside the audio folder.
    const fs::path relative = e["recipe"].get<std::string>();
    // Joining an absolute path to `dir` would discard `dir`. The ".." test goes by path component:
    // "menu/../a.json" is refused, "a..b.json" is not.
    if (relative.is_absolute() || std::any_of(relative.begin(), relative.end(),
                                              [](const fs::path& p) { return p == ".."; })) {
        error = where + ".recipe: must be a path inside " + dir;
        return std::nullopt;
    }
    Entry entry;
    entry.name = name;
    entry.recipePath = (fs::path(dir) / relative).string();
    entry.group = group;
    SynthRecipeResult parsed = LoadSynthRecipe(entry.recipePath);
    if (!parsed.recipe) {
        error = parsed.error;
        return std::nullopt;
    }
    // Must be read before the recipe is moved out. The entry's clip stays null until
    // StartRendering().
    entry.music = parsed.recipe->music;
    recipe = std::move(*parsed.recipe);
    return entry;
}

void ClipLibrary::StartRendering(std::vector<SynthRecipe> recipes,
                                 const ClipLibraryOptions& options) {
    const int threads = PickThreads(options.threads);
    enum class When { Now, Background, FirstUse };
    auto when = [&](const Entry& e) {
        // Without threads "in the background" would be at start, on the caller's time: each
        // clip is rendered when it is first played instead (a short one takes milliseconds).
        if (!kCanStartThreads && options.render != ClipRendering::AllNow) return When::FirstUse;
        switch (options.render) {
            case ClipRendering::AllNow:
                return When::Now;
            case ClipRendering::MusicInBackground:
                return e.music ? When::Background : When::Now;
            case ClipRendering::AllInBackground:
                break;
            case ClipRendering::OnFirstPlay:
                return When::FirstUse;
        }
        return e.music ? When::FirstUse : When::Background;
    };
    auto queue = std::make_shared<RenderQueue>();
    // Leave a core to the caller, which goes on starting the game.
    queue->maxWorkers = static_cast<std::size_t>(std::max(1, threads - 1));
    const std::weak_ptr<RenderQueue> weak = queue;
    std::vector<std::size_t> now, background;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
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
        m_entries[i].clip->Fill(RenderSynthRecipe(recipes[i]));
    });
    for (const Entry& e : m_entries) queue->clips.push_back(e.clip);
    queue->recipes = std::move(recipes);
    m_queue = queue;
    // Short clips first: they are the ones a player can ask for soonest.
    std::stable_sort(background.begin(), background.end(), [&](std::size_t a, std::size_t b) {
        return !m_entries[a].music && m_entries[b].music;
    });
    for (std::size_t i : background) RenderQueue::Enqueue(queue, i);
}

std::unique_ptr<ClipLibrary> ClipLibrary::Load(const std::string& dir, std::string& error,
                                               const ClipLibraryOptions& options) {
    const std::string listPath = (std::filesystem::path(dir) / "clips.json").string();
    std::optional<nlohmann::json> list = ReadClipList(listPath, error);
    if (!list) return nullptr;

    // Every recipe is read and checked before any is rendered, so a bad one costs no time.
    std::unique_ptr<ClipLibrary> library(new ClipLibrary());
    std::vector<SynthRecipe> recipes;
    const nlohmann::json& clips = (*list)["clips"];
    // The JSON library keeps object keys sorted by default, so entries follow name order, not file
    // order.
    for (auto it = clips.begin(); it != clips.end(); ++it) {
        SynthRecipe recipe;
        std::optional<Entry> entry =
            ReadEntry(dir, listPath + ": clips." + it.key(), it.key(), it.value(), recipe, error);
        if (!entry) return nullptr;
        library->m_entries.push_back(std::move(*entry));
        recipes.push_back(std::move(recipe));
    }
    library->StartRendering(std::move(recipes), options);
    return library;
}

ClipLibrary::~ClipLibrary() {
    // The queue is null when Load() gave up on a bad entry. Otherwise this blocks until each
    // worker has finished its current clip.
    if (m_queue) m_queue->Drain(true);
}

void ClipLibrary::WaitUntilReady() {
    // Requests come first, since they are what queues first-use music; Drain() waits just for work
    // already queued.
    for (const Entry& e : m_entries) e.clip->Request();
    if (m_queue) m_queue->Drain(false);
}

bool ClipLibrary::AllReady() const {
    // True for an empty list. With first-use music it stays false until every such clip has been
    // requested and rendered.
    return std::all_of(m_entries.begin(), m_entries.end(),
                       [](const Entry& e) { return e.clip->IsReady(); });
}

// Compares names exactly, case included. The pointer stays valid for the library's life, as
// entries do not change after loading.
const ClipLibrary::Entry* ClipLibrary::FindEntry(std::string_view name) const {
    for (const Entry& e : m_entries) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

// Looking a clip up does not start its rendering. The caller shares ownership, so the clip may
// outlive the library.
std::shared_ptr<const AudioClip> ClipLibrary::Find(std::string_view name) const {
    const Entry* e = FindEntry(name);
    return e ? e->clip : nullptr;
}

std::string ClipLibrary::GroupOf(std::string_view name) const {
    const Entry* e = FindEntry(name);
    return e ? e->group : std::string();
}

}  // namespace engine
