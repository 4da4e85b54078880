// HTML and RTF documents of the page model: every item where the layout put it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "library/SysUtils.h"
#include "library/Text.h"
#include "reports/ReportExport.h"
#include "reports/StyledText.h"
#include "reports/Utf8.h"

namespace ortello {

namespace {

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string CssColor(uint32_t c) {
    char buf[8];
    // Writes the low 24 bits as #rrggbb; 0x1A2B3C gives "#1a2b3c", and seven characters plus the
    // terminator fit in buf.
    std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(c & 0xFFFFFF));
    return buf;
}

// Matches on a substring of the upper-cased family: TIMES maps to a serif stack, COURIER to a
// monospace stack, and everything else to a sans-serif stack.
std::string CssFamily(const std::string& family) {
    const std::string f = UpperCase(family);
    if (f.find("TIMES") != std::string::npos) return "'Times New Roman','Liberation Serif',serif";
    if (f.find("COURIER") != std::string::npos) return "'Courier New','Liberation Mono',monospace";
    return "Arial,'Liberation Sans',Helvetica,sans-serif";
}

}  // namespace

// Each page becomes a section of the page's size in millimetres. Rules go into an SVG layer whose
// viewBox is in millimetres, so their coordinates are written unscaled; text spans and images are
// positioned over it in item order. The @page and print rules make each section print as one
// sheet.
std::string RenderHtml(const TPageModel& model) {
    const std::string w = Num(model.PageWidth) + "mm", h = Num(model.PageHeight) + "mm";
    std::string s =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
        HtmlEscape(model.Title.empty() ? "Quotation" : model.Title) +
        "</title>\n<style>\n"
        "body{background:#8a8a8a;margin:0;padding:8mm 0}\n"
        ".page{position:relative;width:" + w + ";height:" + h +
        ";margin:0 auto 8mm;background:#fff;overflow:hidden;box-shadow:0 1mm 3mm rgba(0,0,0,.4)}\n"
        ".page svg{position:absolute;left:0;top:0}\n"
        ".page span{position:absolute;white-space:pre;margin:0;padding:0}\n"
        ".page img{position:absolute}\n"
        "@page{size:" + w + " " + h + ";margin:0}\n"
        "@media print{body{background:none;padding:0}.page{margin:0;box-shadow:none;break-after:page}}\n"
        "</style>\n</head>\n<body>\n";
    for (const TReportPage& page : model.Pages) {
        s += "<section class=\"page\" id=\"page-" + std::to_string(page.Number) + "\">\n";
        s += "<svg width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + Num(model.PageWidth) + " " +
             Num(model.PageHeight) + "\">";
        // The rule width is given in points and converted to millimetres to match the viewBox
        // units.
        for (const TPageItem& item : page.Items)
            if (const auto* r = std::get_if<TRuleItem>(&item))
                s += "<line x1=\"" + Num(r->X1) + "\" y1=\"" + Num(r->Y1) + "\" x2=\"" + Num(r->X2) + "\" y2=\"" +
                     Num(r->Y2) + "\" stroke=\"#000\" stroke-width=\"" + Num(r->Width * kMmPerPoint) + "\"/>";
        s += "</svg>\n";
        for (const TPageItem& item : page.Items) {
            // Spans are placed by the item's top edge, Y, not by its baseline.
            if (const auto* t = std::get_if<TTextItem>(&item)) {
                // A line box as tall as the font's line puts the baseline where the layout did.
                s += "<span style=\"left:" + Num(t->X) + "mm;top:" + Num(t->Y) + "mm;height:" + Num(t->H) +
                     "mm;line-height:" + Num(t->H) + "mm;font-family:" + CssFamily(t->Font.Family) +
                     ";font-size:" + Num(t->Font.Size) + "pt";
                if (t->Font.Bold) s += ";font-weight:bold";
                if (t->Font.Italic) s += ";font-style:italic";
                // Both decorations combine into one declaration: "underline line-through".
                if (t->Underline || t->Strike)
                    s += std::string(";text-decoration:") + (t->Underline ? "underline" : "") +
                         (t->Underline && t->Strike ? " " : "") + (t->Strike ? "line-through" : "");
                // A colour of zero writes no colour property.
                if (t->Color) s += ";color:" + CssColor(t->Color);
                s += "\">" + HtmlEscape(t->Text) + "</span>\n";
            } else if (const auto* im = std::get_if<TImageItem>(&item)) {
                // The image path is written as given, escaped, as the src.
                s += "<img src=\"" + HtmlEscape(im->File) + "\" alt=\"\" style=\"left:" + Num(im->X) + "mm;top:" +
                     Num(im->Y) + "mm;width:" + Num(im->W) + "mm;height:" + Num(im->H) + "mm\">\n";
            }
        }
        s += "</section>\n";
    }
    s += "</body>\n</html>\n";
    return s;
}

// ---------------------------------------------------------------- RTF

namespace {

// 1440 twips per inch; 10 mm gives 566.9, rounded to 567.
int Twips(double mm) { return static_cast<int>(std::lround(mm * 1440.0 / 25.4)); }

}  // namespace

// A first pass collects the font and colour tables; a second writes one absolutely placed frame
// per item, so frame references match the table indices.
std::string RenderRtf(const TPageModel& model) {
    std::map<std::string, int> fonts;
    std::map<uint32_t, int> colors;
    for (const TReportPage& page : model.Pages)
        for (const TPageItem& item : page.Items)
            if (const auto* t = std::get_if<TTextItem>(&item)) {
                // emplace ignores repeats, so each family keeps the index of its first appearance;
                // colour indices start at 1 because entry 0 of the table is the empty automatic
                // colour written as "{\colortbl ;".
                fonts.emplace(t->Font.Family, static_cast<int>(fonts.size()));
                if (t->Color) colors.emplace(t->Color, static_cast<int>(colors.size()) + 1);
            }
    std::string s = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    std::vector<std::string> fontNames(fonts.size());
    // The map iterates by name, so the vector puts the names back in index order, keeping \fN in
    // line with the table.
    for (const auto& [name, index] : fonts) fontNames[static_cast<size_t>(index)] = name;
    for (size_t i = 0; i < fontNames.size(); ++i) {
        // Every font is declared in the swiss family, whatever its name.
        s += "{\\f" + std::to_string(i) + "\\fswiss\\fcharset0 ";
        AppendRtfText(s, fontNames[i]);
        s += ";}";
    }
    s += "}\r\n{\\colortbl ;";
    std::vector<uint32_t> colorList(colors.size());
    for (const auto& [c, index] : colors) colorList[static_cast<size_t>(index - 1)] = c;
    for (uint32_t c : colorList)
        s += "\\red" + std::to_string(c >> 16 & 0xFF) + "\\green" + std::to_string(c >> 8 & 0xFF) + "\\blue" +
             std::to_string(c & 0xFF) + ";";
    s += "}\r\n{\\info{\\title ";
    AppendRtfText(s, model.Title.empty() ? "Quotation" : model.Title);
    s += "}}\r\n";
    // Paper size and margins are in twips, and \viewkind1 opens the document in page layout view.
    s += "\\paperw" + std::to_string(Twips(model.PageWidth)) + "\\paperh" + std::to_string(Twips(model.PageHeight)) +
         "\\margl" + std::to_string(Twips(model.Margins.Left)) + "\\margr" + std::to_string(Twips(model.Margins.Right)) +
         "\\margt" + std::to_string(Twips(model.Margins.Top)) + "\\margb" + std::to_string(Twips(model.Margins.Bottom)) +
         "\\viewkind1\\uc1\r\n";
    for (size_t p = 0; p < model.Pages.size(); ++p) {
        for (const TPageItem& item : model.Pages[p].Items) {
            // Frames placed on the page: text at its position, rules as a frame's bottom border.
            if (const auto* t = std::get_if<TTextItem>(&item)) {
                // \pvpg and \phpg measure the position from the page edge; a negative \absh and
                // \sl make the frame height and line spacing exact. The width is W plus 1 mm, and
                // \fs counts half-points, so 10.5 pt gives 21.
                s += "{\\pard\\plain\\pvpg\\phpg\\posx" + std::to_string(Twips(t->X)) + "\\posy" +
                     std::to_string(Twips(t->Y)) + "\\absw" + std::to_string(std::max(1, Twips(t->W + 1.0))) +
                     "\\absh-" + std::to_string(std::max(1, Twips(t->H))) + "\\nowrap\\sl-" +
                     std::to_string(std::max(1, Twips(t->H))) + "\\slmult0\\f" +
                     std::to_string(fonts[t->Font.Family]) + "\\fs" +
                     std::to_string(static_cast<long>(std::lround(t->Font.Size * 2)));
                if (t->Font.Bold) s += "\\b";
                if (t->Font.Italic) s += "\\i";
                if (t->Underline) s += "\\ul";
                if (t->Strike) s += "\\strike";
                if (t->Color) s += "\\cf" + std::to_string(colors[t->Color]);
                s += " ";
                AppendRtfText(s, t->Text);
                s += "\\par}\r\n";
            } else if (const auto* r = std::get_if<TRuleItem>(&item)) {
                // A rule becomes the bottom border of an empty frame 20 twips (one point) tall,
                // raised by that height so the border falls on the rule; the border width is the
                // rule's points times 20, clamped to 1..75 twips, so 0.5 pt gives 10.
                const double halfWidth = r->Width * kMmPerPoint / 2;
                const double left = std::min(r->X1, r->X2), top = std::min(r->Y1, r->Y2) - halfWidth;
                const int borderTwips = std::clamp(static_cast<int>(std::lround(r->Width * 20)), 1, 75);
                s += "{\\pard\\plain\\pvpg\\phpg\\posx" + std::to_string(Twips(left)) + "\\posy" +
                     std::to_string(Twips(top) - 20) + "\\absw" + std::to_string(std::max(1, Twips(std::abs(r->X2 - r->X1)))) +
                     "\\absh-20\\nowrap\\sl-20\\slmult0\\brdrb\\brdrs\\brdrw" + std::to_string(borderTwips) +
                     "\\brsp0\\fs2 \\par}\r\n";
            }
        }
        // \page goes between pages only, not after the last.
        if (p + 1 < model.Pages.size()) s += "\\page\r\n";
    }
    s += "}\r\n";
    return s;
}

}  // namespace ortello
