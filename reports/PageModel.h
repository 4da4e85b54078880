// A laid-out report: pages of positioned text, rules and images in millimetres
// from each page's top left, in drawing order. Every output (preview, printer,
// PDF, PNG, HTML, RTF) draws this model; the spreadsheet outputs take its sheet.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "reports/FontMetrics.h"

namespace ortello {

enum class TTextAlign { taLeft, taRight, taCenter };

// One line of text in one font. X and W are the text's own extent (renderers
// never measure); Align says how the layout placed it in its box.
struct TTextItem {
    double X = 0, Y = 0, W = 0, H = 0;
    double Baseline = 0;  // from the page's top
    std::string Text;
    TFontSpec Font;
    TTextAlign Align = TTextAlign::taLeft;
    bool Underline = false;
    bool Strike = false;
    uint32_t Color = 0;  // 0xRRGGBB
};

// A straight line through (X1,Y1)-(X2,Y2), Width in points.
struct TRuleItem {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double Width = 1;
};

struct TImageItem {
    double X = 0, Y = 0, W = 0, H = 0;
    std::string File;
};

using TPageItem = std::variant<TTextItem, TRuleItem, TImageItem>;

struct TReportPage {
    int Number = 0;
    std::vector<TPageItem> Items;
};

// The report as rows of cells for spreadsheet and CSV files.
struct TSheetCell {
    enum TKind { ckEmpty, ckText, ckNumber, ckMoney };
    TKind Kind = ckEmpty;
    std::string Text;
    double Number = 0;
    bool Bold = false;

    static TSheetCell Str(std::string text, bool bold = false) { return {ckText, std::move(text), 0, bold}; }
    static TSheetCell Num(double v) { return {ckNumber, {}, v, false}; }
    static TSheetCell Money(double v, bool bold = false) { return {ckMoney, {}, v, bold}; }
};

struct TReportSheet {
    std::string Name;
    std::vector<std::string> Columns;  // column heads
    std::vector<double> ColumnWidths;  // characters
    // Spreadsheet number format of money cells, e.g. "\"$\"#,##0.00".
    std::string MoneyFormat;
    int MoneyDecimals = 2;
    std::vector<std::vector<TSheetCell>> Rows;
};

struct TMargins {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct TPageModel {
    std::string Format;
    std::string Title;
    double PageWidth = 215.9;
    double PageHeight = 279.4;
    TMargins Margins;
    std::vector<TReportPage> Pages;
    TReportSheet Sheet;
};

// The page model as the command-line companion prints it.
std::string PageModelJson(const TPageModel& model);

}  // namespace ortello
