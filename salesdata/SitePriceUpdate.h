// Site price update files: what the sibling planning programs hand back.
//
// A sectioned INI file (Windows-1252):
//
//   [Header]
//   CompanyName=...   Author, Date, JobNumber, ProposalNumber, FileName, FilePath, Site, App
//   [Site 001 DAV]
//   SiteName=...      SiteNumber, ShipToCity, ShipToStateProvince, ShipToCountry
//   1=Quantity|UoM|RootPartNumber|PartNo|Desc|Price
//   2=...
//   [Site 002 DAV]
//
// Sites are read up to the first missing number, part lines up to the first
// missing key. Each part is completed from the catalog (description, price in
// the current currency, product category) and every part of every site becomes
// one line of the quote list that callers add to a quotation.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "catalog/CatalogDatabase.h"
#include "catalog/CatalogEntries.h"
#include "catalog/QuoteModel.h"
#include "library/Persistent.h"

namespace ortello {

class TQORINIFile;

enum class TUoM { feet, each, meter };
const TTypeInfo* TypeTUoM();

class TSPUPHeader : public TQorPersistent {
    ORTELLO_CLASS()
public:
    enum TField { hfCompanyName, hfAuthor, hfDate, hfJobNumber, hfProposalNumber, hfFileName, hfFilePath, hfSite, hfApp };
    static constexpr int kFieldCount = hfApp + 1;

    const std::string& Text(TField f) const { return texts_[f]; }
    void SetText(TField f, std::string_view v) { texts_[f].assign(v); }
    const std::string& App() const { return texts_[hfApp]; }
    const std::string& FileName() const { return texts_[hfFileName]; }

    void Clear() override;
    void Assign(const TPersistent* source) override;

private:
    std::array<std::string, kFieldCount> texts_;
};

class TSPUPSitePart : public TBaseDAVEntry {
    ORTELLO_CLASS()
public:
    TUoM UoM() const { return uom_; }
    void SetUoM(TUoM v) { uom_ = v; }
    int Quantity() const { return quantity_; }
    void SetQuantity(int v) { quantity_ = v; }
    // The price in the current currency (not stored).
    double Price() const { return GetPrice(); }

    // The catalog-entry part, then Quantity and UoM.
    void Assign(const TPersistent* source) override;

    // Applies one part line: fields Quantity|UoM|RootPartNumber|PartNo|Desc|Price,
    // each set from its trimmed text when that is not empty; a field that does
    // not convert is skipped.
    void ReadLine(std::string_view line);

private:
    TUoM uom_ = TUoM::feet;
    int quantity_ = 0;
};

class TSPUPSite : public TQORObjectList {
    ORTELLO_CLASS()
public:
    enum TField { sfSiteName, sfSiteNumber, sfShipToCity, sfShipToStateProvince, sfShipToCountry };
    static constexpr int kFieldCount = sfShipToCountry + 1;

    TSPUPSite() : TQORObjectList(true) {}
    const std::string& Text(TField f) const { return texts_[f]; }
    void SetText(TField f, std::string_view v) { texts_[f].assign(v); }
    TSPUPSitePart* Part(int i) const { return static_cast<TSPUPSitePart*>(Items(i)); }
    const TClassInfo* ItemClass() const override { return &TSPUPSitePart::StaticClass(); }

private:
    std::array<std::string, kFieldCount> texts_;
};

class TSPUPSites : public TQorPersistList {
    ORTELLO_CLASS()
public:
    TSPUPSites() : TQorPersistList(true) {}
    TSPUPSite* Site(int i) const { return static_cast<TSPUPSite*>(Items(i)); }
};

class TSPUPFile : public TComponent {
    ORTELLO_CLASS()
public:
    explicit TSPUPFile(TComponent* owner = nullptr);
    ~TSPUPFile() override;

    // The catalog the parts are completed from; forgotten when it goes away.
    TLOMNodeData* DAVData() const { return davData_; }
    void SetDAVData(TLOMNodeData* catalog);
    TNotifyEvent OnSPUPLoaded;
    // For the host; nothing here raises it.
    TNotifyEvent OnAddSPUPParts;

    TSPUPHeader& Header() const { return *header_; }
    TSPUPSites& Sites() const { return *sites_; }
    // The quote list built by the last LoadFile, priced in the currency that
    // was current then.
    TLOMQuoteList& QuoteList() const { return *quoteList_; }

    // Reads header and sites (a missing file reads as an empty one), completes
    // the parts from the catalog when there is one, builds the quote list and
    // raises OnSPUPLoaded. Nothing of an earlier file remains.
    void LoadFile(const std::string& fileName);
    // The same over the file's text (UTF-8).
    void LoadText(std::string_view text);

    // "Site 001 DAV" for 1.
    static std::string SiteSectionName(int number);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void Load(TQORINIFile& ini);
    void ReadSites(TQORINIFile& ini);
    void CompleteParts();
    void FillFromCatalog(TSPUPSitePart& part) const;
    void BuildQuoteList();

    std::unique_ptr<TSPUPHeader> header_;
    std::unique_ptr<TSPUPSites> sites_;
    std::unique_ptr<TLOMQuoteList> quoteList_;
    TLOMNodeData* davData_ = nullptr;
};

void RegisterSitePriceUpdateClasses();

}  // namespace ortello
