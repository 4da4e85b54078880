/*
 * Exercises the catalog component TLOMNodeData and its helpers against a temporary home holding a
 * small two-node catalog. Home writes the catalog, fixes the global currency and captures messages
 * and wait calls through a message port; its Listen records event order. TCatalogModule builds the
 * components as the program's data module does, calls Loaded on each one, then loads the lists and
 * collects load errors. The tests cover published properties, switching schedules and currencies
 * with their events and prices, error reporting, custom discount files, capturing common
 * discounts, the discount editor flow, customer net-price and group-discount files, property
 * editors, link clearing and the custom part numbers ini file.
 */
#include <gtest/gtest.h>

#include "tests/TestHome.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "catalog/CatalogDatabase.h"
#include "catalog/CatalogEditors.h"
#include "catalog/CustomerPrices.h"
#include "library/DataLocations.h"
#include "library/MessagePort.h"
#include "library/RegisteredForms.h"
#include "library/SectionIniFile.h"
#include "platform/SettingsStore.h"

using namespace ortello;
namespace fs = std::filesystem;

namespace {

// Collects every message shown and counts open wait calls; a count of 0 after an operation means
// each BeginWait was matched by an EndWait.
class TCapturePort : public TMessagePort {
public:
    std::vector<std::string>* sink;
    int waits = 0;
    explicit TCapturePort(std::vector<std::string>* s) : sink(s) {}
    void ShowMessage(std::string_view text) override { sink->emplace_back(text); }
    void BeginWait() override { ++waits; }
    void EndWait() override { --waits; }
};

// D1 and D2 sit under {Dishes} inside [Antennas], and C1 and C2 under [Cable]. The tests show that
// Yes holds yen prices and Eureka holds euro prices, where D2's 0 means no euro price. DiscGrps
// holds groups, with C2's "g2" differing only in letter case.
const char* const kCatalog =
    "PartNo|Desc|USPrice|Eureka|Yes|DiscGrps\r\n"
    "captions\r\n"
    "[Antennas]\r\n"
    "{Dishes}\r\n"
    "D1|Dish one|100|90|14500|G1\r\n"
    "D2|Dish two|200|0|29000|G1\r\n"
    "[Cable]\r\n"
    "C1|Cable one|10|9.5|1450|G2\r\n"
    "C2|Cable two|20|19|2900|g2\r\n";

// A temporary home with the sample-like catalog and schedules.
struct Home : TTestHome {
    std::vector<std::string> messages;
    std::vector<std::string> events;
    TCapturePort* port = nullptr;

    Home() : TTestHome("catdb") {
        // The path matches the module's data/ path and M_dav.dat file name, so the module loads
        // this catalog.
        Write("data/M_dav.dat", kCatalog);
        SetCurrentCurrency(ctUSDollar);
        auto p = std::make_unique<TCapturePort>(&messages);
        port = p.get();
        // The port is owned by the global setting, so only a raw pointer is kept for reading
        // waits.
        SetMessagePort(std::move(p));
    }
    ~Home() {
        // The port and currency are global, so they are reset before the next test runs.
        SetMessagePort(nullptr);
        SetCurrentCurrency(ctUSDollar);
    }
    // Writes a discount schedule into discounts/, where the module's schedule list looks; a
    // schedule then shows up as "Name - Currency", for example "Tokyo - Yen".
    void Schedule(const char* file, const char* name, TCurrencyType c,
                  std::initializer_list<std::pair<const char*, double>> items) const {
        TCustomDiscount d;
        d.SetName(name);
        d.SetCurrencyType(c);
        for (auto [path, discount] : items)
            // Lower-case paths stand for parts here, the rest for nodes.
            d.AddItem(std::islower(static_cast<unsigned char>(path[0])) ? TPartDiscountItem::StaticClass()
                                                                          : TNodeDiscountItem::StaticClass(),
                      path, discount);
        d.SaveToFile((dir / "discounts" / file).string());
    }
    void Listen(TLOMNodeData& c) {
        c.OnScheduleChange = [this](TObject*) { events.push_back("schedule"); };
        // The currency event records the enum value: 0 for US dollars and 3 for euros in the tests
        // below.
        c.OnCurrencyChange = [this](TCurrencyType t) { events.push_back("currency " + std::to_string(t)); };
        c.OnDiscountChangeStart = [this](TObject*) { events.push_back("start"); };
        c.OnDiscountChangeEnd = [this](TObject*) { events.push_back("end"); };
    }
};

// The catalog component with its custom part numbers and the list controller,
// set up as the program's data module sets them up, streamed in and loaded.
struct TCatalogModule : TComponent {
    TCustomPartNumbers* CustomPartNumbers1;
    TLOMNodeData* DAVNodeData1;
    TQORListController* QORListController1;

    // Every component is created with this as its owner, so DestroyComponents frees them all.
    TCatalogModule() {
        CustomPartNumbers1 = new TCustomPartNumbers(this);
        CustomPartNumbers1->SetFileName("CustomParts.ini");
        CustomPartNumbers1->SetPath("bin/");
        CustomPartNumbers1->SetAutoLoad(false);
        DAVNodeData1 = new TLOMNodeData(this);
        // Loading is flagged and AutoLoad is off, so nothing is read until the Loaded loop below
        // runs.
        DAVNodeData1->SetLoading(true);
        DAVNodeData1->SetFileName("M_dav.dat");
        DAVNodeData1->SetPath("data/");
        DAVNodeData1->SetDataPath(rpCommonFiles);
        DAVNodeData1->SetAutoLoad(false);
        DAVNodeData1->SetRootName("Products");
        DAVNodeData1->SetCustomParts(CustomPartNumbers1);
        DAVNodeData1->SetCustomDiscountsPath("discounts/");
        DAVNodeData1->SetShowDiscountProgress(true);
        TStringList fields;
        for (const std::string& f : DefaultDAVFields()) fields.Add(f);
        DAVNodeData1->SetDAVFields(&fields);
        QORListController1 = new TQORListController(this);
        // Loaded runs for each component in creation order, and LoadLists then reads the lists,
        // collecting failures instead of stopping.
        for (int i = 0; i < ComponentCount(); ++i) Components(i)->Loaded();
        QORListController1->LoadLists();
    }
    ~TCatalogModule() override { DestroyComponents(); }
    const TStringList& LoadErrors() const { return QORListController1->LoadErrors(); }
};

// Records a failure naming the part when its number is not in the catalog.
TLOMEntry& Part(TLOMNodeData& c, std::string_view partNo) {
    const int i = c.GetParts().FindByPartNo(partNo);
    EXPECT_GE(i, 0) << partNo;
    return *c.GetParts().Entry(i);
}

}  // namespace

TEST(CatalogDatabase, PublishedPropertiesAndStreamedInState) {
    Home home;
    TCatalogModule dm;
    TLOMNodeData& c = *dm.DAVNodeData1;
    std::vector<std::string> names;
    for (const TPropInfo* p : c.ClassInfo().Properties()) names.push_back(p->Name);
    const std::vector<std::string> own = {"OnDiscountChangeStart", "OnDiscountChangeStatus", "OnDiscountChangeEnd",
                                          "OnPartTypeChange", "OnScheduleChange", "OnCurrencyChange",
                                          "ShowDiscountProgress", "PartRef", "CurrencyType", "Schedule", "RootName",
                                          "CustomParts", "CustomDiscountsPath", "DataPath", "MaxDiscount",
                                          "DAVFields"};
    ASSERT_GE(names.size(), own.size());
    // The component's own published properties come last, in this order, after any inherited ones.
    EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<long>(own.size()), names.end()), own);
    EXPECT_EQ(c.ClassInfo().FindProperty("OnScheduleChange")->Kind(), TTypeKind::tkMethod);
    // An event property reads as 0 while unassigned and as 1 once a handler is set.
    EXPECT_EQ(c.ClassInfo().FindProperty("OnDiscountChangeStart")->GetOrd(c), 0);
    c.OnScheduleChange = [](TObject*) {};
    EXPECT_EQ(c.ClassInfo().FindProperty("OnScheduleChange")->GetOrd(c), 1);
    EXPECT_EQ(c.Schedule(), "Default");
    EXPECT_EQ(c.GetRootNode().NodeName(), "Products");
    EXPECT_EQ(c.DAVFields()->Count(), 32);
    EXPECT_EQ(c.GetParts().Count(), 4);
    // A missing CustomParts.ini is not reported as a load error.
    EXPECT_EQ(dm.LoadErrors().Count(), 0);  // a missing CustomParts.ini is not required
}

TEST(CatalogDatabase, ScheduleSteps) {
    Home home;
    home.Schedule("yen.otdf", "Tokyo", ctYen, {{"Antennas", 0.25}, {"c1", 0.5}});
    home.Schedule("euro.otdf", "Paris", ctEuroDollar, {{"Cable", 0.1}});
    TCatalogModule dm;
    TLOMNodeData& c = *dm.DAVNodeData1;
    home.Listen(c);
    ASSERT_EQ(c.Schedules().Count(), 2);

    // Setting the value in force does nothing, not even an event.
    c.SetSchedule("Default");
    // Setting the schedule already in force fires no events and reruns nothing.
    EXPECT_TRUE(home.events.empty());

    // A yen schedule brings the Yes column without a currency change event.
    c.SetSchedule("tokyo - yen");
    // The name is matched ignoring letter case and stored in its listed spelling.
    EXPECT_EQ(c.Schedule(), "Tokyo - Yen");
    EXPECT_EQ(c.CurrencyType(), ctYen);
    EXPECT_EQ(home.events, (std::vector<std::string>{"start", "end", "schedule"}));
    // D1 takes the 25% node discount of Antennas on its yen price: 14500 * 0.75. C1 takes the 50%
    // part discount on 1450.
    EXPECT_DOUBLE_EQ(Part(c, "D1").GetPrice(), 14500 * 0.75);
    EXPECT_DOUBLE_EQ(Part(c, "C1").GetPrice(), 1450 * 0.5);
    EXPECT_EQ(home.port->waits, 0);  // the wait cursor was restored

    // The same name in another letter case runs the steps again.
    home.events.clear();
    c.SetSchedule("TOKYO - YEN");
    EXPECT_EQ(c.Schedule(), "Tokyo - Yen");
    EXPECT_EQ(home.events, (std::vector<std::string>{"start", "end", "schedule"}));

    // Switching schedules resets first: nothing of the yen schedule survives.
    c.SetSchedule("Paris - Euros");
    EXPECT_EQ(c.CurrencyType(), ctEuroDollar);
    EXPECT_DOUBLE_EQ(Part(c, "D1").Discount(), 0);
    EXPECT_DOUBLE_EQ(Part(c, "C2").GetPrice(), 19 * 0.9);
    EXPECT_DOUBLE_EQ(Part(c, "D2").GetPrice(), 0);  // no euro price, whatever the discount

    // A name that is not loaded behaves as "Default" in US dollars.
    home.events.clear();
    // An unknown name falls back to Default in US dollars. This raises the currency event, not the
    // start and end pair, and shows no message.
    c.SetSchedule("Nobody - US$");
    EXPECT_EQ(c.Schedule(), "Default");
    EXPECT_EQ(c.CurrencyType(), ctUSDollar);
    EXPECT_EQ(home.events, (std::vector<std::string>{"currency 0", "schedule"}));
    for (const char* p : {"D1", "D2", "C1", "C2"}) EXPECT_EQ(Part(c, p).Discount(), 0) << p;
    EXPECT_TRUE(home.messages.empty());
}

TEST(CatalogDatabase, CurrencyChangeDropsTheScheduleAndRestoresListPrices) {
    Home home;
    home.Schedule("us.otdf", "Home", ctUSDollar, {{"Antennas", 0.2}});
    TCatalogModule dm;
    TLOMNodeData& c = *dm.DAVNodeData1;
    c.SetSchedule("Home - US$");
    // Setting a price by hand gives the part a working price that differs from the list price.
    Part(c, "D1").SetPrice(55);  // a working price of its own
    home.Listen(c);

    c.SetCurrencyType(ctUSDollar);  // the value in force: the schedule stays
    EXPECT_EQ(c.Schedule(), "Home - US$");
    EXPECT_TRUE(home.events.empty());
    // The schedule's 20% applies to the working price: 55 * 0.8.
    EXPECT_DOUBLE_EQ(Part(c, "D1").GetPrice(), 55 * 0.8);

    c.SetCurrencyType(ctEuroDollar);
    EXPECT_EQ(c.Schedule(), "Default");
    // A currency change drops the schedule without firing the schedule event.
    EXPECT_EQ(home.events, (std::vector<std::string>{"currency 3"}));  // no schedule event
    EXPECT_DOUBLE_EQ(Part(c, "D1").Discount(), 0);
    EXPECT_DOUBLE_EQ(Part(c, "D1").GetPrice(), 90);
    c.SetCurrencyType(ctUSDollar);
    // Returning to US dollars restores the list price of 100, not the hand-set 55.
    EXPECT_DOUBLE_EQ(Part(c, "D1").GetPrice(), 100);  // the list price, not 55
}

TEST(CatalogDatabase, ScheduleFailureIsShownWithTheSetterName) {
    Home home;
    TCatalogModule dm;
    TLOMNodeData& c = *dm.DAVNodeData1;
    c.OnScheduleChange = [](TObject*) { throw Exception("listener failed"); };
    c.SetSchedule("Anything");
    // The message is the class and setter name followed at once by the exception text, with no
    // separator.
    EXPECT_EQ(home.messages, (std::vector<std::string>{"TLOMNodeData.SetSchedulelistener failed"}));
    EXPECT_EQ(c.Schedule(), "Default");  // as far as it got
    EXPECT_EQ(home.port->waits, 0);
}

TEST(CatalogDatabase, CustomDiscountFileCaptureAndCommonDiscounts) {
    Home home;
    TCatalogModule dm;
    TLOMNodeData& c = *dm.DAVNodeData1;
    home.Write("discounts/foreign.otdf", "not a discount file");
    c.LoadCustomDiscountFile((home.dir / "discounts" / "foreign.otdf").string());
    // A file that is not a discount file is reported through the message port.
    EXPECT_EQ(home.messages, (std::vector<std::string>{"Invalid File Type"}));

    // Both cable parts carry group G2 (letter case aside) and the same discount:
    // the node takes it over; the dishes differ and stay per part.
    Part(c, "C1").SetDiscount(0.3);
    Part(c, "C1").SetDiscountAssigned(true);
    Part(c, "C2").SetDiscount(0.3);
    Part(c, "C2").SetDiscountAssigned(true);
    Part(c, "D2").SetDiscount(0.15);
    Part(c, "D2").SetDiscountAssigned(true);
    // C1 and C2 share group G2, ignoring case, and both carry 0.3, so the Cable node takes over
    // their discount. D2 stays a part item, and D1 has nothing assigned and yields no item.
    c.CollectCommonDiscounts();
    c.CaptureCustomDiscount();
    TCustomDiscount& w = c.WorkingDiscount();
    ASSERT_EQ(w.Count(), 2);
    EXPECT_EQ(&w.Item(0)->ClassInfo(), &TNodeDiscountItem::StaticClass());
    EXPECT_EQ(w.Item(0)->Path(), "Cable");
    EXPECT_DOUBLE_EQ(w.Item(0)->Discount(), 0.3);
    EXPECT_EQ(&w.Item(1)->ClassInfo(), &TPartDiscountItem::StaticClass());
    EXPECT_EQ(w.Item(1)->Path(), "D2");

    const std::string file = (home.dir / "discounts" / "mine.otdf").string();
    w.SetName("Mine");
    w.SaveToFile(file);
    c.ResetDiscounts();
    home.messages.clear();
    // Loading the saved file after a reset reapplies both items and records the file name on the
    // working discount.
    c.LoadCustomDiscountFile(file);
    EXPECT_TRUE(home.messages.empty());
    EXPECT_EQ(w.FileName(), file);
    EXPECT_DOUBLE_EQ(Part(c, "C2").Discount(), 0.3);
    EXPECT_DOUBLE_EQ(Part(c, "D2").Discount(), 0.15);
    EXPECT_DOUBLE_EQ(Part(c, "D1").Discount(), 0);
}

namespace {
// The fake editor cannot take arguments when the form registry creates it, so it reaches the
// test's log and catalog through these globals, which must be set before EditDiscounts opens it.
std::vector<std::string>* gFormLog = nullptr;
TLOMNodeData* gCatalog = nullptr;
// Registered under the name TfrmDiscountEditor so that EditDiscounts can find it through the
// registered forms.
class TFakeDiscountEditor : public TObject, public TPagedModalForm {
    ORTELLO_CLASS()
public:
    int PageCount() const override { return 2; }
    void SelectPage(int page) override { gFormLog->push_back("select " + std::to_string(page)); }
    void SetPageVisible(int page, bool v) override {
        gFormLog->push_back("page " + std::to_string(page) + (v ? " shown" : " hidden"));
    }
    // Returns 1 after changing a discount and saving a new schedule, so the test can see what
    // EditDiscounts does afterwards.
    int ShowModal() override {
        // The editor leaves discounts in the catalog and saves a new schedule.
        TLOMNodeData& c = *gCatalog;
        c.GetParts().Entry(0)->SetDiscount(0.99);
        TCustomDiscount d;
        d.SetName("Fresh");
        d.SaveToFile(ProgramFolder() + "discounts/fresh.otdf");
        gFormLog->push_back("modal");
        return 1;
    }
    // The destructor logs "released", which shows the form was freed before the control was shown
    // again.
    ~TFakeDiscountEditor() override { gFormLog->push_back("released"); }
};
const TClassInfo& TFakeDiscountEditor::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TFakeDiscountEditor>("TfrmDiscountEditor", &TObject::StaticClass()).Build();
    return info;
}
struct TFakeControl : TVisibleControl {
    void SetVisible(bool v) override { gFormLog->push_back(v ? "control shown" : "control hidden"); }
};
}  // namespace

TEST(CatalogDatabase, EditDiscountsReloadsAndReapplies) {
    Home home;
    home.Schedule("s.otdf", "Std", ctUSDollar, {{"Cable", 0.1}});
    TCatalogModule dm;
    TLOMNodeData& c = *dm.DAVNodeData1;
    gCatalog = &c;
    SetModalFormPort(std::make_unique<TRegisteredForms>());
    c.SetSchedule("Std - US$");
    std::vector<std::string> log;
    gFormLog = &log;
    TFakeControl control;
    TPageSet pages;
    // Only page 0 is in the visible set.
    pages.set(0);

    // A page outside the visible set: nothing at all.
    Part(c, "C1").SetDiscount(0.5);
    // Page 1 is not in the set, so the call does nothing and C1 keeps its hand-set 0.5.
    c.EditDiscounts(1, pages, &control);
    EXPECT_DOUBLE_EQ(Part(c, "C1").Discount(), 0.5);

    // Without the editor window only the reload and the fresh application run.
    home.events.clear();
    home.Listen(c);
    // With no editor class registered nothing is logged, yet the schedule is reloaded and
    // reapplied: C1 returns to Cable's 0.1, with the usual start, end and schedule events.
    c.EditDiscounts(0, pages, &control);
    EXPECT_TRUE(log.empty());
    EXPECT_DOUBLE_EQ(Part(c, "C1").Discount(), 0.1);
    EXPECT_EQ(home.events, (std::vector<std::string>{"start", "end", "schedule"}));

    RegisterClass(TFakeDiscountEditor::StaticClass());
    c.EditDiscounts(0, pages, &control);
    // The control is hidden, the page is selected, each page's visibility follows the set, and the
    // modal form runs and is freed before the control is shown again.
    EXPECT_EQ(log, (std::vector<std::string>{"control hidden", "select 0", "page 0 shown", "page 1 hidden", "modal",
                                             "released", "control shown"}));
    // Reapplying the schedule after the editor closes undoes the 0.99 that the editor left on the
    // first part.
    EXPECT_DOUBLE_EQ(Part(c, "D1").Discount(), 0);  // what the editor left is gone
    // The schedules are reloaded, so the file the editor saved is listed while the current
    // schedule stays in force.
    EXPECT_EQ(c.Schedules().IndexOfName("Fresh"), 0);
    EXPECT_EQ(c.Schedule(), "Std - US$");
    gFormLog = nullptr;
    gCatalog = nullptr;
    SetModalFormPort(nullptr);
}

TEST(CatalogDatabase, CustomerNetPricesAndGroups) {
    Home home;
    TCatalogModule dm;
    TLOMNodeData& c = *dm.DAVNodeData1;
    // Lines are part, price and currency code separated by tabs; the code matches in any case, and
    // the blank line is skipped. NOPE is not in the catalog but is still loaded, which gives 4
    // prices.
    home.Write("discounts/net.txt", "D1\t100\tusd\nC1\t12.5\tUSD\nNOPE\t1\tUSD\n\nD2\t150.5\tUSD\n");
    home.Write("discounts/groups.txt", "G2\t20\nG1\t50\nG9\t70\n");
    TCustomerNetPrices net;
    TCustomerGroupPrices groups;
    for (TCustomerPriceComponent* p : {static_cast<TCustomerPriceComponent*>(&net), static_cast<TCustomerPriceComponent*>(&groups)})
        p->SetDAVNodeData(&c);
    // A bare name is found in discounts/, where the file was written.
    net.SetFileName("net.txt");
    groups.SetFileName((home.dir / "discounts" / "groups.txt").string());  // a full path works too
    net.LoadData();
    groups.LoadData();
    ASSERT_EQ(net.Prices()->Count(), 4);
    EXPECT_EQ(net.CurrencyType(), ctUSDollar);
    ASSERT_EQ(groups.Groups()->Count(), 3);
    // Percentages become fractions: G1's 50 becomes 0.5, and items keep file order.
    EXPECT_DOUBLE_EQ(groups.Groups()->Item(1)->Discount(), 0.5);

    c.ResetDiscounts();
    net.ApplyNetPrices();
    groups.ApplyGroupDiscounts();
    EXPECT_DOUBLE_EQ(Part(c, "D1").Discount(), 0);       // net equals list
    // The discount is 1 - net / list, so 12.5 against a list price of 10 gives -0.25.
    EXPECT_DOUBLE_EQ(Part(c, "C1").Discount(), -0.25);   // net above list
    EXPECT_DOUBLE_EQ(Part(c, "C1").GetPrice(), 12.5);
    // D2's net price of 150.5 against 200 is kept as its price.
    EXPECT_DOUBLE_EQ(Part(c, "D2").GetPrice(), 150.5);   // net-priced parts keep their price
    // D1 is in G1 at 50% yet keeps 0 from its net price, so the group pass leaves net-priced parts
    // alone. C2 takes G2's 20%.
    EXPECT_DOUBLE_EQ(Part(c, "C2").Discount(), 0.2);     // group "g2" matches "G2"
    for (const char* p : {"D1", "D2", "C1", "C2"}) EXPECT_TRUE(Part(c, p).DiscountAssigned()) << p;

    // A group nobody carries changes nothing.
    c.ResetDiscounts();
    home.Write("discounts/groups.txt", "ZZ\t40\n");
    groups.LoadData();
    // No part carries ZZ, so no discount is set and nothing is marked assigned.
    groups.ApplyGroupDiscounts();
    for (const char* p : {"D1", "D2", "C1", "C2"}) {
        EXPECT_EQ(Part(c, p).Discount(), 0) << p;
        EXPECT_FALSE(Part(c, p).DiscountAssigned()) << p;
    }

    // A missing file leaves the list empty.
    net.SetFileName("absent.txt");
    net.LoadData();
    EXPECT_EQ(net.Prices()->Count(), 0);
}

TEST(CatalogDatabase, MalformedCustomerFilesStopTheLoad) {
    Home home;
    const std::string path = (home.dir / "bad.txt").string();
    struct Case {
        const char* text;
        bool net;
        std::string message;
    } cases[] = {
        {"D1\t100\tUSD\nD2\t200\n", true, "Missing Field 3 in File " + path + " at line 2"},
        {"D1\tlots\tUSD\n", true, "Invalid Number \"lots\" in File " + path + " at line 1"},
        {"D1\t100\tXYZ\nD2\t100\tUSD\n", true, ""},  // only the last line's code counts
        {"D1\t100\tUSD\nD2\t100\tXYZ\n", true, "Unknown Currency Code \"XYZ\" in File " + path + " at line 2"},
        {"G1\n", false, "Missing Field 2 in File " + path + " at line 1"},
        {"G1\t1.5.0\n", false, "Invalid Number \"1.5.0\" in File " + path + " at line 1"},
    };
    for (const Case& k : cases) {
        home.Write("bad.txt", k.text);
        TCustomerNetPrices net;
        TCustomerGroupPrices groups;
        TCustomerPriceComponent& comp = k.net ? static_cast<TCustomerPriceComponent&>(net) : groups;
        comp.SetFileName(path);
        std::string message;
        try {
            comp.LoadData();
        } catch (const std::exception& e) {
            message = e.what();
        }
        EXPECT_EQ(message, k.message) << k.text;
        // A failed load leaves the list empty instead of half-filled.
        if (!k.message.empty()) EXPECT_EQ(comp.List()->Count(), 0) << k.text;
    }
}

TEST(CatalogDatabase, ChoosersAndLinks) {
    Home home;
    home.Schedule("a.otdf", "beta", ctYen, {});
    home.Schedule("b.otdf", "Alpha", ctUSDollar, {});
    home.Schedule("c.otdf", "ALPHA", ctUSDollar, {});
    auto dm = std::make_unique<TCatalogModule>();
    TLOMNodeData& c = *dm->DAVNodeData1;

    auto values = [](TRTTIPropertyEditor& e) {
        std::vector<std::string> v;
        e.GetValues([&](const std::string& s) { v.push_back(s); });
        return v;
    };
    auto schedule = CreateEditor(&c, c.ClassInfo().FindProperty("Schedule"));
    EXPECT_EQ(schedule->ClassName(), "TSchedulePropertyEditor");
    // Default comes first; the others follow sorted without regard to case, and names equal apart
    // from letter case appear once.
    EXPECT_EQ(values(*schedule), (std::vector<std::string>{"Default", "Alpha - US$", "beta - Yen"}));
    schedule->SetValue("beta - Yen");
    EXPECT_EQ(c.CurrencyType(), ctYen);

    auto currency = CreateEditor(&c, c.ClassInfo().FindProperty("CurrencyType"));
    EXPECT_EQ(currency->ClassName(), "TCurrencyTypePE");
    EXPECT_EQ(values(*currency), (std::vector<std::string>{"U S Dollar", "Canada", "Deutschemark", "Euro Dollar", "Yen",
                                                           "Great Britain Pound", "Brazil", "China"}));
    // Currency names are matched ignoring letter case; an unknown name raises an exception naming
    // the editor and the value.
    currency->SetValue("great britain pound");
    EXPECT_EQ(c.CurrencyType(), ctGreatBritainPound);
    try {
        currency->SetValue("Kroner");
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid Value in TCurrencyTypePE, Kroner");
    }

    auto partRef = CreateEditor(&c, c.ClassInfo().FindProperty("PartRef"));
    EXPECT_EQ(partRef->ClassName(), "TPartRefPE");
    EXPECT_EQ(values(*partRef), (std::vector<std::string>{"Velmar", "Customer"}));
    // "Customer 1" selects prCustomer1 although the listed value reads only "Customer".
    partRef->SetValue("Customer 1");
    EXPECT_EQ(c.PartRef(), prCustomer1);
    c.SetPartRef(prVelmar);

    // Links are cleared when what they point at goes away.
    TLOMNodeDataLink link;
    link.SetNodeData(&c);
    // Deleting the custom parts component clears the catalog's pointer to it, and destroying the
    // whole module clears the link.
    delete dm->CustomPartNumbers1;
    EXPECT_EQ(c.CustomParts(), nullptr);
    dm.reset();
    EXPECT_EQ(link.NodeData(), nullptr);
}

TEST(CatalogDatabase, CustomPartNumbersReadTheIniForm) {
    Home home;
    {
        TCustomPartList list;
        for (auto [no, desc] : {std::pair{"CP-2", "custom two"}, {"CP-1", "custom one"}}) {
            TLOMEntry* e = list.AddNewEntry();
            e->SetPartNoText(no);
            e->SetDesc(desc);
            e->SetUSPrice(12.5);
        }
        fs::create_directories(home.dir / "bin");
        // The list is saved where the module's bin/ path and CustomParts.ini name point, so the
        // module loads it at start-up.
        list.SaveToINIFile((home.dir / "bin" / "CustomParts.ini").string(), "");
    }
    TCatalogModule dm;
    EXPECT_EQ(dm.LoadErrors().Count(), 0);
    TCustomPartList& parts = *dm.CustomPartNumbers1->Parts();
    ASSERT_EQ(parts.Count(), 2);
    const int i = parts.FindByPartNo("cp-1");
    // The lookup ignores letter case, and index 1 shows that file order is kept, with CP-2 first.
    ASSERT_EQ(i, 1);
    EXPECT_EQ(parts.Entry(i)->Desc(), "custom one");
    EXPECT_DOUBLE_EQ(parts.Entry(i)->USPrice(), 12.5);
}

TEST(CatalogDatabase, CustomPartsOfAnotherKindBecomeOneLoadErrorLine) {
    struct Case {
        const char* type;
        const char* className;
    } cases[] = {
        {"TRPL", "TQorPersistList"},
        {"TPartDiscountItem", "TPartDiscountItem"},
        {"TLOMQuoteList", "TLOMQuoteList"},
    };
    for (const Case& k : cases) {
        Home home;
        // Section 2 names a class other than TCustomPartList as an item type.
        home.Write("bin/CustomParts.ini", std::string("[CustomPartList0]\r\nItem Count=3\r\n"
                                                      "[CustomPartList1]\r\nType=TCustomPartList\r\nList Items=2-2\r\n"
                                                      "Owns Object=1\r\n[CustomPartList2]\r\nType=") +
                                              k.type + "\r\nPartNo=X\r\n");
        TCatalogModule dm;
        ASSERT_EQ(dm.LoadErrors().Count(), 1) << k.type;
        // The message uses the class's registered name, which can differ from the Type text, as
        // "TRPL" shows. The error's object is the custom part numbers component.
        EXPECT_EQ(dm.LoadErrors()[0], std::string(k.className) + " cannot be an item of TCustomPartList in file " +
                                          home.Path("bin/CustomParts.ini"));
        EXPECT_EQ(dm.LoadErrors().GetObject(0), dm.CustomPartNumbers1);
        EXPECT_EQ(dm.CustomPartNumbers1->Parts()->Count(), 0);
        EXPECT_EQ(dm.DAVNodeData1->GetParts().Count(), 4);  // the rest of start-up goes on
    }
}
