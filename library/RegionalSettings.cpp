/*
 * Builds the program-wide format settings from the process locale. FormatSettings returns one
 * function-local static record. LoadFormatSettingsFromLocale fills a fresh United States record
 * from the C library's monetary conventions, sets the numeric category to C, then replaces the
 * shared record in one assignment.
 */
#include "library/RegionalSettings.h"

#include <clocale>
#include <string>

namespace ortello {

TFormatSettings& FormatSettings() {
    static TFormatSettings settings;
    return settings;
}

void LoadFormatSettingsFromLocale() {
    TFormatSettings fs;  // United States unless the locale says otherwise
    const char* name = std::setlocale(LC_ALL, "");
    const std::string loc = name ? name : "C";
    // C, POSIX and names beginning "C." such as C.UTF-8 keep all United States defaults.
    if (loc != "C" && loc != "POSIX" && loc.rfind("C.", 0) != 0) {
        const std::lconv* lc = std::localeconv();
        if (lc && lc->currency_symbol && *lc->currency_symbol) {
            fs.CurrencyString = lc->currency_symbol;
            // Values outside 0..18, such as CHAR_MAX for unspecified, keep two decimals.
            if (lc->frac_digits >= 0 && lc->frac_digits <= 18) fs.CurrencyDecimals = lc->frac_digits;
            const bool before = lc->p_cs_precedes == 1;
            const bool space = lc->p_sep_by_space == 1;
            fs.CurrencyFormat = before ? (space ? 2 : 0) : (space ? 3 : 1);
            fs.NegCurrFormat = before ? 1 : 5;
            if (lc->mon_decimal_point && *lc->mon_decimal_point)
                fs.DecimalSeparator = lc->mon_decimal_point[0];
            if (lc->mon_thousands_sep && *lc->mon_thousands_sep &&
                static_cast<unsigned char>(lc->mon_thousands_sep[0]) < 0x80)
                fs.ThousandSeparator = lc->mon_thousands_sep[0];
        }
    }
    // Numbers in the program's files are read with '.' whatever the C library does.
    std::setlocale(LC_NUMERIC, "C");
    FormatSettings() = fs;
}

}  // namespace ortello
