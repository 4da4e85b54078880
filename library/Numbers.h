// Integers and floats to text and back, in the regional settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "library/Exceptions.h"

namespace ortello {

std::string IntToStr(int64_t v);
std::string IntToHex(uint64_t v, int digits);
// Decimal, or "$"/"0x" followed by hexadecimal digits. Raises EConvertError.
int64_t StrToInt64(std::string_view s);
int StrToInt(std::string_view s);
bool TryStrToInt64(std::string_view s, int64_t& out);

// Locale decimal notation, optional exponent. Raises EConvertError.
double StrToFloat(std::string_view s);
// Only "[-+]digits[<dec>digits]" with at most 15 digits, without blanks; false otherwise.
bool TryPlainDecimal(std::string_view s, char dec, double& out);
bool TryStrToFloat(std::string_view s, double& out);

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };
std::string FloatToStrF(double v, TFloatFormat format, int precision, int digits);
std::string FloatToStr(double v);  // general, 15 significant digits

}  // namespace ortello
