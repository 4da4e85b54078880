/*
 * Reads site price update INI files into a header, a list of sites holding parts, and a quote
 * list. LoadFile and LoadText both build a TQORINIFile and pass it to Load. Load clears the
 * header, reads the Header section, then reads each numbered site section and its numbered part
 * lines. It fills gaps in the parts from the attached catalog when there is one, and rebuilds the
 * quote list from every part before raising OnSPUPLoaded. Part fields are applied through the
 * property editor of the matching published property, and SetDAVData with Notification keep the
 * catalog pointer from outliving the catalog.
 */
#include "salesdata/SitePriceUpdate.h"

#include <unordered_map>
#include <vector>

#include "library/PartRecords.h"
#include "library/PropertyEditors.h"
#include "library/SectionIniFile.h"

namespace ortello {

const TTypeInfo* TypeTUoM() {
    // The names follow TUoM's declaration order, so each name's index is its enum value: feet 0,
    // each 1, meter 2.
    static const TTypeInfo* t = MakeEnumType("TUoM", {"feet", "each", "meter"});
    return t;
}


// ---------------------------------------------------------------- TSPUPHeader

const TClassInfo& TSPUPHeader::StaticClass() {
    using C = TSPUPHeader;
    // Each Text entry publishes one slot of texts_ under the key it has in the Header section.
    static const TClassInfo& info = *ClassBuilder<C>("TSPUPHeader", &TQorPersistent::StaticClass())
                                         .Text("CompanyName", hfCompanyName)
                                         .Text("Author", hfAuthor)
                                         .Text("Date", hfDate)
                                         .Text("JobNumber", hfJobNumber)
                                         .Text("ProposalNumber", hfProposalNumber)
                                         .Text("FileName", hfFileName)
                                         .Text("FilePath", hfFilePath)
                                         .Text("Site", hfSite)
                                         .Text("App", hfApp)
                                         .Build();
    return info;
}

void TSPUPHeader::Clear() {
    // The nine slots remain and are only emptied, so a key missing from the next file reads as
    // empty instead of keeping the old value.
    for (std::string& t : texts_) t.clear();
}

// Another header copies all texts at once; any other source goes to the base class.
void TSPUPHeader::Assign(const TPersistent* source) {
    if (auto* s = dynamic_cast<const TSPUPHeader*>(source))
        texts_ = s->texts_;
    else
        TQorPersistent::Assign(source);
}

// ---------------------------------------------------------------- TSPUPSitePart

const TClassInfo& TSPUPSitePart::StaticClass() {
    using C = TSPUPSitePart;
    // Stored(false) follows Price, so only that property, whose value depends on the current
    // currency, is left out when a part is written.
    static const TClassInfo& info = *ClassBuilder<C>("TSPUPSitePart", &TBaseDAVEntry::StaticClass())
                                         .Prop("UoM", TypeTUoM(), &C::UoM, &C::SetUoM)
                                         .Prop("RootPartNumber", TypeString(), &C::RootPartNumber,
                                               &C::SetRootPartNumber)
                                         .Prop("Quantity", TypeInteger(), &C::Quantity, &C::SetQuantity)
                                         .Prop("PartNo", TypeString(), &C::PartNo, &C::SetPartNoText)
                                         .Prop("Desc", TypeString(), &C::Desc, &C::SetDesc)
                                         .Prop("Price", TypeDouble(), &C::Price, &C::SetPrice)
                                         .Stored(false)
                                         .Build();
    return info;
}

void TSPUPSitePart::Assign(const TPersistent* source) {
    // The base copies the catalog-entry fields; quantity and unit of measure live only in this
    // class and are copied after it.
    TBaseDAVEntry::Assign(source);
    if (auto* s = dynamic_cast<const TSPUPSitePart*>(source)) {
        quantity_ = s->quantity_;
        uom_ = s->uom_;
    }
}

void TSPUPSitePart::ReadLine(std::string_view line) {
    // Position i of a line sets property kFields[i]: "5|each|ABC" sets Quantity 5, UoM each and
    // RootPartNumber ABC and leaves the other three.
    static constexpr const char* kFields[] = {"Quantity", "UoM", "RootPartNumber", "PartNo", "Desc", "Price"};
    std::vector<std::string_view> fields;
    SplitPartFields(line, '|', fields);
    // Fields past the sixth are ignored, and a short line sets only its leading properties.
    const size_t n = std::min(fields.size(), std::size(kFields));
    for (size_t i = 0; i < n; ++i) {
        const std::string_view text = TrimView(fields[i]);
        // An empty field keeps the earlier value instead of clearing it.
        if (text.empty()) continue;
        const TPropInfo* prop = ClassInfo().FindProperty(kFields[i]);
        try {
            // The editor converts the text by the property's type: an integer for Quantity, an
            // enum name for UoM, a double for Price.
            CreateEditor(this, prop)->SetValue(text);
        } catch (const Exception&) {
            // A value that does not convert leaves the property as it was.
        }
    }
}

// ---------------------------------------------------------------- sites

const TClassInfo& TSPUPSite::StaticClass() {
    using C = TSPUPSite;
    // Like the header, the five site texts are published under their key names; the numbered part
    // keys are read separately by ReadSites.
    static const TClassInfo& info = *ClassBuilder<C>("TSPUPSite", &TQORObjectList::StaticClass())
                                         .Text("SiteName", sfSiteName)
                                         .Text("SiteNumber", sfSiteNumber)
                                         .Text("ShipToCity", sfShipToCity)
                                         .Text("ShipToStateProvince", sfShipToStateProvince)
                                         .Text("ShipToCountry", sfShipToCountry)
                                         .Build();
    return info;
}

const TClassInfo& TSPUPSites::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TSPUPSites>("TSPUPSites", &TQorPersistList::StaticClass()).Build();
    return info;
}

// ---------------------------------------------------------------- TSPUPFile

const TClassInfo& TSPUPFile::StaticClass() {
    using C = TSPUPFile;
    static const TClassInfo& info =
        *ClassBuilder<C>("TSPUPFile", &TComponent::StaticClass())
             .Prop("DAVData", TLOMNodeData::StaticClass().TypeInfo(), &C::DAVData, &C::SetDAVData)
             .Event("OnSPUPLoaded", TypeTNotifyEvent(), &C::OnSPUPLoaded)
             .Event("OnAddSPUPParts", TypeTNotifyEvent(), &C::OnAddSPUPParts)
             .Build();
    return info;
}

// The header, sites and quote list exist for the whole life of the object, and each load refills
// them in place.
TSPUPFile::TSPUPFile(TComponent* owner)
    : TComponent(owner),
      header_(std::make_unique<TSPUPHeader>()),
      sites_(std::make_unique<TSPUPSites>()),
      quoteList_(std::make_unique<TLOMQuoteList>()) {}

// Detaching removes the free notification held by the catalog, so destroying the catalog later
// does not call into this freed object.
TSPUPFile::~TSPUPFile() { SetDAVData(nullptr); }

void TSPUPFile::SetDAVData(TLOMNodeData* catalog) {
    // Setting the same catalog again returns here and leaves the registration as it is.
    if (catalog == davData_) return;
    if (davData_) davData_->RemoveFreeNotification(this);
    davData_ = catalog;
    if (davData_) davData_->FreeNotification(this);
}

void TSPUPFile::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Once the catalog is destroyed the pointer is cleared, and later loads skip CompleteParts.
    if (operation == TOperation::opRemove && component == davData_) davData_ = nullptr;
}

// %3.3d pads to at least three digits: 1 gives "Site 001 DAV", 12 gives "Site 012 DAV", and 1000
// gives four digits.
std::string TSPUPFile::SiteSectionName(int number) { return Fmt("Site %3.3d DAV", number); }

void TSPUPFile::LoadFile(const std::string& fileName) {
    TQORINIFile ini(fileName);
    Load(ini);
}

void TSPUPFile::LoadText(std::string_view text) {
    TQORINIFile ini;
    ini.SetText(text);
    Load(ini);
}

void TSPUPFile::Load(TQORINIFile& ini) {
    // A header value the new file leaves out must not carry over from the last
    // file: App and FileName choose the quotation that receives the parts.
    header_->Clear();
    header_->ReadFromINISection(ini, "Header");
    // Sites are read before the catalog step, which walks the parts read here.
    ReadSites(ini);
    // Without a catalog the parts keep only what their lines gave.
    if (davData_) CompleteParts();
    BuildQuoteList();
    // Raised after the quote list is rebuilt, so handlers see this file's lines.
    if (OnSPUPLoaded) OnSPUPLoaded(this);
}

void TSPUPFile::ReadSites(TQORINIFile& ini) {
    sites_->Clear();
    TStringList lines;
    // Numbering starts at 1 and stops at the first missing section: with sections 1, 2 and 4, only
    // two sites are read.
    for (int number = 1;; ++number) {
        const std::string section = SiteSectionName(number);
        if (!ini.SectionExists(section)) break;
        auto site = std::make_unique<TSPUPSite>();
        site->ReadFromINISection(ini, section);
        // The part keys "1", "2", ... up to the first one missing; the first
        // line of a key counts, as for every INI value.
        ini.ReadSectionValues(section, lines);
        // Keys are upper-cased, and try_emplace keeps the first line of a repeated key. The views
        // point into lines, which stays unchanged until the next site's ReadSectionValues.
        std::unordered_map<std::string, std::string_view> values;
        for (int i = 0; i < lines.Count(); ++i) {
            const std::string& line = lines[i];
            const size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            values.try_emplace(UpperCase(std::string_view(line).substr(0, eq)),
                               std::string_view(line).substr(eq + 1));
        }
        // The reference is taken before the unique_ptr moves into the list; the object keeps its
        // address.
        TSPUPSite& s = *site;
        sites_->Add(std::move(site));
        for (int key = 1;; ++key) {
            // Keys are looked up as plain decimal text, so a key written "01" is not found and
            // ends that site's parts.
            const auto it = values.find(IntToStr(key));
            if (it == values.end()) break;
            // AddNew creates an item of the site's ItemClass, TSPUPSitePart, which is what makes
            // this cast hold.
            auto* part = static_cast<TSPUPSitePart*>(s.AddNew());
            part->ReadLine(it->second);
        }
    }
}

void TSPUPFile::FillFromCatalog(TSPUPSitePart& part) const {
    // Looks the part up by PartNo; a part not in the catalog keeps the description and price from
    // its line.
    const int i = davData_->GetParts().FindByPartNo(part.PartNo());
    if (i < 0) return;
    const TLOMEntry& e = *davData_->GetParts().Entry(i);
    part.SetDesc(e.Desc());
    // The price is taken in the currency current at load time, which BuildQuoteList sets on the
    // list.
    part.SetPrice(e.GetIndexedPrice(CurrentCurrency()));
    part.SetProdCat(e.ProdCatText());
}

void TSPUPFile::CompleteParts() {
    for (int s = 0; s < sites_->Count(); ++s) {
        const TSPUPSite& site = *sites_->Site(s);
        for (int p = 0; p < site.Count(); ++p) {
            TSPUPSitePart& part = *site.Part(p);
            // A part without a root number is looked up by PartNo, and a catalog match replaces
            // the description and price from the line.
            if (part.RootPartNumber().empty()) {
                FillFromCatalog(part);
                continue;
            }
            // For a part with a root number, PartNo defaults to the root. The catalog is consulted
            // only when the description is empty or the price is 0: root ABC with no PartNo and
            // price 0 looks up ABC and takes its description and price.
            if (part.PartNo().empty()) part.SetPartNoText(part.RootPartNumber());
            if (part.Desc().empty() || part.Price() == 0) FillFromCatalog(part);
            // The product category falls back to the root's catalog entry when PartNo's entry gave
            // none.
            if (part.ProdCatText().empty()) {
                const int i = davData_->GetParts().FindByPartNo(part.RootPartNumber());
                if (i >= 0) part.SetProdCat(davData_->GetParts().Entry(i)->ProdCatText());
            }
        }
    }
}

void TSPUPFile::BuildQuoteList() {
    TLOMQuoteList& q = *quoteList_;
    q.BeginUpdate();
    // Only the parts of this load remain, and totals are recalculated once after EndUpdate.
    q.Clear();
    // The parts were priced in the current currency; the lines keep those prices there.
    q.SetCurrencyType(CurrentCurrency());
    for (int s = 0; s < sites_->Count(); ++s) {
        const TSPUPSite& site = *sites_->Site(s);
        for (int p = 0; p < site.Count(); ++p) {
            const TSPUPSitePart& part = *site.Part(p);
            // One quote line per part, in site order and then part order; a site without parts
            // adds nothing.
            TLOMQuoteEntry& e = *q.AddNew();
            e.SetQuantity(part.Quantity());
            e.SetPrice(part.GetPrice());
            e.SetDesc(part.Desc());
            e.SetPartNoText(part.PartNo());
            e.SetProdCat(part.ProdCatText());
            // A new line keeps its default root number when the part has none.
            if (!part.RootPartNumber().empty()) e.SetRootPartNumber(part.RootPartNumber());
        }
    }
    q.EndUpdate();
    q.RecalculateTotals();
}

void RegisterSitePriceUpdateClasses() {
    // This function has no guard of its own; RegisterSalesDataClasses calls it once, behind its
    // flag.
    RegisterClass(TSPUPHeader::StaticClass());
    RegisterClass(TSPUPSitePart::StaticClass());
    RegisterClass(TSPUPSite::StaticClass());
    RegisterClass(TSPUPSites::StaticClass());
    RegisterClass(TSPUPFile::StaticClass());
}

}  // namespace ortello
