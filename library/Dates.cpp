/*
 * Converts between calendar dates, clock times and TDateTime serial numbers, and between those and
 * text in the regional settings. Encoding counts days from 0001-01-01 and shifts by
 * kDaysBefore1900. Decoding reverses this with the 400-, 100-, 4- and 1-year cycle breakdown, and
 * a time is the fraction of a day in milliseconds. FormatDateTime reads format letters in runs.
 * The parsers read digit groups split by separators and take the day, month and year order from
 * the short date format.
 */
#include "library/Dates.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "library/Format.h"
#include "library/RegionalSettings.h"
#include "library/Text.h"

namespace ortello {

namespace {
constexpr int kDaysBefore1900 = 693594;  // days from 0001-01-01 to 1899-12-30

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
    static const int d[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m is 1-based; callers keep it within 1 to 12.
    return m == 2 && IsLeapYear(y) ? 29 : d[m - 1];
}
}  // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    // Counts the 1-based day number from 0001-01-01. For 2000-01-01 that is 1 + 1999*365 + 499 -
    // 19 + 4 = 730120, and subtracting 693594 gives 36526.
    int64_t days = day;
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    const int64_t y = year - 1;
    // Adds the days of all whole years before year, using the Gregorian leap rule.
    days += y * 365 + y / 4 - y / 100 + y / 400;
    out = static_cast<double>(days - kDaysBefore1900);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime d;
    if (!TryEncodeDate(year, month, day, d)) throw EConvertError("Invalid argument to date encode");
    return d;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        throw EConvertError("Invalid argument to time encode");
    return (hour * 3600000.0 + min * 60000.0 + sec * 1000.0 + msec) / 86400000.0;
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day) {
    // Floor rather than truncation, so -0.25 falls on 29 December 1899, the day before zero.
    int64_t d = static_cast<int64_t>(std::floor(dt)) + kDaysBefore1900 - 1;  // days since 0001-01-01, 0-based
    // Values before 0001-01-01 decode as all zeros.
    if (d < 0) {
        year = month = day = 0;
        return;
    }
    // Civil-from-days on the proleptic Gregorian calendar.
    const int64_t d400 = 146097, d100 = 36524, d4 = 1461;
    int64_t y = 1;
    y += 400 * (d / d400);
    d %= d400;
    int64_t i = d / d100;
    // The last day of a 400-year cycle (day 146096) would give i == 4. Capping at 3 keeps it in
    // the fourth century as day 36524, which is 31 December of that century's leap year 400.
    if (i == 4) i = 3;
    y += 100 * i;
    d -= i * d100;
    y += 4 * (d / d4);
    d %= d4;
    i = d / 365;
    // Day 1460 of a four-year cycle is 31 December of its leap year. Capping i at 3 makes it day
    // 365 of the fourth year instead of day 0 of a fifth.
    if (i == 4) i = 3;
    y += i;
    d -= i * 365;
    year = static_cast<int>(y);
    month = 1;
    // d is now the 0-based day within the year; whole months are subtracted until it falls inside
    // one.
    while (d >= DaysInMonth(year, month)) {
        d -= DaysInMonth(year, month);
        ++month;
    }
    day = static_cast<int>(d) + 1;
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec) {
    // fabs makes the time of a negative value its distance from the day boundary toward zero, so
    // -0.25 gives 06:00.
    double frac = std::fabs(dt - std::trunc(dt));
    int64_t ms = std::llround(frac * 86400000.0);
    // Rounding can reach a whole day (0.9999999999 rounds to 86400000 ms). Clamping keeps the
    // result at 23:59:59.999 instead of hour 24.
    if (ms >= 86400000) ms = 86399999;
    hour = static_cast<int>(ms / 3600000);
    min = static_cast<int>(ms / 60000 % 60);
    sec = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

TDateTime Now() {
    const std::time_t t = std::time(nullptr);
    std::tm tmv{};
    localtime_r(&t, &tmv);
    return EncodeDate(tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday) +
           EncodeTime(tmv.tm_hour, tmv.tm_min, std::min(tmv.tm_sec, 59), 0);
}

TDateTime Date() { return std::floor(Now()); }

std::string FormatDateTime(std::string_view format, TDateTime dt) {
    int y, mo, d, h, mi, s, ms;
    DecodeDate(dt, y, mo, d);
    DecodeTime(dt, h, mi, s, ms);
    // The 12-hour clock is chosen once for the whole format, so it also applies to an 'h' that
    // comes before the AMPM token.
    const bool ampm = format.find("AMPM") != std::string_view::npos ||
                      format.find("ampm") != std::string_view::npos;
    std::string out;
    size_t i = 0;
    auto count = [&](char ch) {
        size_t n = 0;
        while (i + n < format.size() && LowChar(format[i + n]) == ch) ++n;
        return n;
    };
    char buf[16];
    while (i < format.size()) {
        const char c = LowChar(format[i]);
        // Checked before the letter cases; otherwise the 'M' in "AMPM" would be read as a month.
        if (format.substr(i, 4) == "AMPM" || format.substr(i, 4) == "ampm") {
            out += h < 12 ? FormatSettings().TimeAMString : FormatSettings().TimePMString;
            i += 4;
        } else if (c == 'y') {
            const size_t n = count('y');
            // Two or fewer y print the year modulo 100, padded: 2024 with "yy" gives "24". Three
            // or more print four digits.
            std::snprintf(buf, sizeof buf, n <= 2 ? "%02d" : "%04d", n <= 2 ? y % 100 : y);
            out += buf;
            i += n;
        } else if (c == 'm') {
            const size_t n = count('m');
            // "m" right after an hour means minutes.
            const size_t lastHour = format.substr(0, i).find_last_of("hH");
            const size_t lastDate = format.substr(0, i).find_last_of("dDyY/");
            // An m run means minutes when an h comes earlier and after any d, y or '/'. It is
            // minutes in "hh:mm" but the month in "dd/mm" and in "hh dd/mm". An m at the very
            // start is always the month.
            const bool minutes = !out.empty() && lastHour != std::string_view::npos &&
                                 (lastDate == std::string_view::npos || lastHour > lastDate);
            const int v = minutes ? mi : mo;
            std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", v);
            out += buf;
            i += n;
        } else if (c == 'd') {
            const size_t n = count('d');
            std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", d);
            out += buf;
            i += n;
        } else if (c == 'h') {
            const size_t n = count('h');
            int hv = h;
            if (ampm) {
                hv = h % 12;
                if (hv == 0) hv = 12;
            }
            std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", hv);
            out += buf;
            i += n;
        } else if (c == 'n') {
            const size_t n = count('n');
            std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", mi);
            out += buf;
            i += n;
        } else if (c == 's') {
            const size_t n = count('s');
            std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", s);
            out += buf;
            i += n;
        } else if (format[i] == '/') {
            out += FormatSettings().DateSeparator;
            ++i;
        } else if (format[i] == ':') {
            out += FormatSettings().TimeSeparator;
            ++i;
        } else {
            out += format[i++];
        }
    }
    return out;
}

std::string DateToStr(TDateTime dt) { return FormatDateTime(FormatSettings().ShortDateFormat, dt); }

std::string DateTimeToStr(TDateTime dt) {
    std::string s = DateToStr(dt);
    // The time is appended only when there is a fractional part, so exact midnight prints as the
    // date alone.
    if (dt != std::floor(dt)) s += " " + FormatDateTime(FormatSettings().LongTimeFormat, dt);
    return s;
}

namespace {
bool ParseDatePart(std::string_view s, TDateTime& out) {
    // Order of day, month and year follows the short date format.
    const std::string& f = FormatSettings().ShortDateFormat;
    // Each position is where its field's letter first appears in the format; "dd/mm/yyyy" gives
    // the order day, month, year. A missing letter gets npos and sorts last.
    const size_t py = f.find_first_of("yY"), pm = f.find_first_of("mM"), pd = f.find_first_of("dD");
    int order[3];  // 0 year, 1 month, 2 day
    struct P {
        size_t pos;
        int what;
    } ps[3] = {{py, 0}, {pm, 1}, {pd, 2}};
    std::sort(std::begin(ps), std::end(ps), [](const P& a, const P& b) { return a.pos < b.pos; });
    for (int k = 0; k < 3; ++k) order[k] = ps[k].what;
    int values[3];
    int n = 0;
    size_t i = 0;
    const char sep = FormatSettings().DateSeparator;
    while (i <= s.size() && n < 3) {
        size_t j = i;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
        // An empty group (as in "1//2") or a group of more than four digits fails.
        if (j == i || j - i > 4) return false;
        values[n++] = std::atoi(std::string(s.substr(i, j - i)).c_str());
        // At the end of input, i is set past the size. The check after the loop reads that as
        // nothing left over.
        if (j == s.size()) {
            i = j + 1;
            break;
        }
        if (s[j] != sep && s[j] != '/' && s[j] != '-' && s[j] != '.') return false;
        i = j + 1;
    }
    // The loop stopped after three groups with text still left, as in "1/2/2024/5".
    if (i <= s.size()) return false;  // trailing text
    int y = 0, m = 0, d = 0;
    if (n == 3) {
        for (int k = 0; k < 3; ++k) (order[k] == 0 ? y : order[k] == 1 ? m : d) = values[k];
    } else if (n == 2) {
        int idx = 0;
        for (int k = 0; k < 3; ++k) {
            if (order[k] == 0) continue;
            (order[k] == 1 ? m : d) = values[idx++];
        }
        int cd, cm;
        // With two groups, month and day are filled in format order and the year is taken from
        // today's date; cm and cd are discarded.
        DecodeDate(Date(), y, cm, cd);
    } else {
        return false;
    }
    // Typed years below 100 pivot at 50: 49 becomes 2049 and 50 becomes 1950. A year taken from
    // today is never shifted.
    if (y < 100 && n == 3) y += y < 50 ? 2000 : 1900;
    return TryEncodeDate(y, m, d, out);
}

bool ParseTimePart(std::string_view s, double& out) {
    s = TrimView(s);
    bool pm = false, am = false;
    if (EndsText("PM", s)) {
        pm = true;
        // The suffix is removed before the digits are read, so "3:30 PM" is parsed as 3:30 and
        // then shifted.
        s = TrimView(s.substr(0, s.size() - 2));
    } else if (EndsText("AM", s)) {
        am = true;
        s = TrimView(s.substr(0, s.size() - 2));
    }
    int parts[3] = {0, 0, 0};
    int n = 0;
    size_t i = 0;
    while (i <= s.size() && n < 3) {
        size_t j = i;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
        // Each time part takes one or two digits.
        if (j == i || j - i > 2) return false;
        parts[n++] = std::atoi(std::string(s.substr(i, j - i)).c_str());
        if (j == s.size()) {
            i = j + 1;
            break;
        }
        if (s[j] != ':' && s[j] != FormatSettings().TimeSeparator) return false;
        i = j + 1;
    }
    // Hours and minutes are both required; seconds default to 0.
    if (i <= s.size() || n < 2) return false;
    int h = parts[0];
    if (pm || am) {
        if (h < 1 || h > 12) return false;
        // h % 12 turns 12 into 0 first, then PM adds 12. So 12 AM is hour 0, 12 PM is 12 and 3 PM
        // is 15.
        h = h % 12 + (pm ? 12 : 0);
    }
    if (h > 23 || parts[1] > 59 || parts[2] > 59) return false;
    out = EncodeTime(h, parts[1], parts[2], 0);
    return true;
}
}  // namespace

TDateTime StrToDateTime(std::string_view s) {
    std::string_view t = TrimView(s);
    // Only the first space splits date from time, so the time part may itself hold a space before
    // AM or PM.
    const size_t sp = t.find(' ');
    TDateTime d = 0;
    double time = 0;
    bool ok;
    if (sp == std::string_view::npos) {
        ok = ParseDatePart(t, d);
        if (!ok) ok = ParseTimePart(t, time);
    } else {
        ok = ParseDatePart(t.substr(0, sp), d) && ParseTimePart(t.substr(sp + 1), time);
        if (!ok) {
            // The date part may have set d before the time part failed, so d must be cleared
            // before the whole text is read again as a time.
            d = 0;  // a time alone, "3:30:05 PM"
            ok = ParseTimePart(t, time);
        }
    }
    if (!ok) throw EConvertError("'" + std::string(s) + "' is not a valid date and time");
    return d + time;
}

TDateTime StrToDate(std::string_view s) {
    TDateTime d;
    if (!ParseDatePart(TrimView(s), d)) throw EConvertError("'" + std::string(s) + "' is not a valid date");
    return d;
}

}  // namespace ortello
