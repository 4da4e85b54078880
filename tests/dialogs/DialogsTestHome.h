// A throw-away home with a small catalog, one schedule in the discount folder,
// and the catalog component on a data module, as the program sets it up; the
// message ports record what was shown and answer questions from a queue.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "catalog/CatalogDatabase.h"
#include "library/Controls.h"
#include "library/MessagePort.h"
#include "platform/Clipboard.h"
#include "platform/MessageDialogs.h"
#include "tests/TestHome.h"

namespace ortello {

// Dishes has six parts so that a node edit can reach a part that was not selected.
inline const char* const kDialogsCatalog =
    "PartNo|Desc|USPrice|Eureka|DiscGrps\r\n"
    "captions\r\n"
    "[Antennas]\r\n"
    "{Dishes}\r\n"
    "D1|Dish one|100|90|G1\r\n"
    "D2|Dish two|200|180|G1\r\n"
    "D3|Dish three|300|270|G1\r\n"
    "D4|Dish four|400|360|G1\r\n"
    "D5|Dish five|500|450|G1\r\n"
    "D6|Dish six|600|540|G1\r\n"
    "[Cable]\r\n"
    "C1|Cable one|10|9.5|G2\r\n"
    "C2|Cable two|20|19|g2\r\n";

class TRecordedMessages : public TMessagePort {
public:
    std::vector<std::string>* sink;
    explicit TRecordedMessages(std::vector<std::string>* s) : sink(s) {}
    void ShowMessage(std::string_view text) override { sink->emplace_back(text); }
};

struct TDialogsHome : TTestHome {
    std::vector<std::string> messages;
    TMemoryMessageDialogs* questions = nullptr;
    std::unique_ptr<TDataModule> module;
    TLOMNodeData* catalog = nullptr;

    explicit TDialogsHome(const std::string& tag = "dialogs") : TTestHome(tag) {
        RegisterAllClasses();
        Write("data/M_dav.dat", kDialogsCatalog);
        // A schedule already in the folder, in euros.
        SetCurrentCurrency(ctUSDollar);
        TCustomDiscount std;
        std.SetName("Std");
        std.SetCurrencyType(ctEuroDollar);
        std.AddItem(TNodeDiscountItem::StaticClass(), "Cable", 0.1);
        std.SaveToFile(Path("discounts/std.otdf"));
        SetMessagePort(std::make_unique<TRecordedMessages>(&messages));
        auto q = std::make_unique<TMemoryMessageDialogs>();
        questions = q.get();
        SetMessageDialogPort(std::move(q));
        SetClipboard(nullptr);

        module = std::make_unique<TDataModule>();
        catalog = new TLOMNodeData(module.get());
        catalog->SetLoading(true);
        catalog->SetFileName("M_dav.dat");
        catalog->SetPath("data/");
        catalog->SetRootName("Products");
        catalog->SetCustomDiscountsPath("discounts/");
        TStringList fields;
        for (const std::string& f : DefaultDAVFields()) fields.Add(f);
        catalog->SetDAVFields(&fields);
        catalog->SetLoading(false);
        catalog->Loaded();
        catalog->LoadData();
    }
    ~TDialogsHome() {
        module.reset();
        SetMessagePort(nullptr);
        SetMessageDialogPort(nullptr);
        SetClipboard(nullptr);
        SetCurrentCurrency(ctUSDollar);
    }
    TLOMEntry& Part(std::string_view partNo) const { return *catalog->EntryAt(catalog->GetParts().FindByPartNo(partNo)); }
    TLOMBaseNode& Node(std::string_view path) const {
        return *catalog->Container().Node(catalog->Container().FindNodeByPath(path));
    }
};

}  // namespace ortello
