// The designer files of the screens: the main menu, the gameplay screen, the level end, the
// start-up scenes, the update notice, the level picker and the skins. Every reader gets the same
// document, so a seed of one screen also explores the others' refusals.
#include "fuzz_json_input.hpp"
#include "game/scenes/gameplay_screen_content.hpp"
#include "game/scenes/level_end_builder.hpp"
#include "game/scenes/main_menu_content.hpp"
#include "game/scenes/menu_extras_content.hpp"
#include "game/scenes/skin_content.hpp"
#include "game/scenes/startup_content.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<nlohmann::json> doc = fuzz::ReadInput(data, size, "screen.json");
    if (!doc) return 0;
    for (auto art : {fuzz::AnyArt, fuzz::NoArt}) {
        std::string error;
        fuzz::ExpectReason(game::ParseMainMenuContent(*doc, "main_menu.json", error, art).has_value(),
                           error);
        error.clear();
        fuzz::ExpectReason(game::ParseSkinContent(*doc, "skins.json", error, art).has_value(), error);
    }
    std::string error;
    fuzz::ExpectReason(
        game::ParseGameplayScreenContent(*doc, "gameplay_screen.json", error).has_value(), error);
    error.clear();
    fuzz::ExpectReason(game::ParseLevelEndContent(*doc, "level_end.json", error).has_value(), error);
    error.clear();
    fuzz::ExpectReason(game::ParseUpdateNoticeContent(*doc, "update_notice.json", error).has_value(),
                       error);
    error.clear();
    fuzz::ExpectReason(game::ParseLevelPickerContent(*doc, "level_picker.json", error).has_value(),
                       error);
    game::StartupContent startup;
    (void)game::ParseStartupContent(*doc, startup);  // returns its error; empty is success
    return 0;
}
