#pragma once
// The state the monthly challenge shares with the mini game: which month is shown, which of its
// days the player chose, and how a day's record is keyed in the store. The calendar sets the
// selection before it loads the mini game; the mini game plays the level of that day and writes
// the outcome back under the same key.

#include <string>

namespace game {

/// The stored state of one challenge day.
enum class ChallengeState : int { Playable = 0, Completed = 1, Failed = 2, Unlocked = 3 };

class ChallengeDay {
  public:
    ChallengeDay() = delete;

    /// The displayed month (year, month 1-12); the calendar sets it to today's when it opens.
    static int displayedYear;
    static int displayedMonth;
    /// Zero-based day of the displayed month that the player chose; the mini game plays the level
    /// with this index.
    static int selectedDay;

    /// "2024_5_4" for the 5th of May 2024: year, month and zero-based day without leading zeros.
    static std::string DayKey(int year, int month, int zeroBasedDay);
    /// The key of `zeroBasedDay` in the displayed month.
    static std::string GetDayID(int zeroBasedDay);

    /// A milestone check is due ("MonthRewardAvailable", true when absent).
    static bool IsMonthlyuRewardAvailable();
    static void SetMonthlyuRewardAvailable(bool available);
};

}  // namespace game
