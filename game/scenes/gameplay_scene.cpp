/*
 * Turns the level files into the gameplay scene in two stages. At registration the files are read
 * once, both layouts of each level are parsed, and the finished list is stored in the scene's
 * build callback. At each load that callback builds fresh objects from the list: hub, registry,
 * levels, timer and time display, then the puzzle parts and the screen, which work from the filled
 * registry. Timer events reach the hub and the display through listeners.
 */
#include "game/scenes/gameplay_scene.hpp"

#include <cstdio>

#include "engine/core/engine.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/level_manager.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/flow/time_handler.hpp"
#include "game/flow/time_presenter.hpp"
#include "game/scenes/gameplay_screen_builder.hpp"
#include "game/scenes/layout_builder.hpp"
#include "game/scenes/puzzle_scene.hpp"
#include "game/scenes/tutorial_builder.hpp"

namespace game {

namespace {

/// "Level_01" for the first level.
std::string LevelObjectName(std::size_t index) {
    char buffer[32];
    // Two digits are a minimum, not a limit: index 0 gives "Level_01" and index 99 gives
    // "Level_100". The prefix, the 20 digits of the largest 64-bit number and the terminator need
    // 27 bytes, so 32 are enough.
    std::snprintf(buffer, sizeof buffer, "Level_%02zu", index + 1);
    return buffer;
}

}  // namespace

void BuildGameplayScene(const std::vector<LevelContent>& levels) {
    engine::SceneObject* hubObject = engine::CreateObject("GameController");
    auto* hub = hubObject->AddComponent<GameController>();
    hub->gameState = GameState::Gameplay;

    auto* registry = engine::CreateObject("ReferenceManager")->AddComponent<ReferenceManager>();

    auto* levelManager = engine::CreateObject("LevelManager")->AddComponent<LevelManager>();
    levelManager->loadFromScene = true;
    // Each part's layout sits inactive under its level until the level manager picks one.
    engine::SceneObject* levelRoot = engine::CreateObject("Levels");
    // Levels enter the manager in list order, so a level's index there matches its index in the
    // content and its object is numbered one higher.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelContent& content = levels[i];
        engine::SceneObject* level = engine::CreateObject(LevelObjectName(i), levelRoot);
        engine::SceneObject* normal = BuildLayout(content.normalLayout, "Normal", level);
        engine::SceneObject* hard = BuildLayout(content.hardLayout, "Hard", level);
        // The hand tutorial teaches the first move of the very first part a player meets.
        if (i == 0) BuildTutorial(content.normalLayout, normal);
        LevelInfo info;
        // Both lists put normal first and hard second; a part's time and its object are paired by
        // that position, so change the two orders together.
        info.leveltime = {content.normal.time, content.hard.time};
        info.levelObject = {engine::Ref<engine::SceneObject>(normal),
                            engine::Ref<engine::SceneObject>(hard)};
        levelManager->levels.push_back(std::move(info));
    }

    auto* timer = engine::CreateObject("TimeHandler")->AddComponent<TimeHandler>();
    timer->isMainGame = true;
    timer->levelManager = levelManager;
    // Running out of time fails the part through the hub.
    timer->onTimerOver.AddSceneListener([hubRef = engine::Ref<GameController>(hub)] {
        // The Ref guards against a hub destroyed before the timer fires; the event is then
        // ignored.
        if (hubRef) hubRef->LevelFailedByTime();
    });

    engine::SceneObject* presenterObject = engine::CreateObject("TimePresenter");
    auto* presenter = presenterObject->AddComponent<TimePresenter>();
    engine::SceneObject* textObject = engine::CreateObject("TimerText", presenterObject);
    textObject->AddComponent<engine::RectTransform>();
    auto* text = textObject->AddComponent<engine::Text>();
    text->alignment = engine::TextAnchor::MiddleCenter;
    presenter->timeHandler = timer;
    presenter->TimerText = text;
    // Subscribed after the presenter has its timer and text, so the first event already finds both
    // set.
    timer->OnTimerValueChange.AddSceneListener(
        [presenterRef = engine::Ref<TimePresenter>(presenter)] {
            if (presenterRef) presenterRef->UpdateTimerText();
        });

    // The registry must be filled before the two builders below, since they receive it and would
    // otherwise see these members unset.
    registry->_gameController = hub;
    registry->_levelManager = levelManager;
    registry->_timeManager = timer;
    BuildPuzzleParts(*registry, *levelManager);
    // Power-ups are wired only when a screen was built; a null result leaves the rest of the scene
    // in place without them.
    if (UIManager* ui = BuildGameplayScreen(*registry, *timer, presenter)) WirePuzzlePowerUps(*ui);
}

void RegisterGameplayScene(engine::Engine& engine,
                           std::shared_ptr<const std::vector<LevelContent>> levels) {
    // The callback owns a share of the list, which therefore lives as long as the registration.
    // The list is const, so one load of the scene cannot alter the levels seen by the next.
    engine.RegisterScene(kGameplayScene, [levels] { BuildGameplayScene(*levels); });
}

std::optional<std::vector<LevelContent>> LoadGameplayContent(const std::filesystem::path& contentDir,
                                                             std::string& error) {
    auto levels = LoadLevelContent(contentDir / "levels", error);
    if (!levels) return std::nullopt;
    // Iterates by reference because the parsed layouts are written back into the list. The prefix
    // given to ParseLayout names the file and which of its two layouts is being read. One bad
    // layout discards the whole list, so the caller never gets a partly parsed one.
    for (LevelContent& level : *levels) {
        auto normal = ParseLayout(level.normal.layout, level.file + ": normal.layout", error);
        if (!normal) return std::nullopt;
        auto hard = ParseLayout(level.hard.layout, level.file + ": hard.layout", error);
        if (!hard) return std::nullopt;
        level.normalLayout = std::move(*normal);
        level.hardLayout = std::move(*hard);
    }
    return levels;
}

std::string RegisterGameplayFromContent(engine::Engine& engine,
                                        const std::filesystem::path& contentDir) {
    std::string error;
    auto levels = LoadGameplayContent(contentDir, error);
    // Returning before the registration means broken content leaves the engine without this scene.
    if (!levels) return error;
    RegisterGameplayScene(engine,
                          std::make_shared<const std::vector<LevelContent>>(std::move(*levels)));
    return {};
}

}  // namespace game
