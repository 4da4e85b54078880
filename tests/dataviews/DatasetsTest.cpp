/*
 * Exercises the datasets placed on the data module, against a temporary home that holds a small
 * catalog and, optionally, two discount schedules. Each test builds a Module. It writes the
 * catalog file, registers classes and starts the module on the home directory, and only then
 * creates the TDataModule1, so its datasets open over the loaded catalog and quotation. Quote()
 * reaches the quotation list behind QuoteDataset1. Tests add lines to that list directly, then
 * Refresh or reopen the dataset to see them. Other tests build standalone datasets and links and
 * check how they react when their component or catalog goes away.
 */
#include "dataviews/Datasets.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/DataModule.h"
#include "app/Startup.h"
#include "catalog/Discounts.h"
#include "dataviews/DataLinks.h"
#include "library/MessagePort.h"
#include "tests/TestHome.h"
#include "tests/dataviews/TestItems.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// Catalog file as pipe-separated rows with CRLF line ends: a header, a captions line, lines in
// brackets and braces, then four parts. Tests below count on the part numbers P1, P2, P3 and
// P3-ROOT.
const char* const kCatalog =
    "PartNo|Desc|USPrice|ProdCat\r\ncaptions\r\n"
    "[Antennas]\r\n{Dishes}\r\nP1|Dish|100|Dishes\r\nP2|Dish two|200|Dishes\r\n"
    "[Cable]\r\nP3|Cable|2|Cable\r\nP3-ROOT|Cable root|3|Cable\r\n";

// A home with a catalog, a discount schedule and the data module started on it.
struct Module : TTestHome {
    // Created last in the constructor, so the module starts on a home that already holds the
    // catalog and schedules; tests reset it to see how dependants react when the module goes.
    std::unique_ptr<TDataModule1> dm;
    explicit Module(bool withSchedule = false) : TTestHome("datasets") {
        Write("data/M_dav.dat", kCatalog);
        RegisterAllClasses();
        if (withSchedule) {
            // Saves two empty named schedules, Zulu before Alpha, so the schedule editors'
            // ordering can be checked against the save order.
            for (const char* name : {"Zulu", "Alpha"}) {
                TCustomDiscount d;
                d.SetName(name);
                d.SaveToFile((dir / "discounts" / (std::string(name) + ".otdf")).string());
            }
        }
        // Start-up must follow the file writes and class registration, since it loads from the
        // home directory.
        InitializeModule(TStartupOptions{dir.string()});
        dm = std::make_unique<TDataModule1>();
    }
    // Dereferences without a check, so it is valid only while dm is set.
    TLOMQuoteList& Quote() const { return *dm->QuoteDataset1->QuoteList(); }
};

// Appends a line through the list's own AddNew, so the entry belongs to q; the description is
// derived from the part number, e.g. P1 gets "P1 description".
TLOMQuoteEntry* AddLine(TLOMQuoteList& q, const std::string& partNo, double price, int quantity) {
    TLOMQuoteEntry* e = q.AddNew();
    e->SetPartNoText(partNo);
    e->SetDesc(partNo + " description");
    e->SetUSPrice(price);
    e->SetQuantity(quantity);
    return e;
}

// Collects field definition names in their defined order, for exact comparison with expected
// lists.
std::vector<std::string> FieldNames(const TDataSet& ds) {
    std::vector<std::string> names;
    for (int i = 0; i < ds.FieldDefs().Count(); ++i) names.push_back(ds.FieldDefs().Items(i).Name);
    return names;
}

// Message port that records each shown text into the caller's vector instead of displaying it; the
// vector must outlive the port.
struct CapturedMessages : TMessagePort {
    std::vector<std::string>* sink;
    explicit CapturedMessages(std::vector<std::string>* s) : sink(s) {}
    void ShowMessage(std::string_view text) override { sink->emplace_back(text); }
};

}  // namespace

TEST(DataModuleDatasets, InTheirPlacesAndOpenedAtStartUp) {
    Module m;
    TDataModule1& dm = *m.dm;
    std::vector<std::string> order;
    // Component order is compared exactly against the list below, so adding or moving a component
    // on the module breaks this test.
    for (int i = 0; i < dm.ComponentCount(); ++i) order.push_back(dm.Components(i)->Name());
    const std::vector<std::string> expected = {
        "CustomPartNumbers1", "DAVNodeData1",       "ObsoleteParts1",     "DAVDataset1",
        "SiteInfoDataSet1",   "SpecMasters1",       "QuoteDataSource",    "ContactDataSource",
        "QuoteDataset1",      "AvailabilityCodes",  "ContactDataset",     "SiteInfoDataSource",
        "ReportDataSource",   "ReportDataset",      "ReportContactInfo",  "OTStateController1",
        "EntryCopyController1", "OrtelloTerms1",    "OrtelloTermsGroups1", "TermsDataSource",
        "ListDataSet1",       "QORListController1", "AttachPropDataSet1"};
    EXPECT_EQ(order, expected);
    // Only the quotation dataset is linked to the availability codes and the catalog node; the
    // report dataset has neither.
    EXPECT_EQ(dm.QuoteDataset1->Availability(), dm.AvailabilityCodes);
    EXPECT_EQ(dm.ReportDataset->Availability(), nullptr);

    EXPECT_TRUE(dm.QuoteDataset1->Active());
    EXPECT_TRUE(dm.SiteInfoDataSet1->Active());
    EXPECT_FALSE(dm.ReportDataset->Active());
    EXPECT_EQ(dm.QuoteDataset1->StringWidth(), 200);
    EXPECT_EQ(dm.QuoteDataset1->DAVNodeData(), dm.DAVNodeData1);
    EXPECT_EQ(dm.ReportDataset->DAVNodeData(), nullptr);
    // The site file resolves under the home's bin directory, and the dataset already holds one
    // record although the Module wrote no such file.
    EXPECT_EQ(dm.SiteInfoDataSet1->FilePath(), m.Path("bin/SalesContact.dat"));
    EXPECT_EQ(dm.SiteInfoDataSet1->RecordCount(), 1);
    EXPECT_EQ(dm.QuoteDataSource->DataSet(), dm.QuoteDataset1);
    EXPECT_EQ(dm.TermsDataSource->DataSet(), dm.ListDataSet1);
    // The terms list presents the clauses of the group being printed.
    EXPECT_EQ(dm.ListDataSet1->DataList(), dm.OrtelloTermsGroups1);
    EXPECT_GE(dm.ListDataSet1->FieldDefs().IndexOf("Text"), 0);
    EXPECT_EQ(dm.AttachPropDataSet1->FieldDefs().Count(), 0);
    // The catalog dataset has no catalog on the module.
    EXPECT_EQ(dm.DAVNodeData1->GetParts().Count(), 4);
    // Opening it anyway gives no records, even though the node data holds all four parts.
    dm.DAVDataset1->Open();
    EXPECT_EQ(dm.DAVDataset1->RecordCount(), 0);
    // The report's contact presenter edits the report quotation's contact object, not the main
    // quotation's.
    EXPECT_EQ(dm.ReportContactInfo->Template(), dm.ReportDataset->QuoteList()->ContactInfo());
}

TEST(DataModuleDatasets, ContactDatasetEditsTheQuotationsContactAtOnce) {
    Module m;
    TDataModule1& dm = *m.dm;
    TAttachPropDataSet& contact = *dm.ContactDataset;
    EXPECT_EQ(contact.Template(), m.Quote().ContactInfo());
    std::vector<std::string> props;
    for (const TPropInfo* p : SortedPropList(TContactInformation::StaticClass())) props.push_back(p->Name);
    EXPECT_EQ(FieldNames(contact), props);
    // A single-object dataset: its one record is the contact object itself.
    contact.Open();
    EXPECT_EQ(contact.RecordCount(), 1);
    std::string change;
    // The event receives the bound object and the old and new text; the city starts empty, so the
    // record reads City:>Springfield.
    contact.OnFieldChanging = [&](TPersistent* record, TField* f, const std::string& o, const std::string& n) {
        EXPECT_EQ(record, m.Quote().ContactInfo());
        change = f->FieldName() + ":" + o + ">" + n;
    };
    contact.Edit();
    // Setting a field writes through to the contact at once, before Post.
    contact.FieldByName("City").SetAsString("Springfield");
    EXPECT_EQ(m.Quote().ContactInfo()->Text(TContactInformation::cfCity), "Springfield");
    EXPECT_EQ(change, "City:>Springfield");
    contact.FieldByName("PageCount").SetAsInteger(4);
    EXPECT_EQ(m.Quote().ContactInfo()->PageCount(), 4);
    contact.Post();
    contact.Delete();  // the one object cannot be removed
    EXPECT_EQ(contact.RecordCount(), 1);
    // ClearData empties the contact's texts, and the page count then reads -1.
    contact.ClearData();
    EXPECT_EQ(m.Quote().ContactInfo()->Text(TContactInformation::cfCity), "");
    EXPECT_EQ(contact.FieldByName("PageCount").AsInteger(), -1);

    // The grid's data source remembers the number of the field that changed.
    AddLine(m.Quote(), "P1", 100, 1);
    // Refresh is needed for the dataset to see the line added straight to the list.
    dm.QuoteDataset1->Refresh();
    dm.QuoteDataset1->Edit();
    dm.QuoteDataset1->FieldByName("Quantity").SetAsInteger(3);
    // The data source's Tag takes the number of the field that changed, here Quantity's.
    EXPECT_EQ(dm.QuoteDataSource->Tag(), dm.QuoteDataset1->FieldByName("Quantity").FieldNo());
}

TEST(QuoteDataset, EditingQuantityRecalculatesTheRunningTotals) {
    Module m;
    TQuoteDataset& ds = *m.dm->QuoteDataset1;
    AddLine(m.Quote(), "P1", 100, 1);
    AddLine(m.Quote(), "P2", 10, 2);
    // Close and Open rebuild the records after lines were added directly to the list.
    ds.Close();
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 2);
    std::string change;
    ds.OnFieldChanging = [&](TPersistent*, TField* f, const std::string& o, const std::string& n) {
        change = f->FieldName() + ":" + o + ">" + n;
    };
    ds.Edit();
    ds.FieldByName("Quantity").SetAsInteger(3);
    ds.Post();
    EXPECT_EQ(change, "Quantity:1>3");
    // Running subtotal of the second line: 3 × 100 = 300 from the first plus 2 × 10 = 20 gives
    // 320, while the first line's Extended alone is 300.
    EXPECT_DOUBLE_EQ(m.Quote().Entry(1)->SubTotal(), 320);
    EXPECT_DOUBLE_EQ(ds.FieldByName("Extended").AsFloat(), 300);
    ds.Next();
    // On the second record TotalCost also reads the running 320.
    EXPECT_DOUBLE_EQ(ds.FieldByName("TotalCost").AsFloat(), 320);

    // Deleting the first line moves every running subtotal.
    ds.First();
    ds.Delete();
    // With P1 gone, P2 becomes entry 0 and its subtotal is only 2 × 10 = 20; the dataset shows the
    // same value after the delete.
    EXPECT_DOUBLE_EQ(m.Quote().Entry(0)->SubTotal(), 20);
    EXPECT_DOUBLE_EQ(ds.FieldByName("SubTotal").AsFloat(), 20);
}

TEST(QuoteDataset, CurrentAsText) {
    Module m;
    TQuoteDataset& ds = *m.dm->QuoteDataset1;
    std::string text = "untouched";
    // With an empty quotation there is no current entry, and the output string is left as it was.
    ds.CurrentAsText(text);
    EXPECT_EQ(text, "untouched");  // no current entry
    AddLine(m.Quote(), "P1", 10, 3);
    ds.Refresh();
    // United States settings fix the currency format, so the tab-separated line reads quantity 3,
    // part, description, price $10.00 and extended 3 × 10 = $30.00.
    FormatSettings() = TFormatSettings::UnitedStates();
    ds.CurrentAsText(text);
    EXPECT_EQ(text, "3\tP1\tP1 description\t$10.00\t$30.00");
}

TEST(QuoteDataset, ClearDataAndAddEntries) {
    Module m;
    TQuoteDataset& ds = *m.dm->QuoteDataset1;
    AddLine(m.Quote(), "P1", 10, 1);
    ds.Refresh();
    std::vector<std::string> steps;
    ds.AfterClose = [&](TDataSet*) { steps.push_back("close"); };
    ds.AfterOpen = [&](TDataSet* d) { steps.push_back("open " + std::to_string(d->RecordCount())); };
    ds.OnDataClear = [&](TObject* sender) {
        EXPECT_EQ(sender, &ds);
        steps.push_back("clear " + std::to_string(m.Quote().Count()) + (ds.Active() ? " open" : " closed"));
    };
    // ClearData closes the dataset, empties the list, fires OnDataClear while the dataset is
    // closed, then reopens it with no records.
    ds.ClearData();
    EXPECT_EQ(steps, (std::vector<std::string>{"close", "clear 0 closed", "open 0"}));

    TLOMQuoteList source;
    AddLine(source, "P1", 10, 1);
    AddLine(source, "P2", 20, 2);
    steps.clear();
    // Adding entries from another list puts them on the quotation and reopens the dataset, which
    // then has 2 records.
    ds.AddEntries(source);
    EXPECT_EQ(steps, (std::vector<std::string>{"close", "open 2"}));
    // The added entry belongs to the quotation, not to source.
    EXPECT_EQ(m.Quote().Entry(1)->QuoteList(), &m.Quote());
    // All there already: the list stays, the dataset is still reopened.
    steps.clear();
    ds.AddEntries(source);
    EXPECT_EQ(steps, (std::vector<std::string>{"close", "open 2"}));
    EXPECT_EQ(m.Quote().Count(), 2);
    // The module closes the dataset when it goes, after `steps`.
    ds.AfterClose = nullptr;
    ds.AfterOpen = nullptr;
}

TEST(QuoteDataset, RefreshDiscountsFromTheCatalog) {
    Module m;
    TLOMPartList& parts = m.dm->DAVNodeData1->GetParts();
    // Discounts are set on the catalog parts: 0.25 on P1 and 0.5 on P3-ROOT.
    parts.Entry(parts.FindByPartNo("P1"))->SetDiscount(0.25);
    parts.Entry(parts.FindByPartNo("P3-ROOT"))->SetDiscount(0.5);
    TLOMQuoteEntry* byPart = AddLine(m.Quote(), "P1", 100, 1);
    // P3-CUT is not in the catalog, so its discount can only come through its root part number.
    TLOMQuoteEntry* byRoot = AddLine(m.Quote(), "P3-CUT", 10, 1);
    byRoot->SetRootPartNumber("P3-ROOT");
    // A part the catalog lacks keeps the discount it already has.
    TLOMQuoteEntry* unknown = AddLine(m.Quote(), "NOPE", 10, 1);
    unknown->SetDiscount(0.1);
    m.dm->QuoteDataset1->RefreshDiscounts();
    EXPECT_DOUBLE_EQ(byPart->Discount(), 0.25);
    EXPECT_DOUBLE_EQ(byRoot->Discount(), 0.5);
    EXPECT_DOUBLE_EQ(unknown->Discount(), 0.1);
    // Running total at the third line: 100 × 0.75 = 75, 10 × 0.5 = 5 and 10 × 0.9 = 9, giving 89.
    EXPECT_DOUBLE_EQ(m.Quote().Entry(2)->TotalCost(), 75 + 5 + 9);
    // Without a catalog nothing changes.
    byPart->SetDiscount(0);
    m.dm->ReportDataset->QuoteList()->AddQuoteEntries(m.Quote());
    m.dm->ReportDataset->RefreshDiscounts();
    EXPECT_DOUBLE_EQ(m.dm->ReportDataset->QuoteList()->Entry(0)->Discount(), 0);
}

TEST(LOMDataset, PresentsTheCatalogsPartsUntilTheCatalogGoes) {
    Module m;
    TLOMDataset ds;
    // The node is set before Loaded and Open, so the dataset is bound when it opens.
    ds.SetDAVNodeData(m.dm->DAVNodeData1);
    ds.Loaded();
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 4);
    // The part number is a 128-character string field.
    EXPECT_EQ(ds.FieldByName("PartNo").Size(), 128);
    ds.Last();
    // The last record is the fourth catalog line, P3-ROOT.
    EXPECT_EQ(ds.FieldByName("PartNo").AsString(), "P3-ROOT");
    // Written through the catalog's own part-number editor, which keeps the default in step.
    ds.Edit();
    ds.FieldByName("PartNo").SetAsString("P3-BASE");
    ds.Post();
    const TLOMPartList& parts = m.dm->DAVNodeData1->GetParts();
    EXPECT_EQ(parts.Entry(3)->PartNo(), "P3-BASE");
    EXPECT_EQ(parts.Entry(3)->DefaultPartNo(), "P3-BASE");
    // Destroying the module frees the catalog node; the dataset drops its link and closes, and
    // reopening gives an empty set.
    m.dm.reset();
    EXPECT_EQ(ds.DAVNodeData(), nullptr);
    EXPECT_FALSE(ds.Active());
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 0);
}

TEST(ListDataSet, BindsToAListComponentsItems) {
    using namespace ortello::test;
    struct TestComponent : TQORBaseListComponent {
        // Owns a test list from construction, so the data list is ready when bound.
        TestComponent() { SetList(std::make_unique<TTestList>(true)); }
    };
    auto component = std::make_unique<TestComponent>();
    AddItem(*component->List(), 1, "one");
    AddItem(*component->List(), 2, "two");
    TListDataSet ds;
    // Loaded with no data list leaves the dataset without fields.
    ds.Loaded();
    EXPECT_EQ(ds.FieldDefs().Count(), 0);
    // Binding builds the fields from the list's items, with a TTestItem as the template.
    ds.SetDataList(component.get());
    EXPECT_NE(FieldNames(ds).size(), 0u);
    EXPECT_EQ(ds.Template()->ClassName(), "TTestItem");
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), 2);
    ds.Last();
    EXPECT_EQ(ds.FieldByName("Title").AsString(), "two");
    // The component goes away: the dataset is unbound and has no fields.
    component.reset();
    EXPECT_EQ(ds.DataList(), nullptr);
    EXPECT_EQ(ds.FieldDefs().Count(), 0);
    EXPECT_FALSE(ds.Active());
    // Setting a null list again is accepted and leaves no template.
    ds.SetDataList(nullptr);
    EXPECT_EQ(ds.Template(), nullptr);
}

TEST(AttachPropDataSet, PathsThatDoNotResolveAndTheComponentItself) {
    std::vector<std::string> messages;
    // Captured messages show that paths which fail to resolve are dropped without showing the user
    // anything.
    SetMessagePort(std::make_unique<CapturedMessages>(&messages));
    Module m(true);
    {
        TAttachPropDataSet bad;
        bad.SetName("Bad");
        bad.AttachClass()->SetComponent(m.dm->QuoteDataset1);
        // A path to a missing property gives no template and no fields.
        bad.AttachClass()->SetProp("QuoteList.NoSuchThing");
        bad.Loaded();
        EXPECT_EQ(bad.Template(), nullptr);
        EXPECT_EQ(bad.FieldDefs().Count(), 0);
        TAttachPropDataSet notAnObject;
        notAnObject.AttachClass()->SetComponent(m.dm->QuoteDataset1);
        // A path to a property that is not an object also gives no template.
        notAnObject.AttachClass()->SetProp("QuoteList.Description");
        notAnObject.Loaded();
        EXPECT_EQ(notAnObject.Template(), nullptr);
    }
    EXPECT_TRUE(messages.empty());

    // An empty path presents the component: the discount editor's catalog link.
    auto link = std::make_unique<TLOMDataLink>();
    // Loaded links the data link to the module's catalog node.
    link->Loaded();
    EXPECT_EQ(link->NodeData(), m.dm->DAVNodeData1);
    TAttachPropDataSet ds;
    ds.AttachClass()->SetComponent(link.get());
    // A path that is blank after trimming makes the dataset present the link component itself,
    // with its properties in sorted order.
    ds.AttachClass()->SetProp("  ");
    ds.Loaded();
    EXPECT_EQ(FieldNames(ds), (std::vector<std::string>{"DefaultSchedule", "ExpirationDate", "Name", "Tag"}));
    ds.Open();
    int scheduleChanges = 0;
    link->OnScheduleChange = [&](TObject*) { ++scheduleChanges; };
    ds.Edit();
    ds.FieldByName("DefaultSchedule").SetAsString("Alpha");
    // Writing the same schedule twice fires the schedule change only once, as the count of 1
    // shows.
    ds.FieldByName("DefaultSchedule").SetAsString("Alpha");
    ds.FieldByName("ExpirationDate").SetAsDateTime(EncodeDate(2030, 6, 1));
    ds.Post();
    EXPECT_EQ(link->DefaultSchedule(), "Alpha");
    EXPECT_EQ(scheduleChanges, 1);
    // The expiration date is written to the catalog node's working discount.
    EXPECT_EQ(m.dm->DAVNodeData1->WorkingDiscount().ExpirationDate(), EncodeDate(2030, 6, 1));
    // Freeing the link unbinds the dataset and clears its fields.
    link.reset();
    EXPECT_EQ(ds.Template(), nullptr);
    EXPECT_EQ(ds.FieldCount(), 0);
    // Removes the capturing port before messages goes out of scope.
    SetMessagePort(nullptr);
}

TEST(ScheduleEditors, OfferTheCatalogsSchedules) {
    Module m(true);
    TLOMDataLink link;
    link.Loaded();
    // Builds the property editor for a named property and returns its class name along with the
    // values it offers.
    auto values = [](TPersistent* object, const TClassInfo& cls, const char* prop) {
        std::unique_ptr<TRTTIPropertyEditor> e = CreateEditor(object, cls.FindProperty(prop));
        std::vector<std::string> v;
        e->GetValues([&](const std::string& s) { v.push_back(s); });
        return std::make_pair(e->ClassName(), v);
    };
    const auto [linkEditor, linkValues] = values(&link, TLOMDataLink::StaticClass(), "DefaultSchedule");
    EXPECT_EQ(linkEditor, "TLinkSchedulePropertyEditor");
    // Three values: a Default entry first, then the two saved schedules in case-insensitive order,
    // so Alpha precedes Zulu although Zulu was saved first.
    ASSERT_EQ(linkValues.size(), 3u);
    EXPECT_EQ(linkValues[0], "Default");
    EXPECT_LT(CompareText(linkValues[1], linkValues[2]), 0);

    const auto [quoteEditor, quoteValues] =
        values(m.dm->QuoteDataset1, TQuoteDataset::StaticClass(), "DiscountSchedule");
    EXPECT_EQ(quoteEditor, "TQuoteSchedulePropertyEditor");
    // The quotation's schedule editor offers the same list as the link's.
    EXPECT_EQ(quoteValues, linkValues);
    // Without a catalog nothing is offered.
    EXPECT_TRUE(values(m.dm->ReportDataset, TQuoteDataset::StaticClass(), "DiscountSchedule").second.empty());
    TLOMDataLink alone;
    EXPECT_TRUE(values(&alone, TLOMDataLink::StaticClass(), "DefaultSchedule").second.empty());
    // A link that was never loaded defaults its expiration date to now, within an hour.
    EXPECT_NEAR(alone.ExpirationDate(), Now(), 1.0 / 24);
}

TEST(SiteInfoDataSet, LoadSaveCopyAndClear) {
    Module m;
    TSiteInfoDataSet& site = *m.dm->SiteInfoDataSet1;
    EXPECT_EQ(site.FieldByName("CompanyName").AsString(), "");
    // The company name is a 128-character string field and the facility address a memo.
    EXPECT_EQ(site.FieldByName("CompanyName").Size(), 128);
    EXPECT_EQ(site.FieldByName("FacilityAddress").DataType(), TFieldType::ftMemo);
    site.Edit();
    site.FieldByName("CompanyName").SetAsString("Invented Sales Ltd");
    site.FieldByName("FacilityAddress").SetAsString("1 Any Road\nNowhere");
    site.Post();
    EXPECT_FALSE(fs::exists(site.FilePath()));  // nothing is written until saved
    site.Save();
    ASSERT_TRUE(fs::exists(site.FilePath()));

    // A second dataset reads the file when it is loaded.
    TSiteInfoDataSet copy;
    // The data path uses a backslash separator and is resolved against the home; the file is read
    // on Loaded.
    copy.SetDataPath("bin\\");
    copy.SetFileName("SalesContact.dat");
    copy.Loaded();
    copy.Open();
    EXPECT_EQ(copy.FieldByName("CompanyName").AsString(), "Invented Sales Ltd");
    // The two-line address is stored as two lines.
    EXPECT_EQ(copy.SiteInformation()->FacilityAddress()->Count(), 2);

    // ClearData empties the fields but keeps the dataset open.
    copy.ClearData();
    EXPECT_TRUE(copy.Active());
    EXPECT_EQ(copy.FieldByName("CompanyName").AsString(), "");
    EXPECT_EQ(copy.FieldByName("FacilityAddress").AsString(), "");
    // CopyFrom takes the other dataset's now-empty values and leaves this dataset open.
    site.CopyFrom(&copy);
    EXPECT_EQ(site.FieldByName("CompanyName").AsString(), "");
    EXPECT_TRUE(site.Active());
}

TEST(SiteInfoDataSet, AFileThatDoesNotLoadLeavesTheDefaultsAndTheFile) {
    // Three files that cannot be read as site information: plain text, a record cut short and an
    // empty file.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"not an object record", "this is no site information"},
        {"cut short", std::string("TPF0\x14TVRIXSiteInformation\x00", 26)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Module m;
        // The bad file is written before the dataset is loaded, so Loaded tries to read it.
        m.Write("bin/SalesContact.dat", c.bytes);
        TSiteInfoDataSet site;
        site.SetDataPath("bin\\");
        site.SetFileName("SalesContact.dat");
        site.Loaded();
        site.Open();
        EXPECT_EQ(site.FieldByName("CompanyName").AsString(), "");
        site.Edit();
        site.FieldByName("City").SetAsString("Elsewhere");
        // Editing, posting and closing must not save over the file.
        site.Post();
        site.Close();
        // The bytes are compared exactly, to show the file is left as it was written.
        EXPECT_EQ(ReadFileBytes(m.Path("bin/SalesContact.dat")), c.bytes);
    }
}
