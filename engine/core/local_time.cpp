/*
 * Converts between local-time text and system clock time points. Parsing goes from strict to
 * costly: the shape of the text first, then each field's range, then the C library's conversion,
 * then the clock's own limits, and the first check that fails writes its reason and ends the
 * parse. Formatting goes the other way and also supplies the two ends of the range quoted in the
 * out-of-range message.
 */
#include "engine/core/local_time.hpp"

#include <cstdint>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

using Clock = std::chrono::system_clock;

// Whole seconds of the clock's range, inside the nanosecond limits.
constexpr std::int64_t kMinSeconds =
    std::chrono::duration_cast<std::chrono::seconds>(Clock::time_point::min().time_since_epoch())
        .count();
constexpr std::int64_t kMaxSeconds =
    std::chrono::duration_cast<std::chrono::seconds>(Clock::time_point::max().time_since_epoch())
        .count();

std::string RangeText() {
    // The limits were cut toward zero to whole seconds, so turning them back into time points
    // cannot overflow.
    return FormatLocalTime(Clock::time_point(std::chrono::seconds(kMinSeconds))) + " to " +
           FormatLocalTime(Clock::time_point(std::chrono::seconds(kMaxSeconds)));
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be 1 to 12, since it indexes the table. February 2024 gives 29, while
    // February 1900 gives 28 because 1900 divides by 100 but not by 400.
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

/// The number in text[pos, pos + n) when every one of those characters is a digit.
std::optional<int> Digits(std::string_view text, std::size_t pos, std::size_t n) {
    int v = 0;
    // There is no bounds check: the caller must ensure that pos + n lies within the text.
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> ParseLocalTime(std::string_view text,
                                                                std::string* error) {
    const auto bad = [&](std::string why) -> std::optional<Clock::time_point> {
        Fail(error, std::move(why));
        return std::nullopt;
    };
    constexpr std::string_view kForm = "yyyy-MM-dd HH:mm:ss";
    bool formOk = text.size() == kForm.size();
    // The length is compared first, so that text[i] stays in bounds here.
    for (std::size_t i = 0; formOk && i < kForm.size(); ++i) {
        const bool digitPlace = kForm[i] != '-' && kForm[i] != ' ' && kForm[i] != ':';
        formOk = digitPlace ? (text[i] >= '0' && text[i] <= '9') : text[i] == kForm[i];
    }
    if (!formOk) return bad("not of the form \"yyyy-MM-dd HH:mm:ss\"");
    // Every digit place has been checked by now, so none of these optionals can be empty.
    const int y = *Digits(text, 0, 4), mo = *Digits(text, 5, 2), d = *Digits(text, 8, 2);
    const int h = *Digits(text, 11, 2), mi = *Digits(text, 14, 2), s = *Digits(text, 17, 2);
    if (mo < 1 || mo > 12) return bad("month " + std::to_string(mo) + " is not 01 to 12");
    // mktime would accept 31 April and quietly turn it into 1 May, so such days are refused here.
    // The month test has to come first because DaysInMonth relies on it.
    if (d < 1 || d > DaysInMonth(y, mo)) {
        return bad("day " + std::to_string(d) + " is not in that month");
    }
    if (h > 23 || mi > 59 || s > 59) return bad("the time of day is not 00:00:00 to 23:59:59");

    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative value lets the library work out whether daylight saving applies at that time.
    tm.tm_isdst = -1;
    // mktime answers -1 both for an error and for the real time one second before 1970 (UTC):
    // only a field it fills in tells the two apart.
    tm.tm_wday = -1;
    const std::time_t t = std::mktime(&tm);
    if (tm.tm_wday == -1) return bad("not a local time this system can convert");
    // Compared in seconds, before the conversion below: a later time would overflow the clock's
    // 64-bit nanosecond count.
    if (static_cast<std::int64_t>(t) < kMinSeconds || static_cast<std::int64_t>(t) > kMaxSeconds) {
        return bad("outside the times the clock can hold (" + RangeText() + ")");
    }
    return Clock::time_point(std::chrono::seconds(t));
}

std::string FormatLocalTime(std::chrono::system_clock::time_point t) {
    const std::time_t tt = Clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

std::string LocalTimeRangeText() { return RangeText(); }

}  // namespace engine
