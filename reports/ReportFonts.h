// The font files behind report text: one FreeType face per family and style,
// with glyph indices and advances cached. Shared by the measurer and the cairo
// renderer, so what is drawn has the widths that were measured.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "reports/FontMetrics.h"

typedef struct FT_FaceRec_* FT_Face;

namespace ortello {

struct TGlyphMetrics {
    uint32_t Index = 0;   // glyph index in the face; 0 for a missing glyph
    int32_t Advance = 0;  // font units
};

class TReportFonts {
public:
    static TReportFonts& Instance();
    ~TReportFonts();

    // Every call below holds this lock; callers that use a face directly hold it too.
    std::recursive_mutex& Lock() { return mutex_; }

    // The face for the font's family (Arial and unknown families: Liberation Sans;
    // Times: Liberation Serif; Courier: Liberation Mono) and style. Raises when
    // the font files are missing.
    FT_Face Face(const TFontSpec& font);
    std::string FontFile(const TFontSpec& font);
    // 0..11: which of the faces a font uses.
    static int StyleKey(const TFontSpec& font);
    TGlyphMetrics Glyph(const TFontSpec& font, char32_t cp);
    int UnitsPerEm(const TFontSpec& font);
    // The face's Windows ascent and descent, in font units.
    int AscentUnits(const TFontSpec& font);
    int DescentUnits(const TFontSpec& font);

private:
    TReportFonts();
    struct TFace;
    TFace& Get(const TFontSpec& font);

    std::recursive_mutex mutex_;
    struct TState;
    std::unique_ptr<TState> state_;
};

}  // namespace ortello
