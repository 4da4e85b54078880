// Font measurement for report layout. Layout measures only through this port,
// and the program and the command-line companion use the same implementation,
// so both lay a report out identically.
#pragma once

#include <string>
#include <string_view>

namespace ortello {

struct TFontSpec {
    std::string Family = "Arial";
    double Size = 10;  // points
    bool Bold = false;
    bool Italic = false;
    bool operator==(const TFontSpec&) const = default;
};

// Lengths in millimetres.
class TFontMetrics {
public:
    virtual ~TFontMetrics() = default;
    // Advance width of the text (UTF-8) on one line.
    virtual double TextWidth(const TFontSpec& font, std::string_view text) = 0;
    // Above and below the baseline; together the height of one line.
    virtual double Ascent(const TFontSpec& font) = 0;
    virtual double Descent(const TFontSpec& font) = 0;
    double LineHeight(const TFontSpec& font) { return Ascent(font) + Descent(font); }
};

// FreeType on the Liberation fonts, which have the metrics of Arial, Times New
// Roman and Courier New. Safe to use from more than one thread.
TFontMetrics& ReportFontMetrics();

inline constexpr double kMmPerPoint = 25.4 / 72.0;

}  // namespace ortello
