/*
 * Converts integers and floats to and from text. Parsing trims blanks, and float parsing takes the
 * decimal separator from FormatSettings. TryPlainDecimal settles short plain texts exactly; other
 * texts go through from_chars, with DecimalExponent deciding between refusal and zero when the
 * value is out of range. FloatToStrF formats in general, exponent, fixed, number or currency
 * style. The last three get their digits from ToDecimal, RoundDigits and FixedText, which round
 * half away from zero on an 18-digit decimal expansion, then add grouping, sign and currency text
 * from the same settings. The Str... forms raise EConvertError where the Try... forms return
 * false.
 */
#include "library/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "library/RegionalSettings.h"
#include "library/Text.h"

namespace ortello {

std::string IntToStr(int64_t v) { return std::to_string(v); }

// Zero-pads to at least `digits` uppercase hex digits, but a longer value keeps all of its digits:
// 255 with 4 gives "00FF", and 0x12345 with 2 gives "12345".
std::string IntToHex(uint64_t v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llX", digits, static_cast<unsigned long long>(v));
    return buf;
}

bool TryStrToInt64(std::string_view s, int64_t& out) {
    s = TrimView(s);
    if (s.empty()) return false;
    bool neg = false;
    size_t i = 0;
    // One sign is allowed before an optional "$" or "0x"/"0X" prefix. from_chars reads no sign of
    // its own, so a second sign, as in "--5" or "-$-5", fails.
    if (s[0] == '-' || s[0] == '+') {
        neg = s[0] == '-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it, such as "-", "$" or "0x", is refused here.
    if (i >= s.size()) return false;
    uint64_t value = 0;
    const char* b = s.data() + i;
    const char* e = s.data() + s.size();
    auto [p, ec] = std::from_chars(b, e, value, base);
    // Trailing text such as "12ab" leaves p short of e and fails; ec reports a value too large for
    // 64 bits.
    if (ec != std::errc() || p != e) return false;
    if (base == 10) {
        // The negative bound is one larger, so "-9223372036854775808" parses to INT64_MIN while
        // "9223372036854775808" is refused.
        if (neg ? value > uint64_t(INT64_MAX) + 1 : value > uint64_t(INT64_MAX)) return false;
        out = neg ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
    } else {
        // Hexadecimal accepts any 64-bit pattern and wraps it to int64_t, so "$FFFFFFFFFFFFFFFF"
        // gives -1, and "-$1" also gives -1.
        out = static_cast<int64_t>(neg ? 0 - value : value);
    }
    return true;
}

int64_t StrToInt64(std::string_view s) {
    int64_t v;
    if (!TryStrToInt64(s, v)) throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
    return v;
}

int StrToInt(std::string_view s) {
    int64_t v;
    // Parses as 64-bit first, so a valid integer outside the 32-bit range raises the same error as
    // malformed text.
    if (!TryStrToInt64(s, v) || v < INT32_MIN || v > INT32_MAX)
        throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
    return static_cast<int>(v);
}

bool TryPlainDecimal(std::string_view s, char dec, double& out) {
    // The digits as an integer divided by a power of ten: both exact for at most
    // 15 digits, so the one division rounds correctly.
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                        1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = s.data();
    const char* e = p + s.size();
    if (p == e) return false;
    const bool neg = *p == '-';
    if (neg || *p == '+') ++p;
    uint64_t mant = 0;
    const char* start = p;
    while (p < e && static_cast<unsigned>(*p - '0') < 10) mant = mant * 10 + static_cast<unsigned>(*p++ - '0');
    // The loop keeps taking digits past 15, but such texts are refused below, so a wrapped mant is
    // never used.
    const long whole = p - start;
    long frac = 0;
    if (p < e && *p == dec) {
        const char* f = ++p;
        while (p < e && static_cast<unsigned>(*p - '0') < 10) mant = mant * 10 + static_cast<unsigned>(*p++ - '0');
        frac = p - f;
    }
    // Refuses leftover characters (blanks, an exponent, a second separator), texts with no digits
    // such as "-" or ".", and more than 15 digits in all. Example: "-12.50" with '.' gives mant
    // 1250 and frac 2, so 1250/100 = 12.5, which is then negated.
    if (p != e || whole + frac == 0 || whole + frac > 15) return false;
    double v = static_cast<double>(mant);
    if (frac > 0) v /= kPow10[frac];
    out = neg ? -v : v;
    return true;
}

namespace {
// The power of ten of a number's first significant digit ("123.4" 2, "0.05" -2),
// for a text that from_chars accepted: [-]digits[.digits][e[+-]digits].
int64_t DecimalExponent(std::string_view s) {
    // Example: for "0.05e3", intDigits is 0 and leadZeros is 1, so the mantissa part gives -2;
    // adding exp 3 gives 1, the place of the first digit of 50.
    size_t i = s[0] == '-' ? 1 : 0;
    int64_t intDigits = 0;  // significant digits before the point
    int64_t leadZeros = 0;  // zeros after the point before the first significant digit
    bool seen = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        if (seen || s[i] != '0') {
            seen = true;
            ++intDigits;
        }
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            if (!seen) {
                if (s[i] == '0')
                    ++leadZeros;
                else
                    seen = true;
            }
    int64_t exp = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        const bool neg = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        // Exponent digits are capped at 1000000, so a very long exponent cannot overflow exp and
        // still decides the sign of the result.
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) exp = std::min<int64_t>(exp * 10 + (s[i] - '0'), 1000000);
        if (neg) exp = -exp;
    }
    return (intDigits > 0 ? intDigits - 1 : -leadZeros - 1) + exp;
}
}  // namespace

bool TryStrToFloat(std::string_view s, double& out) {
    s = TrimView(s);
    if (s.empty()) return false;
    const char dec = FormatSettings().DecimalSeparator;
    // Plain texts are settled here without from_chars; exponents, more than 15 digits and similar
    // forms fall through.
    if (TryPlainDecimal(s, dec, out)) return true;
    std::string tmp;
    // With a locale separator such as ',', a '.' in the text is refused, and the separator is
    // swapped for the '.' that from_chars reads: "1,5e3" becomes "1.5e3" and gives 1500.
    if (dec != '.') {
        if (s.find('.') != std::string_view::npos) return false;
        tmp.assign(s);
        std::replace(tmp.begin(), tmp.end(), dec, '.');
        s = tmp;
    }
    // from_chars rejects a leading '+', so it is dropped here; a lone "+" leaves nothing and
    // fails.
    if (s[0] == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // A partial parse such as "1.5x" is refused even though a number was read.
    if (p != s.data() + s.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // Out of range leaves v alone: the text says whether it is too large
        // (refused) or too small (zero).
        if (DecimalExponent(s) > 0) return false;
        v = 0;
    } else if (ec != std::errc()) {
        return false;
    }
    // The general format also reads infinity and NaN texts; they are refused here.
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
}

double StrToFloat(std::string_view s) {
    double v;
    if (!TryStrToFloat(s, v))
        throw EConvertError("'" + std::string(s) + "' is not a valid floating point value");
    return v;
}

namespace {
// Inserts thousands separators into the integer digits of a plain number text.
std::string GroupThousands(const std::string& digits, char sep) {
    std::string r;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A separator goes before each digit whose count of remaining digits is a multiple of
        // three: "1234567" with ',' gives "1,234,567". A zero sep adds nothing.
        if (i > 0 && (n - i) % 3 == 0 && sep) r += sep;
        r += digits[i];
    }
    return r;
}

// The platform rounds decimal digits half away from zero: 7.125 gives "7.13".
// Works on the 18-significant-digit decimal expansion of |v|.
struct Decimal {
    std::string digits;  // no leading zeros; empty for zero
    int exponent = 0;    // value = 0.d1d2d3... * 10^exponent
};

Decimal ToDecimal(double av) {
    Decimal d;
    if (av == 0) return d;
    char buf[64];
    // "%.17e" prints one digit before the point and 17 after, so all 18 digits are collected. The
    // exponent is raised by one to fit the 0.d1d2... form: 7.125 gives digits "712500000000000000"
    // and exponent 1.
    std::snprintf(buf, sizeof buf, "%.17e", av);
    const char* e = std::strchr(buf, 'e');
    for (const char* p = buf; p < e; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    d.exponent = std::atoi(e + 1) + 1;
    return d;
}

// Keeps `keep` digits (counted from the first), rounding half up.
void RoundDigits(Decimal& d, int keep) {
    // A negative keep means the value lies wholly below the last kept place, so it becomes zero. A
    // keep of 0 still looks at the first digit: 0.6 with no decimals becomes digits "1" with
    // exponent 1, that is 1.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    if (static_cast<int>(d.digits.size()) <= keep) return;
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9') d.digits[static_cast<size_t>(i--)] = '0';
        // A carry through every digit moves one place higher: 0.96 kept to one digit turns "9"
        // into "0" with a carry, giving "1" with exponent 1, that is 1.0.
        if (i < 0) {
            d.digits = "1";
            d.exponent += 1;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Trailing zeros are stripped, so empty digits always mean zero, and the exponent is reset so
    // zero has one form.
    if (d.digits.empty()) d.exponent = 0;
}

// |v| with `digits` decimals after rounding to `precision` significant digits.
std::string FixedText(double av, int precision, int digits) {
    // Clamped to 1..18 because ToDecimal yields only 18 significant digits.
    precision = std::clamp(precision, 1, 18);
    digits = std::clamp(digits, 0, 18);
    Decimal d = ToDecimal(av);
    RoundDigits(d, precision);
    // Rounds first to `precision` significant digits, then to `digits` places after the point.
    // Example: 7.125 with precision 15 and 2 decimals keeps "7125"; exponent 1 plus 2 keeps 3
    // digits, and the 5 rounds "712" up to "713", printed "7.13".
    if (!d.digits.empty()) RoundDigits(d, d.exponent + digits);
    std::string ip, fp;
    // The integer part takes `exponent` digits, padded with zeros past the stored ones; a value
    // below one has exponent 0 or less and shows "0".
    for (int i = 0; i < d.exponent; ++i)
        ip += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(i)] : '0';
    if (ip.empty()) ip = "0";
    for (int i = 0; i < digits; ++i) {
        const int k = d.exponent + i;
        // A negative k gives the zeros right after the point: 0.05 has digits "5" and exponent -1,
        // so 2 decimals give "0" then "5", and the result is "0.05".
        fp += (k >= 0 && k < static_cast<int>(d.digits.size())) ? d.digits[static_cast<size_t>(k)] : '0';
    }
    return digits > 0 ? ip + "." + fp : ip;
}
}  // namespace

std::string FloatToStrF(double v, TFloatFormat format, int precision, int digits) {
    const TFormatSettings& fs = FormatSettings();
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    char buf[512];
    switch (format) {
        case TFloatFormat::ffGeneral: {
            // A precision below 1 means the default of 15, capped at 18; zero, including -0,
            // returns "0" early.
            if (precision < 1) precision = 15;
            if (precision > 18) precision = 18;
            if (v == 0) return "0";
            std::snprintf(buf, sizeof buf, "%.*g", precision, v);
            std::string s = buf;
            // Platform style: exponent as E+nn only when needed, no "+0".
            const size_t e = s.find('e');
            if (e != std::string::npos) {
                std::string mant = s.substr(0, e);
                int ex = std::atoi(s.c_str() + e + 1);
                char eb[16];
                // Rewrites the C exponent to a sign and at least two digits, whatever width the C
                // library prints: "1.5e+20" becomes "1.5E+20".
                std::snprintf(eb, sizeof eb, "E%c%02d", ex < 0 ? '-' : '+', std::abs(ex));
                s = mant + eb;
            }
            if (fs.DecimalSeparator != '.') std::replace(s.begin(), s.end(), '.', fs.DecimalSeparator);
            return s;
        }
        case TFloatFormat::ffExponent: {
            // precision counts significant digits: one digit goes before the point and precision-1
            // after it, and a precision of 0 or less gives none after the point.
            std::snprintf(buf, sizeof buf, "%.*E", std::max(precision - 1, 0), v);
            std::string s = buf;
            if (fs.DecimalSeparator != '.') std::replace(s.begin(), s.end(), '.', fs.DecimalSeparator);
            return s;
        }
        case TFloatFormat::ffFixed:
        case TFloatFormat::ffNumber:
        case TFloatFormat::ffCurrency: {
            // -0.0 has its sign bit set but compares equal to 0, so it is not treated as negative.
            const bool neg = std::signbit(v) && v != 0;
            std::string plain = FixedText(std::fabs(v), precision, digits);
            std::string ip = plain, fp;
            const size_t dot = plain.find('.');
            if (dot != std::string::npos) {
                ip = plain.substr(0, dot);
                fp = plain.substr(dot + 1);
            }
            // A value that rounds to zero shows without its sign.
            const bool allZero = std::all_of(plain.begin(), plain.end(),
                                             [](char c) { return c == '0' || c == '.'; });
            const bool showNeg = neg && !allZero;
            // Only ffNumber and ffCurrency group thousands; ffFixed leaves the integer digits
            // bare.
            if (format != TFloatFormat::ffFixed) ip = GroupThousands(ip, fs.ThousandSeparator);
            std::string num = ip;
            if (!fp.empty()) num += fs.DecimalSeparator + fp;
            if (format != TFloatFormat::ffCurrency) return (showNeg ? "-" : "") + num;
            const std::string& cs = fs.CurrencyString;
            if (!showNeg) {
                // CurrencyFormat places the currency string before or after the number, with or
                // without a space; any other code puts it straight before the number.
                switch (fs.CurrencyFormat) {
                    case 1: return num + cs;
                    case 2: return cs + " " + num;
                    case 3: return num + " " + cs;
                    default: return cs + num;
                }
            }
            // NegCurrFormat picks where the minus sign or the parentheses go around cs and num;
            // any code outside 1..15 uses "(" + cs + num + ")".
            switch (fs.NegCurrFormat) {
                case 1: return "-" + cs + num;
                case 2: return cs + "-" + num;
                case 3: return cs + num + "-";
                case 4: return "(" + num + cs + ")";
                case 5: return "-" + num + cs;
                case 6: return num + "-" + cs;
                case 7: return num + cs + "-";
                case 8: return "-" + num + " " + cs;
                case 9: return "-" + cs + " " + num;
                case 10: return num + " " + cs + "-";
                case 11: return cs + " " + num + "-";
                case 12: return cs + " -" + num;
                case 13: return num + "- " + cs;
                case 14: return "(" + cs + " " + num + ")";
                case 15: return "(" + num + " " + cs + ")";
                default: return "(" + cs + num + ")";
            }
        }
    }
    return {};
}

// Uses 15 significant digits in general style, so 0.1 prints as "0.1" rather than its longer
// binary expansion.
std::string FloatToStr(double v) { return FloatToStrF(v, TFloatFormat::ffGeneral, 15, 0); }

}  // namespace ortello
