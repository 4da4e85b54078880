/*
 * Finds the catalog entry behind each quote line, first by its part number and then by its root
 * part number, and copies the entry's product category or a discount schedule's discount onto the
 * line. ApplyToQuoteList indexes the schedule's items by upper-cased path and prefers an item for
 * the catalog entry's parent node over one for the part number. It recalculates the list's totals
 * once, after every discount is set. ApplyScheduleToQuote applies a schedule chosen by display
 * name and records its currency, name and expiration on the quotation, or takes every discount off
 * for "Default".
 */
#include "catalog/QuoteDiscounts.h"

#include <string>
#include <unordered_map>

namespace ortello {

// Returns nullptr when neither number is in the catalog; an empty root part number is not looked
// up.
TLOMEntry* FindCatalogEntry(const TLOMDataList& parts, const TLOMQuoteEntry& entry) {
    int pos = parts.FindByPartNo(entry.PartNo());
    if (pos < 0 && !entry.RootPartNumber().empty()) pos = parts.FindByPartNo(entry.RootPartNumber());
    return pos < 0 ? nullptr : parts.Entry(pos);
}

void RefreshProductCategories(const TLOMDataList& parts, TQuoteList& list) {
    for (int i = 0; i < list.Count(); ++i) {
        TLOMQuoteEntry* line = list.Entry(i);
        const TLOMEntry* found = FindCatalogEntry(parts, *line);
        // A catalog entry with empty category text leaves the line's category as it was.
        if (found && !found->ProdCatText().empty()) line->SetProdCat(found->ProdCatText());
    }
}

void RefreshProductCategories(TLOMNodeData& catalog, TQuoteList& list) {
    RefreshProductCategories(catalog.GetParts(), list);
}

void ApplyToQuoteList(const TCustomDiscount& schedule, TQuoteList& list) {
    const TCustomDiscounts* collection = schedule.Collection();
    // A schedule outside a collection, or one whose collection has no node data, changes nothing,
    // not even the totals.
    if (!collection || !collection->NodeData()) return;
    ApplyToQuoteList(schedule, collection->NodeData()->GetParts(), list);
}

void ApplyToQuoteList(const TCustomDiscount& schedule, const TLOMDataList& parts, TQuoteList& list) {
    // The first item of each path, by its upper-cased text: a quotation is priced
    // again after every change, so the items are looked up once per line, not searched.
    std::unordered_map<std::string, int> items;
    items.reserve(static_cast<size_t>(schedule.Count()));
    // emplace keeps an existing key, so items 2 "Cables" and 5 "CABLES" leave 2 in the map.
    for (int k = 0; k < schedule.Count(); ++k) items.emplace(UpperCase(schedule.Item(k)->Path()), k);
    auto find = [&](std::string_view path) {
        const auto it = items.find(UpperCase(path));
        return it == items.end() ? -1 : it->second;
    };
    for (int i = 0; i < list.Count(); ++i) {
        TLOMQuoteEntry* line = list.Entry(i);
        const TLOMEntry* found = FindCatalogEntry(parts, *line);
        if (!found) continue;
        // Only the part's own node counts, and it wins over an item for the part.
        int k = -1;
        if (const TLOMBaseNode* node = found->Parent()) k = find(node->Path());
        if (k < 0) k = find(found->PartNo());
        // A line that matches no item keeps the discount it already had; it is not reset to 0.
        if (k >= 0) line->SetDiscount(schedule.Item(k)->Discount());
    }
    list.RecalculateTotals();
}

bool ApplyScheduleToQuote(TLOMNodeData& catalog, TLOMQuoteList& quote, std::string_view displayName) {
    if (SameText(displayName, "Default")) {
        quote.ClearDiscounts();
        quote.RecalculateTotals();
        quote.SetDiscountSchedule("Default");
        return true;
    }
    const int i = catalog.Schedules().IndexOfDisplayName(displayName);
    if (i < 0) return false;
    const TCustomDiscount& schedule = *catalog.Schedules().Item(i);
    // The currency is set before pricing because the totals price each line in the quotation's
    // currency.
    quote.SetCurrencyType(schedule.CurrencyType());
    ApplyToQuoteList(schedule, catalog.GetParts(), quote);
    // The stored name is the schedule's own display name, not the text the caller passed in.
    quote.SetDiscountSchedule(schedule.DisplayName());
    quote.SetScheduleExpiration(schedule.ExpirationDate());
    return true;
}

}  // namespace ortello
