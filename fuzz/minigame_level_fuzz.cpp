// One mini-game level file: parsed as the content reader does, then checked by its level reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <nlohmann/json.hpp>
#include "engine/content/json_file.hpp"
#include "game/scenes/minigame_scene_content.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<nlohmann::json> doc = engine::ParseJsonText(text, "day_01.json", error);
    if (!doc) return 0;
    if (!game::ParseMiniLevel(*doc, "day_01.json", error) && error.empty()) std::abort();
    return 0;
}
