/*
 * Serializes a page model to JSON for the command-line companion: the format, page size and
 * margins, then each page's number and its items in drawing order, each tagged with a "type". Item
 * positions and extents pass through Mm, which rounds them to three decimals so tiny
 * floating-point differences between layouts do not show in the output. Font sizes, rule widths,
 * page size and margins are written unrounded. Underline, strike and colour appear only when set,
 * so a plain text item always has the same keys.
 */
#include <cmath>

#include "library/Json.h"
#include "reports/PageModel.h"

namespace ortello {

namespace {

// Hundredths of a millimetre are far below what anyone can see.
double Mm(double v) { return std::round(v * 1000.0) / 1000.0; }

// Any value other than right or center, taLeft included, is written as "left".
const char* AlignName(TTextAlign a) {
    switch (a) {
        case TTextAlign::taRight: return "right";
        case TTextAlign::taCenter: return "center";
        default: return "left";
    }
}

// The variant alternatives are tried in turn and exactly one matches, so each object gets one
// "type" and its own set of keys.
void Item(JsonWriter& j, const TPageItem& item) {
    j.BeginObject();
    if (const auto* t = std::get_if<TTextItem>(&item)) {
        j.Field("type", "text");
        j.Field("x", Mm(t->X)).Field("y", Mm(t->Y)).Field("w", Mm(t->W)).Field("h", Mm(t->H));
        j.Field("text", t->Text);
        j.Key("font").BeginObject();
        j.Field("family", t->Font.Family).Field("size", t->Font.Size).Field("bold", t->Font.Bold);
        j.Field("italic", t->Font.Italic);
        j.EndObject();
        j.Field("align", AlignName(t->Align));
        if (t->Underline) j.Field("underline", true);
        if (t->Strike) j.Field("strike", true);
        // Colour 0 is left out; any other value becomes six upper-case hex digits padded with
        // zeros, e.g. 0x00FF00 gives "#00FF00".
        if (t->Color) {
            char hex[12];
            std::snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>(t->Color));
            j.Field("color", hex);
        }
    } else if (const auto* r = std::get_if<TRuleItem>(&item)) {
        j.Field("type", "rule");
        j.Field("x1", Mm(r->X1)).Field("y1", Mm(r->Y1)).Field("x2", Mm(r->X2)).Field("y2", Mm(r->Y2));
        j.Field("width", r->Width);
    } else if (const auto* im = std::get_if<TImageItem>(&item)) {
        j.Field("type", "image");
        j.Field("x", Mm(im->X)).Field("y", Mm(im->Y)).Field("w", Mm(im->W)).Field("h", Mm(im->H));
        j.Field("file", im->File);
    }
    j.EndObject();
}

}  // namespace

// Each BeginObject or BeginArray is closed in reverse order before str() is taken, so the writer's
// nesting stays balanced.
std::string PageModelJson(const TPageModel& model) {
    JsonWriter j;
    j.BeginObject();
    j.Field("format", model.Format);
    j.Key("pageSize").BeginObject().Field("w", model.PageWidth).Field("h", model.PageHeight).EndObject();
    j.Key("margins").BeginObject();
    j.Field("left", model.Margins.Left).Field("top", model.Margins.Top);
    j.Field("right", model.Margins.Right).Field("bottom", model.Margins.Bottom);
    j.EndObject();
    j.Key("pages").BeginArray();
    for (const TReportPage& p : model.Pages) {
        j.BeginObject();
        j.Field("number", p.Number);
        j.Key("items").BeginArray();
        for (const TPageItem& item : p.Items) Item(j, item);
        j.EndArray();
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
    return j.str();
}

}  // namespace ortello
