// A controller wired as the main window wires it, over the data module on a
// throw-away home, with in-memory tab rows, menus, questions and controls.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/DataModule.h"
#include "app/Startup.h"
#include "catalog/Discounts.h"
#include "library/MessagePort.h"
#include "platform/Clipboard.h"
#include "platform/MessageDialogs.h"
#include "platform/Timer.h"
#include "tests/TestHome.h"
#include "workspace/MemoryControls.h"
#include "workspace/MultiQuoteController.h"
#include "workspace/Registration.h"

namespace ortello {

// Three categories; A2 has a cross reference; X1 is a second cable.
inline constexpr const char* kWorkspaceCatalog =
    "PartNo|XRef|Desc|USPrice|ProdCat|Avail_Code\r\ncaptions\r\n"
    "[Antennas]\r\n{Dishes}\r\n"
    "A1||Dish one|100|Dishes|\r\nA2|CUST-A2|Dish two|200|Dishes|\r\nA3||Dish three|300|Dishes|T\r\n"
    "[Cable]\r\n"
    "C1||Cable one|10|Cable|\r\nC2||Cable two|20|Cable|\r\nX1||Cable extra|5|Cable|\r\n"
    "[Connectors]\r\n"
    "K1||Connector one|4|Connectors|\r\n";

// A test home with the workspace catalog, optional discount schedules, an in-memory window and a
// controller wired to them. The reference members below are aliases into w. They are valid because
// w is declared, and so initialised, before them.
struct TWorkspaceHome : TTestHome {
    std::unique_ptr<TDataModule1> dm;
    std::unique_ptr<TMultiQuoteController> c;
    TMemoryWindow w;
    TMemoryTabs& tabs = w.Tabs;
    TMemoryTabs& previewTabs = w.PreviewTabs;
    TMemoryStepMenu& undoMenu = w.UndoMenu;
    TMemoryStepMenu& redoMenu = w.RedoMenu;
    TMemoryStepMenu& reopenMenu = w.ReopenMenu;
    TMemoryNotices& notices = w.Notices;
    TScriptedMessageDialogs& dialogs = w.Dialogs;
    TScriptedPasteGroups& pasteGroups = w.PasteGroups;
    TMemoryClipboard& clipboard = w.Clipboard;
    TCCPContainerList& ccp = w.Handlers;
    // Given to the controller as its focus timer, so tests drive its ticks themselves.
    TManualTimer timer;
    // Built after dm because it wraps dm->QuoteDataset1.
    std::unique_ptr<TMemoryQuoteGrid> grid;
    std::vector<std::string> messages;
    std::vector<std::string> events;

    // Collects every message-port text in messages so tests can inspect what would have been
    // shown.
    struct Capture : TMessagePort {
        std::vector<std::string>* sink;
        explicit Capture(std::vector<std::string>* s) : sink(s) {}
        void ShowMessage(std::string_view text) override { sink->emplace_back(text); }
    };

    // The catalog file and schedules are written before InitializeModule reads the home. The data
    // module exists before the grid wraps its dataset, and the grid exists before Start wires it
    // in. Passing false skips both schedules.
    explicit TWorkspaceHome(bool withSchedules = true) : TTestHome("workspace") {
        Write("data/M_dav.dat", kWorkspaceCatalog);
        if (withSchedules) {
            // Canadian prices 20 % off dishes, 50 % off C1.
            Schedule("north.otdf", "North", ctCanada, {{"Antennas.Dishes", 0.2}, {"C1", 0.5}});
            Schedule("home.otdf", "Home", ctUSDollar, {{"Cable", 0.1}});
        }
        SetMessagePort(std::make_unique<Capture>(&messages));
        InitializeModule(TStartupOptions{dir.string()});
        SetCurrentCurrency(ctUSDollar);
        dm = std::make_unique<TDataModule1>();
        grid = std::make_unique<TMemoryQuoteGrid>(*dm->QuoteDataset1, TMultiQuoteController::kMainWindowName);
        Start();
    }
    // The controller goes before the data module it points into. The message port and currency set
    // in the constructor are put back so the next fixture starts alike.
    ~TWorkspaceHome() {
        c.reset();
        dm.reset();
        SetMessagePort(nullptr);
        SetCurrentCurrency(ctUSDollar);
    }

    // A controller as the main window makes one: wired, streamed in, restored.
    void Start() {
        c = std::make_unique<TMultiQuoteController>();
        SetControllerDesignValues(*c, dm->DAVNodeData1, dm->QuoteDataset1, dm->ContactDataset, dm->ReportDataset);
        w.Wire(*c, dm->EntryCopyController1);
        c->SetFocusTimer(&timer);
        c->SetQuoteGrid(grid.get());
        // Deleting selected rows is routed to the in-memory grid, as the main window routes it.
        c->OnDeleteSelected = [this](TObject*) { grid->DeleteSelectedRows(); };
        c->OnActiveControlChange = [this](TObject*) { events.push_back("active control"); };
        // Loaded must come before WindowCreated, as in the order a window runs them.
        c->Loaded();
        c->WindowCreated();
    }
    // Destroys the controller (writing its settings) and makes a new one.
    void Restart() {
        // The old controller is destroyed before Start builds a new one, so whatever it writes is
        // already in place.
        c.reset();
        Start();
    }

    void Schedule(const char* file, const char* name, TCurrencyType currency,
                  std::initializer_list<std::pair<const char*, double>> items) const {
        // Paths with a dot, and the bare name "Cable", become node items, and anything else
        // becomes a part item. So "Antennas.Dishes" is a node and "C1" a part.
        TCustomDiscount d;
        d.SetName(name);
        d.SetCurrencyType(currency);
        for (auto [path, discount] : items)
            d.AddItem(std::string_view(path).find('.') != std::string_view::npos || std::string_view(path) == "Cable"
                          ? TNodeDiscountItem::StaticClass()
                          : TPartDiscountItem::StaticClass(),
                      path, discount);
        d.SaveToFile((dir / "discounts" / file).string());
    }

    // The catalog entries of these part numbers, as the explorer hands them over.
    std::unique_ptr<TQorPersistList> Parts(std::initializer_list<const char*> partNos) const {
        auto list = std::make_unique<TQorPersistList>(false);
        for (const char* p : partNos) list->Add(Part(p));
        return list;
    }
    // An unknown part number fails the expectation and yields nullptr, and the test keeps running.
    TLOMEntry* Part(const char* partNo) const {
        const int i = dm->DAVNodeData1->GetParts().FindByPartNo(partNo);
        EXPECT_GE(i, 0) << partNo;
        return i >= 0 ? dm->DAVNodeData1->GetParts().Entry(i) : nullptr;
    }
    void Add(std::initializer_list<const char*> partNos) { c->AddCatalogParts(*Parts(partNos), -1, false); }

    // Grid() is the dataset's list behind the grid, and Active() is the controller's
    // undo-recording quote. Tests compare both to see that they agree.
    TLOMQuoteList& Grid() const { return *dm->QuoteDataset1->QuoteList(); }
    TUndoRedoQuoteList& Active() const { return *c->Active(); }
    // "PARTNO@GROUP xQUANTITY" for every line of a quotation, in order.
    static std::vector<std::string> Lines(const TLOMQuoteList& q) {
        std::vector<std::string> v;
        for (int i = 0; i < q.Count(); ++i)
            v.push_back(std::string(q.Entry(i)->PartNo()) + "@" + q.Entry(i)->Group() + " x" +
                        std::to_string(q.Entry(i)->Quantity()));
        return v;
    }
    std::vector<std::string> Captions(const TMemoryStepMenu& menu) const {
        std::vector<std::string> v;
        for (const TStepMenuItem& i : menu.Items()) v.push_back(i.Caption);
        return v;
    }
    std::vector<std::string> TabCaptions() const {
        std::vector<std::string> v;
        for (int i = 0; i < tabs.Count(); ++i) v.push_back(tabs.Caption(i));
        return v;
    }
    // Writes a quotation file with these lines (PARTNO, group, quantity) and returns its path.
    std::string QuoteFile(const std::string& name, std::initializer_list<std::tuple<const char*, const char*, int>> lines,
                          const std::string& schedule = "Default") const {
        // Known parts copy their catalog fields first. Part number, group, category and quantity
        // then override them, and unknown part numbers still get a line with just those fields.
        TLOMQuoteList q;
        for (auto [partNo, group, quantity] : lines) {
            const int i = dm->DAVNodeData1->GetParts().FindByPartNo(partNo);
            TLOMQuoteEntry* e = q.AddNew();
            if (i >= 0) e->Assign(dm->DAVNodeData1->GetParts().Entry(i));
            e->SetPartNoText(partNo);
            e->SetGroup(group);
            e->SetProdCat(group);
            e->SetQuantity(quantity);
        }
        q.SetDiscountSchedule(schedule);
        const std::string path = Path("quotes/" + name);
        // The quotes folder is created first so SaveToFile has a directory to write into.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        q.SaveToFile(path);
        return path;
    }
};

}  // namespace ortello
