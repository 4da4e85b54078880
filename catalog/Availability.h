// Obsolete parts and availability codes: which obsolete part (or combination of
// parts) is replaced by which alternatives, written as small expressions, resolved
// against the obsolete-part list and the catalog, and shown as an HTML page.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/CatalogTree.h"
#include "library/ListComponents.h"

namespace ortello {

class TLOMNodeData;
class TAvailabilityCode;
class TGroupList;

// ---------------------------------------------------------------- obsolete parts

class TObsoletePart : public TBasePartEntry {
    ORTELLO_CLASS()
public:
    std::string_view PartNo() const { return partNo_; }
    void SetPartNoText(std::string_view v) { SetPartNo(0, v); }
    // One part number, whatever the index.
    std::string GetPartNo(int) const override { return partNo_; }
    void SetPartNo(int, std::string_view v) override;
    std::string GetPartNumber() const override { return partNo_; }
    double Price() const { return GetPrice(); }
    void Clear() override;
    void Assign(const TPersistent* source) override;

private:
    std::string partNo_;
};

class TObsoletePartList : public TBasePartList {
    ORTELLO_CLASS()
public:
    TObsoletePartList() : TBasePartList(true) {}
    explicit TObsoletePartList(bool owns) : TBasePartList(owns) {}
    const TClassInfo* ItemClass() const override { return &TObsoletePart::StaticClass(); }
    // Linear, case-insensitive; the first position or -1.
    int FindPartNo(std::string_view partNo) const override;
    TObsoletePart* Part(int i) const { return static_cast<TObsoletePart*>(Items(i)); }
};

class TObsoleteParts : public TVelmarDataListComponent {
    ORTELLO_CLASS()
public:
    explicit TObsoleteParts(TComponent* owner = nullptr);
    TObsoletePartList* Parts() const { return static_cast<TObsoletePartList*>(List()); }

protected:
    std::unique_ptr<TQORObjectList> CreateList() override;
};

// ---------------------------------------------------------------- expressions

// A part inside an availability expression.
class TLOMAvailEntry : public TLOMEntry {
    ORTELLO_CLASS()
public:
    bool Included() const { return included_; }
    void SetIncluded(bool v) { included_ = v; }
    void Assign(const TPersistent* source) override;

private:
    bool included_ = true;
};

class TLOMEntries : public TQorPersistList {
    ORTELLO_CLASS()
public:
    TLOMEntries() : TQorPersistList(true) {}
    const TClassInfo* ItemClass() const override { return &TLOMAvailEntry::StaticClass(); }
    TLOMAvailEntry* Entry(int i) const { return static_cast<TLOMAvailEntry*>(Items(i)); }
};

// Where a view drew a group; kept with the group, not used by the model.
struct TGroupLayout {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// One alternative of an expression: all its entries are required together.
class TGroup : public TPersistent {
    ORTELLO_CLASS()
public:
    // Groups are made by their list (TGroupList::AddGroup), which numbers them.
    TGroup();
    ~TGroup() override;

    int Number() const { return number_; }
    void SetNumber(int n) { number_ = n; }
    TGroupList* List() const { return list_; }
    TLOMEntries& Entries() { return *entries_; }
    const TLOMEntries& Entries() const { return *entries_; }
    int EntryCount() const { return entries_->Count(); }
    TLOMAvailEntry* Entry(int i) const { return entries_->Entry(i); }
    // Drawn by views as the state of a check box.
    int SelectionState() const { return selectionState_; }
    void SetSelectionState(int v) { selectionState_ = v; }
    TGroupLayout& Layout() { return layout_; }

    // Sum of the entries' prices (current currency, entry discount).
    double Price() const;
    // The price behind the first entry's currency symbol; a group without entries
    // gives the plain amount text.
    std::string PriceText() const;
    virtual std::string Caption() const;
    TLOMAvailEntry* AddEntry(std::string_view partNo);

    // Number, selection state and entries.
    void Assign(const TPersistent* source) override;

private:
    friend class TGroupList;
    TGroupList* list_ = nullptr;
    std::unique_ptr<TLOMEntries> entries_;
    TGroupLayout layout_;
    int number_ = 1;
    int selectionState_ = 0;
};

// Stands for keeping the obsolete part.
class TNoneGroup : public TGroup {
    ORTELLO_CLASS()
public:
    using TGroup::TGroup;
    std::string Caption() const override { return "Do Nothing"; }
};

class TGroupList {
public:
    explicit TGroupList(TAvailabilityCode* code = nullptr) : code_(code) {}
    TGroupList(const TGroupList&) = delete;
    TGroupList& operator=(const TGroupList&) = delete;

    TAvailabilityCode* Code() const { return code_; }
    int Count() const { return static_cast<int>(groups_.size()); }
    TGroup* Group(int i) const { return groups_.at(static_cast<size_t>(i)).get(); }
    // A new group of cls (TGroup or a descendant), numbered 1 + the groups
    // already here, appended.
    TGroup* AddGroup(const TClassInfo& cls);
    TGroup* AddGroup() { return AddGroup(TGroup::StaticClass()); }
    void Clear() { groups_.clear(); }
    // Recreates each group of source with its class, number, selection state and entries.
    void Assign(const TGroupList& source);
    // The first group's first entry, or null.
    TLOMAvailEntry* FirstEntry() const;

private:
    TAvailabilityCode* code_;
    std::vector<std::unique_ptr<TGroup>> groups_;
};

enum TTokenKind { tkStart = 0, tkSeparator = 2, tkWord = 3, tkEnd = 4 };
using TTokenEvent = std::function<void(const std::string& text, TTokenKind kind)>;

// Splits a text at blanks and parentheses; the parentheses come out as tokens of
// their own, blanks never.
class TStringParser {
public:
    virtual ~TStringParser() = default;
    void SetText(std::string_view text) { text_.assign(text); }
    const std::string& Text() const { return text_; }
    const std::string& Token() const { return token_; }
    char LastChar() const { return last_; }
    void Parse();
    TTokenEvent OnToken;

protected:
    virtual void DoToken(const std::string& text, TTokenKind kind);
    TGroup* current_ = nullptr;

private:
    void Emit(const std::string& text, TTokenKind kind);
    std::string text_;
    std::string token_;
    char last_ = 0;
};

// Builds groups from an expression: "(" starts an alternative, AND and OR are for
// the human reader, every other word is a part number.
class TExpressionParser : public TStringParser {
public:
    TGroupList* Target() const { return target_; }
    // A different target becomes the target and is emptied.
    void SetTarget(TGroupList* target);
    // Parses text into the target.
    void ParseInto(TGroupList& target, std::string_view text);

protected:
    void DoToken(const std::string& text, TTokenKind kind) override;

private:
    TGroupList* target_ = nullptr;
};

// ---------------------------------------------------------------- availability codes

class TAvailabilityCode : public TQorPersistent {
    ORTELLO_CLASS()
public:
    TAvailabilityCode();
    ~TAvailabilityCode() override;

    const std::string& PartNum() const { return partNum_; }
    void SetPartNum(std::string_view v) {
        partNum_.assign(v);
        expression_.assign(v);
    }
    // PartNum as it was set: resolving replaces PartNum by the first obsolete part
    // and parses this text, so resolving again rebuilds the same groups.
    const std::string& Expression() const { return expression_; }
    const std::string& Avail_Code() const { return availCode_; }
    void SetAvail_Code(std::string_view v) { availCode_.assign(v); }
    const std::string& Sub_Numbers() const { return subNumbers_; }
    void SetSub_Numbers(std::string_view v) { subNumbers_.assign(v); }
    const std::string& Ext_Notes() const { return extNotes_; }
    void SetExt_Notes(std::string_view v) { extNotes_.assign(v); }
    const std::string& Int_Notes() const { return intNotes_; }
    void SetInt_Notes(std::string_view v) { intNotes_.assign(v); }

    TGroupList& ObsoleteGroups() { return *obsolete_; }
    const TGroupList& ObsoleteGroups() const { return *obsolete_; }
    TGroupList& ReplacementGroups() { return *replacements_; }
    const TGroupList& ReplacementGroups() const { return *replacements_; }
    bool ObsoleteResolved() const { return obsoleteResolved_; }
    bool ReplacementsResolved() const { return replacementsResolved_; }
    void SetObsoleteResolved(bool v) { obsoleteResolved_ = v; }
    void SetReplacementsResolved(bool v) { replacementsResolved_ = v; }

    // The price of the first obsolete group; 0 without one.
    double BasePrice() const;
    // "Option n", with the saving against the base price when asked for and the
    // group is a cheaper alternative of resolved replacements.
    std::string GroupCaption(const TGroup& group, bool showSavings) const;

    void Clear() override;
    void Assign(const TPersistent* source) override;

private:
    friend class TAvailabilityCodes;
    std::string partNum_, expression_, availCode_, subNumbers_, extNotes_, intNotes_;
    std::unique_ptr<TGroupList> obsolete_;
    std::unique_ptr<TGroupList> replacements_;
    bool obsoleteResolved_ = false;
    bool replacementsResolved_ = false;
};

class TAvailabilityCodeList : public TQORFileDataList {
    ORTELLO_CLASS()
public:
    TAvailabilityCodeList() : TQORFileDataList(true) {}
    explicit TAvailabilityCodeList(bool owns) : TQORFileDataList(owns) {}
    const TClassInfo* ItemClass() const override { return &TAvailabilityCode::StaticClass(); }
    TAvailabilityCode* Code(int i) const { return static_cast<TAvailabilityCode*>(Items(i)); }
};

inline constexpr const char* kNoObsoletePart = "Availability code \"%0s\" in file %0s names no obsolete part in \"%0s\"";

class TAvailabilityCodes : public TVelmarDataListComponent {
    ORTELLO_CLASS()
public:
    explicit TAvailabilityCodes(TComponent* owner = nullptr);
    ~TAvailabilityCodes() override;

    TAvailabilityCodeList* Codes() const { return static_cast<TAvailabilityCodeList*>(List()); }
    TObsoleteParts* ObsoleteParts() const { return obsoleteParts_; }
    void SetObsoleteParts(TObsoleteParts* v);
    TLOMNodeData* DAVData() const { return davData_; }
    void SetDAVData(TLOMNodeData* v);

    // The list load, the refusal of records without an obsolete part, then
    // ResolveCodes (also when streamed in with AutoLoad set).
    void LoadData() override;
    // The same over text already in memory; fileName names it in messages.
    void LoadFromText(std::string_view text, const std::string& fileName);
    // Sorts by PartNum; with both links set, parses and resolves every code.
    void ResolveCodes();

protected:
    std::unique_ptr<TQORObjectList> CreateList() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void RefuseCodesWithoutParts();
    TObsoleteParts* obsoleteParts_ = nullptr;
    TLOMNodeData* davData_ = nullptr;
};

// The explanation page of a code, one string per line.
void ObsoletePageHTML(const TAvailabilityCode& code, TStrings& lines);

// One row of the obsolete-part explorer: every entry of every obsolete group of
// every code, in list order.
struct TObsoleteExplorerItem {
    std::string PartNo;
    std::string Desc;
    TAvailabilityCode* Code = nullptr;
};
std::vector<TObsoleteExplorerItem> ObsoleteExplorerItems(const TAvailabilityCodeList& codes);
// The first item whose part number starts with prefix (case ignored), or -1.
int FindExplorerItem(const std::vector<TObsoleteExplorerItem>& items, std::string_view prefix);
// The first code (list order) whose obsolete groups hold the part number, or null.
TAvailabilityCode* FindCodeForPart(const TAvailabilityCodeList& codes, std::string_view partNo);

void RegisterAvailabilityClasses();

}  // namespace ortello
