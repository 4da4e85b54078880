// Quotation files through the quote list, as the program opens them: the
// signature, the list record and its entries. Whatever loads is priced, copied
// as text and saved, and a saved file loads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/EntryCopy.h"
#include "catalog/QuoteModel.h"
#include "catalog/Registration.h"
#include "library/Registration.h"

using namespace ortello;

namespace {
void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// The program's copy settings, with no settings file behind them.
const TEntryCopyController& CopySettings() {
    static TEntryCopyController* controller = [] {
        auto* c = new TEntryCopyController;
        SetEntryCopyDesignValues(*c);
        c->SetFileName("");
        return c;
    }();
    return *controller;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = (RegisterLibraryClasses(), RegisterCatalogClasses(), true);
    (void)registered;
    TLOMQuoteList quote;
    try {
        quote.LoadFromBlob(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const Exception&) {
        return 0;  // refused with a message
    }
    double running = 0;
    for (int i = 0; i < quote.Count(); ++i) {
        const TLOMQuoteEntry* e = quote.Entry(i);
        Check(e->QuoteList() == &quote && e->NotifyList() == &quote);
        running += e->Extended();
        // Totals followed the load.
        Check(e->TotalCost() == running || (running != running));
    }
    try {
        (void)QuoteListCopyText(quote, CopySettings());
    } catch (const Exception&) {
    }
    const std::string saved = quote.SaveToField();
    TLOMQuoteList again;
    again.LoadFromBlob(saved);
    Check(again.Count() == quote.Count());
    Check(again.SaveToField() == saved);
    return 0;
}
