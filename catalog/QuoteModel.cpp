/*
 * Implements the quotation model: contact records, quote entries and quote lists, with the
 * property tables that the streaming layer reads and writes. Each StaticClass builds its table
 * once, on first call, and RegisterQuoteClasses registers them all. An entry is linked to its list
 * by the list's Notify when it is added or removed, and entry changes call EntryChanged, which
 * recalculates running totals at once unless a TotalsHold counter defers them to the end of a
 * load, assign or bulk add. Lists record the file name and time stamp on load and save, and Assign
 * copies another list by writing it to a memory stream and reading it back.
 */
#include "catalog/QuoteModel.h"

#include <sys/stat.h>

#include <ctime>

#include "catalog/CatalogTree.h"
#include "catalog/EntryCopy.h"
#include "library/ObjectStream.h"
#include "platform/Clipboard.h"

namespace ortello {

namespace {

// A text property kept in a class's text array.
template <class C, class F>
TPropInfo TextProp(const char* name, F field) {
    TPropInfo p;
    p.Name = name;
    p.PropType = TypeString();
    // The getter and setter cast the object to C, so the property fits only objects of C or a
    // class derived from it; the field index is captured by value.
    p.GetStr = [field](const TObject& o) { return static_cast<const C&>(o).Text(field); };
    p.SetStr = [field](TObject& o, std::string_view v) { static_cast<C&>(o).SetText(field, v); };
    return p;
}

}  // namespace

TDateTime FileDateTime(const std::string& path) {
    struct stat st {};
    // A file that cannot be stat'ed yields 0.
    if (::stat(path.c_str(), &st) != 0) return 0;
    const std::time_t t = st.st_mtime;
    std::tm tmv{};
    localtime_r(&t, &tmv);
    TDateTime d;
    // tm_year counts years from 1900 and tm_mon starts at 0, hence the +1900 and +1; a date that
    // does not encode yields 0.
    if (!TryEncodeDate(tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday, d)) return 0;
    // tm_sec can reach 60 for a leap second, so it is held at 59 to stay within the minute.
    return d + EncodeTime(tmv.tm_hour, tmv.tm_min, tmv.tm_sec > 59 ? 59 : tmv.tm_sec, 0);
}

// ---------------------------------------------------------------- TContactInformation

TContactInformation::TContactInformation() : validDate_(Now()) {}

void TContactInformation::Clear() {
    for (auto& t : texts_) t.clear();
    validDate_ = Now();
    pageCount_ = -1;
}

void TContactInformation::Assign(const TPersistent* source) {
    auto* s = dynamic_cast<const TContactInformation*>(source);
    // A source that is not contact information, or the object itself, leaves everything unchanged.
    if (!s || s == this) return;
    texts_ = s->texts_;
    validDate_ = s->validDate_;
    pageCount_ = s->pageCount_;
    freightCharges_ = s->freightCharges_;
}

const TClassInfo& TContactInformation::StaticClass() {
    using C = TContactInformation;
    // The lambda runs once, on the first call; later calls return the same table.
    static const TClassInfo* info = [] {
        ClassBuilder<C> b("TContactInformation", &TQorPersistent::StaticClass());
        // Stored(false) directly follows PageCount, so that is the property kept out of the stored
        // record.
        b.Custom(TextProp<C>("Contact", cfContact))
            .Custom(TextProp<C>("CompanyName", cfCompanyName))
            .Custom(TextProp<C>("JobNumber", cfJobNumber))
            .Custom(TextProp<C>("ProposalNumber", cfProposalNumber))
            .Custom(TextProp<C>("Address1", cfAddress1))
            .Custom(TextProp<C>("Address2", cfAddress2))
            .Custom(TextProp<C>("City", cfCity))
            .Custom(TextProp<C>("State", cfState))
            .Custom(TextProp<C>("Country", cfCountry))
            .Prop("ValidDate", TypeTDateTime(), &C::ValidDate, &C::SetValidDate)
            .Custom(TextProp<C>("IncoTerms", cfIncoTerms))
            .Custom(TextProp<C>("PaymentTerms", cfPaymentTerms))
            .Custom(TextProp<C>("ZipCode", cfZipCode))
            .Prop("PageCount", TypeInteger(), &C::PageCount, &C::SetPageCount)
            .Stored(false)
            .Custom(TextProp<C>("Phone", cfPhone))
            .Custom(TextProp<C>("Fax", cfFax))
            .Custom(TextProp<C>("Title", cfTitle))
            .Prop("FreightCharges", TypeDouble(), &C::FreightCharges, &C::SetFreightCharges);
        return b.Build();
    }();
    return *info;
}

const TClassInfo& TContactInformationList::StaticClass() {
    // No properties of its own; the items' class comes from ItemClass.
    static const TClassInfo& info =
        *ClassBuilder<TContactInformationList>("TContactInformationList", &TQorPersistList::StaticClass()).Build();
    return info;
}

// ---------------------------------------------------------------- TVRIXSiteInformation

TVRIXSiteInformation::TVRIXSiteInformation() : facility_(std::make_unique<TStringList>()) {}
TVRIXSiteInformation::~TVRIXSiteInformation() = default;

void TVRIXSiteInformation::Clear() {
    for (std::string& t : texts_) t.clear();
    // The facility list is emptied in place; the object stays owned by this site record.
    facility_->Clear();
}

void TVRIXSiteInformation::Assign(const TPersistent* source) {
    auto* s = dynamic_cast<const TVRIXSiteInformation*>(source);
    if (!s || s == this) return;
    texts_ = s->texts_;
    // The lines are copied into this object's own string list; the source keeps its list.
    facility_->Assign(s->facility_.get());
}

const TClassInfo& TVRIXSiteInformation::StaticClass() {
    using C = TVRIXSiteInformation;
    static const TClassInfo* info = [] {
        ClassBuilder<C> b("TVRIXSiteInformation", &TQorPersistent::StaticClass());
        b.Custom(TextProp<C>("CompanyName", sfCompanyName))
            .Custom(TextProp<C>("Author", sfAuthor))
            .Custom(TextProp<C>("SiteName", sfSiteName))
            .Custom(TextProp<C>("SiteNumber", sfSiteNumber))
            .Custom(TextProp<C>("SpecialInstructions", sfSpecialInstructions))
            .Custom(TextProp<C>("Address1", sfAddress1))
            .Custom(TextProp<C>("Address2", sfAddress2))
            .Custom(TextProp<C>("City", sfCity))
            .Custom(TextProp<C>("Zip", sfZip))
            .Custom(TextProp<C>("Phone", sfPhone))
            .Custom(TextProp<C>("Fax", sfFax))
            .Custom(TextProp<C>("State", sfState))
            .Custom(TextProp<C>("Country", sfCountry))
            .Prop("FacilityAddress", TypeTStrings(), &C::FacilityAddress, &C::SetFacilityAddress);
        return b.Build();
    }();
    return *info;
}

// ---------------------------------------------------------------- TCompanyContact, TSalesContact

void TCompanyContact::Assign(const TPersistent* source) {
    auto* s = dynamic_cast<const TCompanyContact*>(source);
    if (!s || s == this) return;
    // A company contact has no use for the sales contact's extra fields.
    const size_t n = dynamic_cast<const TSalesContact*>(this) && dynamic_cast<const TSalesContact*>(s) ? 12 : 8;
    for (size_t i = 0; i < n; ++i) texts_[i] = s->texts_[i];
}

const TClassInfo& TCompanyContact::StaticClass() {
    using C = TCompanyContact;
    static const TClassInfo* info = [] {
        ClassBuilder<C> b("TCompanyContact", &TQorPersistent::StaticClass());
        b.Custom(TextProp<C>("CompanyName", ccCompanyName))
            .Custom(TextProp<C>("Address1", ccAddress1))
            .Custom(TextProp<C>("Address2", ccAddress2))
            .Custom(TextProp<C>("City", ccCity))
            .Custom(TextProp<C>("State", ccState))
            .Custom(TextProp<C>("Country", ccCountry))
            .Custom(TextProp<C>("ZipCode", ccZipCode))
            .Custom(TextProp<C>("Phone", ccPhone));
        return b.Build();
    }();
    return *info;
}

const TClassInfo& TSalesContact::StaticClass() {
    using C = TCompanyContact;
    static const TClassInfo* info = [] {
        // With TCompanyContact as its parent, the class inherits the eight company properties and
        // adds only the four below.
        ClassBuilder<TSalesContact> b("TSalesContact", &TCompanyContact::StaticClass());
        b.Custom(TextProp<C>("Contact", C::ccContact))
            .Custom(TextProp<C>("Fax", C::ccFax))
            .Custom(TextProp<C>("Email", C::ccEmail))
            .Custom(TextProp<C>("Title", C::ccTitle));
        return b.Build();
    }();
    return *info;
}

// ---------------------------------------------------------------- TLOMQuoteEntry

TLOMQuoteEntry::TLOMQuoteEntry() = default;

void TLOMQuoteEntry::SetOwner(TQuoteList* list) {
    notifyList_ = list;
    // quoteList_ is set only when the owner is a TLOMQuoteList; under a plain TQuoteList it is
    // null, so the entry falls back to the process currency and its own part number.
    quoteList_ = dynamic_cast<TLOMQuoteList*>(list);
}

void TLOMQuoteEntry::NotifyChange() {
    if (notifyList_) notifyList_->EntryChanged();
}

void TLOMQuoteEntry::SetQuantity(int n) {
    // An unchanged quantity sets no modified flag, fires no event and leaves the totals as they
    // are.
    if (n == quantity_) return;
    quantity_ = n;
    // The modified flag and the event go through quoteList_, so they need a TLOMQuoteList, and
    // they are skipped while that list is updating.
    if (quoteList_ && !quoteList_->IsUpdating()) {
        quoteList_->SetModified();
        if (quoteList_->OnQuoteChange) quoteList_->OnQuoteChange(quoteList_);
    }
    // Totals that lag behind a changed quantity would be shown as they were.
    NotifyChange();
}

std::string TLOMQuoteEntry::Group() const {
    if (!group_.empty()) return group_;
    const std::string_view prodCat = ProdCatText();
    // Both empty gives an empty string.
    return prodCat.empty() ? group_ : std::string(prodCat);
}

TCurrencyType TLOMQuoteEntry::ReadCurrency() const {
    // An entry without a quotation is priced in the process's current currency.
    return quoteList_ ? quoteList_->CurrencyType() : CurrentCurrency();
}

void TLOMQuoteEntry::WriteCurrency(TCurrencyType c) {
    // Without a quotation the currency is not stored anywhere and is lost.
    if (quoteList_) quoteList_->SetCurrencyType(c);
}

// Discount is a fraction applied to the part and the cable alike: price 100, discount 0.1, cable
// length 20 at 2 per foot plus base 10 gives 90 + (50 − 5) = 135.
double TLOMQuoteEntry::GetPrice() const {
    const double w = GetIndexedPrice(PriceCurrency());
    const double d = Discount();
    double cableNet = 0;
    if (isCable_) {
        const double cable = cableLength_ * pricePerFoot_ + baseCablePrice_;
        cableNet = cable - d * cable;
    }
    return (w - w * d) + cableNet;
}

std::string TLOMQuoteEntry::GetPartNumber() const {
    std::string text(PartNo());
    if (quoteList_ && quoteList_->PartRef() != prVelmar) {
        // prCustomer shows cross-reference 1 and any other reference except prVelmar shows 2; an
        // empty cross-reference keeps the entry's own part number.
        std::string cross = GetPartNo(quoteList_->PartRef() == prCustomer ? 1 : 2);
        if (!cross.empty()) text = std::move(cross);
    }
    if (isCable_) {
        // A pattern that does not take one integer is shown as it stands.
        try {
            text = Fmt(text, cableLength_);
        } catch (const EConvertError&) {
        }
    }
    return text;
}

std::string TLOMQuoteEntry::GetExtendedPriceText() const { return PlainCurrencyText(Extended()); }

void TLOMQuoteEntry::Assign(const TPersistent* source) {
    // Catalog fields come from any source; the quote fields below are copied only from another
    // quote entry other than this one.
    AssignCatalogFields(source);
    if (auto* s = dynamic_cast<const TLOMQuoteEntry*>(source); s && s != this) {
        option_ = s->option_;
        group_ = s->group_;
        quantity_ = s->quantity_;
        subTotal_ = s->subTotal_;
        totalCost_ = s->totalCost_;
        isCable_ = s->isCable_;
        cableLength_ = s->cableLength_;
        // An entry of a list stays in it; a free one is shown as the source is.
        if (!notifyList_) quoteList_ = s->quoteList_;
        main_ = s->main_;
        groupTotal_ = s->groupTotal_;
        baseCablePrice_ = s->baseCablePrice_;
        pricePerFoot_ = s->pricePerFoot_;
    }
    // Runs even when only the catalog fields changed, so the owning list's totals follow the copy.
    NotifyChange();
}

const TClassInfo& TLOMQuoteEntry::StaticClass() {
    using E = TLOMQuoteEntry;
    static const TClassInfo* info = [] {
        ClassBuilder<E> b("TLOMQuoteEntry", &TLOMEntry::StaticClass());
        // Total reads the computed GetTotal but writes into the stored total_.
        b.Prop("Total", TypeDouble(), &E::GetTotal, &E::SetTotal).Stored(false);
        TPropInfo extended;
        extended.Name = "ExtendedPrice";
        extended.PropType = TypeString();
        extended.GetStr = [](const TObject& o) { return static_cast<const E&>(o).GetExtendedPriceText(); };
        // ExtendedPrice, CurrencyType and Extended are derived values: their setters do nothing,
        // so reading them back leaves the entry unchanged.
        extended.SetStr = [](TObject&, std::string_view) {};
        extended.StoredConst = false;
        b.Custom(extended);
        TPropInfo currency;
        currency.Name = "CurrencyType";
        currency.PropType = TypeTCurrencyType();
        // The value read is the quotation's currency, not anything kept on the entry.
        currency.GetOrd = [](const TObject& o) { return int64_t{static_cast<const E&>(o).CurrencyType()}; };
        currency.SetOrd = [](TObject&, int64_t) {};
        currency.StoredConst = false;
        b.Custom(currency);
        b.Prop("RootPartNumber", TypeString(), &E::RootPartNumber, &E::SetRootPartNumber)
            .Prop("PricePerFoot", TypeDouble(), &E::PricePerFoot, &E::SetPricePerFoot)
            .Prop("BaseCablePrice", TypeDouble(), &E::BaseCablePrice, &E::SetBaseCablePrice)
            .Prop("IsCable", TypeBoolean(), &E::IsCable, &E::SetIsCable)
            .Prop("CableLength", TypeInteger(), &E::CableLength, &E::SetCableLength)
            .Prop("Option", TypeBoolean(), &E::Option, &E::SetOption)
            .Prop("Quantity", TypeInteger(), &E::Quantity, &E::SetQuantity)
            .Prop("SubTotal", TypeDouble(), &E::SubTotal, &E::SetSubTotal).Stored(false)
            .Prop("TotalCost", TypeDouble(), &E::TotalCost, &E::SetTotalCost).Stored(false);
        TPropInfo ext;
        ext.Name = "Extended";
        ext.PropType = TypeDouble();
        ext.GetFloat = [](const TObject& o) { return static_cast<const E&>(o).Extended(); };
        ext.SetFloat = [](TObject&, double) {};
        ext.StoredConst = false;
        b.Custom(ext);
        b.Prop("GroupTotal", TypeDouble(), &E::GroupTotal, &E::SetGroupTotal).Stored(false)
            .Prop("AvailabilityChecked", TypeBoolean(), &E::AvailabilityChecked, &E::SetAvailabilityChecked)
            .Prop("Group", TypeString(), &E::Group, &E::SetGroup)
            .Prop("Main", TypeBoolean(), &E::Main, &E::SetMain);
        return b.Build();
    }();
    return *info;
}

// ---------------------------------------------------------------- TQuoteList

TQuoteList::TQuoteList() : TQorPersistList(true), contact_(std::make_unique<TContactInformation>()) {}

// The base frees the entries; none of them looks back at the list on the way.
TQuoteList::~TQuoteList() = default;

void TQuoteList::EntryChanged() {
    // While any TotalsHold is alive the counter is above 0 and the recalculation waits for the
    // hold to end.
    if (holdTotals_ == 0) RecalculateTotals();
}

void TQuoteList::Notify(TQorPersistent* item, TListNotification action) {
    // The owner first: the totals that follow price the entry in this list's currency.
    if (auto* entry = dynamic_cast<TLOMQuoteEntry*>(item)) {
        if (action == TListNotification::lnAdded)
            entry->SetOwner(this);
        else if (entry->NotifyList() == this)
            entry->SetOwner(nullptr);
    }
    SetModified();
    // DoChange fires OnQuoteChange unless the list is updating; the modified flag and the totals
    // are updated either way.
    if (!updating_) DoChange();
    EntryChanged();
}

TLOMQuoteEntry* TQuoteList::AddNew() {
    auto* entry = new TLOMQuoteEntry();
    const int pos = AddEntry(entry);
    // Add has already run Notify, so the entry is linked to this list before its sort index is
    // set.
    entry->SetSortIndex(pos);
    return entry;
}

TLOMQuoteEntry* TQuoteList::AddCopy(const TPersistent* source) {
    TLOMQuoteEntry* entry = AddNew();
    // Because the owner is set first, Assign keeps this list as the entry's quotation instead of
    // taking the source's.
    entry->Assign(source);
    return entry;
}

int TQuoteList::AddEntry(TLOMQuoteEntry* entry) {
    // The unique_ptr frees the entry if Add throws; once the list holds it, the pointer is
    // released to the list.
    std::unique_ptr<TLOMQuoteEntry> owned(entry);
    const int pos = Add(owned.get());
    owned.release();
    return pos;
}

int TQuoteList::IndexOfPartNo(std::string_view partNo) const {
    // Comparison goes through SameText and returns the first match.
    for (int i = 0; i < Count(); ++i)
        if (SameText(Entry(i)->PartNo(), partNo)) return i;
    return -1;
}

int TQuoteList::IndexOfPartNoAndGroup(std::string_view partNo, std::string_view group) const {
    for (int i = 0; i < Count(); ++i) {
        const TLOMQuoteEntry* e = Entry(i);
        if (SameText(e->PartNo(), partNo) && SameText(e->Group(), group)) return i;
    }
    return -1;
}

void TQuoteList::SubtractEntry(const TLOMQuoteEntry& entry) {
    const int i = IndexOfPartNoAndGroup(entry.PartNo(), entry.Group());
    if (i < 0) return;
    TLOMQuoteEntry* found = Entry(i);
    // A line of 5 less an entry of 2 leaves 3; an entry of 5 or more deletes the line.
    if (entry.Quantity() < found->Quantity())
        found->SetQuantity(found->Quantity() - entry.Quantity());
    else
        Delete(i);
}

void TQuoteList::DeleteByPartNo(std::string_view partNo) {
    const int i = IndexOfPartNo(partNo);
    if (i >= 0) Delete(i);
}

// Extended values 10, 0 for an option and 5 give SubTotal and TotalCost of 10, 10 and 15.
void TQuoteList::RecalculateTotals() {
    double s = 0;
    for (int i = 0; i < Count(); ++i) {
        TLOMQuoteEntry* e = Entry(i);
        s += e->Extended();
        e->SetTotalCost(s);
        e->SetSubTotal(s);
    }
}

double TQuoteList::Total() const {
    double s = 0;
    for (int i = 0; i < Count(); ++i) s += Entry(i)->Extended();
    return s;
}

void TQuoteList::ClearDiscounts() {
    for (int i = 0; i < Count(); ++i) Entry(i)->SetDiscount(0);
}

void TQuoteList::CopyToClipboard() {
    // Nothing is copied while the process has no entry copy controller.
    if (const TEntryCopyController* c = TEntryCopyController::ProcessController())
        CopyToClipboard(*c, Clipboard());
}

void TQuoteList::CopyToClipboard(const TEntryCopyController& controller, TClipboardPort& clipboard) const {
    // An empty list leaves the clipboard as it was.
    if (Count() == 0) return;
    clipboard.SetText(QuoteListCopyText(*this, controller));
}

void TQuoteList::ImportContactInfo(const std::string& path) {
    if (!FileExists(path)) return;
    // The whole file is loaded into a temporary quotation, and only its contact information is
    // kept.
    TLOMQuoteList temp;
    temp.LoadFromFile(path);
    contact_->Assign(temp.ContactInfo());
}

void TQuoteList::PrepareForReading() {
    TQorPersistList::PrepareForReading();
    // ValidDate starts at 0, so a file without it reads back 0 rather than the time of the read.
    contact_->SetValidDate(0);
}

void TQuoteList::ReadFromStream(TStream& stream) {
    TotalsHold hold(*this);
    TQorPersistList::ReadFromStream(stream);
}

void TQuoteList::ReadData(TStream& stream) {
    // The entries come last in the record: the properties read before them stay.
    // Totals follow once, when the last entry is in.
    TotalsHold hold(*this);
    // Clear runs while the entries are read; this flag makes it keep the contact information and
    // description already read, and the catch resets it so a failed read leaves it off.
    readingEntries_ = true;
    try {
        TQorPersistList::ReadData(stream);
    } catch (...) {
        readingEntries_ = false;
        throw;
    }
    readingEntries_ = false;
}

void TQuoteList::LoadFromFile(const std::string& fileName, std::string_view key) {
    TQorPersistent::LoadFromFile(fileName, key);
    // The time stamp is taken after the load, from the file as it is now.
    fileDate_ = FileDateTime(fileName);
    fileName_ = fileName;
    ClearModified();
}

void TQuoteList::SaveToFile(const std::string& fileName, std::string_view key) {
    TQorPersistent::SaveToFile(fileName, key);
    fileDate_ = FileDateTime(fileName);
    fileName_ = fileName;
    ClearModified();
}

void TQuoteList::Clear() {
    TQorPersistList::Clear();
    if (!readingEntries_) contact_->Clear();
}

void TQuoteList::Assign(const TPersistent* source) {
    auto* src = dynamic_cast<const TQuoteList*>(source);
    if (!src) {
        TQorPersistList::Assign(source);
        return;
    }
    if (src == this) return;
    const bool wasUpdating = updating_;
    // With updating_ set, the removals and additions below fire no OnQuoteChange; the earlier
    // value is put back afterwards.
    updating_ = true;
    {
        TotalsHold hold(*this);
        TMemoryStream buffer;
        // WriteToStream is not const, hence the const_cast; the entries are rebuilt by reading the
        // buffer back.
        const_cast<TQuoteList*>(src)->WriteToStream(buffer);
        buffer.SetPosition(0);
        Clear();
        ReadFromStream(buffer);
        fileName_ = src->fileName_;
        contact_->Assign(src->contact_.get());
        // Clear and the read set the modified flag through Notify, so it is copied last to match
        // the source.
        modified_ = src->modified_;
    }
    updating_ = wasUpdating;
}

const TClassInfo& TQuoteList::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TQuoteList>("TQuoteList", &TQorPersistList::StaticClass()).Build();
    return info;
}

// ---------------------------------------------------------------- TLOMQuoteList

TLOMQuoteList::TLOMQuoteList() : currency_(CurrentCurrency()) {}

void TLOMQuoteList::AddCatalogParts(const TQorPersistList& parts) {
    // Totals are deferred, but each SetQuantity(1) still marks the list modified and fires
    // OnQuoteChange unless the list is updating.
    TotalsHold hold(*this);
    for (int i = 0; i < parts.Count(); ++i) {
        TLOMQuoteEntry* entry = AddNew();
        entry->Assign(parts.Items(i));
        entry->SetQuantity(1);
    }
}

void TLOMQuoteList::AddQuoteEntries(const TQuoteList& other) {
    // Copying a list into itself would keep reaching the lines it has just added.
    if (&other == this) return;
    TotalsHold hold(*this);
    for (int i = 0; i < other.Count(); ++i) {
        AddNew()->Assign(other.Items(i));
    }
}

void TLOMQuoteList::Clear() {
    TQuoteList::Clear();
    // During an entry read the description already read is kept.
    if (!ReadingEntries()) description_.clear();
}

void TLOMQuoteList::PrepareForReading() {
    TQuoteList::PrepareForReading();
    // Clearing the fields means a file that leaves them out reads back empty, not as "No Terms" or
    // "Default".
    app_.clear();
    appFile_.clear();
    termsGroup_.clear();
    description_.clear();
    discountSchedule_.clear();
}

void TLOMQuoteList::Assign(const TPersistent* source) {
    // The base copies the entries, file name and contact information; the fields below follow,
    // ScheduleExpiration included.
    TQuoteList::Assign(source);
    if (auto* s = dynamic_cast<const TLOMQuoteList*>(source); s && s != this) {
        currency_ = s->currency_;
        partRef_ = s->partRef_;
        description_ = s->description_;
        termsGroup_ = s->termsGroup_;
        discountSchedule_ = s->discountSchedule_;
        scheduleExpiration_ = s->scheduleExpiration_;
    }
}

const TClassInfo& TLOMQuoteList::StaticClass() {
    using L = TLOMQuoteList;
    static const TClassInfo* info = [] {
        ClassBuilder<L> b("TLOMQuoteList", &TQuoteList::StaticClass());
        b.Prop("App", TypeString(), &L::App, &L::SetApp)
            .Prop("AppFile", TypeString(), &L::AppFile, &L::SetAppFile)
            .Prop("TermsGroup", TypeString(), &L::TermsGroup, &L::SetTermsGroup)
            .Prop("Description", TypeString(), &L::Description, &L::SetDescription)
            .Prop("DiscountSchedule", TypeString(), &L::DiscountSchedule, &L::SetDiscountSchedule)
            .Prop("ContactInfo", TContactInformation::StaticClass().TypeInfo(), &L::ContactInfo, &L::SetContactInfo)
            .Prop("CurrencyType", TypeTCurrencyType(), &L::CurrencyType, &L::SetCurrencyType)
            .Prop("PartRef", TypeTPartRef(), &L::PartRef, &L::SetPartRef);
        return b.Build();
    }();
    return *info;
}

void RegisterQuoteClasses() {
    // Each class must be registered before a record that names it can be read.
    RegisterClass(TContactInformation::StaticClass());
    RegisterClass(TContactInformationList::StaticClass());
    RegisterClass(TVRIXSiteInformation::StaticClass());
    RegisterClass(TCompanyContact::StaticClass());
    RegisterClass(TSalesContact::StaticClass());
    RegisterClass(TLOMQuoteEntry::StaticClass());
    RegisterClass(TQuoteList::StaticClass());
    RegisterClass(TLOMQuoteList::StaticClass());
    RegisterClass(TLOMPartList::StaticClass());
}

}  // namespace ortello
