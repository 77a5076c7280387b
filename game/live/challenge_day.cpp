/*
 * Builds the store key of a challenge day and holds the shown month and chosen day in static
 * memory, while the monthly reward flag goes through the stored preferences.
 */
#include "game/live/challenge_day.hpp"

#include "game/profile/extended_prefs.hpp"

namespace game {

namespace {
constexpr const char* kRewardAvailableKey = "MonthRewardAvailable";
}

int ChallengeDay::displayedYear = 1970;
int ChallengeDay::displayedMonth = 1;
int ChallengeDay::selectedDay = 0;

// The underscores keep month 1, day 11 apart from month 11, day 1.
std::string ChallengeDay::DayKey(int year, int month, int zeroBasedDay) {
    return std::to_string(year) + "_" + std::to_string(month) + "_" + std::to_string(zeroBasedDay);
}

std::string ChallengeDay::GetDayID(int zeroBasedDay) {
    return DayKey(displayedYear, displayedMonth, zeroBasedDay);
}

bool ChallengeDay::IsMonthlyuRewardAvailable() {
    return ExtendedPrefs::GetBool(kRewardAvailableKey, true);
}

void ChallengeDay::SetMonthlyuRewardAvailable(bool available) {
    ExtendedPrefs::SetBool(kRewardAvailableKey, available);
}

}  // namespace game
