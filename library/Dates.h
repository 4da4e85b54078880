// TDateTime: a float day count from 30 December 1899, with its text forms.
#pragma once

#include <string>
#include <string_view>

#include "library/Exceptions.h"

namespace ortello {

using TDateTime = double;  // days since 30 December 1899, time as fraction

TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
TDateTime Now();
TDateTime Date();
// Short date (and time when not midnight) in the regional settings.
std::string DateTimeToStr(TDateTime dt);
std::string DateToStr(TDateTime dt);
std::string FormatDateTime(std::string_view format, TDateTime dt);
// Date, optionally followed by a time. Raises EConvertError.
TDateTime StrToDateTime(std::string_view s);
TDateTime StrToDate(std::string_view s);

}  // namespace ortello
