/*
 * Exercises Qt item models built over datasets: a flat table model, a one-record model fed to
 * QDataWidgetMapper, and a grouping tree model with sums and a footer. Each test first builds and
 * opens a dataset, usually the Quote fixture over the kLines quote lines. It then puts a model on
 * it and usually a QAbstractItemModelTester as well. Edits go through setData or a mapper and are
 * checked on the underlying list, on emitted signals and on the dataset's field-change callback.
 * TesterLog swaps in a Qt message handler for the test's lifetime, so a test can end by requiring
 * that the model tester reported nothing.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDataWidgetMapper>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTreeView>

#include "catalog/CatalogEditors.h"
#include "dataviews/Datasets.h"
#include "dataviews/Registration.h"
#include "dataviews/gui/DataSetModels.h"
#include "dataviews/gui/GroupingModel.h"

using namespace ortello;

namespace {

// Kept at namespace scope because QApplication holds on to argc and argv for its whole lifetime.
int argc = 1;
char arg0[] = "models-test";
char* argv[] = {arg0, nullptr};

QApplication& App() {
    // Created once for the whole process and never deleted. The platform is set to offscreen
    // before construction, so views can be shown without a display.
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Collects what the model tester reports, so a test can require that it is silent.
struct TesterLog {
    // A function-local static, because the installed handler is a captureless lambda converted to
    // a plain function pointer and cannot reach the TesterLog object.
    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    QtMessageHandler previous;
    TesterLog() {
        // Emptied on each construction, so lines from an earlier test do not count against this
        // one.
        Lines().clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
            // Keeps only the non-debug messages of category qt.modeltest, which is where
            // QAbstractItemModelTester in Warning mode reports its failures.
            if (type != QtDebugMsg && ctx.category && std::string(ctx.category) == "qt.modeltest")
                Lines().push_back(msg.toStdString());
        });
    }
    // Restores whichever handler was active before, so a handler installed elsewhere comes back
    // after the test.
    ~TesterLog() { qInstallMessageHandler(previous); }
};

struct Line {
    const char* partNo;
    const char* prodCat;
    double price;
    int quantity;
    bool option;
};

// A quote dataset over invented lines.
struct Quote {
    TQuoteDataset ds;
    // App comes first so that Qt objects can exist. Class registration precedes Loaded, and the
    // lines are added before Open so the opened dataset sees them all.
    explicit Quote(std::initializer_list<Line> lines) {
        App();
        RegisterCatalogEditors();
        RegisterDataviewsClasses();
        ds.Loaded();
        for (const Line& l : lines) Add(l);
        ds.Open();
    }
    // Dereferenced without a check; the quote list must exist once Loaded has run.
    TLOMQuoteList& List() { return *ds.QuoteList(); }
    void Add(const Line& l) {
        TLOMQuoteEntry* e = List().AddNew();
        e->SetPartNoText(l.partNo);
        // Each description is the part number followed by " description", e.g. "C1 description".
        e->SetDesc(std::string(l.partNo) + " description");
        e->SetProdCat(l.prodCat);
        e->SetUSPrice(l.price);
        e->SetQuantity(l.quantity);
        e->SetOption(l.option);
    }
};

// Extended is price times quantity: C1 200, A1 1000, C2 30, K1 20, A2 900. "Cable" and "cable"
// differ only in case, and A2 is the single option line.
const std::initializer_list<Line> kLines = {
    {"C1", "Cable", 2, 100, false},      {"A1", "Antennas", 500, 2, false}, {"C2", "cable", 3, 10, false},
    {"K1", "Connectors", 5, 4, false},   {"A2", "Antennas", 900, 1, true},
};

QStringList Strings(std::initializer_list<const char*> items) {
    QStringList l;
    for (const char* s : items) l << s;
    return l;
}

}  // namespace

TEST(TableModel, RowsAreRecordsAndEditsGoThroughTheDataset) {
    Quote q(kLines);
    TesterLog log;
    TDataSetTableModel model(&q.ds);
    // "Nope" names no field, so only three columns survive ApplyColumns.
    model.Columns().SetNames(Strings({"PartNo", "Quantity", "Extended", "Nope"}));
    model.Columns().SetTitle("PartNo", "Part Number");
    model.ApplyColumns();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(model.rowCount(), 5);
    ASSERT_EQ(model.columnCount(), 3);  // an unknown field makes no column
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Part Number");
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "A1");
    EXPECT_EQ(model.data(model.index(1, 1), Qt::EditRole).toInt(), 2);
    // Row 1 is A1, whose Extended is 500 * 2 = 1000.
    EXPECT_DOUBLE_EQ(model.data(model.index(1, 2), Qt::EditRole).toDouble(), 1000);
    EXPECT_EQ(q.ds.RecNo(), 1);  // reading rows does not move the cursor

    std::string changed;
    q.ds.OnFieldChanging = [&](TPersistent*, TField* f, const std::string& o, const std::string& n) {
        changed = f->FieldName() + ":" + o + ">" + n;
    };
    QSignalSpy dataChanged(&model, &QAbstractItemModel::dataChanged);
    // Row 3 is K1. Its quantity goes from 4 to 7 through the dataset, which fires OnFieldChanging
    // as "Quantity:4>7" and recomputes Extended as 5 * 7 = 35.
    EXPECT_TRUE(model.setData(model.index(3, 1), 7));
    EXPECT_EQ(changed, "Quantity:4>7");
    EXPECT_EQ(q.List().Entry(3)->Quantity(), 7);
    EXPECT_DOUBLE_EQ(model.data(model.index(3, 2), Qt::EditRole).toDouble(), 35);
    EXPECT_GT(dataChanged.count(), 0);

    QSignalSpy refused(&model, &TDataSetTableModel::editRefused);
    // Text that does not parse as an integer is refused with an editRefused signal carrying the
    // message. The quantity keeps 7, and the dataset is left in browse state.
    EXPECT_FALSE(model.setData(model.index(3, 1), QString("seven")));
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.at(0).at(0).toString(), "'seven' is not a valid integer value");
    EXPECT_EQ(q.List().Entry(3)->Quantity(), 7);
    EXPECT_EQ(q.ds.State(), TDataSetState::dsBrowse);

    // The source grows, the owner refreshes, the model follows; then emptied and closed.
    q.Add({"N1", "New", 1, 1, false});
    // The appended entry appears only after Refresh: 5 + 1 = 6 rows.
    q.ds.Refresh();
    EXPECT_EQ(model.rowCount(), 6);
    q.ds.ClearData();
    EXPECT_EQ(model.rowCount(), 0);
    q.ds.Close();
    EXPECT_EQ(model.columnCount(), 0);
    // ClearData emptied the list, so after reopening the only line is N2, and the column names set
    // earlier give three columns again.
    q.Add({"N2", "New", 1, 1, false});
    q.ds.Open();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 3);

    QTableView view;
    view.setModel(&model);
    view.resize(400, 200);
    view.show();
    // Lets the view lay out and paint, so the model also answers the calls a real view makes while
    // the tester watches.
    QApplication::processEvents();
    EXPECT_EQ(view.model()->data(view.model()->index(0, 0)).toString(), "N2");
    // The streamed front() is evaluated only when the expectation fails, that is, only when the
    // log is not empty.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST(RecordModel, FormFieldsFollowTheActiveRecordThroughAMapper) {
    Quote q(kLines);
    TAttachPropDataSet contact;
    contact.AttachClass()->SetComponent(&q.ds);
    // Binds the dataset to the ContactInfo object reached through q.ds's QuoteList property, so
    // the model has exactly one row.
    contact.AttachClass()->SetProp("QuoteList.ContactInfo");
    contact.Loaded();
    contact.Open();
    TesterLog log;
    TDataSetRecordModel model(&contact);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(model.rowCount(), 1);
    ASSERT_GE(model.ColumnOf("City"), 0);

    QLineEdit city, pages;
    QDataWidgetMapper mapper;
    mapper.setModel(&model);
    mapper.addMapping(&city, model.ColumnOf("City"));
    mapper.addMapping(&pages, model.ColumnOf("PageCount"));
    // Loads row 0 into the edits; PageCount starts at -1 and shows as that text.
    mapper.toFirst();
    EXPECT_EQ(pages.text(), "-1");

    int writes = 0;
    contact.OnFieldChanging = [&](TPersistent*, TField*, const std::string&, const std::string&) { ++writes; };
    city.setText("Springfield");
    // submit writes every mapped column, but only the changed City fires OnFieldChanging.
    EXPECT_TRUE(mapper.submit());
    EXPECT_EQ(q.List().ContactInfo()->Text(TContactInformation::cfCity), "Springfield");
    EXPECT_EQ(writes, 1);  // the unchanged page count is not written again

    QSignalSpy refused(&model, &TDataSetRecordModel::editRefused);
    pages.setText("many");
    // "many" is not a number: the edit is refused, the object keeps -1 and the mapper shows the
    // stored value again.
    mapper.submit();
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(q.List().ContactInfo()->PageCount(), -1);
    EXPECT_EQ(pages.text(), "-1");  // the form shows the item again

    // The object changes elsewhere and is re-read: the form follows.
    q.List().ContactInfo()->SetText(TContactInformation::cfCity, "Shelbyville");
    // Refresh re-reads the object, and the mapped edit then shows the new city.
    contact.Refresh();
    EXPECT_EQ(city.text(), "Shelbyville");
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST(RecordModel, MemoFieldsInATextEdit) {
    App();
    RegisterDataviewsClasses();
    TSiteInfoDataSet site;
    site.Loaded();
    // Set before Open, with a newline, so the memo field opens holding two lines.
    site.SiteInformation()->FacilityAddress()->SetText("1 Any Road\nNowhere");
    site.Open();
    TDataSetRecordModel model(&site);
    QPlainTextEdit address;
    QDataWidgetMapper mapper;
    mapper.setModel(&model);
    mapper.addMapping(&address, model.ColumnOf("FacilityAddress"));
    mapper.toFirst();
    EXPECT_EQ(address.toPlainText(), "1 Any Road\nNowhere");
    address.setPlainText("2 Other Road\nSomewhere\nFar");
    // The three lines of the edit become three entries of the address list, the last being "Far".
    EXPECT_TRUE(mapper.submit());
    EXPECT_EQ(site.SiteInformation()->FacilityAddress()->Count(), 3);
    EXPECT_EQ(site.SiteInformation()->FacilityAddress()->Get(2), "Far");
}

TEST(GroupingModel, GroupsSumsAndFooter) {
    Quote q(kLines);
    TesterLog log;
    TGroupingModel model(&q.ds);
    model.Columns().SetNames(Strings({"ProdCat", "PartNo", "Quantity", "Extended"}));
    // Groups are made by ProdCat, with PartNo, Quantity and Extended shown in the child rows.
    model.Apply();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

    // Groups sorted by text, case ignored; the footer last.
    ASSERT_EQ(model.rowCount(), 4);
    // Sums follow kLines. Antennas is 1000 from A1 alone, since the option line A2 adds nothing.
    // Cable is 200 + 30 = 230, merging "Cable" and "cable". Connectors is 20, and the total is
    // 1250.
    struct Expect {
        const char* text;
        std::vector<const char*> parts;
        double sum;
    } expected[] = {
        {"ProdCat: Antennas (2)", {"A1", "A2"}, 1000},  // the option line adds nothing
        {"ProdCat: Cable (2)", {"C1", "C2"}, 230},
        {"ProdCat: Connectors (1)", {"K1"}, 20},
    };
    for (int g = 0; g < 3; ++g) {
        SCOPED_TRACE(g);
        const QModelIndex group = model.index(g, 0);
        EXPECT_EQ(model.data(group).toString(), expected[g].text);
        EXPECT_EQ(model.data(group, TGroupingModel::RowKindRole).toInt(), TGroupingModel::rkGroup);
        EXPECT_DOUBLE_EQ(model.data(group, TGroupingModel::SumRole).toDouble(), expected[g].sum);
        ASSERT_EQ(model.rowCount(group), static_cast<int>(expected[g].parts.size()));
        // Child rows hold records, with PartNo in column 1.
        for (int r = 0; r < model.rowCount(group); ++r)
            EXPECT_EQ(model.data(model.index(r, 1, group)).toString(), expected[g].parts[static_cast<size_t>(r)]);
    }
    const QModelIndex footer = model.index(3, 0);
    EXPECT_EQ(model.data(footer).toString(), "Total");
    // The footer's Extended cell shows 1250 with a thousands separator and two decimals.
    EXPECT_EQ(model.data(model.index(3, 3)).toString(), "1,250.00");
    EXPECT_DOUBLE_EQ(model.FooterSum(), q.List().Total());
    EXPECT_EQ(model.rowCount(footer), 0);

    // A quantity edited in the grid: the group sum and the footer follow, the rows stay.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // Record 3 is K1 and column 2 is Quantity. Setting 10 makes K1's Extended 50, so Connectors
    // sums 50 and the footer becomes 1250 - 20 + 50 = 1280, all without a model reset.
    const QModelIndex k1 = model.IndexOfRecord(3, 2);
    ASSERT_TRUE(k1.isValid());
    EXPECT_TRUE(model.setData(k1, 10));
    EXPECT_EQ(q.List().Entry(3)->Quantity(), 10);
    EXPECT_DOUBLE_EQ(model.data(model.index(2, 0), TGroupingModel::SumRole).toDouble(), 50);
    EXPECT_DOUBLE_EQ(model.FooterSum(), 1280);
    EXPECT_EQ(resets.count(), 0);

    // Moving a line to another category regroups.
    EXPECT_TRUE(model.setData(model.IndexOfRecord(3, 0), QString("Antennas")));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 3);

    QSignalSpy refused(&model, &TGroupingModel::editRefused);
    // Record 0's quantity set to "x" is refused with exactly one signal.
    EXPECT_FALSE(model.setData(model.IndexOfRecord(0, 2), QString("x")));
    EXPECT_EQ(refused.count(), 1);

    QTreeView view;
    view.setModel(&model);
    view.expandAll();
    view.resize(600, 300);
    view.show();
    QApplication::processEvents();
    EXPECT_TRUE(view.isExpanded(model.index(0, 0)));
    q.ds.Close();
    // Closing the dataset empties the tree, footer included.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

// The models outlive the dataset. After it is destroyed they report no rows, and the grouping
// model's DataSet is null rather than pointing at the freed object.
TEST(GroupingModel, ADatasetThatGoesAwayLeavesAnEmptyModel) {
    auto q = std::make_unique<Quote>(kLines);
    TGroupingModel grouping(&q->ds);
    TDataSetTableModel table(&q->ds);
    EXPECT_EQ(grouping.rowCount(), 4);
    q.reset();
    EXPECT_EQ(grouping.rowCount(), 0);
    EXPECT_EQ(grouping.DataSet(), nullptr);
    EXPECT_EQ(table.rowCount(), 0);
}
