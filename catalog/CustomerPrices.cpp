/*
 * Reads tab-separated customer price files into lists and turns them into discounts on catalog
 * parts. TCustomerPriceComponent finds the file, first under its name as given and then in its
 * data folder, empties the list, and passes the raw bytes to the subclass's ReadLines.
 * TCustomerNetPrices keeps a part number, a net price and the last line's currency. ApplyNetPrices
 * turns each net price into a discount fraction of the part's own price. TCustomerGroupPrices
 * keeps group percentages, and ApplyGroupDiscounts sets them on parts whose group text matches.
 * Group discounts skip parts already marked as assigned, so whichever runs first, a net price
 * overrides a group discount on the parts it reaches.
 */
#include "catalog/CustomerPrices.h"

#include <unordered_map>
#include <vector>

#include "catalog/CatalogDatabase.h"
#include "library/PartRecords.h"

namespace ortello {

namespace {
// The fields of one record line, decoded; blank lines give no fields.
std::vector<std::string> RecordFields(std::string_view line) {
    // Each field is converted from Windows-1252 into its own UTF-8 string, so the fields do not
    // point into the file buffer.
    std::vector<std::string_view> views;
    SplitPartFields(line, '\t', views);
    std::vector<std::string> fields;
    for (std::string_view v : views) fields.push_back(Cp1252ToUtf8(v));
    return fields;
}

bool IsBlank(std::string_view line) { return TrimView(line).empty(); }

// The message names the first missing field, counting from 1. For example, a line with two fields
// checked against n = 3 reports Field 3.
void RequireFields(const std::vector<std::string>& fields, size_t n, const std::string& path, int lineNo) {
    if (fields.size() < n)
        throw EConvertError(Fmt("Missing Field %0d in File %0s at line %0d", static_cast<int>(fields.size()) + 1,
                                path, lineNo));
}

// The text is trimmed before parsing, but the message quotes it untrimmed. A bad number throws
// instead of falling back to zero.
double NumberField(const std::string& text, const std::string& path, int lineNo) {
    double v = 0;
    if (!TryStrToFloat(Trim(text), v)) throw EConvertError(Fmt("Invalid Number \"%0s\" in File %0s at line %0d", text, path, lineNo));
    return v;
}
}  // namespace

// ---------------------------------------------------------------- items and lists

const TClassInfo& TCustomerNetPrice::StaticClass() {
    using C = TCustomerNetPrice;
    // The function-local static builds the class description once, on the first call. Each
    // property gets a getter and a setter, so it can be read and written by name.
    static const TClassInfo& info = *ClassBuilder<C>("TCustomerNetPrice", &TQorPersistent::StaticClass())
                                         .Prop("Price", TypeDouble(), &C::Price, &C::SetPrice)
                                         .Prop("PartNumber", TypeString(), &C::PartNumber, &C::SetPartNumber)
                                         .Build();
    return info;
}

const TClassInfo& TCustomerNetPriceList::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TCustomerNetPriceList>("TCustomerNetPriceList", &TQORObjectList::StaticClass()).Build();
    return info;
}

const TClassInfo& TCustomerGroupPrice::StaticClass() {
    using C = TCustomerGroupPrice;
    // Discount is registered read-only, so it is set only through SetDiscount when a file is read.
    static const TClassInfo& info = *ClassBuilder<C>("TCustomerGroupPrice", &TQorPersistent::StaticClass())
                                         .ReadOnly("Discount", TypeDouble(), &C::Discount)
                                         .Prop("Group", TypeString(), &C::Group, &C::SetGroup)
                                         .Build();
    return info;
}

const TClassInfo& TCustomerGroupPriceList::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TCustomerGroupPriceList>("TCustomerGroupPriceList", &TQORObjectList::StaticClass()).Build();
    return info;
}

// ---------------------------------------------------------------- TCustomerPriceComponent

const TClassInfo& TCustomerPriceComponent::StaticClass() {
    using C = TCustomerPriceComponent;
    static const TClassInfo& info =
        *ClassBuilder<C>("TCustomerPriceComponent", &TVelmarDataListComponent::StaticClass())
             .Abstract()
             .Prop("DAVNodeData", TLOMNodeData::StaticClass().TypeInfo(), &C::DAVNodeData, &C::SetDAVNodeData)
             .Build();
    return info;
}

TCustomerPriceComponent::TCustomerPriceComponent(TComponent* owner) : TVelmarDataListComponent(owner) {
    SetAutoLoad(false);
    SetRequired(false);
    SetPath("discounts/");
}

// Going through the setter removes this component's free-notification link to the node data before
// the component is destroyed.
TCustomerPriceComponent::~TCustomerPriceComponent() { SetDAVNodeData(nullptr); }

// Moves the free-notification link from the old node data to the new one. Setting the same value
// again is a no-op, so the link is never registered twice.
void TCustomerPriceComponent::SetDAVNodeData(TLOMNodeData* v) {
    if (v == nodeData_) return;
    if (nodeData_) RemoveFreeNotification(nodeData_);
    nodeData_ = v;
    if (v) FreeNotification(v);
}

void TCustomerPriceComponent::Notification(TComponent* component, TOperation operation) {
    TVelmarDataListComponent::Notification(component, operation);
    // When the node data is destroyed, the pointer is dropped. The two Apply methods then return
    // early instead of touching a freed object.
    if (operation == TOperation::opRemove && component == nodeData_) nodeData_ = nullptr;
}

// Returns an empty string when there is no name or neither place has the file. LoadData treats
// that as nothing to load.
std::string TCustomerPriceComponent::ResolveFile() const {
    if (FileName().empty()) return {};
    if (FileExists(FileName())) return FileName();
    const std::string inFolder = DataFilePath(FileLocation(), FileFolder(), FileName());
    return FileExists(inFolder) ? inFolder : std::string();
}

void TCustomerPriceComponent::LoadData() {
    // Clearing first means a missing file leaves an empty list, not the previous one. Errors from
    // ReadLines still propagate.
    List()->Clear();
    const std::string path = ResolveFile();
    if (path.empty()) return;
    ReadLines(ReadFileBytes(path), path);
}

// ---------------------------------------------------------------- net prices

const TClassInfo& TCustomerNetPrices::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TCustomerNetPrices>("TCustomerNetPrices", &TCustomerPriceComponent::StaticClass()).Build();
    return info;
}

TCustomerNetPrices::TCustomerNetPrices(TComponent* owner) : TCustomerPriceComponent(owner) { SetList(CreateList()); }

std::unique_ptr<TQORObjectList> TCustomerNetPrices::CreateList() { return std::make_unique<TCustomerNetPriceList>(); }

void TCustomerNetPrices::ReadLines(const std::string& bytes, const std::string& path) {
    TCustomerNetPriceList& list = *Prices();
    // Defaults to US dollars. With no record lines, lastLine stays 0, the currency check is
    // skipped and the currency becomes US dollars.
    TCurrencyType last = ctUSDollar;
    std::string lastCode;
    int lastLine = 0;
    const std::vector<std::string_view> lines = SplitLines(bytes);
    try {
        for (size_t i = 0; i < lines.size(); ++i) {
            const int lineNo = static_cast<int>(i) + 1;
            // Blank lines are skipped but still counted, so the line numbers in error messages
            // match the file.
            if (IsBlank(lines[i])) continue;
            const std::vector<std::string> f = RecordFields(lines[i]);
            RequireFields(f, 3, path, lineNo);
            auto item = std::make_unique<TCustomerNetPrice>();
            item->SetPartNumber(Trim(f[0]));
            item->SetPrice(NumberField(f[1], path, lineNo));
            // Only the last record's code is kept, and the earlier codes are never checked.
            lastCode = Trim(f[2]);
            lastLine = lineNo;
            list.Add(std::move(item));
        }
        // The list's currency is its last line's; a code outside the eight would
        // price the whole schedule in an unknown currency.
        if (lastLine > 0 && !CurrencyFromCode(lastCode, last))
            throw EConvertError(Fmt("Unknown Currency Code \"%0s\" in File %0s at line %0d", lastCode, path, lastLine));
    } catch (...) {
        // On any error, the partly filled list is emptied before rethrowing. currency_ keeps its
        // old value because the assignment after the try block is not reached.
        list.Clear();
        throw;
    }
    currency_ = last;
}

void TCustomerNetPrices::ApplyNetPrices() {
    if (!DAVNodeData()) return;
    TLOMPartList& parts = DAVNodeData()->GetParts();
    TCustomerNetPriceList& list = *Prices();
    for (int i = 0; i < list.Count(); ++i) {
        const TCustomerNetPrice& item = *list.Item(i);
        const int pos = parts.FindByPartNo(item.PartNumber());
        // Net prices for part numbers not in the catalog are ignored.
        if (pos < 0) continue;
        TLOMEntry& e = *parts.Entry(pos);
        const double p = e.GetPrice();
        // A part with a zero price is skipped, which avoids dividing by zero.
        if (p == 0) continue;
        // The discount is the share taken off the part's price. For example, a price of 200 with a
        // net price of 150 gives 1 - 150/200 = 0.25. A net price above the part's price gives a
        // negative discount.
        e.SetDiscount(1 - item.Price() / p);
        // This flag is what makes ApplyGroupDiscounts leave the entry alone.
        e.SetDiscountAssigned(true);
    }
}

// ---------------------------------------------------------------- group prices

const TClassInfo& TCustomerGroupPrices::StaticClass() {
    using C = TCustomerGroupPrices;
    static const TClassInfo& info = *ClassBuilder<C>("TCustomerGroupPrices", &TCustomerPriceComponent::StaticClass())
                                         .Prop("Group", TypeString(), &C::Group, &C::SetGroup)
                                         .Build();
    return info;
}

TCustomerGroupPrices::TCustomerGroupPrices(TComponent* owner) : TCustomerPriceComponent(owner) {
    SetList(CreateList());
}

std::unique_ptr<TQORObjectList> TCustomerGroupPrices::CreateList() {
    return std::make_unique<TCustomerGroupPriceList>();
}

void TCustomerGroupPrices::ReadLines(const std::string& bytes, const std::string& path) {
    TCustomerGroupPriceList& list = *Groups();
    const std::vector<std::string_view> lines = SplitLines(bytes);
    try {
        for (size_t i = 0; i < lines.size(); ++i) {
            const int lineNo = static_cast<int>(i) + 1;
            if (IsBlank(lines[i])) continue;
            const std::vector<std::string> f = RecordFields(lines[i]);
            RequireFields(f, 2, path, lineNo);
            auto item = std::make_unique<TCustomerGroupPrice>();
            item->SetGroup(Trim(f[0]));
            // The file holds percentages, stored here as fractions: 12.5 becomes 0.125.
            item->SetDiscount(NumberField(f[1], path, lineNo) / 100);
            list.Add(std::move(item));
        }
    } catch (...) {
        list.Clear();
        throw;
    }
}

void TCustomerGroupPrices::ApplyGroupDiscounts() {
    if (!DAVNodeData()) return;
    // An entry carries one group text, so the first listed item with that text is the
    // one that would reach it first; one pass over the parts does what a pass per item does.
    TCustomerGroupPriceList& list = *Groups();
    std::unordered_map<std::string, const TCustomerGroupPrice*> first;
    // Keys are upper-cased, so matching ignores case. emplace keeps the first item when a group
    // appears twice.
    for (int i = 0; i < list.Count(); ++i) first.emplace(UpperCase(list.Item(i)->Group()), list.Item(i));
    // With no groups, the parts are not walked at all.
    if (first.empty()) return;
    TLOMPartList& parts = DAVNodeData()->GetParts();
    std::string key;
    for (int i = 0; i < parts.Count(); ++i) {
        TLOMEntry& e = *parts.Entry(i);
        // Entries already assigned keep their discount, whether it came from a net price or from
        // an earlier pass.
        if (e.DiscountAssigned()) continue;
        key = UpperCase(e.DiscGrps());
        const auto it = first.find(key);
        if (it == first.end()) continue;
        e.SetDiscount(it->second->Discount());
        e.SetDiscountAssigned(true);
    }
}

// Registers all six classes, so the class registry can find them by name.
void RegisterCustomerPriceClasses() {
    RegisterClass(TCustomerNetPrice::StaticClass());
    RegisterClass(TCustomerNetPriceList::StaticClass());
    RegisterClass(TCustomerGroupPrice::StaticClass());
    RegisterClass(TCustomerGroupPriceList::StaticClass());
    RegisterClass(TCustomerNetPrices::StaticClass());
    RegisterClass(TCustomerGroupPrices::StaticClass());
}

}  // namespace ortello
