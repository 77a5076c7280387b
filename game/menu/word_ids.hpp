/*
 * Defines the word ids once as a macro list and expands that list twice, first into the
 * enumerators of WordIDs and then into kWordIdTable, so that number and spelling cannot drift
 * apart. Code carries a WordIDs value; WordIdName turns it into the string under which its text is
 * looked up, and WordIdFromName goes the other way for names found in the word tables. The table
 * keeps the order of the list, which word_ids.cpp checks at compile time. Each expansion macro is
 * undefined right after its use, while PLANKFALL_WORD_IDS itself stays visible to including code.
 */
#pragma once
// The game's word ids: each names one localised text. Scenes store a label's id by number, so the
// numbers never shift; the gaps between them are deliberate.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The one list of word ids, as (name, number). The enumeration and the name table are both made
// from it, so a new id is added here and nowhere else.
#define PLANKFALL_WORD_IDS(X)                            \
    X(DailyRewardID, 0)                                  \
    X(DayId, 1)                                          \
    X(GamesinarowbeforetheopponentsandgetrewardsID, 2)   \
    X(PlayLevel30tounlockID, 3)                          \
    X(OkId, 4)                                           \
    X(ThirdPlaceID, 5)                                   \
    X(SecondPlaceID, 6)                                  \
    X(FirstPlaceID, 7)                                   \
    X(Bethefirsttofinish9levelsandwinthegrandprizeID, 8) \
    X(JoinID, 10)                                        \
    X(ClaimID, 11)                                       \
    X(ExchangeID, 12)                                    \
    X(ExtraPlayTimeID, 13)                               \
    X(TenPercentID, 14)                                  \
    X(FriID, 16)                                         \
    X(GoldenScrewsID, 17)                                \
    X(FeaturedID, 18)                                    \
    X(MagicTicketsID, 20)                                \
    X(ToggleID, 21)                                      \
    X(YouHaveBeenPromotedID, 22)                         \
    X(YouStayedIntheSameLeagueID, 23)                    \
    X(BronzeLeagueID, 24)                                \
    X(SilverLeagueID, 25)                                \
    X(GoldenLeagueID, 26)                                \
    X(PlatinumLeagueID, 27)                              \
    X(DiamondLeagueID, 28)                               \
    X(MasterLeagueID, 29)                                \
    X(GrandLeagueID, 30)                                 \
    X(EliteLeagueID, 31)                                 \
    X(SupremeLeagueID, 32)                               \
    X(UltimateLeagueID, 33)                              \
    X(OopsID, 34)                                        \
    X(TrophyLeagueID, 35)                                \
    X(CongratulationsID, 36)                             \
    X(MonID, 37)                                         \
    X(MonthNameID, 38)                                   \
    X(PlayerID, 39)                                      \
    X(BonusRewardID, 44)                                 \
    X(SatID, 47)                                         \
    X(StoreID, 48)                                       \
    X(SunID, 49)                                         \
    X(ButtonID, 50)                                      \
    X(CollectRewardID, 51)                               \
    X(ContinueID, 52)                                    \
    X(NutSkinplusplusID, 53)                             \
    X(SpinID, 54)                                        \
    X(BoardSkinplusplusID, 55)                           \
    X(CharacterSkinplusplusID, 56)                       \
    X(StartOverID, 57)                                   \
    X(LanguageID, 58)                                    \
    X(SettingID, 59)                                     \
    X(CompleteID, 60)                                    \
    X(FailID, 61)                                        \
    X(PlayID, 62)                                        \
    X(LuckySpinID, 63)                                   \
    X(BgSkinplusplusID, 64)                              \
    X(LeaderBoardID, 65)                                 \
    X(DebugID, 66)                                       \
    X(MasterPassID, 67)                                  \
    X(TicketsID, 68)                                     \
    X(SkinsID, 69)                                       \
    X(QuestID, 70)                                       \
    X(SpinnerID, 72)                                     \
    X(BalloonRiseID, 73)                                 \
    X(BonusID, 74)                                       \
    X(Youhavecompleted10levelsID, 75)                    \
    X(WatchADID, 76)                                     \
    X(FinishedID, 77)                                    \
    X(Complete1by9moreleveltospinID, 78)                 \
    X(CompletethefirstlevelID, 79)                       \
    X(SpecialRewardID, 81)                               \
    X(Unlockafter3levelsID, 83)                          \
    X(ThuID, 84)                                         \
    X(DailyChallengeID, 85)                              \
    X(YouID, 86)                                         \
    X(BallonRaceID, 87)                                  \
    X(ScrewRaceID, 88)                                   \
    X(ItTook, 89)                                        \
    X(NameID, 90)                                        \
    X(FreeID, 92)                                        \
    X(BonusBankID, 93)                                   \
    X(TueID, 94)                                         \
    X(UnlockID, 95)                                      \
    X(WedID, 96)                                         \
    X(StriketheboardwithahammerID, 97)                   \
    X(LevelFailedID, 98)                                 \
    X(LevelCompleteID, 99)                               \
    X(TimeUpID, 100)                                     \
    X(PauseID, 101)                                      \
    X(BoosterID, 102)                                    \
    X(WarningID, 103)                                    \
    X(Youhaveearn5goldscrewsID, 105)                     \
    X(SilverTicketsID, 106)                              \
    X(HardLevelID, 107)                                  \
    X(RechallengeID, 108)                                \
    X(RestartID, 109)                                    \
    X(AddTicketsID, 110)                                 \
    X(NextID, 111)                                       \
    X(LevelID, 112)                                      \
    X(ChestRewardID, 113)                                \
    X(watchvideoadID, 114)                               \
    X(UnlockAfterLevelID, 115)                           \
    X(LeagueOverID, 116)                                 \
    X(TrytorestartthelevelID, 117)                       \
    X(UndoYourTaskID, 118)                               \
    X(RemovetheScrewID, 119)                             \
    X(AddtheextraHoleID, 120)                            \
    X(IttakesID, 121)                                    \
    X(ChallengerewardId, 122)                            \
    X(selectID, 123)                                     \
    X(taptocloseID, 124)                                 \
    X(LevelChestID, 125)                                 \
    X(HomeId, 126)                                       \
    X(toCompleteID, 127)                                 \
    X(leveltospinid, 128)                                \
    X(SilverLeagueId, 129)                               \
    X(GoldLeagueId, 130)                                 \
    X(PlatinumLeagueId, 131)                             \
    X(Youhavegetd, 132)                                  \
    X(JoinTrohpyLeagueWinEpicPrizesId, 133)              \
    X(StartId, 134)                                      \
    X(WinID, 135)                                        \
    X(YouhavelosttheractryagainlaterId, 136)             \
    X(DifficultySpikeId, 137)                            \
    X(ClaimedId, 138)                                    \
    X(NewVersionID, 139)                                 \
    X(UpdateID, 140)                                     \
    X(PlayLevelID, 141)                                  \
    X(toUnlockID, 142)                                   \
    X(JanuaryID, 230)                                    \
    X(FebruaryID, 231)                                   \
    X(MarchID, 232)                                      \
    X(AprilID, 233)                                      \
    X(MayID, 234)                                        \
    X(JuneID, 235)                                       \
    X(JulyID, 236)                                       \
    X(AugustID, 237)                                     \
    X(SeptemberID, 238)                                  \
    X(OctoberID, 239)                                    \
    X(NovemberID, 240)                                   \
    X(DecemberID, 241)                                   \
    X(MonthlyChallengeID, 242)

namespace game {

// The underlying type is fixed as int, so a stored number that matches no entry can still be cast
// to WordIDs with a defined result. For example, 9 lies in the gap between 8 and JoinID = 10:
// WordIDs(9) is a legal value, and WordIdName gives an empty name for it. Code that gets an id
// from a number has to expect this. The values run from 0 to 242 with a jump from 142 to 230, so
// they do not serve as indexes into kWordIdTable.
enum class WordIDs : int {
#define PLANKFALL_WORD_ID_ENUMERATOR(name, number) name = number,
    // The macro is passed by name and applied to each entry in list order. A name entered twice is
    // a redefinition and fails to compile here. A number entered twice is legal in an enumeration,
    // so it passes this point and is caught by the ValuesIncrease assertion in word_ids.cpp.
    PLANKFALL_WORD_IDS(PLANKFALL_WORD_ID_ENUMERATOR)
#undef PLANKFALL_WORD_ID_ENUMERATOR
};

// One row of kWordIdTable, for code that has to go through the ids, since the enumeration itself
// cannot be looped over. CheckWordTables walks the rows to look for a text for each id. The field
// order matters: rows are filled by position as {#name, WordIDs::name}, so swapping the fields
// breaks that initialiser. A row's index is not its number: JoinID has number 10 but index 9.
struct WordIdEntry {
    // The enumerator's spelling, made by the # operator, so renaming an id also changes the key
    // under which its text is looked up, and the word tables must follow. Case counts:
    // SilverLeagueID (25) and SilverLeagueId (129) are different ids. The view points into a
    // string literal, which lives for the whole run, so copies of it stay valid.
    std::string_view name;
    // Comes from the same macro argument as the name, so the two always belong together. The
    // number is taken through the enumerator, 62 for PlayID, which is why WordIDs has to be
    // defined before the table.
    WordIDs id;
};

/// Every word id with its name, in increasing number.
inline constexpr auto kWordIdTable = std::to_array<WordIdEntry>({
#define PLANKFALL_WORD_ID_ENTRY(name, number) {#name, WordIDs::name},
    PLANKFALL_WORD_IDS(PLANKFALL_WORD_ID_ENTRY)
#undef PLANKFALL_WORD_ID_ENTRY
});

/// The name of `id` as the word tables spell it ("PlayID"); empty for a number that is no id.
std::string_view WordIdName(WordIDs id);
/// The id spelled `name` exactly (case matters); none for an unknown name.
std::optional<WordIDs> WordIdFromName(std::string_view name);

}  // namespace game
