// Placement rules of the form controls as plain geometry: the column controller
// (labels and fields in columns), the group box that stacks its children and the
// widths of controls that size themselves to their caption.
#pragma once

#include <string>
#include <vector>

#include "library/TypeInfo.h"

namespace ortello {

struct TLayoutRect {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
    friend bool operator==(const TLayoutRect&, const TLayoutRect&) = default;
};

enum TControlType { ctTLabel, ctTEdit };
enum TColumnAlignment { caLeft, caCenter, caRight };
enum TColumnStyle { csColumn, csEdgeToEdge };
const TTypeInfo* TypeTControlType();
const TTypeInfo* TypeTColumnAlignment();
const TTypeInfo* TypeTColumnStyle();

struct TColumnSettings {
    TControlType ControlType = ctTLabel;
    TColumnAlignment Alignment = caLeft;
    TColumnStyle ColumnStyle = csColumn;
    int LabelGap = 0;
    int ColumnGap = 4;
    int TopRow = 4;
    int EdgeOffset = 4;
    int RowHeight = 16;
};

// One listed control: a label with its optional focus control, or an edit
// (Control only). The arrangement writes the new bounds back.
struct TColumnCell {
    TLayoutRect Control;
    bool Visible = true;
    bool HasFocus = false;
    TLayoutRect Focus;
};
using TColumnCells = std::vector<std::vector<TColumnCell>>;

// Sum of the columns' full widths (label + focus control + label gap) and the gaps between them.
int ColumnBlockWidth(const TColumnSettings& s, const TColumnCells& columns);
// The x where the block starts in a container of this client width; may be
// negative when the block is wider (the halving truncates toward zero).
int ColumnStartX(const TColumnSettings& s, int containerWidth, int blockWidth);
// Places every cell.
void ArrangeColumns(const TColumnSettings& s, int containerWidth, TColumnCells& columns);

// A child of a stacking group box.
struct TStackChild {
    std::string Name;
    TLayoutRect Bounds;
    bool Docked = false;
    bool Visible = true;
};
struct TStackSettings {
    int Top = 0;
    int LeftEdge = 0;
    int RowGap = 0;
};
// Not docked children by ascending top (ties keep their order), then docked ones
// by name, case ignored; indexes into children.
std::vector<int> StackOrder(const std::vector<TStackChild>& children);
// The new bounds of every child: the visible, not docked ones (any at design time)
// one under another from (LeftEdge, Top), RowGap apart, sizes kept; the rest unchanged.
std::vector<TLayoutRect> StackChildren(const TStackSettings& s, const std::vector<TStackChild>& children,
                                       bool designing = false);

// Widths of controls that follow their caption.
int AutoWidthSpeedButton(int textWidth, int glyphWidth, int glyphCount, int spacing, int margin, int autoEdges);
int AutoWidthCheckBox(int textWidth, int autoEdges);
int AutoWidthPanel(int textWidth, int autoEdges);

}  // namespace ortello
