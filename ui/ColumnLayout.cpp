/*
 * Lays out form controls as plain rectangles and registers type info for the three layout enums.
 * ArrangeColumns measures each column with WidthsOf, sums the block through ColumnBlockWidth and
 * lets ColumnStartX pick its x by alignment, except in the edge-to-edge label style, which packs
 * cells row by row. StackChildren walks the order from StackOrder and chains each placed child
 * under the one before it. Nothing is kept between calls but the type infos, which are built on
 * first use.
 */
#include "ui/ColumnLayout.h"

#include <algorithm>

#include "library/SysUtils.h"

namespace ortello {

// Built once and held in a function-local static; the names follow the order of the enum's values.
const TTypeInfo* TypeTControlType() {
    static const TTypeInfo* t = MakeEnumType("TControlType", {"ctTLabel", "ctTEdit"});
    return t;
}
const TTypeInfo* TypeTColumnAlignment() {
    static const TTypeInfo* t = MakeEnumType("TColumnAlignment", {"caLeft", "caCenter", "caRight"});
    return t;
}
const TTypeInfo* TypeTColumnStyle() {
    static const TTypeInfo* t = MakeEnumType("TColumnStyle", {"csColumn", "csEdgeToEdge"});
    return t;
}

namespace {
struct ColumnWidths {
    int control = 0;  // widest label (or edit)
    int focus = 0;    // widest focus control of the labels
};

// Focus width counts only for labels that have a focus control, so an edit column always reports
// focus 0.
ColumnWidths WidthsOf(const TColumnSettings& s, const std::vector<TColumnCell>& column) {
    ColumnWidths w;
    for (const TColumnCell& c : column) {
        w.control = std::max(w.control, c.Control.Width);
        if (s.ControlType == ctTLabel && c.HasFocus) w.focus = std::max(w.focus, c.Focus.Width);
    }
    return w;
}
}  // namespace

int ColumnBlockWidth(const TColumnSettings& s, const TColumnCells& columns) {
    int width = 0;
    for (const auto& column : columns) {
        const ColumnWidths w = WidthsOf(s, column);
        // Two columns of control 50 and focus 30, with LabelGap 2 and ColumnGap 4, give
        // (50+30+2)*2 + 4 = 168.
        width += w.control + w.focus + s.LabelGap;
    }
    if (!columns.empty()) width += (static_cast<int>(columns.size()) - 1) * s.ColumnGap;
    return width;
}

int ColumnStartX(const TColumnSettings& s, int containerWidth, int blockWidth) {
    switch (s.Alignment) {
        // A block of 168 in a container of 100 starts at -34.
        case caCenter: return (containerWidth - blockWidth) / 2;  // C++ division truncates toward zero
        case caRight: return containerWidth - blockWidth - s.EdgeOffset;
        case caLeft: break;
    }
    return s.EdgeOffset;
}

void ArrangeColumns(const TColumnSettings& s, int containerWidth, TColumnCells& columns) {
    // Edge-to-edge ignores Alignment and the column widths: every row starts at EdgeOffset and
    // each cell advances x by its own width, so cells need not line up between rows.
    if (s.ControlType == ctTLabel && s.ColumnStyle == csEdgeToEdge) {
        size_t rows = 0;
        for (const auto& column : columns) rows = std::max(rows, column.size());
        for (size_t i = 0; i < rows; ++i) {
            const int y = s.TopRow + static_cast<int>(i) * s.RowHeight;
            int x = s.EdgeOffset;
            for (auto& column : columns) {
                // A column shorter than this row adds no width, so later columns' cells shift left
                // in that row.
                if (i >= column.size()) continue;
                TColumnCell& c = column[i];
                if (c.HasFocus) {
                    // Label and focus control share the taller of their two heights.
                    const int h = std::max(c.Control.Height, c.Focus.Height);
                    c.Control = {x, y, c.Control.Width, h};
                    x += c.Control.Width + s.LabelGap;
                    c.Focus = {x, y, c.Focus.Width, h};
                    x += c.Focus.Width;
                } else {
                    c.Control = {x, y, c.Control.Width, c.Control.Height};
                    x += c.Control.Width;
                }
                x += s.ColumnGap;
            }
        }
        return;
    }
    int x = ColumnStartX(s, containerWidth, ColumnBlockWidth(s, columns));
    for (auto& column : columns) {
        const ColumnWidths w = WidthsOf(s, column);
        int y = s.TopRow;
        for (TColumnCell& c : column) {
            if (s.ControlType == ctTEdit) {
                // Every edit takes a row whatever its Visible flag, right-aligned to the widest
                // edit of its column.
                c.Control = {x + w.control - c.Control.Width, y, c.Control.Width, c.Control.Height};
                y += s.RowHeight;
                continue;
            }
            // The hidden label keeps its old bounds, and the next visible label takes this row.
            if (!c.Visible) continue;  // a hidden label takes no row
            const int h = c.HasFocus ? c.Focus.Height : c.Control.Height;
            c.Control = {x + w.control - c.Control.Width, y, c.Control.Width, h};
            if (c.HasFocus) c.Focus = {x + w.control + s.LabelGap, y, c.Focus.Width, c.Focus.Height};
            y += s.RowHeight;
        }
        x += s.ControlType == ctTEdit ? w.control + s.ColumnGap : w.control + w.focus + s.LabelGap + s.ColumnGap;
    }
}

std::vector<int> StackOrder(const std::vector<TStackChild>& children) {
    std::vector<int> order(children.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const TStackChild& x = children[static_cast<size_t>(a)];
        const TStackChild& y = children[static_cast<size_t>(b)];
        // Not docked children come before docked ones.
        if (x.Docked != y.Docked) return !x.Docked;
        if (!x.Docked) return x.Bounds.Top < y.Bounds.Top;
        return CompareText(x.Name, y.Name) < 0;
    });
    return order;
}

std::vector<TLayoutRect> StackChildren(const TStackSettings& s, const std::vector<TStackChild>& children,
                                       bool designing) {
    std::vector<TLayoutRect> out;
    out.reserve(children.size());
    for (const TStackChild& c : children) out.push_back(c.Bounds);
    const TLayoutRect* previous = nullptr;
    for (int i : StackOrder(children)) {
        const TStackChild& c = children[static_cast<size_t>(i)];
        // Skipped children keep the Bounds copied above, and previous only moves to children that
        // were placed.
        if (c.Docked || !(c.Visible || designing)) continue;
        TLayoutRect& r = out[static_cast<size_t>(i)];
        r.Left = s.LeftEdge;
        r.Top = previous ? previous->Bottom() + s.RowGap : s.Top;
        previous = &r;
    }
    return out;
}

int AutoWidthSpeedButton(int textWidth, int glyphWidth, int glyphCount, int spacing, int margin, int autoEdges) {
    // The glyph width is split by the glyph count, so a strip 64 wide holding 4 glyphs adds 16; a
    // negative margin counts as 0.
    return textWidth + (glyphCount > 0 ? glyphWidth / glyphCount : 0) + spacing + std::max(0, margin) + 2 * autoEdges;
}

int AutoWidthCheckBox(int textWidth, int autoEdges) { return textWidth + 2 * autoEdges + 12; }

int AutoWidthPanel(int textWidth, int autoEdges) { return textWidth + 2 * autoEdges; }

}  // namespace ortello
