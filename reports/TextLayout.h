// Breaking text into lines: plain text for memos, styled text for the terms.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reports/FontMetrics.h"
#include "reports/PageModel.h"
#include "reports/StyledText.h"

namespace ortello {

// The lines of text in one font within width: line ends are kept, lines break
// after blanks, a word wider than the width is broken between characters.
// Blanks at a break are dropped; other blanks are kept as they are.
std::vector<std::string> WrapText(std::string_view text, const TFontSpec& font, double width, TFontMetrics& metrics);

// One laid-out line of styled text: items positioned relative to the block's
// left edge and the line's top.
struct TLaidLine {
    double Height = 0;
    double Ascent = 0;
    std::vector<TTextItem> Items;
};

inline constexpr double kMmPerTwip = 25.4 / 1440.0;
// Tab stops where a paragraph sets none: every half inch.
inline constexpr double kDefaultTabMm = 12.7;

// The lines of a styled text set in a block of the given width, paragraph after
// paragraph, with indents, alignment (justified lines spread their blanks, the
// last line of a paragraph excepted) and default tab stops.
std::vector<TLaidLine> LayOutStyledText(const TStyledText& text, double width, TFontMetrics& metrics);

TFontSpec FontOf(const TCharFormat& format);

}  // namespace ortello
