/*
 * Keeps the league standings as the list `players`, sorted by badges, and plays the trophy flight
 * over a win panel that copies them. InstantiateAIPlayers and PopulatePlayersList collect the
 * rows; the methods that write names and badges then hand over to UpdateHierarchyOrder, which
 * sorts, numbers and re-parents them. The flight reads its texts and the player's rank from the
 * sorted list, so ranking has to come first, as OnLevelComplete does it. MoveTrophies ends by
 * calling SnapTo, which scrolls the win list and seats the player's bar in it.
 */
#include "game/live/players_manager.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/layout_group.hpp"
#include "game/live/trophy_league.hpp"
#include "game/live/trophy_league_prefs.hpp"
#include "game/menu/panel_pop.hpp"
#include "game/menu/sound_manager.hpp"

namespace game {
namespace {

std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text : std::string(); }

// A missing source label blanks the target, so a reused win row cannot keep the text of an earlier
// flight.
void CopyText(const engine::Ref<engine::Text>& from, const engine::Ref<engine::Text>& to) {
    if (to) to->text = TextOf(from);
}

/// The win rows show what the standings show, place by place.
void CopyRowTexts(const TrophyLeaguePlayer& from, TrophyLeaguePlayer& to) {
    CopyText(from.playerRankText, to.playerRankText);
    CopyText(from.playerNameText, to.playerNameText);
    CopyText(from.playerBadgesText, to.playerBadgesText);
    CopyText(from.playerRewardText, to.playerRewardText);
}

}  // namespace

void PlayersManager::Awake() {
    // Taken before the first flight, because MoveTrophies and SnapTo move the bar between parents
    // and the starting place could not be read back afterwards.
    if (winPlayerBar) cachePlayerBarPos = winPlayerBar->RowObject()->GetTransform().LocalPosition();
}

void PlayersManager::Update() {
    // Developer shortcut: replay the trophy flight.
    if (engine::Input::GetKeyDown("Space")) {
        if (m_flight != 0) StopCoroutine(m_flight);
        m_flight = StartCoroutine(MoveTrophies());
    }
}

// Null without a league or a current tier; the callers then skip names and rewards and use a badge
// scale of 0.
const LeagueData* PlayersManager::Tier() const {
    return trophyLeague ? trophyLeague->CurrentTier() : nullptr;
}

int PlayersManager::LadderBadges(int k, int maxBadges) {
    // Single precision throughout, as the ladder has always been computed: 5 % of 1000 is 49.
    const float share = static_cast<float>(k) * 0.01f;
    const float b = share * static_cast<float>(maxBadges);
    // The cast drops the fraction: 3 percent of 50 is 1.5 and gives 1. A negative scale ends at 0.
    return std::max(0, static_cast<int>(b));
}

// --- the list -----------------------------------------------------------------------------------

void PlayersManager::InstantiateAIPlayers() {
    // Adds a batch to the rows already there and removes none; CleanupPlayers is the step that
    // empties the list. The new rows are collected but not ranked until a method that calls
    // UpdateHierarchyOrder runs.
    if (playerObj && content) {
        for (int i = 0; i < AIPlayers; ++i) {
            engine::SceneObject* row =
                engine::Instantiate(playerObj, {}, engine::Quat::Identity(), content->Owner());
            if (row) row->GetTransform().SetParent(&content->GetTransform(), false);
        }
    }
    PopulatePlayersList();
}

// Rebuilds the list from the scene. The top three are read before the rest, and each container
// holds its rows by rank, so the list starts in the last ranked order and the stable sort can keep
// ties as they were.
void PlayersManager::PopulatePlayersList() {
    players.clear();
    isRealPlayerInList = false;
    // The first three sit in their own container once ranked; a refill must not drop them.
    for (const engine::Ref<engine::RectTransform>* container : {&top3ParentObj, &content}) {
        if (!*container) continue;
        for (engine::Transform* child : (*container)->GetTransform().Children()) {
            auto* row = child->Owner()->GetComponent<TrophyLeaguePlayer>();
            // Rows given to Destroy by CleanupPlayers can still be children here; taking them in
            // would leave dead entries in the standings.
            if (!row || child->Owner()->IsDestroyPending()) continue;
            players.emplace_back(row);
            if (row->isRealPlayer) isRealPlayerInList = true;
        }
    }
    // The player's row may sit outside both containers, for instance before the first ranking. It
    // is then added by hand, and UpdateHierarchyOrder moves it into place. The flag stays false in
    // that case: it tells only what the containers held.
    if (!isRealPlayerInList && realPlayer) players.push_back(realPlayer);
}

void PlayersManager::CleanupPlayers() {
    for (const engine::Ref<TrophyLeaguePlayer>& row : players) {
        // The player's row is spared because `realPlayer` and the scene go on using it. It leaves
        // the list all the same and returns with the next PopulatePlayersList.
        if (row && !row->isRealPlayer) engine::Destroy(row->RowObject());
    }
    players.clear();
}

// Returns the rows in the present order of `players`. The result is a separate list, so re-sorting
// `players` afterwards does not disturb it, but the pointers are meant for one walk and do not
// keep a row alive.
std::vector<TrophyLeaguePlayer*> PlayersManager::ComputerRows() const {
    std::vector<TrophyLeaguePlayer*> rows;
    rows.reserve(players.size());
    for (const engine::Ref<TrophyLeaguePlayer>& row : players) {
        if (row && !row->isRealPlayer) rows.push_back(row.Get());
    }
    return rows;
}

void PlayersManager::PopulateAIData() {
    const LeagueData* tier = Tier();
    std::size_t i = 0;
    for (TrophyLeaguePlayer* row : ComputerRows()) {
        // Rows beyond the tier's names keep the name they had.
        if (tier && i < tier->aiPlayersNames.size()) row->SetPlayerName(tier->aiPlayersNames[i]);
        row->SetPlayerBadges(0);
        ++i;
    }
    UpdateHierarchyOrder();
}

// Deals the ladder out anew along the present standings. Rows are interchangeable: the one on top
// before the call is walked first and gets 1 percent, the lowest step, together with the first
// name. What stays fixed is the pair of name and badges, not the row that shows it.
void PlayersManager::IncrementAIBadges() {
    const LeagueData* tier = Tier();
    const int maxBadges = tier ? tier->leagueMaxBadges : 0;
    int k = 0;
    for (TrophyLeaguePlayer* row : ComputerRows()) {
        ++k;
        // The walk names the rows too, so the player named k-th always holds k percent.
        if (tier && static_cast<std::size_t>(k) <= tier->aiPlayersNames.size()) {
            row->SetPlayerName(tier->aiPlayersNames[static_cast<std::size_t>(k - 1)]);
        }
        const int b = LadderBadges(k, maxBadges);
        // From k = 101 on the share passes the scale, as 1010 does on a scale of 1000; such a row
        // keeps the badges it had.
        if (b <= maxBadges) row->SetPlayerBadges(b);
    }
    UpdateHierarchyOrder();
}

// `badges` counts only until a total is stored. With 50 on the first call, 50 is stored and shown;
// a later call with 70 still shows the stored total. Without a player row nothing is stored, so
// the first value stays open.
void PlayersManager::PopulatePlayerData(const std::string& name, int badges) {
    if (realPlayer) {
        if (TrophyLeaguePrefs::IsBadgesSet()) {
            realPlayer->SetPlayerBadges(TrophyLeaguePrefs::PlayerBadges());
        } else {
            realPlayer->SetPlayerBadges(badges);
            TrophyLeaguePrefs::SetPlayerBadges(badges);
            TrophyLeaguePrefs::SetIsBadgesSet(true);
        }
        realPlayer->SetPlayerName(name);
    }
    UpdateHierarchyOrder();
}

void PlayersManager::UpdatePlayerData(const std::string& name) {
    if (!TrophyLeaguePrefs::IsBadgesSet()) return;
    if (realPlayer) {
        // Shows the stored total plus the gameplay badges without storing the sum. With 120 stored
        // and 8 from gameplay the row is ranked at 128, and the stored total stays 120.
        realPlayer->SetPlayerBadges(TrophyLeaguePrefs::PlayerBadges() +
                                    TrophyLeaguePrefs::PlayerBadgesGameplay());
        realPlayer->SetPlayerName(name);
    }
    UpdateHierarchyOrder();
}

// Sorts and then redraws each row from scratch, so it can be called after any change of badges.
// The decorations are cleared first and given again by place, otherwise a row that fell from place
// 3 to 4 would keep its medal and colours.
void PlayersManager::UpdateHierarchyOrder() {
    // Has to precede the sort, whose comparison reads through both references without a check.
    std::erase_if(players, [](const engine::Ref<TrophyLeaguePlayer>& r) { return !r; });
    // Equal badges keep their earlier order, so a re-rank without a change moves nobody.
    std::stable_sort(players.begin(), players.end(),
                     [](const engine::Ref<TrophyLeaguePlayer>& a,
                        const engine::Ref<TrophyLeaguePlayer>& b) {
                         return a->GetPlayerBadges() > b->GetPlayerBadges();
                     });
    const LeagueData* tier = Tier();
    for (std::size_t i = 0; i < players.size(); ++i) {
        TrophyLeaguePlayer& row = *players[i];
        const int place = static_cast<int>(i) + 1;
        row.DisablePlayerRankImage();
        row.DisablePlayerRewardImage();
        row.ResetNameColor();
        row.ResetTop3BottomLine();
        row.SetPlayerRank(place);
        const engine::Ref<engine::RectTransform>& container = place > 3 ? content : top3ParentObj;
        if (container) {
            engine::Transform& t = row.RowObject()->GetTransform();
            // Only a row that crosses the border between places 3 and 4 changes its parent.
            if (t.Parent() != &container->GetTransform()) {
                t.SetParent(&container->GetTransform(), false);
            }
            // Re-attached in place order: each container lists its rows by rank.
            t.SetAsLastSibling();
        }
        if (place <= 3) {
            row.SetRrankImage(place);
            row.SetTop3NameColor();
            row.SetTop3BottomLine();
        }
        // Rewards stop at place 10 or at the end of the tier's reward list, whichever comes first;
        // `i` is the place minus one.
        if (place <= 10 && tier && static_cast<std::size_t>(place) <= tier->topPlayersReward.size()) {
            row.SetPlayerReward(tier->topPlayersReward[i]);
        }
    }
}

int PlayersManager::PlayerRank() const { return realPlayer ? realPlayer->playerRank : 0; }

// --- the level-complete screen ------------------------------------------------------------------

void PlayersManager::OnLevelComplete() {
    // Ranking comes before the flight, which copies the texts of `players` and reads the player's
    // rank.
    UpdatePlayerData("You");
    if (m_flight != 0) StopCoroutine(m_flight);
    m_flight = StartCoroutine(MoveTrophies());
}

void PlayersManager::DisableWinStatusPanel() {
    ShowPanel(winPanel, false);
}

void PlayersManager::DisableTropy(int index) {
    // The index comes from a tween callback that fires later, so the range and the reference are
    // checked at that time.
    if (index >= 0 && static_cast<std::size_t>(index) < trophies.size() && trophies[index]) {
        trophies[index]->Owner()->SetActive(false);
    }
}

// Runs in four stages: a pause, a full reset of the panel, the trophies one after another, and the
// scroll to the player's place. The reset undoes what an earlier or interrupted flight left
// behind, which lets Update and OnLevelComplete restart it at any point.
engine::Routine PlayersManager::MoveTrophies() {
    co_await engine::WaitForSeconds(1);

    ShowPanel(winPanel, true);
    if (winPlayerBar && scrollRect) {
        engine::Transform& bar = winPlayerBar->RowObject()->GetTransform();
        // SnapTo leaves the bar inside the scrolled content. Here it goes back beside the scroll
        // view, so it stays still while the trophies fly to it.
        bar.SetParent(scrollRect->GetTransform().Parent(), false);
        bar.SetLocalPosition(cachePlayerBarPos);
        bar.SetLocalScale({1.15f, 1.15f, 1.15f});
    }
    for (const engine::Ref<engine::RectTransform>& trophy : trophies) {
        if (!trophy) continue;
        trophy->Owner()->SetActive(false);
        trophy->GetTransform().SetLocalPosition({0, 0, 0});
        trophy->GetTransform().SetLocalScale({1, 1, 1});
    }
    for (std::size_t j = 0; j < winAIPlayers.size(); ++j) {
        if (!winAIPlayers[j]) continue;
        TrophyLeaguePlayer& row = *winAIPlayers[j];
        // An earlier flight may have hidden this row for the player's place, which can have
        // changed since.
        row.RowObject()->SetActive(true);
        if (j < players.size() && players[j]) {
            CopyRowTexts(*players[j], row);
            // The player is shown by the bar alone: the list's copy would stand beside it.
            if (players[j]->isRealPlayer) row.RowObject()->SetActive(false);
        }
        if (j < 10) {
            if (row.playerRewardImage) row.playerRewardImage->Owner()->SetActive(true);
        } else {
            row.DisablePlayerRewardImage();
        }
    }
    if (winPlayerBar && realPlayer) CopyRowTexts(*realPlayer, *winPlayerBar);

    // Never more than there are trophy objects: 15 collected with 10 objects fly 10. Zero or less
    // flies none.
    const int flying = std::min<int>(tropiesCollected, static_cast<int>(trophies.size()));
    for (int i = 0; i < flying; ++i) {
        engine::RectTransform* trophy = trophies[static_cast<std::size_t>(i)].Get();
        if (trophy) {
            trophy->Owner()->SetActive(true);
            // The target is the label's position at launch, so the bar has to be in place before
            // the first trophy starts.
            const engine::Text* badges = winPlayerBar ? winPlayerBar->playerBadgesText.Get() : nullptr;
            if (badges) {
                engine::Tweens::Move(trophy->GetTransform(), badges->GetTransform().Position(), 1);
            }
            const engine::Ref<PlayersManager> self(this);
            engine::Tweens::Scale(&trophy->GetTransform(), 0.35f, 1).OnComplete([self, i] {
                if (self) self->DisableTropy(i);
            });
        }
        co_await engine::WaitForSeconds(timer);
    }

    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayGameSfx(GameplayAudioClips::TrophyAppear);
    }
    // Each trophy flies for one second, so this wait lets the last one land before the list moves.
    co_await engine::WaitForSeconds(1);
    const int r = PlayerRank();
    engine::Log("rank: " + std::to_string(r));
    // The rank is 0 without a player row and can lie beyond the win rows; neither case scrolls.
    if (r >= 1 && static_cast<std::size_t>(r) <= winAIPlayers.size() && winAIPlayers[r - 1]) {
        // SnapTo reads the row's position at once, so it is called while the row still holds its
        // place; the bar takes that place afterwards.
        SnapTo(winAIPlayers[r - 1].Get(), r - 1);
        winAIPlayers[r - 1]->RowObject()->SetActive(false);
    }
    if (winPlayerBar && winPlayerBar->playerRewardImage) {
        // Places 1 to 9 are paid at the end; the list shows a reward beside place 10 as well.
        winPlayerBar->playerRewardImage->Owner()->SetActive(r >= 1 && r < 10);
    }
}

float PlayersManager::WinContentOffsetFor(const engine::RectTransform& row) const {
    // The content hangs from the top of the view; this brings the row to the view's middle.
    const float viewHeight =
        scrollRect && scrollRect->Viewport() ? scrollRect->Viewport()->Size().y : 0;
    const float rowY = row.GetTransform().LocalPosition().y;
    // With a view 600 high, a row at y -1000 gives 1000 - 300 = 700. A row at -200 would give -100
    // and is held at 0, so the content is not pulled below its top. Without a viewport the height
    // is 0 and the row goes to the top edge.
    return std::max(0.0f, -rowY - viewHeight / 2);
}

// Scrolls for one second and then makes the bar a child of the content at `siblingIndex`, the
// place minus one: index 11 for place 12.
void PlayersManager::SnapTo(TrophyLeaguePlayer* target, int siblingIndex) {
    if (!target || !winContent) return;
    auto* row = target->RowObject()->GetComponent<engine::RectTransform>();
    if (!row) return;
    // This local is the win panel's content and hides the member `content`, which is the standings
    // list.
    engine::RectTransform* content = winContent.Get();
    const float x = content->AnchoredPosition().x;
    const float y = WinContentOffsetFor(*row);
    const engine::Ref<PlayersManager> self(this);
    // A scroll still running from an earlier flight would write the same position as the new one.
    engine::Tweens::KillTweensOf(content);
    engine::Tweens::To<engine::Vec2>(
        content, [content] { return content->AnchoredPosition(); },
        [content](const engine::Vec2& p) { content->SetAnchoredPosition(p); },
        engine::Vec2{x, y}, 1)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self, siblingIndex, x] {
            // One second has passed, and the manager, the content or the bar may be gone by now.
            if (!self || !self->winContent || !self->winPlayerBar) return;
            engine::Transform& bar = self->winPlayerBar->RowObject()->GetTransform();
            bar.SetParent(&self->winContent->GetTransform(), false);
            bar.SetSiblingIndex(siblingIndex);
            engine::Tweens::Scale(&bar, 0.95f, 0.5f);
            if (auto* layout = self->winContent->Owner()->GetComponent<engine::LayoutGroup>()) {
                // The layout is applied at once so that the bar's position below is its place in
                // the list; the offset is then worked out again from the bar itself.
                layout->Apply();
            }
            if (auto* barRect = bar.Owner()->GetComponent<engine::RectTransform>()) {
                self->winContent->SetAnchoredPosition({x, self->WinContentOffsetFor(*barRect)});
            }
        });
}

}  // namespace game
