/*
 * Exercises the catalog explorer (a node tree above or beside a part list), the percent icons and
 * the keyword search list against an in-memory catalog. The Explorer fixture connects a line
 * edit's textChanged to PartNumberSearch, as the window's Part Number edit does, and records each
 * OnPartSelectionChange as a pair of selection flag and count. Tests drive the widgets by setting
 * text, selecting indexes or sending mouse events, then read back CurrentNode, the list model and
 * SelectedParts. Tests that change the HTML data location, the currency or the part reference set
 * them back before they end.
 */
#include "ui/gui/CatalogViews.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QSplitter>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/ui/gui/GuiTestSupport.h"
#include "library/DataLocations.h"
#include "ui/PartTexts.h"
#include "ui/gui/PartImages.h"

using namespace ortello;

namespace {

// Antennas has two subgroups and Cable has none, so the tree has nodes at two depths. LDR-1 and
// ldr-2 differ only by case, and AB and ABX only by a suffix, which the search rules are tested
// against.
const char* const kCatalog =
    "[Antennas]\r\n"
    "{Dishes}\r\n"
    "MD2S59|CX-1|2 ft dish, with pipe mount kit|543.32|733.48\r\n"
    "LDR-1|CX-2|Low dish reflector|100|135\r\n"
    "{Panels}\r\n"
    "PA-65|CX-3|Panel antenna 65 deg|900|1200\r\n"
    "[Cable]\r\n"
    "ldr-2|CX-4|Foam cable, 1/2 in.|2.5|3.5\r\n"
    "AB|CX-5|Short cable, pipe mount|10|13.5\r\n"
    "ABX|CX-6|Abrasion sleeve|4|5\r\n";

// Members are built in declaration order, so the application exists before any widget, and cat and
// images exist before explorer takes pointers to them. Destruction runs in reverse, so explorer
// goes before the objects it points at.
struct Explorer {
    QApplication& app = TestApp();
    TTestCatalogData cat{kCatalog};
    TVelmarImageList images;
    TLOMExplorer explorer;
    QLineEdit edit;  // the window's "Part Number:" edit
    std::vector<std::pair<bool, int>> selectionChanges;

    Explorer() {
        images.LoadPercentStrip(DefaultPercentStrip());
        explorer.SetLayout(lHorizontal);
        explorer.SetImages(&images);
        // Each pair is a column caption and its width. The price caption later gets the currency
        // appended, as in "Price in CAN$".
        explorer.SetListColumns({{"Part Number", 100}, {"Description", 441}, {"Price in", 100}});
        explorer.SetDAVData(cat.data.get());
        explorer.OnPartSelectionChange = [this](bool has, int n) { selectionChanges.emplace_back(has, n); };
        // Every text change runs a search, including setText and clear, so tests can use those
        // instead of typing key by key.
        QObject::connect(&edit, &QLineEdit::textChanged, &explorer,
                         [this](const QString& t) { explorer.PartNumberSearch(t); });
        explorer.resize(700, 500);
        // Shown so that the views get real geometry, which visualRect and the splitter sizes need.
        explorer.show();
    }
    TVelmarListView* List() const { return explorer.ListView(); }
    // Reads the displayed column-0 text, which follows the current part reference rather than
    // always being the part number.
    QString Caption(int row) const { return List()->model()->index(row, 0).data().toString(); }
    QStringList SelectedCaptions() const {
        QStringList out;
        // Uses each entry's part number, not the displayed caption, so the results do not depend
        // on the part reference.
        for (TLOMEntry* e : explorer.SelectedParts()) out << QString::fromStdString(e->GetPartNumber());
        return out;
    }
};

}  // namespace

TEST(Explorer, TypingAPartNumberMovesTheExplorer) {
    Explorer x;
    TOSKTreeView* tree = x.explorer.TreeView();
    const QModelIndex top = tree->CatalogModel()->TopIndex();
    ASSERT_TRUE(top.isValid());
    EXPECT_EQ(top.data().toString(), "Products");
    // The top node starts expanded, and the clearing step below checks that it stays so.
    EXPECT_TRUE(tree->isExpanded(top));

    // No part is exactly "ld": the first in catalog order that begins with it, any case.
    QTest::keyClicks(&x.edit, "ld");
    EXPECT_EQ(x.explorer.CurrentNode(), x.cat.Node("Antennas.Dishes"));
    EXPECT_EQ(x.List()->model()->rowCount(), 2);
    EXPECT_EQ(x.SelectedCaptions(), QStringList{"LDR-1"});
    // LDR-1 is on row 1 because Dishes lists MD2S59 first.
    EXPECT_EQ(x.List()->currentIndex().row(), 1);

    // An exact part number wins over an earlier prefix; the tree moves to its node.
    x.edit.setText("AB");
    EXPECT_EQ(x.explorer.CurrentNode(), x.cat.Node("Cable"));
    EXPECT_EQ(x.SelectedCaptions(), QStringList{"AB"});
    // Moving to Cable collapses Antennas, which the earlier search had opened.
    EXPECT_FALSE(tree->isExpanded(tree->CatalogModel()->IndexOf(x.cat.Node("Antennas"))));
    QTest::keyClick(&x.edit, Qt::Key_X);
    EXPECT_EQ(x.SelectedCaptions(), QStringList{"ABX"});
    // The pair is (has selection, count), so a single selected part gives (true, 1).
    EXPECT_EQ(x.selectionChanges.back(), std::make_pair(true, 1));

    // Clearing collapses the tree and empties the list.
    x.edit.clear();
    EXPECT_EQ(x.explorer.CurrentNode(), nullptr);
    EXPECT_EQ(x.List()->model()->rowCount(), 0);
    EXPECT_TRUE(x.explorer.SelectedParts().empty());
    EXPECT_FALSE(tree->isExpanded(tree->CatalogModel()->IndexOf(x.cat.Node("Cable"))));
    EXPECT_TRUE(tree->isExpanded(top));
    EXPECT_EQ(x.selectionChanges.back(), std::make_pair(false, 0));
}

TEST(Explorer, SelectingNodesFillsTheListAndReportsTheNode) {
    Explorer x;
    std::vector<std::pair<bool, bool>> nodes;
    x.explorer.OnNodeSelected = [&](bool children, bool expanded) { nodes.emplace_back(children, expanded); };
    TOSKTreeView* tree = x.explorer.TreeView();
    TCatalogTreeModel* m = tree->CatalogModel();
    tree->setCurrentIndex(m->IndexOf(x.cat.Node("Antennas")));
    // Antennas holds subgroups and no parts of its own, so it reports children and leaves the list
    // empty.
    EXPECT_EQ(nodes.back(), std::make_pair(true, false));
    EXPECT_EQ(x.List()->model()->rowCount(), 0);
    x.explorer.ExpandNode();
    EXPECT_EQ(nodes.back(), std::make_pair(true, true));
    tree->setCurrentIndex(m->IndexOf(x.cat.Node("Antennas.Panels")));
    // Panels has no subgroups, so it reports (false, false) and lists its one part.
    EXPECT_EQ(nodes.back(), std::make_pair(false, false));
    EXPECT_EQ(x.Caption(0), "PA-65");
    tree->setCurrentIndex(m->TopIndex());
    // The top node also reports (false, false), even though the groups are under it.
    EXPECT_EQ(nodes.back(), std::make_pair(false, false));
    // The top node cannot be collapsed.
    tree->collapse(m->TopIndex());
    EXPECT_TRUE(tree->isExpanded(m->TopIndex()));

    // Selecting parts rebuilds the selected-parts list in list order.
    tree->setCurrentIndex(m->IndexOf(x.cat.Node("Cable")));
    std::vector<TLOMEntry*> changed;
    x.explorer.OnListChange = [&](TLOMEntry* e) { changed.push_back(e); };
    x.List()->selectAll();
    // selectAll covers Cable's three parts, and they come back in list order.
    EXPECT_EQ(x.SelectedCaptions(), (QStringList{"ldr-2", "AB", "ABX"}));
    EXPECT_EQ(x.selectionChanges.back(), std::make_pair(true, 3));
    // Only the presence of a notification is checked, not how many arrive.
    EXPECT_FALSE(changed.empty());
    x.List()->clearSelection();
    EXPECT_TRUE(x.explorer.SelectedParts().empty());
}

TEST(Explorer, PercentIconsPricesAndPartReference) {
    Explorer x;
    x.cat.Find("AB")->SetDiscount(0.125);
    x.cat.Find("ABX")->SetDiscount(0.0);
    x.edit.setText("AB");
    TPartListModel* m = x.List()->PartModel();
    const QModelIndex ab = m->index(m->RowOf(x.cat.Find("AB")), TPartListModel::kPriceColumn);
    const QModelIndex abx = m->index(m->RowOf(x.cat.Find("ABX")), TPartListModel::kPriceColumn);
    // The 12.5 % part shows the 12 % icon; the part without discount none.
    EXPECT_EQ(ab.data(TPartListModel::PercentIndexRole).toInt(), 12 + 3);
    EXPECT_EQ(ab.data(Qt::DecorationRole).value<QPixmap>().toImage(), x.images.Image(15).toImage());
    // A discount of 0 gives index -1 and no decoration at all.
    EXPECT_EQ(abx.data(TPartListModel::PercentIndexRole).toInt(), -1);
    EXPECT_TRUE(abx.data(Qt::DecorationRole).isNull());
    EXPECT_EQ(ab.data().toString(), "$8.75");

    // A currency change: captions and prices follow when refreshed.
    x.cat.data->SetCurrencyType(ctCanada);
    x.explorer.RefreshPrices();
    EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Price in CAN$");
    // CAN$5.00 matches the fifth field of ABX's line, not its first price of 4.
    EXPECT_EQ(m->index(m->RowOf(x.cat.Find("ABX")), 2).data().toString(), "CAN$5.00");
    x.cat.data->SetCurrencyType(ctUSDollar);

    x.cat.data->SetPartRef(prCustomer);
    x.explorer.RefreshPartNumbers();
    // With the customer reference the caption becomes the part's cross-reference, and the tooltip
    // repeats it for captions too long to show in full.
    EXPECT_EQ(m->index(m->RowOf(x.cat.Find("AB")), 0).data().toString(), "CX-5");
    EXPECT_EQ(m->index(m->RowOf(x.cat.Find("AB")), 0).data(Qt::ToolTipRole).toString(), "CX-5");  // for elided ones
    // FindCaption matches the shown caption without case, so "cx-6" finds ABX's row.
    EXPECT_EQ(x.List()->FindCaption("cx-6"), m->RowOf(x.cat.Find("ABX")));
    x.cat.data->SetPartRef(prVelmar);
}

TEST(Explorer, SpecificationAndPictureIcons) {
    Explorer x;
    // A picture under the HTML folder's images.
    QTemporaryDir html;
    QDir(html.path()).mkpath("images");
    // An empty file is enough, since only the picture's presence is checked. The name given is
    // looked up as images/<name>.gif under the HTML location.
    QFile(html.filePath("images/pa65.gif")).open(QIODevice::WriteOnly);
    const std::string savedHtml = DataLocation(rpHTML);
    // The trailing slash is kept, so the location is used as a path prefix.
    SetDataLocation(rpHTML, html.path().toStdString() + "/");
    x.cat.Find("PA-65")->SetGraphicFile("pa65");
    x.cat.Find("MD2S59")->SetGraphicFile("missing");
    x.explorer.SetHasSpecification([](const TLOMEntry& e) { return e.PartNo() == "PA-65"; });
    x.edit.setText("PA-65");
    TPartListModel* m = x.List()->PartModel();
    EXPECT_EQ(m->index(0, 0).data(TPartListModel::StateIndexRole).toInt(), kSpecificationImage);
    EXPECT_EQ(m->index(0, 0).data(TPartListModel::ImageIndexRole).toInt(), kPictureImage);
    // Both icons are drawn side by side, specification first.
    const QImage icon = m->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().toImage();
    // The two 16-pixel icons are 2 pixels apart, at x 0 and x 18.
    EXPECT_EQ(icon.copy(0, 0, 16, 16), x.images.Image(kSpecificationImage).toImage());
    EXPECT_EQ(icon.copy(18, 0, 16, 16), x.images.Image(kPictureImage).toImage());
    x.edit.setText("MD2S59");
    EXPECT_EQ(m->index(0, 0).data(TPartListModel::StateIndexRole).toInt(), -1);
    EXPECT_EQ(m->index(0, 0).data(TPartListModel::ImageIndexRole).toInt(), -1);  // its picture file is missing
    // Only EXPECT checks come between setting and restoring, so this line runs even when one of
    // them fails.
    SetDataLocation(rpHTML, savedHtml);
}

TEST(Explorer, MouseEventsAndTheNodeFilter) {
    Explorer x;
    x.edit.setText("AB");
    // Lets the list lay out its rows before visualRect is read.
    QApplication::processEvents();
    std::vector<TLOMEntry*> pressed;
    int doubleClicks = 0;
    x.explorer.OnPartSelected = [&](TLOMEntry* e) { pressed.push_back(e); };
    x.explorer.OnListDblClick = [&] { ++doubleClicks; };
    TVelmarListView* list = x.List();
    // "AB" selects Cable, whose rows are ldr-2, AB and ABX, so row 2 is ABX.
    const QPoint row2 = list->visualRect(list->model()->index(2, 1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row2);
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0], x.cat.Find("ABX"));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row2);
    // A double click reports one OnListDblClick.
    EXPECT_EQ(doubleClicks, 1);
    // Pressing below the last row names no part.
    const size_t before = pressed.size();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->viewport()->height() - 3));
    EXPECT_EQ(pressed.size(), before);

    // A filter keeps only the nodes it names, at every level.
    x.explorer.SetOptionsData({"antennas", "Panels"});
    x.explorer.Load();
    TCatalogTreeModel* m = x.explorer.TreeView()->CatalogModel();
    ASSERT_EQ(m->rowCount(m->TopIndex()), 1);
    const QModelIndex antennas = m->index(0, 0, m->TopIndex());
    EXPECT_EQ(antennas.data().toString(), "Antennas");
    ASSERT_EQ(m->rowCount(antennas), 1);
    EXPECT_EQ(m->index(0, 0, antennas).data().toString(), "Panels");
    EXPECT_FALSE(m->IndexOf(x.cat.Node("Cable")).isValid());
}

TEST(Explorer, LayoutsPlaceTheTree) {
    Explorer x;
    x.explorer.SetLayout(lVertical);
    QApplication::processEvents();
    // The vertical layout places the tree beside the list, so the splitter splits horizontally,
    // with a 150-pixel tree.
    EXPECT_EQ(x.explorer.Splitter()->orientation(), Qt::Horizontal);
    EXPECT_EQ(x.explorer.TreeSize(), 150);
    x.explorer.SetLayout(lHorizontal);
    EXPECT_EQ(x.explorer.Splitter()->orientation(), Qt::Vertical);
    // The horizontal layout stacks the tree above the list, at about 250 pixels with 3 pixels of
    // slack.
    EXPECT_NEAR(x.explorer.TreeSize(), 250, 3);
    // Shrinking the panel keeps the splitter and some list inside it.
    x.explorer.SetTreeSize(480);
    x.explorer.resize(700, 300);
    EXPECT_LT(x.explorer.TreeSize() + x.explorer.SplitterWidth(), 300);
    EXPECT_GT(x.explorer.ListView()->height(), 0);
}

TEST(PercentIcons, BuiltFromTheStrip) {
    TestApp();
    const QImage strip = DefaultPercentStrip();
    // The strip is 11 cells of 5 by 10 pixels. Cells 0 to 9 hold the digits used here and cell 10
    // holds the percent glyph.
    ASSERT_EQ(strip.size(), QSize(55, 10));
    const QVector<QImage> icons = BuildPercentIcons(strip, Qt::white);
    // One icon for each percent from 1 to 99, so percent p is at index p - 1.
    ASSERT_EQ(icons.size(), 99);
    // Cell c of the strip (5 by 10), as it should appear in an icon at x, height 3.
    auto cellAt = [&](const QImage& icon, int cell, int x) {
        // The 10-pixel cells sit 3 pixels down in the 16-pixel icon, that is (16 - 10) / 2.
        return icon.copy(x, 3, 5, 10).convertToFormat(QImage::Format_RGB32) ==
               strip.copy(cell * 5, 0, 5, 10).convertToFormat(QImage::Format_RGB32);
    };
    const QImage& twelve = icons[12 - 1];
    EXPECT_EQ(twelve.size(), QSize(16, 16));
    EXPECT_TRUE(cellAt(twelve, 1, 0));
    // For 12, the tens digit goes in cell 1 at x 0 and the units digit in cell 2 at x 5.
    EXPECT_TRUE(cellAt(twelve, 2, 5));
    EXPECT_TRUE(cellAt(twelve, 10, 11));  // the "%" glyph at pixels 11 to 15
    // One digit: the leading zero is dropped, the digit stays right-aligned.
    const QImage& seven = icons[7 - 1];
    EXPECT_TRUE(cellAt(seven, 7, 5));
    bool blankTens = true;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 5; ++x) blankTens = blankTens && QColor(seven.pixel(x, y)) == QColor(Qt::white);
    EXPECT_TRUE(blankTens);
    // White in the strip becomes the background asked for.
    EXPECT_EQ(QColor(BuildPercentIcons(strip, Qt::yellow)[0].pixel(0, 0)), QColor(Qt::yellow));

    TVelmarImageList images;
    int created = 0;
    images.OnCreated = [&] { ++created; };
    images.LoadPercentStrip(strip);
    images.LoadPercentStrip(strip);
    // OnCreated fires on each load, even when the same strip is loaded again.
    EXPECT_EQ(created, 2);
    EXPECT_EQ(images.Count(), 4 + 99);  // the own images, then one icon per percent, not twice
}

TEST(KeywordSearchList, AddToSearchTwiceListsEachPartOnce) {
    TestApp();
    TTestCatalogData cat(kCatalog);
    TVelmarListView results;
    results.SetDAVNodeData(cat.data.get());
    int done = 0;
    std::vector<int> progress;
    results.OnSearchDone = [&](int) { ++done; };
    results.OnSearchProgress = [&](int p) { progress.push_back(p); };
    auto captions = [&] {
        QStringList out;
        for (int i = 0; i < results.model()->rowCount(); ++i) out << results.model()->index(i, 0).data().toString();
        return out;
    };
    // The search runs in the background: the call returns true when it starts, and the next call
    // returns false while it is still going.
    ASSERT_TRUE(results.KeywordSearch("L?R", "pipe mount", false));
    EXPECT_FALSE(results.KeywordSearch("AB", "", false));  // ignored while one runs
    // Waits up to 5 seconds for the background search to end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.Searching(); }, 5000));
    // MD2S59 and AB match the description pattern and LDR-1 and ldr-2 match the part number
    // pattern; the list keeps catalog order.
    EXPECT_EQ(captions(), (QStringList{"MD2S59", "LDR-1", "ldr-2", "AB"}));
    // Running the same search again with false adds to the list, and since no part is listed twice
    // the four rows stay.
    ASSERT_TRUE(results.KeywordSearch("L?R", "pipe mount", false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.Searching(); }, 5000));
    EXPECT_EQ(captions(), (QStringList{"MD2S59", "LDR-1", "ldr-2", "AB"}));
    EXPECT_EQ(done, 2);
    EXPECT_EQ(progress.back(), 100);
    // Case sensitive: L?R no longer matches ldr-2; a new search replaces the list.
    results.SetSearchValue(kMatchCaseSensitive);
    // With true the list is cleared first, and FinishSearch lets the captions be read right away
    // without polling.
    ASSERT_TRUE(results.KeywordSearch("L?R", "", true));
    results.FinishSearch();
    EXPECT_EQ(captions(), QStringList{"LDR-1"});
    // Both patterns empty add nothing.
    ASSERT_TRUE(results.KeywordSearch("", "", false));
    results.FinishSearch();
    EXPECT_EQ(captions(), QStringList{"LDR-1"});
}
