// PDF and PNG through cairo, drawing with the very faces and advances the
// layout measured with.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <array>
#include <cmath>
#include <memory>

#include "library/SysUtils.h"
#include "reports/ReportExport.h"
#include "reports/ReportFonts.h"
#include "reports/Utf8.h"

namespace ortello {

namespace {

// 72 points per inch over 25.4 mm per inch; for example, a 210 mm page is about 595.3 points wide.
constexpr double kPointsPerMm = 72.0 / 25.4;

// The closure is the std::string handed to the surface call; the callback always reports success.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Turns a cairo failure into an exception whose message names the step, followed by cairo's
// description.
void Check(cairo_status_t status, const char* what) {
    if (status != CAIRO_STATUS_SUCCESS) throw Exception(Fmt("%0s: %0s", what, cairo_status_to_string(status)));
}

// Draws one page's items onto a context whose user space the caller has already scaled to
// millimetres. Faces built for a style are cached for the painter's lifetime and destroyed with
// it.
class TCairoPainter {
public:
    explicit TCairoPainter(cairo_t* cr) : cr_(cr) {}
    ~TCairoPainter() {
        for (cairo_font_face_t* f : faces_)
            if (f) cairo_font_face_destroy(f);
    }
    // A copy would destroy the same faces twice.
    TCairoPainter(const TCairoPainter&) = delete;
    TCairoPainter& operator=(const TCairoPainter&) = delete;

    // User space is millimetres from the page's top left.
    void Page(const TReportPage& page) {
        // Items of any other kind are skipped.
        for (const TPageItem& item : page.Items) {
            if (const auto* t = std::get_if<TTextItem>(&item))
                Text(*t);
            else if (const auto* r = std::get_if<TRuleItem>(&item))
                Rule(*r);
            else if (const auto* im = std::get_if<TImageItem>(&item))
                Image(*im);
        }
    }

private:
    cairo_font_face_t* FaceFor(const TFontSpec& font) {
        // One slot per StyleKey; unhinted loading keeps outlines in line with the unhinted
        // advances used for placement.
        cairo_font_face_t*& f = faces_[static_cast<size_t>(TReportFonts::StyleKey(font))];
        if (!f) f = cairo_ft_font_face_create_for_ft_face(TReportFonts::Instance().Face(font), FT_LOAD_NO_HINTING);
        return f;
    }

    void SetColor(uint32_t c) {
        // The colour is packed 0xRRGGBB; 0xFF8000 gives red 1, green about 0.502 and blue 0.
        cairo_set_source_rgb(cr_, (c >> 16 & 0xFF) / 255.0, (c >> 8 & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    }

    // Glyphs are placed by hand from the font's own advances instead of being shaped by cairo, so
    // each one lands where the layout measured it. unit turns font units into millimetres; an em
    // of 3.5 mm over 2048 units gives about 0.00171 mm per unit.
    void Text(const TTextItem& t) {
        if (t.Text.empty()) return;
        TReportFonts& fonts = TReportFonts::Instance();
        const double size = t.Font.Size * kMmPerPoint;  // em in millimetres
        const double unit = size / fonts.UnitsPerEm(t.Font);
        cairo_set_font_face(cr_, FaceFor(t.Font));
        cairo_set_font_size(cr_, size);
        // Hinting is off for both outlines and metrics, so cairo does not snap glyphs or advances
        // to the device grid; cairo keeps its own copy of the options, so they can be destroyed at
        // once.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(cr_, options);
        cairo_font_options_destroy(options);
        SetColor(t.Color);

        glyphs_.clear();
        clusters_.clear();
        double x = t.X;
        size_t i = 0;
        while (i < t.Text.size()) {
            const size_t start = i;
            // utf8::Next moves i past one code point, so each cluster maps that many bytes to one
            // glyph; a two-byte "é" gives the cluster {2, 1}.
            const TGlyphMetrics g = fonts.Glyph(t.Font, utf8::Next(t.Text, i));
            glyphs_.push_back({g.Index, x, t.Baseline});
            clusters_.push_back({static_cast<int>(i - start), 1});
            x += g.Advance * unit;
        }
        // With clusters the text can be copied and searched in the PDF.
        cairo_show_text_glyphs(cr_, t.Text.data(), static_cast<int>(t.Text.size()), glyphs_.data(),
                               static_cast<int>(glyphs_.size()), clusters_.data(), static_cast<int>(clusters_.size()),
                               cairo_text_cluster_flags_t(0));
        // After the loop, x is the right end of the run, so decorations span exactly the drawn
        // advance.
        if (t.Underline || t.Strike) Decorations(t, unit, x);
    }

    void Decorations(const TTextItem& t, double unit, double right) {
        FT_Face face = TReportFonts::Instance().Face(t.Font);
        if (t.Underline) {
            // FreeType puts the underline below the baseline as a negative number, and y grows
            // downward here, hence the negation; the thickness is at least one font unit and is
            // centred on that position.
            const double pos = -face->underline_position * unit;
            const double thick = std::max(1.0, static_cast<double>(face->underline_thickness)) * unit;
            cairo_rectangle(cr_, t.X, t.Baseline + pos - thick / 2, right - t.X, thick);
            cairo_fill(cr_);
        }
        if (t.Strike) {
            // Without an OS/2 strikeout size the line sits 0.26 em above the baseline and is 0.05
            // em thick.
            double pos = 0.26 * t.Font.Size * kMmPerPoint;
            double thick = 0.05 * t.Font.Size * kMmPerPoint;
            if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->yStrikeoutSize) {
                pos = os2->yStrikeoutPosition * unit;
                thick = os2->yStrikeoutSize * unit;
            }
            cairo_rectangle(cr_, t.X, t.Baseline - pos - thick / 2, right - t.X, thick);
            cairo_fill(cr_);
        }
    }

    void Rule(const TRuleItem& r) {
        // Rules are always black; the width in points becomes millimetres, and butt caps end the
        // line exactly at its endpoints.
        cairo_set_source_rgb(cr_, 0, 0, 0);
        cairo_set_line_width(cr_, r.Width * kMmPerPoint);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
        cairo_move_to(cr_, r.X1, r.Y1);
        cairo_line_to(cr_, r.X2, r.Y2);
        cairo_stroke(cr_);
    }

    // Only PNG pictures can be read here; others are left out.
    void Image(const TImageItem& im) {
        // Items with no area or a missing file draw nothing.
        if (!EndsText(".png", im.File) || !FileExists(im.File) || im.W <= 0 || im.H <= 0) return;
        cairo_surface_t* s = cairo_image_surface_create_from_png(im.File.c_str());
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(s) > 0 &&
            cairo_image_surface_get_height(s) > 0) {
            cairo_save(cr_);
            cairo_translate(cr_, im.X, im.Y);
            // The picture is stretched to fill W by H without keeping its proportions; save and
            // restore keep the transform from reaching later items.
            cairo_scale(cr_, im.W / cairo_image_surface_get_width(s), im.H / cairo_image_surface_get_height(s));
            cairo_set_source_surface(cr_, s, 0, 0);
            cairo_paint(cr_);
            cairo_restore(cr_);
        }
        // cairo returns an error surface rather than null, so it is destroyed on every path.
        cairo_surface_destroy(s);
    }

    cairo_t* cr_;
    // Indexed by StyleKey; every slot starts null.
    std::array<cairo_font_face_t*, 12> faces_{};
    // Reused across text items, cleared before each one.
    std::vector<cairo_glyph_t> glyphs_;
    std::vector<cairo_text_cluster_t> clusters_;
};

}  // namespace

// The font lock is held for the whole render, because the painter draws through the FreeType faces
// that TReportFonts hands out. The page is sized in points and user space is scaled once to
// millimetres; the output gathers in bytes through AppendToString.
std::string RenderPdf(const TPageModel& model) {
    TReportFonts& fonts = TReportFonts::Instance();
    std::lock_guard<std::recursive_mutex> lock(fonts.Lock());
    std::string bytes;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        AppendToString, &bytes, model.PageWidth * kPointsPerMm, model.PageHeight * kPointsPerMm);
    // An untitled model is titled "Quotation".
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, model.Title.empty() ? "Quotation" : model.Title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Ortello");
    cairo_t* cr = cairo_create(surface);
    {
        TCairoPainter painter(cr);
        cairo_scale(cr, kPointsPerMm, kPointsPerMm);
        for (const TReportPage& page : model.Pages) {
            painter.Page(page);
            cairo_show_page(cr);
        }
        cairo_destroy(cr);
    }
    // Finishing flushes the remaining PDF data through the callback; the status is read before the
    // surface is destroyed and checked after, so a failure does not leak the surface.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    Check(status, "PDF");
    return bytes;
}

// One PNG per page; 210 mm at 150 dpi rounds to 1240 pixels.
std::vector<std::string> RenderPng(const TPageModel& model, double dpi) {
    TReportFonts& fonts = TReportFonts::Instance();
    std::lock_guard<std::recursive_mutex> lock(fonts.Lock());
    const double pxPerMm = dpi / 25.4;
    const int w = static_cast<int>(std::lround(model.PageWidth * pxPerMm));
    const int h = static_cast<int>(std::lround(model.PageHeight * pxPerMm));
    std::vector<std::string> pngs;
    for (const TReportPage& page : model.Pages) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        cairo_t* cr = cairo_create(surface);
        // Painting white first gives each page an opaque background before any item is drawn.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_scale(cr, pxPerMm, pxPerMm);
        {
            // A painter per page frees its cached faces after that page.
            TCairoPainter painter(cr);
            painter.Page(page);
        }
        cairo_destroy(cr);
        std::string bytes;
        // The write status is checked only after the surface is destroyed, so a failure throws
        // without leaking it.
        const cairo_status_t status = cairo_surface_write_to_png_stream(surface, AppendToString, &bytes);
        cairo_surface_destroy(surface);
        Check(status, "PNG");
        pngs.push_back(std::move(bytes));
    }
    return pngs;
}

}  // namespace ortello
