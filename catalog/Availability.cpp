/*
 * Describes obsolete parts and what replaces them. Each availability code holds two text
 * expressions, one for the obsolete parts and one in Sub_Numbers for the replacements.
 * TExpressionParser turns each expression into a TGroupList of numbered TGroup objects holding
 * TLOMAvailEntry rows. TAvailabilityCodes loads the codes, drops those whose expression yields no
 * obsolete part, then sorts them and resolves each entry: obsolete ones from the linked
 * TObsoleteParts list, replacements from the linked catalog. Resolution needs both links, which
 * are cleared through free notification when either component goes away. The resolved groups then
 * feed the HTML page, the explorer items and the lookups at the end.
 */
#include "catalog/Availability.h"

#include <algorithm>

#include "catalog/CatalogDatabase.h"
#include "library/Indexer.h"

namespace ortello {

// ---------------------------------------------------------------- TObsoletePart

const TClassInfo& TObsoletePart::StaticClass() {
    using C = TObsoletePart;
    static const TClassInfo& info = *ClassBuilder<C>("TObsoletePart", &TBasePartEntry::StaticClass())
                                         .Prop("PartNo", TypeString(), &C::PartNo, &C::SetPartNoText)
                                         .Prop("Desc", TypeString(), &C::Desc, &C::SetDesc)
                                         .Prop("Price", TypeDouble(), &C::Price, &C::SetPrice)
                                         .Stored(false)
                                         .Build();
    return info;
}

// The int argument is ignored. The hash is taken from the upper-cased text, so "ab-1" and "AB-1"
// get the same hash.
void TObsoletePart::SetPartNo(int, std::string_view v) {
    partNo_.assign(v);
    SetPartNoHash(StringHashUpper(v));
}

// The part number and its hash are cleared together, so the two never disagree.
void TObsoletePart::Clear() {
    partNo_.clear();
    SetPartNoHash(0);
    SetDesc({});
    // The record template is reused line after line: no price may carry over.
    for (int c = 0; c < kCurrencyCount; ++c) {
        SetIndexedPrice(c, 0);
        SetMeasurePrice(c, 0);
    }
    ResetDiscount();
}

// partNo_ is copied only when the source is also a TObsoletePart; for any other source, only what
// the base Assign copies is taken.
void TObsoletePart::Assign(const TPersistent* source) {
    TBasePartEntry::Assign(source);
    if (auto* s = dynamic_cast<const TObsoletePart*>(source)) partNo_ = s->partNo_;
}

const TClassInfo& TObsoletePartList::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TObsoletePartList>("TObsoletePartList", &TBasePartList::StaticClass()).Build();
    return info;
}

// Linear scan, ignoring case; the first match wins and -1 means absent. ResolveCodes calls this
// once per obsolete entry, so each call costs the length of the list.
int TObsoletePartList::FindPartNo(std::string_view partNo) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Part(i)->PartNo(), partNo)) return i;
    return -1;
}

const TClassInfo& TObsoleteParts::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TObsoleteParts>("TObsoleteParts", &TVelmarDataListComponent::StaticClass()).Build();
    return info;
}

// The list is installed at construction, so Parts() has a list to return from the start.
TObsoleteParts::TObsoleteParts(TComponent* owner) : TVelmarDataListComponent(owner) { SetList(CreateList()); }

std::unique_ptr<TQORObjectList> TObsoleteParts::CreateList() { return std::make_unique<TObsoletePartList>(true); }

// ---------------------------------------------------------------- entries and groups

const TClassInfo& TLOMAvailEntry::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TLOMAvailEntry>("TLOMAvailEntry", &TLOMEntry::StaticClass()).Build();
    return info;
}

void TLOMAvailEntry::Assign(const TPersistent* source) {
    TLOMEntry::Assign(source);
    // included_ is copied only from another TLOMAvailEntry; from a plain catalog entry it keeps
    // its current value.
    if (auto* s = dynamic_cast<const TLOMAvailEntry*>(source)) included_ = s->included_;
}

const TClassInfo& TLOMEntries::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TLOMEntries>("TLOMEntries", &TQorPersistList::StaticClass()).Build();
    return info;
}

const TClassInfo& TGroup::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TGroup>("TGroup", &TPersistent::StaticClass()).Build();
    return info;
}

const TClassInfo& TNoneGroup::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TNoneGroup>("TNoneGroup", &TGroup::StaticClass()).Build();
    return info;
}

TGroup::TGroup() : entries_(std::make_unique<TLOMEntries>()) {}
TGroup::~TGroup() = default;

// Sums the entries' prices, so an empty group costs 0. Example: entries priced 10 and 2.5 give
// 12.5.
double TGroup::Price() const {
    double sum = 0;
    for (int i = 0; i < EntryCount(); ++i) sum += Entry(i)->GetPrice();
    return sum;
}

// The currency is taken from the first entry. An empty group has none, so its 0 is shown as plain
// currency text.
std::string TGroup::PriceText() const {
    if (EntryCount() == 0) return PlainCurrencyText(Price());
    return CurrencyAmountText(Entry(0)->PriceCurrency(), Price());
}

std::string TGroup::Caption() const { return Fmt("Option %0d", number_); }

// The new entry carries only its part number. Its description and prices stay empty until
// ResolveCodes assigns them. The returned pointer is owned by entries_.
TLOMAvailEntry* TGroup::AddEntry(std::string_view partNo) {
    auto entry = std::make_unique<TLOMAvailEntry>();
    entry->SetPartNoText(partNo);
    TLOMAvailEntry* e = entry.get();
    entries_->Add(std::move(entry));
    return e;
}

void TGroup::Assign(const TPersistent* source) {
    auto* s = dynamic_cast<const TGroup*>(source);
    if (!s) {
        TPersistent::Assign(source);
        return;
    }
    // Without this check, entries_->Clear() would destroy the source's entries before they were
    // copied.
    if (s == this) return;
    number_ = s->number_;
    selectionState_ = s->selectionState_;
    entries_->Clear();
    // Deep copy: every entry is rebuilt, so the two groups share nothing. list_ is left as it was.
    for (int i = 0; i < s->EntryCount(); ++i) {
        auto entry = std::make_unique<TLOMAvailEntry>();
        entry->Assign(s->Entry(i));
        entries_->Add(std::move(entry));
    }
}

TGroup* TGroupList::AddGroup(const TClassInfo& cls) {
    // Creating through the class info lets TNoneGroup or any other TGroup subclass be added. If
    // the created object is not a TGroup, obj still owns it, so it is freed when EInvalidCast is
    // thrown.
    std::unique_ptr<TObject> obj = cls.Create();
    auto* g = dynamic_cast<TGroup*>(obj.get());
    if (!g) throw EInvalidCast(kInvalidCast);
    obj.release();
    g->list_ = this;
    // Groups are numbered from 1 in the order they are added; this is the number that Caption and
    // GroupCaption show.
    g->number_ = Count() + 1;
    groups_.emplace_back(g);
    return g;
}

void TGroupList::Assign(const TGroupList& source) {
    if (&source == this) return;
    Clear();
    // Each group is recreated with its source's class, so a TNoneGroup stays one. The number given
    // by AddGroup is then overwritten with the source's number by Assign.
    for (const auto& g : source.groups_) AddGroup(g->ClassInfo())->Assign(g.get());
}

// Only the first group is looked at. If it is empty the result is null, even when a later group
// has entries.
TLOMAvailEntry* TGroupList::FirstEntry() const {
    if (groups_.empty() || groups_.front()->EntryCount() == 0) return nullptr;
    return groups_.front()->Entry(0);
}

// ---------------------------------------------------------------- parsers

void TStringParser::Parse() {
    // Splits on spaces and parentheses. A space becomes an empty separator after trimming and is
    // dropped. Example: "(A AND B) OR C" yields start, "(", "A", "AND", "B", ")", "OR", "C", end.
    token_.clear();
    current_ = nullptr;
    DoToken({}, tkStart);
    for (char c : text_) {
        last_ = c;
        if (c == ' ' || c == '(' || c == ')') {
            Emit(token_, tkWord);
            Emit(std::string(1, c), tkSeparator);
            token_.clear();
        } else {
            token_ += c;
        }
    }
    // The last word has no separator after it to flush it, so it is emitted here.
    if (!token_.empty()) Emit(token_, tkWord);
    token_.clear();
    DoToken({}, tkEnd);
}

// Trimming drops whitespace-only text and empty words between adjacent separators.
void TStringParser::Emit(const std::string& text, TTokenKind kind) {
    const std::string_view t = TrimView(text);
    if (!t.empty()) DoToken(std::string(t), kind);
}

void TStringParser::DoToken(const std::string& text, TTokenKind kind) {
    // Subclasses call this first, so OnToken sees every token, including the start and end
    // markers.
    if (OnToken) OnToken(text, kind);
}

// Setting the same target again neither clears it nor resets current_. A new target is emptied at
// once, so ParseInto replaces any groups it held.
void TExpressionParser::SetTarget(TGroupList* target) {
    if (target == target_) return;
    target_ = target;
    current_ = nullptr;
    if (target_) target_->Clear();
}

void TExpressionParser::ParseInto(TGroupList& target, std::string_view text) {
    SetTarget(&target);
    SetText(text);
    Parse();
}

// "(" opens a new group, and any other word joins the current group, opening one if none is open.
// ")", AND and OR group nothing. So "A OR B" makes one group holding A and B, while "(A) OR (B)"
// makes two.
void TExpressionParser::DoToken(const std::string& text, TTokenKind kind) {
    TStringParser::DoToken(text, kind);
    if ((kind != tkSeparator && kind != tkWord) || !target_) return;
    if (text == "(") {
        current_ = target_->AddGroup();
    } else if (text == ")" || SameText(text, "OR") || SameText(text, "AND")) {
        // For the human reader only.
    } else {
        if (!current_) current_ = target_->AddGroup();
        current_->AddEntry(text);
    }
}

// ---------------------------------------------------------------- TAvailabilityCode

const TClassInfo& TAvailabilityCode::StaticClass() {
    using C = TAvailabilityCode;
    static const TClassInfo& info = *ClassBuilder<C>("TAvailabilityCode", &TQorPersistent::StaticClass())
                                         .Prop("PartNum", TypeString(), &C::PartNum, &C::SetPartNum)
                                         .Prop("Avail_Code", TypeString(), &C::Avail_Code, &C::SetAvail_Code)
                                         .Prop("Sub_Numbers", TypeString(), &C::Sub_Numbers, &C::SetSub_Numbers)
                                         .Prop("Ext_Notes", TypeString(), &C::Ext_Notes, &C::SetExt_Notes)
                                         .Prop("Int_Notes", TypeString(), &C::Int_Notes, &C::SetInt_Notes)
                                         .Build();
    return info;
}

// Both group lists are created with this code as their owner.
TAvailabilityCode::TAvailabilityCode()
    : obsolete_(std::make_unique<TGroupList>(this)), replacements_(std::make_unique<TGroupList>(this)) {}

TAvailabilityCode::~TAvailabilityCode() = default;

// The reference for savings is the first obsolete group's price, or 0 when there is none.
double TAvailabilityCode::BasePrice() const { return obsolete_->Count() > 0 ? obsolete_->Group(0)->Price() : 0.0; }

// Example: base 100 and group price 80 give "Option 2 - Represents savings of" followed by 20
// formatted as money. A group priced at or above the base gets the plain caption.
std::string TAvailabilityCode::GroupCaption(const TGroup& group, bool showSavings) const {
    // A replacement missing from the catalog has no price: nothing is saved by it.
    if (showSavings && replacementsResolved_ && !dynamic_cast<const TNoneGroup*>(&group)) {
        const double base = BasePrice();
        const double price = group.Price();
        if (price < base) return Fmt("Option %0d - Represents savings of  %0m", group.Number(), base - price);
    }
    return Fmt("Option %0d", group.Number());
}

void TAvailabilityCode::Clear() {
    obsolete_->Clear();
    replacements_->Clear();
    partNum_.clear();
    expression_.clear();
    availCode_.clear();
    subNumbers_.clear();
    extNotes_.clear();
    intNotes_.clear();
    // The resolved flags are reset too, so a cleared code never claims resolved groups.
    obsoleteResolved_ = replacementsResolved_ = false;
}

void TAvailabilityCode::Assign(const TPersistent* source) {
    auto* s = dynamic_cast<const TAvailabilityCode*>(source);
    if (!s) {
        TQorPersistent::Assign(source);
        return;
    }
    if (s == this) return;
    partNum_ = s->partNum_;
    expression_ = s->expression_;
    availCode_ = s->availCode_;
    subNumbers_ = s->subNumbers_;
    extNotes_ = s->extNotes_;
    intNotes_ = s->intNotes_;
    // Both group lists are deep-copied through TGroupList::Assign, which keeps each group's class
    // and number.
    obsolete_->Assign(*s->obsolete_);
    replacements_->Assign(*s->replacements_);
    obsoleteResolved_ = s->obsoleteResolved_;
    replacementsResolved_ = s->replacementsResolved_;
}

const TClassInfo& TAvailabilityCodeList::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TAvailabilityCodeList>("TAvailabilityCodeList", &TQORFileDataList::StaticClass()).Build();
    return info;
}

// ---------------------------------------------------------------- TAvailabilityCodes

const TClassInfo& TAvailabilityCodes::StaticClass() {
    using C = TAvailabilityCodes;
    static const TClassInfo& info =
        *ClassBuilder<C>("TAvailabilityCodes", &TVelmarDataListComponent::StaticClass())
             .Prop("ObsoleteParts", TObsoleteParts::StaticClass().TypeInfo(), &C::ObsoleteParts, &C::SetObsoleteParts)
             .Prop("DAVData", TLOMNodeData::StaticClass().TypeInfo(), &C::DAVData, &C::SetDAVData)
             .Build();
    return info;
}

TAvailabilityCodes::TAvailabilityCodes(TComponent* owner) : TVelmarDataListComponent(owner) {
    SetList(CreateList());
}

TAvailabilityCodes::~TAvailabilityCodes() = default;

std::unique_ptr<TQORObjectList> TAvailabilityCodes::CreateList() {
    return std::make_unique<TAvailabilityCodeList>(true);
}

// Registering for free notification makes Notification clear this pointer when the component is
// destroyed. The old component's registration is removed first.
void TAvailabilityCodes::SetObsoleteParts(TObsoleteParts* v) {
    if (v == obsoleteParts_) return;
    if (obsoleteParts_) RemoveFreeNotification(obsoleteParts_);
    obsoleteParts_ = v;
    if (v) FreeNotification(v);
}

void TAvailabilityCodes::SetDAVData(TLOMNodeData* v) {
    if (v == davData_) return;
    if (davData_) RemoveFreeNotification(davData_);
    davData_ = v;
    if (v) FreeNotification(v);
}

void TAvailabilityCodes::Notification(TComponent* component, TOperation operation) {
    TVelmarDataListComponent::Notification(component, operation);
    if (operation != TOperation::opRemove) return;
    // Compared by address: a component being destroyed no longer has its own type.
    if (component == static_cast<TComponent*>(obsoleteParts_)) obsoleteParts_ = nullptr;
    if (component == static_cast<TComponent*>(davData_)) davData_ = nullptr;
}

// Codes without parts are refused before resolving, so ResolveCodes never meets a code without a
// first obsolete entry.
void TAvailabilityCodes::LoadData() {
    TVelmarDataListComponent::LoadData();
    RefuseCodesWithoutParts();
    ResolveCodes();
}

// A load error is reported, not rethrown. Whatever records were read before the error are still
// checked and resolved.
void TAvailabilityCodes::LoadFromText(std::string_view text, const std::string& fileName) {
    try {
        Codes()->LoadRecordsFromText(text, fileName);
    } catch (const std::exception& e) {
        DoLoadError(e.what());
    }
    RefuseCodesWithoutParts();
    ResolveCodes();
}

void TAvailabilityCodes::RefuseCodesWithoutParts() {
    // A code without an obsolete part has nothing to stand for in the explorer
    // and no first entry to describe.
    TAvailabilityCodeList& codes = *Codes();
    TExpressionParser parser;
    // i advances only when a code is kept; after Delete(i), the next code has moved into position
    // i.
    for (int i = 0; i < codes.Count();) {
        TAvailabilityCode* code = codes.Code(i);
        TGroupList groups;
        parser.ParseInto(groups, code->Expression());
        // Resetting the target matters here. The next iteration's local groups may sit at the same
        // address, and SetTarget would then skip clearing and leave current_ pointing into a
        // destroyed group.
        parser.SetTarget(nullptr);
        if (groups.FirstEntry()) {
            ++i;
            continue;
        }
        DoLoadError(Fmt(kNoObsoletePart, code->Avail_Code(), FileName(), code->Expression()));
        codes.Delete(i);
    }
}

void TAvailabilityCodes::ResolveCodes() {
    TAvailabilityCodeList& codes = *Codes();
    auto& raw = codes.List().Raw();
    // The sort is by stored PartNum, ignoring case. Being stable, it keeps file order among equal
    // numbers. It runs before the link check, so codes are sorted even when they cannot be
    // resolved.
    std::stable_sort(raw.begin(), raw.end(), [](const TQorPersistent* a, const TQorPersistent* b) {
        return CompareText(static_cast<const TAvailabilityCode*>(a)->PartNum(),
                           static_cast<const TAvailabilityCode*>(b)->PartNum()) < 0;
    });
    // Without both links the resolved flags keep their current values and the groups are not
    // rebuilt.
    if (!obsoleteParts_ || !davData_) return;

    const TObsoletePartList& obsolete = *obsoleteParts_->Parts();
    TLOMPartList& catalog = davData_->GetParts();
    TExpressionParser parser;
    for (int c = 0; c < codes.Count(); ++c) {
        TAvailabilityCode& code = *codes.Code(c);
        TGroupList& old = code.ObsoleteGroups();
        TGroupList& replacements = code.ReplacementGroups();

        parser.ParseInto(old, code.Expression());
        // PartNum is replaced by the part number of the expression's first entry.
        if (TLOMAvailEntry* first = old.FirstEntry()) code.partNum_ = first->PartNo();

        // True only when every obsolete entry is found. The scan stops at the first missing one,
        // so later entries stay unresolved; a code with no entries counts as resolved.
        code.obsoleteResolved_ = [&] {
            for (int g = 0; g < old.Count(); ++g)
                for (int e = 0; e < old.Group(g)->EntryCount(); ++e) {
                    TLOMAvailEntry* entry = old.Group(g)->Entry(e);
                    const int pos = obsolete.FindPartNo(entry->PartNo());
                    if (pos < 0) return false;
                    // The base-entry part only: description, prices, default and
                    // root part numbers; the part number stays.
                    entry->TBasePartEntry::Assign(obsolete.Part(pos));
                }
            return true;
        }();

        parser.ParseInto(replacements, code.Sub_Numbers());
        // Unlike the obsolete side, this also needs at least one group, so an empty Sub_Numbers
        // leaves it false. The whole catalog entry is assigned.
        code.replacementsResolved_ = [&] {
            for (int g = 0; g < replacements.Count(); ++g)
                for (int e = 0; e < replacements.Group(g)->EntryCount(); ++e) {
                    TLOMAvailEntry* entry = replacements.Group(g)->Entry(e);
                    const int pos = catalog.FindByPartNo(entry->PartNo());
                    if (pos < 0) return false;
                    entry->Assign(davData_->EntryAt(pos));
                }
            return replacements.Count() > 0;
        }();

        // Notes always win as the first obsolete part's description. Otherwise, a lone obsolete
        // part missing from the list borrows its description from the first replacement, but only
        // when the replacements resolved.
        if (TLOMAvailEntry* first = old.FirstEntry()) {
            if (!code.Ext_Notes().empty())
                first->SetDesc(code.Ext_Notes());
            else if (!code.obsoleteResolved_ && code.replacementsResolved_ && old.Count() == 1 &&
                     old.Group(0)->EntryCount() == 1 && replacements.FirstEntry())
                first->SetDesc(replacements.FirstEntry()->Desc());
        }
    }
}

// ---------------------------------------------------------------- page and explorer

namespace {
// Part number, description (or the code's notes) and price: the three cells of a row.
void AddPartCells(const TLOMAvailEntry& e, const TAvailabilityCode& code, TStrings& lines) {
    // An entry without a description shows the code's notes instead.
    lines.Add("<td>");
    lines.Add(e.PartNo());
    lines.Add("</td>");
    lines.Add("<td>");
    lines.Add(e.Desc().empty() ? std::string_view(code.Ext_Notes()) : e.Desc());
    lines.Add("</td>");
    lines.Add("<td>");
    lines.Add(e.FormattedPrice());
    lines.Add("</td>");
}
}  // namespace

// Each obsolete entry gets its own small table, with AND between consecutive entries of a group
// and nothing after the last; obsolete groups are not separated by OR. The replacement section
// appears only when there are replacement groups: one table per group, AND rows between its
// entries, and OR between groups.
void ObsoletePageHTML(const TAvailabilityCode& code, TStrings& lines) {
    for (const char* s : {"<body>", "<Center>", "<table border >", "<tr>",
                          "<td colspan=3><center><b>OBSOLETE PART(s)</b></center></td>", "</tr>", "<tr>", "<td>"})
        lines.Add(s);
    const TGroupList& old = code.ObsoleteGroups();
    for (int g = 0; g < old.Count(); ++g) {
        const TGroup& group = *old.Group(g);
        for (int i = 0; i < group.EntryCount(); ++i) {
            lines.Add("<table border >");
            lines.Add("<tr>");
            AddPartCells(*group.Entry(i), code, lines);
            lines.Add("</tr>");
            lines.Add("</table>");
            if (group.EntryCount() > 1 && i < group.EntryCount() - 1)
                lines.Add("<BR><center><b>AND</b></center><BR>");
        }
    }
    lines.Add("</td>");
    lines.Add("</table>");
    const TGroupList& repl = code.ReplacementGroups();
    if (repl.Count() > 0) {
        for (const char* s : {"<BR><FONT color = \"#0000FF\"><center><b>REPLACED WITH</b></center></FONT><BR>",
                              "<table border >", "<tr>",
                              "<td colspan=3><center><b>REPLACEMENT PART(s)</b></center></td>", "</tr>", "<tr>",
                              "<td>"})
            lines.Add(s);
        for (int g = 0; g < repl.Count(); ++g) {
            const TGroup& group = *repl.Group(g);
            lines.Add("<table border >");
            for (int i = 0; i < group.EntryCount(); ++i) {
                lines.Add("<tr>");
                AddPartCells(*group.Entry(i), code, lines);
                lines.Add("</tr>");
                if (group.EntryCount() > 1 && i < group.EntryCount() - 1) {
                    lines.Add("<tr>");
                    lines.Add("<td colspan=3><FONT color = \"#0000FF\"><center><b>AND</b></center></FONT></TD>");
                    lines.Add("</tr>");
                }
            }
            lines.Add("</table>");
            if (repl.Count() > 1 && g < repl.Count() - 1) lines.Add("<BR><center><b>OR</b></center><BR>");
        }
        lines.Add("</td>");
        lines.Add("</table>");
    }
    lines.Add("</Center>");
}

// One item per obsolete entry across all groups and codes, in code order. The code pointer is not
// owned and stays valid only while the list keeps that code.
std::vector<TObsoleteExplorerItem> ObsoleteExplorerItems(const TAvailabilityCodeList& codes) {
    std::vector<TObsoleteExplorerItem> items;
    for (int c = 0; c < codes.Count(); ++c) {
        TAvailabilityCode* code = codes.Code(c);
        const TGroupList& old = code->ObsoleteGroups();
        for (int g = 0; g < old.Count(); ++g)
            for (int e = 0; e < old.Group(g)->EntryCount(); ++e) {
                const TLOMAvailEntry& entry = *old.Group(g)->Entry(e);
                items.push_back({std::string(entry.PartNo()), std::string(entry.Desc()), code});
            }
    }
    return items;
}

// Linear search for the first item whose part number starts with the prefix, ignoring case; -1
// when none does.
int FindExplorerItem(const std::vector<TObsoleteExplorerItem>& items, std::string_view prefix) {
    for (size_t i = 0; i < items.size(); ++i)
        if (StartsText(prefix, items[i].PartNo)) return static_cast<int>(i);
    return -1;
}

// Returns the first code with any obsolete entry whose part number matches exactly, ignoring case;
// replacements are not searched.
TAvailabilityCode* FindCodeForPart(const TAvailabilityCodeList& codes, std::string_view partNo) {
    for (int c = 0; c < codes.Count(); ++c) {
        const TGroupList& old = codes.Code(c)->ObsoleteGroups();
        for (int g = 0; g < old.Count(); ++g)
            for (int e = 0; e < old.Group(g)->EntryCount(); ++e)
                if (SameText(old.Group(g)->Entry(e)->PartNo(), partNo)) return codes.Code(c);
    }
    return nullptr;
}

// All ten classes in this file are registered, including TNoneGroup, which TGroupList::Assign
// recreates through its class info.
void RegisterAvailabilityClasses() {
    RegisterClass(TObsoletePart::StaticClass());
    RegisterClass(TObsoletePartList::StaticClass());
    RegisterClass(TObsoleteParts::StaticClass());
    RegisterClass(TLOMAvailEntry::StaticClass());
    RegisterClass(TLOMEntries::StaticClass());
    RegisterClass(TGroup::StaticClass());
    RegisterClass(TNoneGroup::StaticClass());
    RegisterClass(TAvailabilityCode::StaticClass());
    RegisterClass(TAvailabilityCodeList::StaticClass());
    RegisterClass(TAvailabilityCodes::StaticClass());
}

}  // namespace ortello
