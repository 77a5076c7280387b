/*
 * Turns the league's JSON into checked settings and builds the league's object tree from them.
 * Each reader returns an error text, empty when the value was good, and the parse stops at the
 * first error, so settings are kept only after the whole file has passed. Building starts with the
 * league and its standings component, which point at each other; the panel builders then create
 * the widgets and store them in the fields of those two. Every panel starts hidden, and its
 * buttons call back into the league or close the panel. The kept settings are the one piece of
 * state shared between calls.
 */
#include "game/scenes/trophy_league_builder.hpp"

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/content/json_file.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefab.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/vertical_layout_group.hpp"
#include "game/live/players_manager.hpp"
#include "game/live/trophy_league.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/menu/sound_manager.hpp"
#include "game/scenes/game_content.hpp"
#include "game/scenes/ui_widgets.hpp"

namespace game {

using namespace widgets;
using engine::Button;
using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Text;
using engine::Vec2;

namespace {

// --- content ------------------------------------------------------------------------------------

const char* const kTierNames[] = {"bronzeleague", "silverleague", "goldleague", "platinumleague"};

struct UnitName {
    const char* name;
    LeagueTimeUnit unit;
};
// The match against these names is exact, so "days" or "Day" is refused.
constexpr UnitName kUnits[] = {{"Minutes", LeagueTimeUnit::Minutes},
                               {"Hours", LeagueTimeUnit::Hours},
                               {"Days", LeagueTimeUnit::Days}};

// Gives a JSON value as it would stand in the file, for error lines. A dump of 41 characters or
// more becomes its first 37 and three dots, 40 in all, so a big array in the wrong place cannot
// flood the message.
std::string Describe(const nlohmann::json& v) {
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Accepts both bounds themselves. `out` is written on success only, so a caller's default survives
// a bad value. `at` is the entry's path, which starts the message.
std::string ReadInt(const nlohmann::json& v, const std::string& at, int low, int high, int& out) {
    const std::optional<std::int64_t> n = engine::JsonWholeNumber(v);
    // The bounds are compared in 64 bits before the cast below, so 5000000000 is refused here
    // instead of being cut down to some int that might pass.
    if (!n || *n < low || *n > high) {
        return at + ": must be a whole number from " + std::to_string(low) + " to " +
               std::to_string(high) + ", got " + Describe(v);
    }
    out = static_cast<int>(*n);
    return {};
}

// Follows the same contract as ReadInt: inclusive bounds, and `out` untouched on error.
std::string ReadFloat(const nlohmann::json& v, const std::string& at, float low, float high,
                      float& out) {
    const std::optional<float> f = engine::JsonFloat(v);
    if (!f || *f < low || *f > high) {
        return at + ": must be a number from " + Describe(low) + " to " + Describe(high) +
               ", got " + Describe(v);
    }
    out = *f;
    return {};
}

// Checks the keys of one object in both directions. `v` must already be known to be an object.
// Once this returns empty, the callers can use at() on the listed keys without it throwing. With
// `at` empty the key stands alone ("timer: missing"); otherwise the path leads it
// ("leagues[2].leagueName: missing").
std::string CheckKeys(const nlohmann::json& v, const std::string& at,
                      std::initializer_list<const char*> known) {
    // Unknown keys are looked for before missing ones, so a misspelt "Timer" is reported under the
    // name that stands in the file and not as a missing "timer".
    for (const auto& [key, value] : v.items()) {
        // A key that starts with an underscore is skipped, which leaves room for notes in the
        // file.
        if (key.starts_with("_")) continue;
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (!found) return (at.empty() ? key : at + "." + key) + ": unknown entry";
    }
    for (const char* k : known) {
        if (!v.contains(k)) return (at.empty() ? std::string(k) : at + "." + k) + ": missing";
    }
    return {};
}

// Reads one entry of "leagues". On an error `out` may be half filled, and the caller drops it.
// `aiPlayers` must be the count already checked by the caller, because the list of names is
// measured against it.
std::string ReadTier(const nlohmann::json& v, const std::string& at, int aiPlayers,
                     LeagueData& out) {
    if (!v.is_object()) return at + ": must be an object, got " + Describe(v);
    if (std::string e = CheckKeys(v, at, {"leagueName", "timeUnitLeague", "leagueDuration",
                                          "leagueMaxBadges", "topPlayersReward", "aiPlayersNames"});
        !e.empty()) {
        return e;
    }
    const nlohmann::json& name = v.at("leagueName");
    if (!name.is_string() || name.get<std::string>().empty()) {
        return at + ".leagueName: must be a tier name, got " + Describe(name);
    }
    out.leagueName = name.get<std::string>();
    const nlohmann::json& unit = v.at("timeUnitLeague");
    const UnitName* u = nullptr;
    // get<std::string>() throws on a value that is not a string, so the type is tested first; such
    // a value leaves `u` null and ends in the error below.
    for (const UnitName& candidate : kUnits) {
        if (unit.is_string() && unit.get<std::string>() == candidate.name) u = &candidate;
    }
    if (!u) return at + ".timeUnitLeague: must be Minutes, Hours or Days, got " + Describe(unit);
    out.timeUnitLeague = u->unit;
    // A league of some minutes at least and a few years at most: a zero length would end every
    // league as it starts.
    if (std::string e = ReadFloat(v.at("leagueDuration"), at + ".leagueDuration", 0.01f, 100000.0f,
                                  out.leagueDuration);
        !e.empty()) {
        return e;
    }
    // At least 1, so no tier can have a badge maximum of zero.
    if (std::string e = ReadInt(v.at("leagueMaxBadges"), at + ".leagueMaxBadges", 1, 1000000000,
                                out.leagueMaxBadges);
        !e.empty()) {
        return e;
    }
    const nlohmann::json& rewards = v.at("topPlayersReward");
    // Ten is the minimum, not the exact length: further entries are checked and kept too. Index 0
    // stands for place 1.
    if (!rewards.is_array() || rewards.size() < 10) {
        return at + ".topPlayersReward: must list the golden screws of at least places 1 to 10";
    }
    // The list is replaced, not added to, so entries already in `out` cannot shift the places.
    out.topPlayersReward.clear();
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        int amount = 0;
        if (std::string e = ReadInt(rewards[i], at + ".topPlayersReward[" + std::to_string(i) + "]",
                                    1, 1000000, amount);
            !e.empty()) {
            return e;
        }
        out.topPlayersReward.push_back(amount);
    }
    const nlohmann::json& names = v.at("aiPlayersNames");
    // With 99 computer players, 98 names are refused and 99 pass; surplus names are kept. The cast
    // to an unsigned type is sound because the count was checked to be 98 or more.
    if (!names.is_array() || names.size() < static_cast<std::size_t>(aiPlayers)) {
        return at + ".aiPlayersNames: must name each of the " + std::to_string(aiPlayers) +
               " computer players";
    }
    out.aiPlayersNames.clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!names[i].is_string() || names[i].get<std::string>().empty()) {
            return at + ".aiPlayersNames[" + std::to_string(i) + "]: must be a name, got " +
                   Describe(names[i]);
        }
        out.aiPlayersNames.push_back(names[i].get<std::string>());
    }
    return {};
}

// Holds the settings for the rest of the run. It is empty until the first load and is handed out
// by reference, so that the loader can fill it and the getter can read it in place.
std::optional<TrophyLeagueContent>& KeptSettings() {
    static std::optional<TrophyLeagueContent> kept;
    return kept;
}

// --- layout -------------------------------------------------------------------------------------

/// Every place takes this much of the list, so the scroll table's targets land on the player's
/// group of seven.
constexpr float kRowPitch = 124.3f;
constexpr float kListWidth = 880;
/// The standings show about nine and a half rows.
constexpr float kViewportHeight = 1190;
constexpr Vec2 kLeaguePanelSize{980, 1560};
// Five whole rows: 5 * 124.3 = 621.5 units.
constexpr float kWinViewportHeight = 5 * kRowPitch;
constexpr Vec2 kWinPanelSize{960, 860};
constexpr int kTrophies = 10;
// Within this unnamed namespace the name hides widgets::kInk, which has the same value. Code in
// `game` outside it would see both, and the bare name would be ambiguous there.
constexpr Color kInk{0.36f, 0.2f, 0.09f, 1};
constexpr Color kRowInk{1, 1, 1, 1};
constexpr Color kGoldInk{1, 0.84f, 0.32f, 1};

// Stays silent when there is no sound manager, so the buttons also work without one.
void PlayClick(MenuAudioClips clip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayMenuBtn(clip);
}

// Returns the button without a handler, since what closing means differs from panel to panel. The
// cross on top ignores presses, so they reach the round face under it.
Button* CornerClose(SceneObject* panel) {
    RectTransform* close = Pinned("closeBtn", panel, {1, 1}, {-30, -30}, {130, 130});
    Button* button = MakeButton(close, "button_round_red");
    AddIcon(Widget("icon", close->Owner(), {0, 0}, {80, 80}), "icon_close");
    return button;
}

// The label's box is inset by 30 at the sides, 20 below and 10 above, which leaves 500 x 120 of
// the 560 x 150 button for the word.
Button* WordButton(const char* name, SceneObject* parent, Vec2 pos, const char* face, WordIDs word) {
    RectTransform* rt = Widget(name, parent, pos, {560, 150});
    Button* button = MakeButton(rt, face);
    AddWord(Stretched("label", rt->Owner(), {30, 20}, {-30, -10}), word, 60);
    return button;
}

/// One row of the standings: place (number or medal), name, badges with a trophy, and the reward
/// beside the paid places. The row fills one pitch of the list.
TrophyLeaguePlayer* MakeRow(const char* name, SceneObject* parent, bool isRealPlayer) {
    RectTransform* rt = engine::CreateUiObject(name, parent);
    // No position is set here: in a list the column's layout group places the row, and the
    // floating bar is placed by its builder.
    rt->sizeDelta = {kListWidth, kRowPitch};
    auto* row = rt->Owner()->AddComponent<TrophyLeaguePlayer>();
    row->isRealPlayer = isRealPlayer;
    row->playerObject = rt->Owner();
    // The inset makes the gap between neighbours: the face is 114.3 high in a pitch of 124.3, and
    // the row itself still fills the whole pitch, as the scroll arithmetic needs.
    RectTransform* face = Stretched("face", rt->Owner(), {6, 5}, {-6, -5});
    // The player's own row stands out in green among the computer players.
    AddImage(face, isRealPlayer ? "button_green" : "hud_pill", false);

    RectTransform* rankRt = Pinned("playerRankText", face->Owner(), {0, 0.5f}, {70, 0}, {110, 90});
    row->playerRankText = AddLabel(rankRt, 50, kRowInk);
    // The medal shares its spot with the place number, so it starts hidden and only one of the two
    // shows.
    RectTransform* medal = Pinned("playerRankImage", face->Owner(), {0, 0.5f}, {70, 0}, {96, 96});
    row->playerRankImage = AddIcon(medal, "medal_gold");
    Hide(medal);
    RectTransform* nameRt = Stretched("playerNameText", face->Owner(), {140, 10}, {-370, -10});
    row->playerNameText = AddLabel(nameRt, 46, kRowInk, engine::TextAnchor::MiddleLeft);
    // Keeps a long player name on one line, so it cannot wrap out of the row.
    row->playerNameText->horizontalOverflow = engine::HorizontalWrapMode::Overflow;

    // Measured from the face's right edge, this box runs from 360 to 170, the reward box from 170
    // to 10, and the name stops at 370. Widening one of the three means moving its neighbours.
    RectTransform* badges = Pinned("badges", face->Owner(), {1, 0.5f}, {-265, 0}, {190, 90});
    AddIcon(Pinned("icon", badges->Owner(), {0, 0.5f}, {34, 0}, {64, 64}), "icon_trophy");
    row->playerBadgesText =
        AddLabel(Stretched("playerBadgesText", badges->Owner(), {70, 0}, {0, 0}), 46, kRowInk,
                 engine::TextAnchor::MiddleLeft);
    RectTransform* reward = Pinned("playerRewardImage", face->Owner(), {1, 0.5f}, {-90, 0}, {160, 84});
    row->playerRewardImage = AddImage(reward, "label_dark", false);
    AddIcon(Pinned("icon", reward->Owner(), {0, 0.5f}, {34, 0}, {56, 56}), "icon_golden_screw");
    row->playerRewardText =
        AddLabel(Stretched("playerRewardText", reward->Owner(), {62, 0}, {-8, 0}), 40, kGoldInk);
    // A new row shows no reward, as most places have none until the row is told otherwise.
    Hide(reward);

    // The line hangs on the row and not on the inset face, so it lies along the bottom 6 units of
    // the full pitch.
    RectTransform* line = Pinned("playerBottomLineImage", rt->Owner(), {0.5f, 0}, {0, 3}, {kListWidth - 60, 6});
    row->playerBottomLineImage = AddImage(line, "bar_bg", false);
    // The row gets both looks, the one for the top three and the normal one, so its pictures and
    // colours can be switched later without asking the content again.
    row->rank1Sprite = GameContent::Sprite("medal_gold");
    row->rank2Sprite = GameContent::Sprite("medal_silver");
    row->rank3Sprite = GameContent::Sprite("medal_bronze");
    row->bottomLineTop3Sprite = GameContent::Sprite("bar_fill");
    row->bottomLineNormalSprite = GameContent::Sprite("bar_bg");
    row->nameColorTop3 = kGoldInk;
    row->nameColorNormal = kRowInk;
    return row;
}

/// A column of rows hanging from its top and as tall as its rows.
RectTransform* Column(const char* name, SceneObject* parent) {
    RectTransform* rt = engine::CreateUiObject(name, parent);
    // Anchored along the parent's top edge with the pivot at the top, so the column takes the
    // parent's width and grows downwards as rows are added. With a centred pivot, new rows would
    // also push the first one up.
    rt->SetAnchors({0, 1}, {1, 1});
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 0};
    rt->Owner()->AddComponent<engine::VerticalLayoutGroup>()->childAlignment =
        engine::TextAnchor::UpperCenter;
    // The fitter takes the height from the layout group's preferred size, so the zero height set
    // above is only a start value.
    rt->Owner()->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    return rt;
}

/// A clipped list that scrolls up and down, with its content column.
engine::ScrollRect* ScrollList(const char* name, SceneObject* parent, Vec2 pos, Vec2 size,
                               const char* contentName, RectTransform*& content) {
    RectTransform* view = Widget(name, parent, pos, size);
    // The rows' own pictures and labels let presses through, so this background is what a drag
    // over the list lands on.
    AddImage(view, "panel_inset");
    auto* scroll = view->Owner()->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollMovementType::Clamped;
    // The column goes back through the reference parameter, because the callers need it as the
    // parent for their rows.
    content = Column(contentName, view->Owner());
    scroll->content = content;
    return scroll;
}

void BuildJoinPanel(TrophyLeague& league, SceneObject* root) {
    RectTransform* layer = DimmedLayer("joinLeaguePanel", root);
    RectTransform* panel = Panel("panel", layer->Owner(), {0, 0}, {900, 980});
    TitleRibbon(panel->Owner(), WordIDs::TrophyLeagueID);
    AddIcon(Widget("icon", panel->Owner(), {0, 150}, {300, 300}), "icon_trophy");
    Text* pitch = AddWord(Widget("message", panel->Owner(), {0, -100}, {760, 200}),
                          WordIDs::JoinTrohpyLeagueWinEpicPrizesId, 56, kInk);
    pitch->lineSpacing = 0.95f;
    // The handlers hold a Ref and test it before use, so a press does nothing when the league is
    // gone.
    const engine::Ref<TrophyLeague> self(&league);
    WordButton("joinBtn", panel->Owner(), {0, -340}, "button_green", WordIDs::JoinID)
        ->onClick.AddSceneListener([self] {
            PlayClick(MenuAudioClips::Default);
            if (self) self->FirstTimeLeagueStart();
        });
    // This one captures the layer and not the league: closing the invitation leaves the league's
    // state alone.
    CornerClose(panel->Owner())->onClick.AddSceneListener([o = engine::Ref<SceneObject>(layer->Owner())] {
        PlayClick(MenuAudioClips::BackBtn);
        PanelPop::Close(o.Get());
    });
    // The layer is what gets hidden, so the dimming and the panel come and go together.
    Hide(layer);
    league.joinLeaguePanel = layer->Owner();
}

void BuildLeaguePanel(TrophyLeague& league, PlayersManager& standings, SceneObject* root) {
    RectTransform* layer = DimmedLayer("leaguePanel", root);
    // Below the banner at the top of the screen.
    RectTransform* panel = Panel("panel", layer->Owner(), {0, -80}, kLeaguePanelSize);
    // Laid out like TitleRibbon, but with a plain label: the title is the current tier's name,
    // filled in by the league, and not a fixed word from the word list.
    RectTransform* ribbon = Pinned("titleRibbon", panel->Owner(), {0.5f, 1}, {0, -10}, kRibbonSize);
    AddImage(ribbon, "panel_ribbon", false);
    league.leagueNameText = AddLabel(Stretched("leagueNameText", ribbon->Owner(), {90, 24}, {-90, -10}), kTitleFont);
    league.leagueNameText->horizontalOverflow = engine::HorizontalWrapMode::Overflow;

    RectTransform* clock = Pinned("clock", panel->Owner(), {0.5f, 1}, {0, -205}, {480, 90});
    AddImage(clock, "label_dark", false);
    AddIcon(Pinned("icon", clock->Owner(), {0, 0.5f}, {48, 0}, {64, 64}), "icon_timer");
    league.timerText = AddLabel(Stretched("timerText", clock->Owner(), {90, 4}, {-20, -4}), 50);

    RectTransform* contentPanel = nullptr;
    // The top edge is at 1560 / 2 - 270 = 510 above the panel's centre, 20 below the clock, whose
    // lower edge is 250 from the panel's top. The list's centre is then 510 - 595 = -85 and its
    // bottom -680, which leaves 100 units of panel below it.
    const float listTop = kLeaguePanelSize.y / 2 - 270;
    engine::ScrollRect* scroll = ScrollList("scrollRect", panel->Owner(),
                                            {0, listTop - kViewportHeight / 2},
                                            {kListWidth + 20, kViewportHeight}, "contentPanel",
                                            contentPanel);
    league.scrollRect = scroll;
    league.contentPanel = contentPanel;
    // The order of these two columns is the order on screen: the top three must be created first
    // to stand above the rest.
    standings.top3ParentObj = Column("top3ParentObj", contentPanel->Owner());
    standings.content = Column("content", contentPanel->Owner());
    // The player's row is made once, here. The computer players' rows come from the
    // `playerObj.build` function set in BuildTrophyLeague.
    standings.realPlayer = MakeRow("realPlayer", standings.content->Owner(), true);

    const engine::Ref<TrophyLeague> self(&league);
    CornerClose(panel->Owner())->onClick.AddSceneListener([self] {
        PlayClick(MenuAudioClips::BackBtn);
        if (self) self->CloseLeaguePanel(false);
    });
    Hide(layer);
    league.leaguePanel = layer->Owner();
}

// Builds the two outcomes of a finished league. Neither panel gets a corner cross, so its one
// button, which runs the league's own closing step, is the way out of it.
void BuildResultPanels(TrophyLeague& league, SceneObject* root) {
    const engine::Ref<TrophyLeague> self(&league);
    {
        RectTransform* layer = DimmedLayer("leagueSuccessPanel", root);
        RectTransform* panel = Panel("panel", layer->Owner(), {0, 0}, {900, 1000});
        TitleRibbon(panel->Owner(), WordIDs::CongratulationsID);
        AddIcon(Widget("icon", panel->Owner(), {0, 190}, {260, 260}), "icon_trophy");
        AddWord(Widget("promoted", panel->Owner(), {0, -20}, {760, 110}),
                WordIDs::YouHaveBeenPromotedID, 56, kInk);
        // Created without text, because the amount depends on the place reached.
        league.successRewardText =
            AddLabel(Widget("successRewardText", panel->Owner(), {0, -150}, {760, 110}), 56, kInk);
        WordButton("collectBtn", panel->Owner(), {0, -350}, "button_green", WordIDs::CollectRewardID)
            ->onClick.AddSceneListener([self] {
                PlayClick(MenuAudioClips::Default);
                if (self) self->CollectReward();
            });
        Hide(layer);
        league.leagueSuccessPanel = layer->Owner();
    }
    {
        RectTransform* layer = DimmedLayer("leagueFailPanel", root);
        RectTransform* panel = Panel("panel", layer->Owner(), {0, 0}, {900, 900});
        TitleRibbon(panel->Owner(), WordIDs::OopsID);
        AddIcon(Widget("icon", panel->Owner(), {0, 150}, {240, 240}), "icon_trophy")->color = {0.6f, 0.6f, 0.6f, 1};
        AddWord(Widget("message", panel->Owner(), {0, -70}, {760, 160}),
                WordIDs::YouStayedIntheSameLeagueID, 56, kInk);
        WordButton("closeBtn", panel->Owner(), {0, -300}, "button_blue", WordIDs::OkId)
            ->onClick.AddSceneListener([self] {
                PlayClick(MenuAudioClips::BackBtn);
                if (self) self->CloseFailLeague();
            });
        Hide(layer);
        league.leagueFailPanel = layer->Owner();
    }
}

/// The standings card over the level-complete screen: the list of places, the player's bar that
/// the trophies fly into, and the trophies themselves. It leaves the screen's continue button
/// below it free.
void BuildWinPanel(PlayersManager& standings, SceneObject* root, int places) {
    // A bare stretched rect and not a DimmedLayer: it has no picture of its own, so presses beside
    // the card reach the screen below. The card spans from 330 - 430 = -100 to 760 around the
    // screen's centre.
    RectTransform* winPanel = Stretched("winPanel", root);
    RectTransform* card = Panel("card", winPanel->Owner(), {0, 330}, kWinPanelSize);
    TitleRibbon(card->Owner(), WordIDs::LeaderBoardID);
    RectTransform* winContent = nullptr;
    engine::ScrollRect* scroll = ScrollList("scrollRect", card->Owner(), {0, -40},
                                            {kListWidth + 20, kWinViewportHeight}, "winContent",
                                            winContent);
    scroll->vertical = true;
    standings.scrollRect = scroll;
    standings.winContent = winContent;
    // One row for each place, the player's included, and all in the computer players' look; the
    // player's green row is the separate bar below.
    for (int i = 0; i < places; ++i) {
        standings.winAIPlayers.emplace_back(MakeRow("winAIPlayer", winContent->Owner(), false));
    }
    // The bar floats over the middle of the list until the list has scrolled to its place.
    TrophyLeaguePlayer* bar = MakeRow("winPlayerBar", card->Owner(), true);
    // The same -40 as the list's centre, so the bar starts over the middle of the five visible
    // rows. Being a child of the card, it does not move when the list scrolls.
    bar->GetTransform().SetLocalPosition({0, -40, 0});
    standings.winPlayerBar = bar;

    // The trophies leave from the level-complete screen's trophy badge.
    RectTransform* from = Widget("trophies", winPanel->Owner(), {300, -230}, {140, 140});
    // The ten trophies wait hidden on one spot and are kept in the standings' list, so none has to
    // be created while they fly.
    for (int i = 0; i < kTrophies; ++i) {
        RectTransform* trophy = Widget("trophy", from->Owner(), {0, 0}, {110, 110});
        AddIcon(trophy, "icon_trophy");
        Hide(trophy);
        standings.trophies.emplace_back(trophy);
    }
    Hide(winPanel);
    standings.winPanel = winPanel->Owner();
}

}  // namespace

// `error` is written on failure only, and then the result is empty; no partly read content gets
// out.
std::optional<TrophyLeagueContent> ParseTrophyLeagueContent(const nlohmann::json& data,
                                                            const std::string& file,
                                                            std::string& error) {
    auto fail = [&](const std::string& what) {
        error = file + ": " + what;
        return std::nullopt;
    };
    if (!data.is_object()) return fail("must be an object");
    if (std::string e = CheckKeys(data, "", {"requiredLevelToUnlock", "scrollSnapDuration",
                                             "AIPlayers", "timer", "leagues"});
        !e.empty()) {
        return fail(e);
    }
    TrophyLeagueContent c;
    if (std::string e = ReadInt(data.at("requiredLevelToUnlock"), "requiredLevelToUnlock", 0,
                                100000, c.requiredLevelToUnlock);
        !e.empty()) {
        return fail(e);
    }
    if (std::string e = ReadFloat(data.at("scrollSnapDuration"), "scrollSnapDuration", 0, 10,
                                  c.scrollSnapDuration);
        !e.empty()) {
        return fail(e);
    }
    // The standings hold the player and the computer players of one batch; past 98 rows no
    // second batch is made.
    if (std::string e = ReadInt(data.at("AIPlayers"), "AIPlayers", 98, 500, c.AIPlayers); !e.empty()) {
        return fail(e);
    }
    if (std::string e = ReadFloat(data.at("timer"), "timer", 0, 1, c.timer); !e.empty()) {
        return fail(e);
    }
    const nlohmann::json& tiers = data.at("leagues");
    if (!tiers.is_array() || tiers.empty()) return fail("leagues: must list the tiers");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        LeagueData tier;
        const std::string at = "leagues[" + std::to_string(i) + "]";
        if (std::string e = ReadTier(tiers[i], at, c.AIPlayers, tier); !e.empty()) return fail(e);
        // insert() reports false for a name already in the set, so the second tier of that name is
        // the one blamed.
        if (!seen.insert(tier.leagueName).second) {
            return fail(at + ".leagueName: \"" + tier.leagueName + "\" is given twice");
        }
        c.leagues.push_back(std::move(tier));
    }
    // Only the presence of these four is required. Further tiers are allowed, and the file's order
    // is kept as it stands.
    for (const char* name : kTierNames) {
        if (!seen.contains(name)) return fail(std::string("leagues: no tier \"") + name + "\"");
    }
    return c;
}

// Both failures return before the assignment at the end, so a broken file leaves earlier settings
// in place. A good one replaces them.
std::string LoadTrophyLeagueSettings(const std::filesystem::path& contentDir) {
    std::string error;
    const std::filesystem::path path = contentDir / kTrophyLeagueFile;
    std::optional<nlohmann::json> data = engine::ReadJsonFile(path, error);
    if (!data) return error;
    std::optional<TrophyLeagueContent> c = ParseTrophyLeagueContent(*data, path.string(), error);
    if (!c) return error;
    KeptSettings() = std::move(*c);
    return {};
}

// The reference stays valid for the whole run, but a later successful load changes the content
// behind it.
const TrophyLeagueContent& TrophyLeagueSettings() {
    std::optional<TrophyLeagueContent>& kept = KeptSettings();
    if (!kept) {
        if (std::string error = LoadTrophyLeagueSettings(GameContent::Folder()); !error.empty()) {
            engine::LogError(error);
            // Default settings with no tiers are stored, so the file is not read, nor its error
            // logged, again on the next call.
            kept.emplace();
        }
    }
    return *kept;
}

TrophyLeague* BuildTrophyLeague(const TrophyLeagueContent& content) {
    engine::ConstructionScope scope;
    SceneObject* root = engine::CreateObject("TrophyLeague");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::CanvasScaleMode::Expand;
    // Over the menu and the gameplay screen, whose panels it opens over.
    canvas->sortingOrder = 30;
    auto* league = root->AddComponent<TrophyLeague>();
    // The tiers are copied, so the league does not depend on how long `content` lives.
    // `totalLeagues` must keep matching this list's size.
    league->leagues = content.leagues;
    league->totalLeagues = static_cast<int>(content.leagues.size());
    league->requiredLevelToUnlock = content.requiredLevelToUnlock;
    league->scrollSnapDuration = content.scrollSnapDuration;

    SceneObject* holder = engine::CreateObject("playersManager", root);
    auto* standings = holder->AddComponent<PlayersManager>();
    standings->trophyLeague = league;
    standings->AIPlayers = content.AIPlayers;
    standings->timer = content.timer;
    // Captures nothing, so it can be called long after this build has returned. It gives back the
    // row's object, not its component.
    standings->playerObj.build = [](SceneObject* parent) {
        return MakeRow("aiPlayer", parent, false)->Owner();
    };
    league->playersManager = standings;

    // One place more than there are computer players, for the player: 99 of them make 100 rows.
    BuildWinPanel(*standings, root, content.AIPlayers + 1);
    BuildLeaguePanel(*league, *standings, root);
    BuildJoinPanel(*league, root);
    BuildResultPanels(*league, root);
    return league;
}

TrophyLeague* BuildTrophyLeague() { return BuildTrophyLeague(TrophyLeagueSettings()); }

}  // namespace game
