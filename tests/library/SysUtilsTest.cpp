/*
 * Tests for the text, number, date and code page helpers and for the TText string. Format strings
 * follow "%[index:][-][width][.precision]type". Float reading is checked against strtod, both on
 * fixed samples and on cases from a seeded xorshift generator, so every run sees the same inputs.
 * A second randomized test checks the plain-decimal shortcut against a small reference model
 * written in the test.
 */
#include "library/SysUtils.h"
#include "library/SharedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "tests/TestHome.h"

using namespace ortello;

TEST(Format, ArgumentsTakenInTurnWidthAndPrecision) {
    EXPECT_EQ(Fmt("%0s in %0s", "Invalid File Type", "TQuoteList"), "Invalid File Type in TQuoteList");
    // Precision on an integer pads with zeros to that many digits: 1 becomes "001".
    EXPECT_EQ(Fmt("%3.3d", 1), "001");
    EXPECT_EQ(Fmt("%0.2f", 1234.5), "1234.50");
    EXPECT_EQ(Fmt("%s\\shell\\%s\\command", "OrtelloQuote", "open"), "OrtelloQuote\\shell\\open\\command");
    EXPECT_EQ(Fmt("%0s,%0d", "ortello", 1), "ortello,1");
    EXPECT_EQ(Fmt("Value must be between %d and %d", 0, 10), "Value must be between 0 and 10");
    // "n:" picks argument n, so the second argument is printed first.
    EXPECT_EQ(Fmt("%1:s %0:s", "a", "b"), "b a");
    EXPECT_EQ(Fmt("%5s|%-5s|", "ab", "cd"), "   ab|cd   |");
    EXPECT_EQ(Fmt("100%%"), "100%");
    EXPECT_EQ(Fmt("%m", 1234.5), "$1,234.50");
    // A mismatched argument type and too few arguments both throw instead of printing something.
    EXPECT_THROW(Fmt("%d", "text"), EConvertError);
    EXPECT_THROW(Fmt("%s %s", "one"), EConvertError);
}

TEST(FloatText, CurrencyAndGeneralFormats) {
    EXPECT_EQ(FloatToStrF(1234.5, TFloatFormat::ffCurrency, 15, 2), "$1,234.50");
    // Negative currency is shown in parentheses rather than with a minus sign.
    EXPECT_EQ(FloatToStrF(-3, TFloatFormat::ffCurrency, 15, 2), "($3.00)");
    EXPECT_EQ(FloatToStrF(1234567.891, TFloatFormat::ffNumber, 15, 2), "1,234,567.89");
    EXPECT_EQ(FloatToStr(0.1), "0.1");
    // Decimal halves round away from zero.
    EXPECT_EQ(Fmt("%0.2f", 7.125), "7.13");
    EXPECT_EQ(Fmt("%0.0f", 0.5), "1");
    EXPECT_EQ(Fmt("%0.2f", 9.999), "10.00");
    EXPECT_EQ(Fmt("%0.2f", -0.004), "0.00");
    // Rounding to two places carries all the way up and adds a thousands group.
    EXPECT_EQ(FloatToStrF(999999.995, TFloatFormat::ffCurrency, 15, 2), "$1,000,000.00");
    EXPECT_EQ(FloatToStr(12.5), "12.5");
    EXPECT_EQ(FloatToStr(1e20), "1E+20");
    EXPECT_EQ(StrToFloat("  12.25 "), 12.25);
    // Only the decimal separator in use is accepted, so the comma here is a stray byte.
    EXPECT_THROW(StrToFloat("1,5"), EConvertError);
    EXPECT_THROW(StrToFloat(""), EConvertError);
}

TEST(FloatText, ReadingMatchesTheCorrectlyRoundedValue) {
    // Plain decimals take a shortcut; it must give exactly what a full conversion gives.
    uint64_t x = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // Each round builds 1 to 15 digits, may place a point with frac digits after it (only when
        // it falls inside the text), and may add a minus sign.
        const int digits = 1 + static_cast<int>(x % 15);
        const int frac = static_cast<int>((x >> 8) % (digits + 1));
        std::string t = std::to_string((x >> 16) % 1000000000000000ull).substr(0, static_cast<size_t>(digits));
        if (frac > 0 && frac < static_cast<int>(t.size())) t.insert(t.size() - static_cast<size_t>(frac), ".");
        if (x & 1) t = "-" + t;
        ASSERT_EQ(StrToFloat(t), std::strtod(t.c_str(), nullptr)) << t;
    }
    for (const char* t : {"1.", ".5", "007.250", "0.30000000000000004", "1e3", "-0"})
        EXPECT_EQ(StrToFloat(t), std::strtod(t, nullptr)) << t;
    EXPECT_THROW(StrToFloat("."), EConvertError);
    EXPECT_THROW(StrToFloat("1.2.3"), EConvertError);
    EXPECT_THROW(StrToFloat("-"), EConvertError);
}

TEST(FloatText, PlainDecimalsAcceptExactlyTheirForm) {
    // "[-+]digits[<dec>digits]", at most 15 digits, and nothing else: every length
    // and position of the point and of stray bytes.
    auto plain = [](std::string t, char dec, double& v) {
        // Reference model: drop one sign, skip the first separator, and require every other byte
        // to be a digit, with 1 to 15 digits in all. A second separator is not a digit, so it
        // fails.
        if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.erase(0, 1);
        const size_t point = t.find(dec);
        size_t digits = 0;
        for (size_t i = 0; i < t.size(); ++i) {
            if (i == point) continue;
            if (t[i] < '0' || t[i] > '9') return false;
            ++digits;
        }
        return digits > 0 && digits <= 15;
    };
    // Digits are repeated in the alphabet so that most strings come close to valid, and the other
    // bytes cover the near misses.
    const char alphabet[] = "0123456789012345678901234567890123456789.,.,-+e /:";
    uint64_t x = 2463534242ull;
    for (int i = 0; i < 200000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::string t(x % 12, ' ');
        // Each position takes different bits of x (note the modulo binds before the addition), and
        // lengths run from 0 to 11.
        for (size_t k = 0; k < t.size(); ++k) t[k] = alphabet[(x >> (5 + 5 * k % 55)) % (sizeof alphabet - 1)];
        const char dec = x & 1 ? ',' : '.';
        double expected = 0;
        const bool ok = plain(t, dec, expected);
        double v = -1;
        ASSERT_EQ(TryPlainDecimal(t, dec, v), ok) << t << " with " << dec;
        if (!ok) continue;
        std::string c = t;
        std::replace(c.begin(), c.end(), dec, '.');
        ASSERT_EQ(v, std::strtod(c.c_str(), nullptr)) << t;
        // The separate sign check catches "-0", which compares equal to 0.
        ASSERT_EQ(std::signbit(v), std::signbit(std::strtod(c.c_str(), nullptr))) << t;
    }
}

TEST(FloatText, BeyondTheRangeIsRefusedBelowItIsZero) {
    struct Case {
        std::string text;
        bool accepted;
        double value;
    } cases[] = {
        {"1e309", false, 0},
        {"-1e400", false, 0},
        {std::string(400, '9'), false, 0},
        {"0." + std::string(400, '0') + "1e800", false, 0},  // the exponent decides, not the digits
        {"1e-400", true, 0},
        {"-0.000" + std::string(400, '0') + "1", true, 0},
        {"1.7976931348623157e308", true, 1.7976931348623157e308},
        {std::string(300, '9'), true, std::strtod(std::string(300, '9').c_str(), nullptr)},
    };
    for (const Case& c : cases) {
        double v = -1;
        EXPECT_EQ(TryStrToFloat(c.text, v), c.accepted) << c.text;
        if (c.accepted) EXPECT_EQ(v, c.value) << c.text;
    }
    EXPECT_THROW(StrToFloat("1e309"), EConvertError);
}

TEST(Files, ReadingAFolderNamesTheProblem) {
    TTestHome home("files");
    try {
        // The "data" entry of the test home is a folder, and the message must say so.
        ReadFileBytes(home.Path("data"));
        ADD_FAILURE();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file \"" + home.Path("data") + "\". It is a folder, not a file");
    }
    EXPECT_THROW(ReadFileBytes(home.Path("missing.bin")), EFOpenError);
}

TEST(Integers, DecimalAndHexadecimal) {
    EXPECT_EQ(StrToInt("42"), 42);
    EXPECT_EQ(StrToInt("-7"), -7);
    EXPECT_EQ(StrToInt("$1F"), 31);
    EXPECT_THROW(StrToInt("12a"), EConvertError);
    EXPECT_THROW(StrToInt("99999999999"), EConvertError);
}

TEST(Dates, EpochAndShortDateFormat) {
    // TDateTime counts days from an epoch, which is day zero; the fraction of a day is the time.
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2026, 12, 11), 46367.0);
    int y, m, d;
    // The time fraction .75 does not change the day that is decoded.
    DecodeDate(46367.75, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20261211);
    EXPECT_EQ(DateToStr(EncodeDate(2026, 3, 7)), "3/7/2026");
    EXPECT_EQ(StrToDate("3/7/2026"), EncodeDate(2026, 3, 7));
    EXPECT_THROW(StrToDate("13/40/2026"), EConvertError);
}

TEST(Dates, TimesFormatMinutesAndReadBack) {
    const TDateTime t = EncodeTime(15, 30, 5, 0);
    EXPECT_EQ(FormatDateTime("h:mm:ss AMPM", t), "3:30:05 PM");
    // In "h:mm", "mm" means minutes, not the month.
    EXPECT_EQ(FormatDateTime("m/d/yyyy h:mm", EncodeDate(2026, 3, 7) + t), "3/7/2026 15:30");
    EXPECT_EQ(DateTimeToStr(EncodeDate(2026, 3, 7) + t), "3/7/2026 3:30:05 PM");
    // A time alone reads as a day fraction with no date part.
    EXPECT_DOUBLE_EQ(StrToDateTime("3:30:05 PM"), t);
    EXPECT_DOUBLE_EQ(StrToDateTime("3/7/2026 3:30:05 PM"), EncodeDate(2026, 3, 7) + t);
    EXPECT_THROW(StrToDateTime("3/7/2026 soon"), EConvertError);
}

TEST(CodePage, RoundTripOfWindows1252) {
    const std::string utf8 = "10\xC2\xB0 tilt, \xC2\xA3" "5 \xE2\x82\xAC";  // degree, pound, euro
    const std::string cp = Utf8ToCp1252(utf8);
    EXPECT_EQ(cp, std::string("10\xB0 tilt, \xA3" "5 \x80"));
    EXPECT_EQ(Cp1252ToUtf8(cp), utf8);
}

// Every byte value, at every offset of the wide steps, after text already there.
TEST(CodePage, Windows1252ToUtf8AsByteByByte) {
    // Reference model: ASCII bytes copy through, and each higher byte is converted alone after
    // checking that it round-trips.
    auto byByte = [](std::string_view s) {
        std::string out;
        for (unsigned char c : s) {
            const std::string one(1, static_cast<char>(c));
            if (c < 0x80) {
                out += one;
            } else {
                // The code point by the round trip of the single byte.
                const std::string u = Cp1252ToUtf8(one);
                EXPECT_EQ(Utf8ToCp1252(u), one) << int(c);
                out += u;
            }
        }
        return out;
    };
    EXPECT_EQ(Cp1252ToUtf8("\x80\x81\x9F\xA0\xFF"), "\xE2\x82\xAC\xC2\x81\xC5\xB8\xC2\xA0\xC3\xBF");
    std::mt19937 random(5);
    for (int round = 0; round < 2000; ++round) {
        std::string s(random() % 70, 'a');
        // Each byte is replaced by a random one with chance 1/spread, so rounds range from mostly
        // high bytes to almost plain ASCII.
        const unsigned spread = 2 + random() % 60;  // from dense to rare bytes above ASCII
        for (char& c : s)
            if (random() % spread == 0) c = static_cast<char>(random() % 256);
        EXPECT_EQ(IsAscii(s), std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
        // Conversion appends, so "kept" must survive at the front.
        std::string out = "kept";
        AppendCp1252AsUtf8(s, out);
        ASSERT_EQ(out, "kept" + byByte(s)) << round;
    }
}

TEST(Text, CaseFoldingIsAsciiOnly) {
    EXPECT_TRUE(SameText("Products.Antennas", "PRODUCTS.antennas"));
    EXPECT_FALSE(SameText("\xC3\xA9", "\xC3\x89"));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    // Trim removes spaces, tabs, CR and LF from both ends only.
    EXPECT_EQ(Trim("\t a b \r\n"), "a b");
    // The final true makes the match ignore case, so "US$" matches "us$" at both ends.
    EXPECT_EQ(StringReplace("US$12US$", "us$", "", true), "12");
}

// A text laid out in memory its owner keeps (a catalog's arena): copies are made
// elsewhere, so they outlive that memory.
TEST(SharedText, CopiesOfFixedTextsOutliveTheirMemory) {
    using ortello::TText;
    std::vector<TText> copies;
    {
        // FixedSize gives the number of bytes Fixed needs to lay out a text of that length in
        // caller memory.
        auto memory = std::make_unique<char[]>(TText::FixedSize(8));
        TText fixed = TText::Fixed(memory.get(), "in place");
        EXPECT_EQ(fixed.view(), "in place");
        copies.push_back(fixed);
        TText assigned("before");
        assigned = fixed;
        copies.push_back(assigned);
        // Copies get their own storage, while Alias shares the fixed memory.
        EXPECT_FALSE(copies[0].SharesWith(fixed));
        EXPECT_TRUE(TText::Alias(fixed).SharesWith(fixed));
        TText moved = std::move(fixed);
        EXPECT_EQ(moved.view(), "in place");
        EXPECT_TRUE(TText::Fixed(memory.get(), "").empty());
    }
    // These copies are read after the memory block was freed, so they must not point into it.
    for (const TText& t : copies) EXPECT_EQ(t.view(), "in place");
}
