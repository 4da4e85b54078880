// The regional settings: currency, separators and date formats.
#pragma once

#include <string>

namespace ortello {

struct TFormatSettings {
    std::string CurrencyString = "$";
    int CurrencyFormat = 0;     // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int NegCurrFormat = 0;      // 0 "($1)", 1 "-$1", ...
    int CurrencyDecimals = 2;
    char ThousandSeparator = ',';
    char DecimalSeparator = '.';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "M/d/yyyy";
    std::string LongTimeFormat = "h:mm:ss AMPM";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";

    static TFormatSettings UnitedStates() { return {}; }
};

// The program-wide regional settings. Defaults to United States settings;
// LoadFormatSettingsFromLocale() takes what the process locale defines.
TFormatSettings& FormatSettings();
void LoadFormatSettingsFromLocale();

}  // namespace ortello
