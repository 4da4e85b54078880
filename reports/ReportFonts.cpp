/*
 * Locates the Liberation font files through fontconfig, with a fixed directory as fallback, and
 * opens them lazily with FreeType. It caches glyph indices and advances per face. TReportFonts
 * holds up to twelve faces, one for each family (sans, serif, mono) and bold/italic combination.
 * Get creates each face on first request under a recursive mutex. Every accessor goes through Get,
 * so the first use of a style can throw when its file is missing or unreadable. ReportFontMetrics
 * exposes one shared measurer that reads the TReportFonts singleton and converts font-unit values
 * to millimetres.
 */
#include "reports/ReportFonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <array>
#include <unordered_map>

#include "library/SysUtils.h"
#include "reports/Utf8.h"

namespace ortello {

namespace {

enum TFamily { fSans, fSerif, fMono };
constexpr const char* kFamilyNames[] = {"Liberation Sans", "Liberation Serif", "Liberation Mono"};
constexpr const char* kFileStems[] = {"LiberationSans", "LiberationSerif", "LiberationMono"};

TFamily FamilyOf(std::string_view family) {
    // Matching works on upper-cased substrings. "Times New Roman" gives serif, and "Courier New"
    // gives mono. "Sans Serif" gives sans, because SANS cancels SERIF. Anything else, Arial
    // included, gives sans. Serif is tested before mono, so a name containing both SERIF and MONO
    // is serif.
    const std::string f = UpperCase(family);
    const bool serif = f.find("SERIF") != std::string::npos && f.find("SANS") == std::string::npos;
    if (f.find("TIMES") != std::string::npos || serif) return fSerif;
    if (f.find("COURIER") != std::string::npos || f.find("MONO") != std::string::npos) return fMono;
    return fSans;
}


// Through fontconfig, so any installation of the fonts is found; the Debian
// location otherwise.
std::string FindFontFile(TFamily family, bool bold, bool italic) {
    std::string file;
    if (FcInit()) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamilyNames[family]));
        FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        // Applies the configuration and default substitutions, which FcFontMatch expects to have
        // been done on the pattern.
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result;
        if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
            FcChar8* path = nullptr;
            FcChar8* name = nullptr;
            int weight = 0, slant = 0;
            // The match is accepted only when fontconfig returned the requested family with the
            // requested weight class and slant. A substituted family or style leaves file empty,
            // so the fixed directory is tried next.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
                FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch &&
                FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                FcPatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch &&
                SameText(reinterpret_cast<const char*>(name), kFamilyNames[family]) &&
                (weight >= FC_WEIGHT_BOLD) == bold && (slant != FC_SLANT_ROMAN) == italic)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    if (file.empty()) {
        // The style index is bold + 2 × italic. For example, serif bold italic gives index 3 and
        // looks for LiberationSerif-BoldItalic.ttf.
        static const char* const styles[] = {"Regular", "Bold", "Italic", "BoldItalic"};
        const std::string candidate = std::string("/usr/share/fonts/truetype/liberation2/") + kFileStems[family] + "-" +
                                      styles[(bold ? 1 : 0) + (italic ? 2 : 0)] + ".ttf";
        if (FileExists(candidate)) file = candidate;
    }
    // No matching file by either route is a hard error that names the missing family.
    if (file.empty())
        throw Exception(Fmt("Font \"%0s\" not found; the reports need the Liberation fonts (fonts-liberation2)",
                            kFamilyNames[family]));
    return file;
}

}  // namespace

// Per-face cache. Latin holds code points below 256 in fixed arrays, with LatinKnown marking the
// slots filled so far. Other holds every other code point measured. Ascent and Descent are in font
// units, and both are stored as positive values.
struct TReportFonts::TFace {
    FT_Face Face = nullptr;
    std::string File;
    int UnitsPerEm = 2048;
    int Ascent = 0, Descent = 0;
    std::array<TGlyphMetrics, 256> Latin{};
    std::array<bool, 256> LatinKnown{};
    std::unordered_map<char32_t, TGlyphMetrics> Other;
};

struct TReportFonts::TState {
    FT_Library Library = nullptr;
    // Twelve slots, indexed by StyleKey: three families times four bold/italic combinations.
    std::array<std::unique_ptr<TFace>, 12> Faces;
};

int TReportFonts::StyleKey(const TFontSpec& font) {
    // The key is family × 4 + bold (1) + italic (2); serif bold italic gives 1×4 + 1 + 2 = 7. Get
    // decodes the same layout with index / 4, index & 1 and index & 2.
    return FamilyOf(font.Family) * 4 + (font.Bold ? 1 : 0) + (font.Italic ? 2 : 0);
}

TReportFonts& TReportFonts::Instance() {
    // A function-local static, so it is built on first use, and C++ makes that initialisation
    // thread-safe.
    static TReportFonts fonts;
    return fonts;
}

TReportFonts::TReportFonts() : state_(std::make_unique<TState>()) {}

TReportFonts::~TReportFonts() {
    // Faces are released before the FreeType library that created them.
    for (auto& f : state_->Faces)
        if (f && f->Face) FT_Done_Face(f->Face);
    if (state_->Library) FT_Done_FreeType(state_->Library);
}

TReportFonts::TFace& TReportFonts::Get(const TFontSpec& font) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const int index = StyleKey(font);
    std::unique_ptr<TFace>& slot = state_->Faces[static_cast<size_t>(index)];
    // Slots are filled once and never replaced, so a returned reference stays valid for the
    // singleton's lifetime.
    if (slot) return *slot;
    // FreeType itself is started with the first face requested.
    if (!state_->Library && FT_Init_FreeType(&state_->Library) != 0) throw Exception("FreeType cannot be started");
    auto face = std::make_unique<TFace>();
    face->File = FindFontFile(static_cast<TFamily>(index / 4), (index & 1) != 0, (index & 2) != 0);
    // On failure the partly built face is discarded and the slot stays empty, so a later call
    // tries again.
    if (FT_New_Face(state_->Library, face->File.c_str(), 0, &face->Face) != 0)
        throw Exception(Fmt("Font file \"%0s\" cannot be read", face->File));
    // A zero units-per-em falls back to 2048, so the metric formulas never divide by zero.
    face->UnitsPerEm = face->Face->units_per_EM ? face->Face->units_per_EM : 2048;
    // Line heights as the Windows metrics give them, which is what the layout's
    // positions were made with.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face->Face, FT_SFNT_OS2)); os2 && os2->usWinAscent) {
        // usWinDescent is already positive, matching the negated FreeType descender used in the
        // other branch.
        face->Ascent = os2->usWinAscent;
        face->Descent = os2->usWinDescent;
    } else {
        face->Ascent = face->Face->ascender;
        face->Descent = -face->Face->descender;
    }
    slot = std::move(face);
    return *slot;
}

FT_Face TReportFonts::Face(const TFontSpec& font) { return Get(font).Face; }
std::string TReportFonts::FontFile(const TFontSpec& font) { return Get(font).File; }
int TReportFonts::UnitsPerEm(const TFontSpec& font) { return Get(font).UnitsPerEm; }
int TReportFonts::AscentUnits(const TFontSpec& font) { return Get(font).Ascent; }
int TReportFonts::DescentUnits(const TFontSpec& font) { return Get(font).Descent; }

TGlyphMetrics TReportFonts::Glyph(const TFontSpec& font, char32_t cp) {
    // Get locks the mutex again while this lock is held; because the mutex is recursive, the
    // nesting does not deadlock.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    TFace& f = Get(font);
    auto measure = [&] {
        TGlyphMetrics g;
        g.Index = FT_Get_Char_Index(f.Face, cp);
        FT_Fixed advance = 0;
        // The advance is read unscaled, in font units. It stays 0 if FreeType fails, and Index is
        // 0 for a character the face lacks.
        if (FT_Get_Advance(f.Face, g.Index, FT_LOAD_NO_SCALE, &advance) == 0) g.Advance = static_cast<int32_t>(advance);
        return g;
    };
    // Code points below 256 use the fixed arrays, so common text avoids the hash map.
    if (cp < 256) {
        if (!f.LatinKnown[cp]) {
            f.Latin[cp] = measure();
            f.LatinKnown[cp] = true;
        }
        return f.Latin[cp];
    }
    auto it = f.Other.find(cp);
    if (it == f.Other.end()) it = f.Other.emplace(cp, measure()).first;
    return it->second;
}

namespace {

class TFreeTypeMetrics : public TFontMetrics {
public:
    double TextWidth(const TFontSpec& font, std::string_view text) override {
        TReportFonts& fonts = TReportFonts::Instance();
        // The lock is held across the whole string, so no other thread can use the face cache in
        // the middle of a measurement.
        std::lock_guard<std::recursive_mutex> lock(fonts.Lock());
        int64_t units = 0;
        size_t i = 0;
        while (i < text.size()) units += fonts.Glyph(font, utf8::Next(text, i)).Advance;
        // Advances are summed as 64-bit font units, then scaled by size / unitsPerEm to points and
        // converted to millimetres. For example, 1024 units at 10 pt in a 2048-unit face is 5 pt.
        return static_cast<double>(units) * font.Size / fonts.UnitsPerEm(font) * kMmPerPoint;
    }
    double Ascent(const TFontSpec& font) override {
        TReportFonts& fonts = TReportFonts::Instance();
        // Uses the same scaling as TextWidth, applied to the face's Windows ascent; Descent below
        // does the same for the descent.
        return static_cast<double>(fonts.AscentUnits(font)) * font.Size / fonts.UnitsPerEm(font) * kMmPerPoint;
    }
    double Descent(const TFontSpec& font) override {
        TReportFonts& fonts = TReportFonts::Instance();
        return static_cast<double>(fonts.DescentUnits(font)) * font.Size / fonts.UnitsPerEm(font) * kMmPerPoint;
    }
};

}  // namespace

TFontMetrics& ReportFontMetrics() {
    // One measurer serves the whole process; it holds no state of its own, since all caching lives
    // in TReportFonts.
    static TFreeTypeMetrics metrics;
    return metrics;
}

}  // namespace ortello
