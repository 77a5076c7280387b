#include "game/scenes/main_menu_scene.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/render/sprite_library.hpp"
#include "engine/ui/canvas.hpp"
#include "game/flow/parent_fitter.hpp"
#include "game/menu/main_menu_manager.hpp"
#include "game/live/master_pass.hpp"
#include "game/menu/next_level_label.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/scenes/currency_store_builder.hpp"
#include "game/scenes/daily_reward_builder.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/master_pass_builder.hpp"
#include "game/scenes/lucky_spin_builder.hpp"
#include "game/scenes/menu_extras_builder.hpp"
#include "game/scenes/monthly_challenge_builder.hpp"
#include "game/scenes/race_builder.hpp"
#include "game/scenes/settings_panel_builder.hpp"
#include "game/scenes/skin_content.hpp"
#include "game/scenes/skin_store_builder.hpp"
#include "game/scenes/trophy_league_builder.hpp"
#include "game/scenes/ui_widgets.hpp"
#include "game/store/currency_store_controller.hpp"

namespace game {

using namespace widgets;
using engine::Button;
using engine::RectTransform;
using engine::SceneObject;
using engine::Text;
using engine::Vec2;

namespace {

// Reference layout, canvas units (1080 x 1920).
constexpr float kTopBarY = -96;
constexpr Vec2 kBalanceSize{300, 84};
constexpr float kFeatureSize = 176;
constexpr float kSideX = 385;
constexpr float kFeatureRows[] = {410, 120, -170};
constexpr Vec2 kCaptionSize{290, 124};
constexpr float kCaptionFont = 40;
/// The lock label sits beside its button, over the middle of the menu.
constexpr Vec2 kLockSize{586, 124};
constexpr float kLockFont = 42;
constexpr Vec2 kPlaySize{660, 230};
constexpr float kPlayY = -500;
constexpr float kBottomY = -775;
constexpr float kBottomX = 345;
/// Text on the panels' cream face.
constexpr engine::Color kInk{0.36f, 0.2f, 0.09f, 1};

void SetStoreOpener(const engine::Ref<Button>& button, SceneObject* store,
                    Store::CurrencyStoreController* controller, float snap, MainMenuManager& menu);

/// A balance at the top: the pill with its currency and number, and the green plus that opens
/// the currency store.
Text* Balance(const char* pillName, const char* textName, const char* plusName,
              SceneObject* parent, float x, const char* icon, engine::Ref<Button>& plus) {
    RectTransform* pill = Pinned(pillName, parent, {0.5f, 1}, {x, kTopBarY}, kBalanceSize);
    AddImage(pill, "hud_pill", false);
    AddIcon(Pinned("icon", pill->Owner(), {0, 0.5f}, {44, 0}, {80, 80}), icon);
    // Room for five digits between the currency and the plus.
    Text* text = AddLabel(Stretched(textName, pill->Owner(), {84, 4}, {-66, -4}), 48);
    RectTransform* add = Pinned(plusName, pill->Owner(), {1, 0.5f}, {-34, 0}, {68, 68});
    plus = MakeButton(add, "button_round_green");
    AddIcon(Widget("icon", add->Owner(), {0, 0}, {42, 42}), "icon_plus");
    return text;
}

/// The label a locked feature shows when tapped: a padlock and the level it opens at, beside the
/// button towards the middle of the menu (`towardsRight` for the left column). It is the
/// button's first child and starts hidden.
void LockLabelOf(SceneObject* button, bool towardsRight) {
    const float x = (kFeatureSize / 2 + kLockSize.x / 2 - 6) * (towardsRight ? 1 : -1);
    RectTransform* label = Widget("lockLabel", button, {x, 0}, kLockSize);
    AddImage(label, "label_dark", false);
    AddIcon(Pinned("padlock", label->Owner(), {0, 0.5f}, {46, 0}, {56, 64}), "lock_badge");
    Text* text = AddLabel(Stretched("text", label->Owner(), {84, 8}, {-16, -8}), kLockFont);
    text->lineSpacing = 0.95f;
    Hide(label);
}

struct Feature {
    SceneObject* slot;
    Button* button;
    Text* caption;
};

/// One feature of the menu: its button with the caption on a dark label under it. Its lock
/// label goes beside the button, towards `lockTowardsRight`. `captionWord` none leaves the
/// caption for the code to write.
Feature FeatureButton(const char* slotName, const char* buttonName, SceneObject* parent, Vec2 pos,
                      const char* face, const char* icon, const WordIDs* captionWord,
                      bool lockTowardsRight) {
    RectTransform* slot =
        Widget(slotName, parent, pos, {kCaptionSize.x, kFeatureSize + kCaptionSize.y - 10});
    RectTransform* rt = Pinned(buttonName, slot->Owner(), {0.5f, 1}, {0, -kFeatureSize / 2},
                               {kFeatureSize, kFeatureSize});
    Button* button = MakeButton(rt, face);
    LockLabelOf(rt->Owner(), lockTowardsRight);
    if (icon) AddIcon(Widget("icon", rt->Owner(), {0, 4}, {120, 120}), icon);
    // The caption's label tucks under the button's lip.
    RectTransform* plate =
        Pinned("captionPlate", slot->Owner(), {0.5f, 0}, {0, kCaptionSize.y / 2 - 10}, kCaptionSize);
    AddImage(plate, "hud_pill", false);
    RectTransform* captionRt = Stretched("caption", plate->Owner(), {10, 4}, {-10, -4});
    Text* caption = captionWord ? AddWord(captionRt, *captionWord, kCaptionFont)
                                : AddLabel(captionRt, kCaptionFont);
    caption->lineSpacing = 0.85f;
    // Its own button keeps the lock label, which draws over the caption below; so the plate
    // moves before the button among the slot's children.
    plate->Owner()->GetTransform().SetSiblingIndex(0);
    return {slot->Owner(), button, caption};
}

/// A red mark with an exclamation on a button's top-right corner; starts hidden.
SceneObject* AttentionMark(const char* name, SceneObject* button) {
    RectTransform* mark = Widget(name, button, {kFeatureSize / 2 - 22, kFeatureSize / 2 - 22},
                                 {64, 64});
    AddIcon(mark, "badge_alert");
    Hide(mark);
    return mark->Owner();
}

void BuildTopBar(MainMenuManager& menu, SceneObject* panel) {
    AllMenuTexts& t = menu.mUI.mTexts;
    AllMenuButtons& b = menu.mUI.mButtons;
    t.goldScrew = Balance("goldScrewPill", "goldScrew", "screwTStore", panel, -375,
                          "icon_golden_screw", b.screwTStore);
    t.silverCard = Balance("silverCardPill", "silverCard", "silverTicketStore", panel, -70,
                           "ticket_silver", b.silverTicketStore);
    t.blueCard = Balance("blueCardPill", "blueCard", "blueTicketStore", panel, 235,
                         "ticket_blue", b.blueTicketStore);
    RectTransform* setting = Pinned("Setting", panel, {1, 1}, {-72, kTopBarY}, {124, 124});
    b.Setting = MakeButton(setting, "button_round_blue");
    AddIcon(Widget("icon", setting->Owner(), {0, 0}, {76, 76}), "icon_settings");
}

void BuildCentre(SceneObject* panel) {
    RectTransform* logo = Pinned("logo", panel, {0.5f, 1}, {0, -300}, {820, 230});
    AddImage(logo, "menu_logo", false);
    Text* name = AddLabel(Stretched("title", logo->Owner(), {70, 40}, {-70, -30}), 110);
    name->text = "Plankfall";
    AddIcon(Widget("mascot", panel, {0, 110}, {380, 560}), "mascot_silver");
}

void BuildSides(MainMenuManager& menu, SceneObject* panel) {
    AllMenuButtons& b = menu.mUI.mButtons;
    AllMenuExtras& x = menu.mUI.mExtras;
    const WordIDs daily = WordIDs::DailyRewardID, spin = WordIDs::LuckySpinID,
                  quest = WordIDs::QuestID, pass = WordIDs::MasterPassID,
                  league = WordIDs::TrophyLeagueID;
    b.dailyReward = FeatureButton("dailyRewardSlot", "dailyReward", panel,
                                  {-kSideX, kFeatureRows[0]}, "button_round_orange",
                                  "icon_calendar", &daily, true)
                        .button;
    b.spinner = FeatureButton("spinnerSlot", "spinner", panel, {-kSideX, kFeatureRows[1]},
                              "button_round_orange", "icon_wheel", &spin, true)
                    .button;
    b.dailyQuest = FeatureButton("dailyQuestSlot", "dailyQuest", panel, {-kSideX, kFeatureRows[2]},
                                 "button_round_orange", "icon_quest", &quest, true)
                       .button;
    b.masterPass = FeatureButton("masterPassSlot", "masterPass", panel, {kSideX, kFeatureRows[0]},
                                 "button_round_blue", "icon_pass", &pass, false)
                       .button;
    Feature trophy = FeatureButton("trophyLeagueSlot", "trophyLeagueBtn", panel,
                                   {kSideX, kFeatureRows[1]}, "button_round_blue", nullptr, &league,
                                   false);
    // Its second child is the attention indicator, under the icon.
    AttentionMark("leagueIndicator", trophy.button->Owner());
    AddIcon(Widget("icon", trophy.button->Owner(), {0, 4}, {120, 120}), "icon_trophy");
    b.trophyLeagueBtn = trophy.button;

    // The race button: the code writes its caption and shows the running race's picture.
    Feature race = FeatureButton("raceBtnObject", "ballonRace", panel, {kSideX, kFeatureRows[2]},
                                 "button_round_blue", nullptr, nullptr, false);
    x.raceBtnObject = race.slot;
    x.raceBtnText = race.caption;
    SceneObject* raceButton = race.button->Owner();
    RectTransform* image = Widget("raceBtnImage", raceButton, {0, 4}, {120, 120});
    x.raceBtnImage = image->Owner()->AddComponent<engine::Image>();
    x.raceBtnImage->color = {1, 1, 1, 0};
    x.raceBtnImage->raycastTarget = false;
    RectTransform* balloon = Stretched("ballonRaceSprite", image->Owner());
    AddIcon(balloon, "icon_balloon");
    x.ballonRaceSprite = balloon->Owner();
    RectTransform* screw = Stretched("ScrewRaceSprite", image->Owner());
    AddIcon(screw, "icon_race_flag");
    x.ScrewRaceSprite = screw->Owner();
    Hide(screw);
    x.raceFinishIndicator = AttentionMark("raceFinishIndicator", raceButton);
    b.ballonRace = race.button;
}

void BuildBottom(MainMenuManager& menu, SceneObject* panel) {
    AllMenuButtons& b = menu.mUI.mButtons;
    RectTransform* play = Widget("play", panel, {0, kPlayY}, kPlaySize);
    b.play = MakeButton(play, "button_green");
    AddIcon(Pinned("icon", play->Owner(), {0, 0.5f}, {100, 6}, {110, 110}), "icon_play");
    AddWord(Stretched("label", play->Owner(), {170, 84}, {-40, -16}), WordIDs::PlayID, 96);
    Text* level = AddLabel(Pinned("level", play->Owner(), {0.5f, 0}, {65, 58}, {420, 70}), 50);
    level->Owner()->AddComponent<NextLevelLabel>()->currentText = level;

    const WordIDs skins = WordIDs::SkinsID, shop = WordIDs::StoreID;
    b.skinStore = FeatureButton("skinStoreSlot", "skinStore", panel, {-kBottomX, kBottomY},
                                "button_round_orange", "icon_brush", &skins, true)
                      .button;
    b.Store = FeatureButton("StoreSlot", "Store", panel, {kBottomX, kBottomY},
                            "button_round_orange", "icon_shop", &shop, false)
                  .button;
}

/// The no-connection notice: a card just above Play that leaves Play itself free, so the next
/// tap once the connection is back goes straight on.
SceneObject* BuildNetPanel(SceneObject* panel) {
    RectTransform* card = Widget("NetPanel", panel, {0, kPlayY + 250}, {780, 220});
    AddImage(card, "panel");
    AddIcon(Pinned("icon", card->Owner(), {0, 0.5f}, {130, 0}, {170, 170}), "icon_no_connection");
    Text* oops = AddWord(Stretched("message", card->Owner(), {240, 40}, {-130, -40}),
                         WordIDs::OopsID, 80, kInk);
    oops->alignment = engine::TextAnchor::MiddleLeft;
    RectTransform* close = Pinned("netPanelClose", card->Owner(), {1, 0.5f}, {-80, 0}, {110, 110});
    MakeButton(close, "button_round_red")
        ->onClick.AddSceneListener([o = engine::Ref<SceneObject>(card->Owner())] {
            PanelPop::Close(o.Get());
        });
    AddIcon(Widget("icon", close->Owner(), {0, 0}, {66, 66}), "icon_close");
    Hide(card);
    return card->Owner();
}

void BuildLoadingScreen(MainMenuManager& menu, SceneObject* root, const engine::SpritePtr& bg) {
    RectTransform* layer = Stretched("loadingScreen", root);
    RectTransform* background = Widget("background", layer->Owner(), {0, 0}, {1080, 1920});
    background->Owner()->AddComponent<engine::Image>()->sprite = bg;
    background->Owner()->AddComponent<ParentFitter>();
    AddIcon(Widget("mascot", layer->Owner(), {0, 170}, {360, 520}), "mascot_silver");
    RectTransform* bar = Widget("loadingBarFrame", layer->Owner(), {0, -330}, {720, 64});
    AddImage(bar, "bar_bg", false);
    engine::Image* fill =
        AddImage(Stretched("loadingBar", bar->Owner(), {8, 8}, {-8, -8}), "bar_fill", false);
    fill->type = engine::ImageType::Filled;
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->fillOrigin = engine::FillOrigin::Left;
    fill->SetFillAmount(0);
    menu.mUI.mExtras.loadingBar = fill;
    Hide(layer);
    menu.mUI.mExtras.loadingScreen = layer->Owner();
}

}  // namespace

MainMenuManager* BuildMainMenuScene(const MainMenuContent& content) {
    engine::ConstructionScope scope;
    SceneObject* root = engine::CreateObject("MainMenuManager");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::CanvasScaleMode::Expand;
    auto* menu = root->AddComponent<MainMenuManager>();
    // The backgrounds by CurrentBgSkin are the skin store's background page.
    for (const std::string& name :
         SkinNamesByNumber(SkinSettings().backgrounds, &SkinEntryContent::look)) {
        menu->bgSprites.push_back(GameContent::Sprite(name));
    }

    // Drawn at the reference size and stretched over whatever shape the window has.
    RectTransform* bg = Widget("menuBg", root, {0, 0}, {1080, 1920});
    menu->mUI.mExtras.menuBg = bg->Owner()->AddComponent<engine::Image>();
    menu->mUI.mExtras.menuBg->raycastTarget = false;
    bg->Owner()->AddComponent<ParentFitter>();

    // Later siblings draw on top: the store, settings, the notice and loading over the menu.
    SceneObject* panel = Stretched("mainMenu", root)->Owner();
    menu->mUI.mPanels.mainMenu = panel;
    BuildTopBar(*menu, panel);
    BuildCentre(panel);
    BuildSides(*menu, panel);
    BuildBottom(*menu, panel);
    // Under the stores: running out of tickets opens the currency store over the calendar.
    BuildMonthlyChallenge(*menu, root);

    SceneObject* store = BuildCurrencyStore(*menu, root, content);
    auto* controller = store->GetComponentInChildren<Store::CurrencyStoreController>(true);
    AllMenuButtons& b = menu->mUI.mButtons;
    SetStoreOpener(b.Store, store, controller, 0, *menu);
    SetStoreOpener(b.screwTStore, store, controller, 0, *menu);
    SetStoreOpener(b.blueTicketStore, store, controller, 0, *menu);
    SetStoreOpener(b.silverTicketStore, store, controller, -1, *menu);
    if (b.currencyStoreClose) {
        b.currencyStoreClose->onClick.AddSceneListener([s = engine::Ref<SceneObject>(store)] {
            PanelPop::Close(s.Get());
        });
    }

    BuildSkinStore(*menu, root, SkinSettings());
    ConnectRaces(*menu);
    BuildDailyReward(*menu, root, DailyRewardSettings());
    BuildLuckySpin(*menu, root, LuckySpinSettings());
    BuildSettingsPanel(root, b.Setting.Get());
    menu->mUI.mPanels.NetPanel = BuildNetPanel(panel);
    BuildLoadingScreen(*menu, root,
                       menu->bgSprites.empty() ? nullptr : menu->bgSprites.front());
    BuildMasterPass(menu);
    return menu;
}

namespace {

/// Opens the store scrolled to `snap` (below 0: to the silver section, as its section button
/// would), with fresh balances.
void SetStoreOpener(const engine::Ref<Button>& button, SceneObject* store,
                    Store::CurrencyStoreController* controller, float snap, MainMenuManager& menu) {
    if (!button) return;
    engine::Button* silverSection = nullptr;
    if (snap < 0) {
        if (SceneObject* o = store->FindDescendant("silverSection", true)) {
            silverSection = o->GetComponent<engine::Button>();
        }
    }
    button->onClick.AddSceneListener([s = engine::Ref<SceneObject>(store),
                                      c = engine::Ref<Store::CurrencyStoreController>(controller),
                                      section = engine::Ref<engine::Button>(silverSection), snap,
                                      m = engine::Ref<MainMenuManager>(&menu)] {
        if (!s) return;
        PanelPop::Show(s.Get(), true);
        if (m) m->UpdateUIEconomy();
        if (section) {
            section->onClick.Invoke();
        } else if (c) {
            c->SnapTo(snap);
        }
    });
}

}  // namespace

void RegisterMainMenuScene(engine::Engine& engine, std::shared_ptr<const MainMenuContent> content,
                           std::shared_ptr<const MenuExtrasContent> extras) {
    MasterPass::InstallMenuLookup();
    engine.RegisterScene(kMainMenuScene, [content, extras] {
        MainMenuManager* menu = BuildMainMenuScene(*content);
        if (extras) BuildMenuExtras(*menu, *extras);
        // The league lives on from its first menu; a later copy removes itself.
        BuildTrophyLeague();
    });
    if (!extras) return;
    // The menu with its level picker open, for designers and testers.
    engine.RegisterScene(kDemoLevelsScene, [content, extras] {
        MainMenuManager* menu = BuildMainMenuScene(*content);
        BuildMenuExtras(*menu, *extras);
        OpenLevelPicker(*menu);
    });
}

std::string RegisterMainMenuFromContent(engine::Engine& engine,
                                        const std::filesystem::path& contentDir) {
    std::string error;
    auto content = LoadMainMenuContent(contentDir, error);
    if (!content) return error;
    auto extras = LoadMenuExtrasContent(contentDir, error);
    if (!extras) return error;
    RegisterMainMenuScene(engine, std::make_shared<const MainMenuContent>(std::move(*content)),
                          std::make_shared<const MenuExtrasContent>(std::move(*extras)));
    return {};
}

}  // namespace game
