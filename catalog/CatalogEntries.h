// Catalog entries: the discount state common to nodes and parts, part entries
// with their price table, and the catalog entry with its published field vocabulary.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "catalog/Currency.h"
#include "library/Classes.h"
#include "library/Persistent.h"
#include "library/SharedText.h"

namespace ortello {

enum TPartRef { prVelmar, prCustomer, prCustomer1 };
const TTypeInfo* TypeTPartRef();

// Program-wide values read by every node and entry.
TCurrencyType CurrentCurrency();
void SetCurrentCurrency(TCurrencyType c);
TPartRef CurrentPartRef();
void SetCurrentPartRef(TPartRef r);

// Graphic file names; each item carries the hash of its upper-cased text.
class TGraphicFiles {
public:
    static TGraphicFiles& Instance();
    // Index of the name (hash, then case-insensitive text), appending it when new.
    int IndexOrAdd(std::string_view name);
    int IndexOf(std::string_view name) const;
    int Count() const { return static_cast<int>(names_.size()); }
    const std::string& Name(int i) const { return names_.at(static_cast<size_t>(i)); }
    void Clear();

private:
    std::vector<std::string> names_;
    std::vector<uint32_t> hashes_;
    size_t last_ = 0;  // the name found last
};

class TLOMBaseNode;

class TCurrencyNode : public TQorPersistent {
    ORTELLO_CLASS()
public:
    virtual TCurrencyType ReadCurrency() const { return CurrentCurrency(); }
    virtual void WriteCurrency(TCurrencyType c) { SetCurrentCurrency(c); }
    TCurrencyType GetCurrencyType() const { return ReadCurrency(); }
    void SetCurrencyType(TCurrencyType c) { WriteCurrency(c); }
};

class TBaseNode : public TCurrencyNode {
    ORTELLO_CLASS()
public:
    TLOMBaseNode* Parent() const { return parent_; }
    void SetParent(TLOMBaseNode* p) { parent_ = p; }
    double Discount() const { return discount_; }
    double BaselineDiscount() const { return baseline_; }
    void SetBaselineDiscount(double v) { baseline_ = v; }
    bool DiscountAssigned() const { return assigned_; }
    void SetDiscountAssigned(bool v) { assigned_ = v; }

    virtual std::string ReadDiscGrps() const { return {}; }
    virtual void WriteDiscGrps(std::string_view) {}
    virtual void SetDiscount(double v) {
        if (v != discount_) discount_ = v;
    }
    virtual std::string GetKey() const { return {}; }
    virtual bool AllChildrenCarryDiscount() const { return true; }
    virtual bool HasDiscountValue(double x) const { return discount_ == x; }
    virtual bool ChildNodesHaveDiscount(double) const { return true; }
    virtual bool PartsHaveDiscount(double) const { return HasDiscountValue(discount_); }
    virtual void ResetDiscount();
    virtual void CollectCommonDiscount() {}
    virtual void BuildPath() {}
    virtual bool CheckUniformDiscount() { return HasDiscountValue(discount_); }
    virtual void RestoreDiscount();

    void Assign(const TPersistent* source) override;

protected:
    // Field copies without type checks; Assign casts once at the most derived level.
    void CopyNode(const TBaseNode& s);
    double discount_ = 0;

private:
    TLOMBaseNode* parent_ = nullptr;
    double baseline_ = 0;
    bool assigned_ = false;
};

struct TPriceBlock {
    double Measure[kCurrencyCount] = {};
    double Price[kCurrencyCount] = {};
};

// The short descriptive texts of a catalog entry (codes, categories, frequencies,
// document lists). A catalog repeats a few hundred combinations of them across a
// million parts, so entries share one interned set per combination.
struct TEntryCodes {
    enum Field {
        Specmaster, EndingFreq, BegFreq, DiscGrps, ProdCat, AvailCode, DiscCats,
        Docs0,  // four document lists, in TBaseDAVEntry::TDocList order
        FieldCount = Docs0 + 4
    };
    std::array<TText, FieldCount> Text;
    // Of a set lent to a loader's entries: the shared set equal to it, kept while
    // nothing changes it (a catalog's lines mostly repeat the one before).
    const TEntryCodes* Settled = nullptr;

    // The shared set with these texts; the same pointer for equal sets. Never freed.
    static const TEntryCodes* Intern(const TEntryCodes& codes);
    static const TEntryCodes* Empty();
};

// What few part entries carry: kept in one block made on first use, so that a
// million entries without them stay small.
struct TEntryRare {
    TText RootPartNumber;
    TText SmartPartNo;
    TText CrossRef[2];                        // XRef, SecondXRef
    std::unique_ptr<double[]> ListMeasure;    // prices per unit of length; null while all are zero
    std::unique_ptr<TPriceBlock> Working;     // null while equal to the list prices
    std::unique_ptr<std::array<std::unique_ptr<TStringList>, 4>> Docs;  // document lists asked for by name
    double VavuzeListPrice = 0;
    uint32_t RootHash = 0;
};

// Memory an entry's texts can be laid out in for good (a catalog's arena); see
// TText::Fixed.
class TTextPlace {
public:
    virtual void* Allocate(size_t bytes, size_t align) = 0;

protected:
    ~TTextPlace() = default;
};

class TBasePartEntry;

// While one lives, the part number, description and default part number of the
// entry it points at are laid out in place as they are set, not made on the
// heap and moved there after: a loader reads each line straight into an entry
// of its arena. One thread's setters only; the entry must live in that place.
class TEntryTextPlacing {
public:
    explicit TEntryTextPlacing(TTextPlace& place);
    ~TEntryTextPlacing();
    TEntryTextPlacing(const TEntryTextPlacing&) = delete;
    TEntryTextPlacing& operator=(const TEntryTextPlacing&) = delete;
    void PointAt(const TBasePartEntry* entry);

private:
    TTextPlace* place_;
    const TEntryTextPlacing* outer_;
    const TBasePartEntry* entry_ = nullptr;
    friend class TBasePartEntry;
};

class TBasePartEntry : public TBaseNode {
    ORTELLO_CLASS()
public:
    TBasePartEntry();
    ~TBasePartEntry() override;

    std::string_view DefaultPartNo() const { return defaultPartNo_; }
    // An equal text is kept: mostly the part number's own, shared.
    void SetDefaultPartNo(std::string_view v) {
        if (defaultPartNo_.view() != v) defaultPartNo_ = OwnText(v);
    }
    uint32_t PartNoHash() const { return partNoHash_; }
    std::string_view Desc() const { return desc_; }
    int SortIndex() const { return sortIndex_; }
    void SetSortIndex(int v) { sortIndex_ = v; }
    std::string_view RootPartNumber() const { return rare_ ? rare_->RootPartNumber.view() : std::string_view(); }
    void SetRootPartNumber(std::string_view v);
    uint32_t RootPartNumberHash() const { return rare_ ? rare_->RootHash : 0; }
    int MasterPosition() const { return masterPosition_; }
    void SetMasterPosition(int v) { masterPosition_ = v; }

    virtual std::string GetPartNumber() const;
    virtual void SetPartNumber(std::string_view) {}
    // The entry as the entry copy controller formats it.
    virtual std::string GetCopyText() const;
    virtual double GetPrice() const;
    virtual void SetPrice(double v);
    virtual double GetIndexedPrice(int i) const;
    virtual void SetDesc(std::string_view v) { desc_ = OwnText(v); }
    virtual void SetIndexedPrice(int i, double v);
    virtual double GetMeasurePrice(int i) const;
    virtual void SetMeasurePrice(int i, double v);
    virtual std::string GetPartNo(int) const { return {}; }
    virtual void SetPartNo(int, std::string_view) {}

    // The currency prices are read in; entries of quotations override it.
    virtual TCurrencyType PriceCurrency() const { return ReadCurrency(); }
    // Working prices back to the loaded list prices.
    void RestoreListPrices() {
        if (rare_) rare_->Working.reset();
    }
    double ListIndexedPrice(int i) const;
    double ListMeasurePrice(int i) const;
    // The symbol of the entry's currency and GetPrice as currency amount text.
    std::string FormattedPrice() const;

    void ResetDiscount() override;
    void Assign(const TPersistent* source) override;
    // Prices, default part number and the rarely filled columns back to empty: a
    // record read into a cleared entry takes nothing from the one before it.
    void Clear() override;

protected:
    void CopyPartEntry(const TBasePartEntry& s);
    // v: a text of this entry's, shared (one laid out in place is aliased, not copied).
    void ShareDefaultPartNo(const TText& v) { defaultPartNo_ = TText::Alias(v); }
    void SetPartNoHash(uint32_t h) { partNoHash_ = h; }
    double WorkingPrice(int i) const {
        return rare_ && rare_->Working ? rare_->Working->Price[i] : listPrice_[i];
    }
    double WorkingMeasure(int i) const {
        return rare_ && rare_->Working ? rare_->Working->Measure[i] : ListMeasure(i);
    }
    TPriceBlock& MutableWorking();
    // A text for one of the entry's own fields: in place while a placing points at it.
    TText OwnText(std::string_view v) const;
    const TEntryRare* RareOrNull() const { return rare_.get(); }
    TEntryRare& Rare() const;

private:
    double ListMeasure(int i) const { return rare_ && rare_->ListMeasure ? rare_->ListMeasure[i] : 0.0; }

    // The four-byte fields first: they fill the space the base leaves after its flag.
    uint32_t partNoHash_ = 0;
    int sortIndex_ = -1;
    int masterPosition_ = -1;
    TText defaultPartNo_;
    TText desc_;
    double listPrice_[kCurrencyCount] = {};
    mutable std::unique_ptr<TEntryRare> rare_;
};

class TBaseDAVEntry : public TBasePartEntry {
    ORTELLO_CLASS()
public:
    TBaseDAVEntry();
    ~TBaseDAVEntry() override;

    int GraphicIndex() const { return graphicIndex_; }
    void SetGraphicIndex(int v) { graphicIndex_ = v; }
    std::string_view Specmaster() const { return Code(TEntryCodes::Specmaster); }
    void SetSpecmaster(std::string_view v) { SetCode(TEntryCodes::Specmaster, v); }
    std::string_view EndingFreq() const { return Code(TEntryCodes::EndingFreq); }
    void SetEndingFreq(std::string_view v) { SetCode(TEntryCodes::EndingFreq, v); }
    std::string_view PartNo() const { return partNo_; }
    std::string_view XRef() const { return CrossRef(0); }
    std::string_view SecondXRef() const { return CrossRef(1); }
    void SetPartNoText(std::string_view v) { SetPartNo(0, v); }
    // DefaultPartNo takes the part number's text, shared rather than copied.
    void DefaultPartNoFromPartNo() { ShareDefaultPartNo(partNo_); }
    void SetXRef(std::string_view v) { SetPartNo(1, v); }
    void SetSecondXRef(std::string_view v) { SetPartNo(2, v); }
    std::string_view BegFreq() const { return Code(TEntryCodes::BegFreq); }
    void SetBegFreq(std::string_view v) { SetCode(TEntryCodes::BegFreq, v); }
    std::string_view DiscGrps() const { return Code(TEntryCodes::DiscGrps); }
    void SetDiscGrps(std::string_view v) { SetCode(TEntryCodes::DiscGrps, v); }
    std::string_view ProdCatText() const { return Code(TEntryCodes::ProdCat); }
    virtual void SetProdCat(std::string_view v) { SetCode(TEntryCodes::ProdCat, v); }
    double VavuzeListPrice() const { return RareOrNull() ? RareOrNull()->VavuzeListPrice : 0.0; }
    void SetVavuzeListPrice(double v);
    std::string_view Avail_Code() const { return Code(TEntryCodes::AvailCode); }
    void SetAvail_Code(std::string_view v) { SetCode(TEntryCodes::AvailCode, v); }
    std::string_view DiscCats() const { return Code(TEntryCodes::DiscCats); }
    void SetDiscCats(std::string_view v) { SetCode(TEntryCodes::DiscCats, v); }
    double AddtlCost() const { return addtlCost_; }
    void SetAddtlCost(double v) { addtlCost_ = v; }
    std::string_view SmartPartNo() const { return RareOrNull() ? RareOrNull()->SmartPartNo.view() : std::string_view(); }
    void SetSmartPartNo(std::string_view v);

    enum TDocList { dlInstrBulletins, dlRefInfo, dlInstallInst, dlAppBriefs };
    // Kept as shared comma text until first asked for as a list: a catalog's
    // entries mostly repeat a few document lists.
    TStringList* Documents(TDocList which) const;
    bool HasDocuments(TDocList which) const;
    // Comma text of the list, already normalised by the caller.
    void SetDocumentsText(TDocList which, TText commaText);
    TStringList* Instr_Bulletins() const { return Documents(dlInstrBulletins); }
    TStringList* Ref_Info() const { return Documents(dlRefInfo); }
    TStringList* Install_Inst() const { return Documents(dlInstallInst); }
    TStringList* App_Briefs() const { return Documents(dlAppBriefs); }

    virtual std::string GetExtendedPriceText() const { return {}; }
    virtual std::string GetProdCat() const { return std::string(ProdCatText()); }

    std::string GetPartNo(int i) const override;
    void SetPartNo(int i, std::string_view v) override;
    std::string GetPartNumber() const override;

    void Clear() override;
    void Assign(const TPersistent* source) override;
    // A loader's entry reads its fields into lent, a set the loader keeps from
    // line to line, every field counting as empty until its column sets it: the
    // columns mostly repeat the texts already there. lent outlives the seeding.
    void SeedCodes(TEntryCodes& lent);
    // After the load into the entry: its fields as one shared set again.
    void SettleCodes();

protected:
    void CopyDAVEntry(const TBaseDAVEntry& s);

private:
    using TDocLists = std::array<std::unique_ptr<TStringList>, 4>;
    std::string_view CrossRef(int i) const {
        return RareOrNull() ? RareOrNull()->CrossRef[i].view() : std::string_view();
    }
    const TText& CodeText(size_t f) const {
        return (codesUnset_ >> f) & 1 ? EmptyText() : codes_->Text[f];
    }
    static const TText& EmptyText();
    std::string_view Code(TEntryCodes::Field f) const { return CodeText(f).view(); }
    void SetCode(TEntryCodes::Field f, std::string_view v);
    // Sets field f to the text v, made by make() only where the stored text differs.
    template <class Make>
    void StoreCode(size_t f, std::string_view v, Make&& make);
    // An entry's own set, made on its first change; shared sets are immutable.
    TEntryCodes& OwnCodes() { return ownsCodes_ ? const_cast<TEntryCodes&>(*codes_) : MakeOwnCodes(); }
    TEntryCodes& MakeOwnCodes();
    void ReleaseCodes();
    // The shared set with what the fields read as now, lists handed out included.
    const TEntryCodes* SettledCodes() const;

    int graphicIndex_ = -1;
    bool ownsCodes_ = false;
    bool lentCodes_ = false;  // the own set is a loader's, not to be freed
    // Fields of an own set that count as empty: Clear keeps their old texts, so a
    // loader's template that is cleared for every line mostly finds the next line's
    // value already there.
    uint16_t codesUnset_ = 0;
    // Shared (interned) unless ownsCodes_; never null.
    const TEntryCodes* codes_ = TEntryCodes::Empty();
    TText partNo_;
    double addtlCost_ = 0;
};

class TLOMEntry : public TBaseDAVEntry {
    ORTELLO_CLASS()
public:
    // The catalog explorer's item that stands for the entry's node; not owned.
    void* ViewLink() const { return viewLink_; }
    void SetViewLink(void* v) { viewLink_ = v; }

    // Published accessors.
    std::string ListPriceText() const;
    std::string DescriptionText() const { return std::string(Desc()); }
    std::string GraphicFile() const;
    void SetGraphicFile(std::string_view name);
    void SetProdCat(std::string_view v) override;
    double Price() const { return GetPrice(); }
    std::string PartNumberText() const { return GetPartNumber(); }
    double USPrice() const { return GetIndexedPrice(ctUSDollar); }
    void SetUSPrice(double v) { SetIndexedPrice(ctUSDollar, v); }
    void SetDiscountValue(double v) { SetDiscount(v); }
    void Assign(const TPersistent* source) override;

private:
    void* viewLink_ = nullptr;
};

// The picture for a stored graphic name under the images folder, or empty.
std::string ResolveGraphicFile(std::string_view storedName);

// Where part entries take their copy text from (the entry copy controller);
// without one the copy text is empty.
using TCopyTextSource = std::string (*)(const TBasePartEntry& entry);
void SetCopyTextSource(TCopyTextSource source);

// Property type of the string-list columns.
const TTypeInfo* TypeTStrings();

void RegisterCatalogEntryClasses();

}  // namespace ortello
