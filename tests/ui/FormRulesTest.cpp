/*
 * Tests the form layout and control helpers on plain rectangles and values. The helpers cover
 * arranging label and field pairs in columns, stacking group-box children, auto widths, combo-box
 * history stored as comma text, page arrows that wrap, and the active caption of a label.
 */
#include <gtest/gtest.h>

#include "ui/ColumnLayout.h"
#include "ui/ControlRules.h"

using namespace ortello;

namespace {
// Builds a cell at the origin. A positive focus width marks the cell as having a linked field of
// that size.
TColumnCell Label(int w, int h, int focusW = 0, int focusH = 0, bool visible = true) {
    TColumnCell c;
    c.Control = {0, 0, w, h};
    c.Visible = visible;
    c.HasFocus = focusW > 0;
    c.Focus = {0, 0, focusW, focusH};
    return c;
}
}  // namespace

TEST(ColumnLayout, LabelsInColumns) {
    TColumnSettings s;  // left, gap 0, column gap 4, top 4, edge 4, rows 16
    s.LabelGap = 2;
    TColumnCells cols = {
        {Label(40, 13, 100, 21), Label(60, 13, 80, 21, false), Label(30, 13, 120, 21)},
        {Label(50, 13, 90, 21), Label(20, 13)},
    };
    // The label part is 60 wide, the width of the hidden label, so the 40-wide label sits at
    // 4+60-40=24 and its field at 66. The second row starts at 4+16=20, and each label takes its
    // field's height of 21.
    ArrangeColumns(s, 600, cols);
    // Labels are right-aligned in their part and take their field's height.
    EXPECT_EQ(cols[0][0].Control, (TLayoutRect{4 + 60 - 40, 4, 40, 21}));
    EXPECT_EQ(cols[0][0].Focus, (TLayoutRect{4 + 60 + 2, 4, 100, 21}));
    // A hidden label takes no row: the one below moves up.
    EXPECT_EQ(cols[0][1].Control, (TLayoutRect{0, 0, 60, 13}));
    EXPECT_EQ(cols[0][2].Control, (TLayoutRect{4 + 60 - 30, 20, 30, 21}));
    EXPECT_EQ(cols[0][2].Focus, (TLayoutRect{66, 20, 120, 21}));
    // The next column starts after label + widest field + gap + column gap.
    const int x2 = 4 + 60 + 120 + 2 + 4;
    EXPECT_EQ(cols[1][0].Control, (TLayoutRect{x2, 4, 50, 21}));
    EXPECT_EQ(cols[1][0].Focus, (TLayoutRect{x2 + 52, 4, 90, 21}));
    // This column's label part is 50 wide, so the 20-wide label sits 30 in. With no field it keeps
    // its own height of 13.
    EXPECT_EQ(cols[1][1].Control, (TLayoutRect{x2 + 30, 20, 20, 13}));
}

TEST(ColumnLayout, AlignmentOfTheBlock) {
    // Each column is 50+150=200 wide, so the block is 400 plus the column gap of 4, which gives
    // 404. Centring in 600 gives (600-404)/2=98; in 403 it gives -1/2, which is 0; in 100 it gives
    // -152.
    TColumnCells cols = {{Label(50, 13, 150, 21)}, {Label(50, 13, 150, 21)}};
    struct Case {
        const char* name;
        TColumnAlignment alignment;
        int width, startX;
    } cases[] = {
        {"left", caLeft, 600, 4},
        {"centre", caCenter, 600, (600 - 404) / 2},
        {"right", caRight, 600, 600 - 404 - 4},
        {"centre of a narrower container truncates toward zero", caCenter, 403, 0},
        {"centre of a much narrower container goes negative", caCenter, 100, -152},
    };
    for (const Case& c : cases) {
        TColumnSettings s;
        s.Alignment = c.alignment;
        EXPECT_EQ(ColumnBlockWidth(s, cols), 404) << c.name;
        EXPECT_EQ(ColumnStartX(s, c.width, 404), c.startX) << c.name;
        TColumnCells placed = cols;
        ArrangeColumns(s, c.width, placed);
        EXPECT_EQ(placed[0][0].Control.Left, c.startX) << c.name;
    }
}

TEST(ColumnLayout, EdgeToEdgeAndEdits) {
    TColumnSettings s;
    s.ColumnStyle = csEdgeToEdge;
    s.LabelGap = 3;
    s.Alignment = caRight;  // does not apply edge to edge
    TColumnCells cols = {{Label(40, 13, 100, 21), Label(30, 25, 60, 21)}, {Label(20, 13)}};
    // Edge to edge, each label starts at the edge of 4 and its field follows the label plus the
    // gap of 3. A row takes the taller of label and field, so the second field grows to 25. The
    // next column starts at 4+40+3+100+4=151.
    ArrangeColumns(s, 600, cols);
    EXPECT_EQ(cols[0][0].Control, (TLayoutRect{4, 4, 40, 21}));
    EXPECT_EQ(cols[0][0].Focus, (TLayoutRect{47, 4, 100, 21}));
    EXPECT_EQ(cols[1][0].Control, (TLayoutRect{4 + 40 + 3 + 100 + 4, 4, 20, 13}));
    EXPECT_EQ(cols[0][1].Control, (TLayoutRect{4, 20, 30, 25}));
    EXPECT_EQ(cols[0][1].Focus, (TLayoutRect{37, 20, 60, 25}));

    TColumnSettings e;
    e.ControlType = ctTEdit;
    e.RowHeight = 24;
    TColumnCells edits = {{Label(80, 21), Label(50, 21, 0, 0, false)}, {Label(70, 21)}};
    // Rows here are 24 high, so the second row sits at 28. The hidden edit keeps both its row and
    // its right alignment within 80, which gives 34. The next column starts at 4+80+4=88.
    ArrangeColumns(e, 600, edits);
    EXPECT_EQ(edits[0][0].Control, (TLayoutRect{4, 4, 80, 21}));
    EXPECT_EQ(edits[0][1].Control, (TLayoutRect{34, 28, 50, 21}));  // hidden edits keep their row
    EXPECT_EQ(edits[1][0].Control, (TLayoutRect{4 + 80 + 4, 4, 70, 21}));
}

TEST(GroupBoxStacking, OrderAndPlaces) {
    std::vector<TStackChild> children = {
        {"Zeta", {10, 50, 100, 20}, true, true},  {"Bottom", {7, 90, 120, 30}, false, true},
        {"alpha", {0, 0, 100, 10}, true, true},   {"Hidden", {3, 40, 80, 25}, false, false},
        {"Top", {9, 5, 60, 15}, false, true},     {"Tie", {1, 90, 10, 10}, false, true},
    };
    // The two children whose third flag is set come last. The others are ordered by their top; at
    // the tie on 90, Bottom stays ahead of Tie.
    EXPECT_EQ(StackOrder(children), (std::vector<int>{4, 3, 1, 5, 2, 0}));
    // The placements follow a top of 8, a left of 6 and a gap of 3. Top at 8 with height 15 puts
    // the next child at 26, and Bottom with height 30 puts Tie at 59.
    const TStackSettings s{8, 6, 3};
    const auto placed = StackChildren(s, children);
    EXPECT_EQ(placed[4], (TLayoutRect{6, 8, 60, 15}));
    EXPECT_EQ(placed[3], children[3].Bounds);  // hidden: left alone
    EXPECT_EQ(placed[1], (TLayoutRect{6, 26, 120, 30}));
    EXPECT_EQ(placed[5], (TLayoutRect{6, 59, 10, 10}));
    EXPECT_EQ(placed[0], children[0].Bounds);  // docked: left alone
    // At design time hidden children are stacked too.
    EXPECT_EQ(StackChildren(s, children, true)[3], (TLayoutRect{6, 26, 80, 25}));
}

TEST(AutoWidth, FollowsTheCaption) {
    // The expected width is written out as the sum of its parts.
    EXPECT_EQ(AutoWidthSpeedButton(40, 32, 2, 4, -1, 3), 40 + 16 + 4 + 0 + 6);
    EXPECT_EQ(AutoWidthSpeedButton(40, 16, 1, 4, 2, 0), 62);
    EXPECT_EQ(AutoWidthCheckBox(50, 2), 66);
    EXPECT_EQ(AutoWidthPanel(50, 2), 54);
}

TEST(ComboHistory, StoredCommaText) {
    struct Case {
        const char* name;
        const char* text;
        int index;
        std::vector<std::string> items;
    } cases[] = {
        {"index then items", "2,alpha,beta,\"pipe mount\"", 2, {"alpha", "beta", "pipe mount"}},
        {"a first element that is no number stays an item", "alpha,beta", 0, {"alpha", "beta"}},
        {"index beyond the items selects the first", "5,alpha,beta", 0, {"alpha", "beta"}},
        {"index 0 selects the first", "0,alpha", 0, {"alpha"}},
        {"negative index selects the first", "-1,alpha", 0, {"alpha"}},
        {"empty store", "", -1, {}},
        {"only an index", "3", -1, {}},
    };
    for (const Case& c : cases) {
        // A leading number selects an item only when it falls within the items; otherwise the
        // first item is selected. With no items the index is -1.
        const TComboHistory h = ParseComboHistory(c.text);
        EXPECT_EQ(h.ItemIndex, c.index) << c.name;
        EXPECT_EQ(h.Items, c.items) << c.name;
    }
    const std::string text = ComboHistoryText(1, {"alpha", "pipe mount"});
    // An item containing a space is written in quotes, and parsing it back removes them.
    EXPECT_EQ(text, "1,alpha,\"pipe mount\"");
    EXPECT_EQ(ParseComboHistory(text).Items, (std::vector<std::string>{"alpha", "pipe mount"}));
}

TEST(ComboHistory, NewTextsGoToTheFront) {
    std::vector<std::string> items = {"a", "b", "c"};
    // The text is trimmed, placed at the front and given index 0. A text already present, in any
    // case, returns its index and leaves the list unchanged. Past the depth of 4 the last item is
    // dropped, and blank text returns -1 and adds nothing.
    EXPECT_EQ(AddHistoryText(items, "  d ", 4), 0);
    EXPECT_EQ(items, (std::vector<std::string>{"d", "a", "b", "c"}));
    // An existing text (any case) keeps its place.
    EXPECT_EQ(AddHistoryText(items, "B", 4), 2);
    EXPECT_EQ(items, (std::vector<std::string>{"d", "a", "b", "c"}));
    // Beyond the depth the last is dropped.
    EXPECT_EQ(AddHistoryText(items, "e", 4), 0);
    EXPECT_EQ(items, (std::vector<std::string>{"e", "d", "a", "b"}));
    EXPECT_EQ(AddHistoryText(items, "   ", 4), -1);
    EXPECT_EQ(items.size(), 4u);
}

TEST(PageControl, ArrowsWrapAround) {
    struct Case {
        int current, count;
        bool right;
        int target;
    } cases[] = {
        {0, 3, false, 2}, {2, 3, true, 0}, {1, 3, false, 0}, {1, 3, true, 2}, {0, 1, true, 0}, {0, 0, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArrowTargetPage(c.current, c.count, c.right), c.target)
            << c.current << "/" << c.count << (c.right ? " right" : " left");
}

TEST(VelmarLabel, ActiveCaption) {
    const std::vector<std::string> captions = {"First", "Second"};
    std::string text = "before";
    // An index of -1 uses the label's own name and reports that the text was set.
    EXPECT_TRUE(ActiveCaptionText("lblName", captions, -1, text));
    EXPECT_EQ(text, "lblName");
    // An index past the end clamps to the last caption, and with no captions the result is -1.
    EXPECT_EQ(ClampActiveCaption(5, 2), 1);
    EXPECT_TRUE(ActiveCaptionText("lblName", captions, ClampActiveCaption(5, 2), text));
    EXPECT_EQ(text, "Second");
    // An index below -1 returns false and leaves the text untouched.
    EXPECT_FALSE(ActiveCaptionText("lblName", captions, -3, text));
    EXPECT_EQ(text, "Second");
    EXPECT_EQ(ClampActiveCaption(1, 0), -1);
}
