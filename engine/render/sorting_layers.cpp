/*
 * Holds the ordered layer table and answers lookups by linear search. An entry's id is what
 * renderers and groups store, while its index in the vector is its draw position, so reordering
 * the table changes ValueOf but not the stored ids. Configure rebuilds the table from a list of
 * names, and Reset restores the built-in one.
 */
#include "engine/render/sorting_layers.hpp"

#include "engine/core/engine_local.hpp"
#include "engine/core/log.hpp"

#include <algorithm>

namespace engine {
namespace {

struct Layer {
    std::string name;
    int id;
};

std::vector<Layer> DefaultLayers() {
    // Vector order is draw order: Background has id 1 but position 0, and Default has id 0 but
    // position 1.
    return {{"Background", 1}, {"Default", 0}, {"Board", 2}, {"Wood", 3},
            {"Screw", 4},      {"Effects", 5}, {"UI", 6}};
}

struct LayerTable {
    std::vector<Layer> layers = DefaultLayers();
    // Ids handed out so far, so that a name removed and added again never takes another's id.
    int nextId = 7;
};

std::vector<Layer>& Layers() {
    return EngineLocal<LayerTable>().layers;
}
int& NextId() {
    return EngineLocal<LayerTable>().nextId;
}

}  // namespace

void SortingLayers::Configure(const std::vector<std::string>& backToFront) {
    // A copy of the previous table, searched for ids to carry over while the new one is built.
    std::vector<Layer> old = Layers();
    std::vector<Layer> fresh;
    auto add = [&](const std::string& name) {
        // A repeated name is skipped, so its first occurrence sets the position.
        if (std::any_of(fresh.begin(), fresh.end(), [&](const Layer& l) { return l.name == name; }))
            return;
        auto it =
            std::find_if(old.begin(), old.end(), [&](const Layer& l) { return l.name == name; });
        // From the built-in table, the list UI, Fog, Default gives UI its old 6, Fog a new 7 (the
        // next new name gets 8) and Default 0. Only the previous table is searched, so a name
        // dropped in one call and restored in a later one gets a new id.
        const int id = name == "Default" ? kDefaultId : (it != old.end() ? it->id : NextId()++);
        fresh.push_back({name, id});
    };
    if (std::find(backToFront.begin(), backToFront.end(), "Default") == backToFront.end()) {
        add("Default");
    }
    for (const std::string& name : backToFront) add(name);
    Layers() = std::move(fresh);
}

void SortingLayers::Reset() {
    Layers() = DefaultLayers();
    // Has to stay above the highest built-in id, which is 6.
    NextId() = 7;
}

int SortingLayers::IdOf(std::string_view name) {
    for (const Layer& l : Layers()) {
        if (l.name == name) return l.id;
    }
    return -1;
}

std::string SortingLayers::NameOf(int id) {
    for (const Layer& l : Layers()) {
        if (l.id == id) return l.name;
    }
    return {};
}

int SortingLayers::ValueOf(int id) {
    const auto& layers = Layers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].id == id) return static_cast<int>(i);
    }
    // Recurses one level at most, because the built-in table and every table made by Configure
    // contain Default.
    return ValueOf(kDefaultId);
}

std::vector<std::string> SortingLayers::Names() {
    std::vector<std::string> names;
    for (const Layer& l : Layers()) names.push_back(l.name);
    return names;
}

bool SortingLayers::Assign(int& id, std::string_view name, std::string_view owner) {
    const int found = IdOf(name);
    // Ids start at 0, so a negative result can only mean that the name is unknown.
    if (found < 0) {
        LogWarning("Sorting layer '" + std::string(name) + "' does not exist; '" +
                   std::string(owner) + "' keeps its layer");
        return false;
    }
    id = found;
    return true;
}

}  // namespace engine
