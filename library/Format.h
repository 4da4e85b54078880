// Message texts with the platform's placeholders ("%0s in %0s", "%3.3d", "%m").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "library/Exceptions.h"

namespace ortello {

// One argument of Format: an integer, a float or a text.
using TFormatArg = std::variant<int64_t, double, std::string>;

// Format with the platform's semantics: "%" [index ":"] ["-"] [width] ["." precision] type,
// types d u e f g n m p s x, arguments taken in turn ("%0s in %0s" fills two), "%%" is "%".
// A missing or mismatched argument raises EConvertError.
std::string Format(std::string_view fmt, const std::vector<TFormatArg>& args);

inline TFormatArg FmtArg(int v) { return int64_t{v}; }
inline TFormatArg FmtArg(unsigned v) { return int64_t{v}; }
inline TFormatArg FmtArg(long v) { return int64_t{v}; }
inline TFormatArg FmtArg(unsigned long v) { return static_cast<int64_t>(v); }
inline TFormatArg FmtArg(long long v) { return int64_t{v}; }
inline TFormatArg FmtArg(double v) { return v; }
inline TFormatArg FmtArg(std::string v) { return v; }
inline TFormatArg FmtArg(std::string_view v) { return std::string(v); }
inline TFormatArg FmtArg(const char* v) { return std::string(v); }

template <typename... A>
std::string Fmt(std::string_view fmt, A&&... a) {
    return Format(fmt, std::vector<TFormatArg>{FmtArg(std::forward<A>(a))...});
}

}  // namespace ortello
