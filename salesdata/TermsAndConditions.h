// Terms and conditions: the library of named clauses (rich text), the named
// groups that select clauses for printing, the two components that hold them
// and the editor's private copies.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "library/ListComponents.h"
#include "library/Persistent.h"
#include "library/PropertyEditors.h"

namespace ortello {

class TOrtelloTerms;
class TOrtelloTermsGroups;

// Eight bytes each: "TACU", AA, "CAT" and "TGLU", AA, "LGT".
inline constexpr TSignature kTermsSignature = {'T', 'A', 'C', 'U', 0xAA, 'C', 'A', 'T'};
inline constexpr TSignature kTermsGroupsSignature = {'T', 'G', 'L', 'U', 0xAA, 'L', 'G', 'T'};

// The value a quotation's TermsGroup starts with; it has no meaning of its own.
inline constexpr const char* kNoTerms = "No Terms";

// One clause.
class TOrtelloTAndC : public TQorPersistent {
    ORTELLO_CLASS()
public:
    TOrtelloTAndC();
    ~TOrtelloTAndC() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string_view v) { name_.assign(v); }
    const std::string& Title() const { return title_; }
    void SetTitle(std::string_view v) { title_.assign(v); }
    // The clause as RTF, one line per entry.
    TStringList* Text() const { return text_.get(); }
    void SetText(TStringList* v) { text_->Assign(v); }
    bool Required() const { return required_; }
    void SetRequired(bool v) { required_ = v; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }

    void Assign(const TPersistent* source) override;

private:
    std::string name_, title_;
    std::unique_ptr<TStringList> text_;
    bool required_ = false, readOnly_ = false;
};

// The clause library. Built with an owner component, every change of the item
// set raises that component's OnChange.
class TOrtelloTAndCList : public TQORObjectList {
    ORTELLO_CLASS()
public:
    explicit TOrtelloTAndCList(bool ownsObjects = true, TOrtelloTerms* owner = nullptr);
    ~TOrtelloTAndCList() override;

    TOrtelloTAndC* Item(int i) const { return ItemAs<TOrtelloTAndC>(i); }
    // First clause whose Name matches ignoring case, or -1.
    int IndexOfName(std::string_view name) const;
    TOrtelloTAndC* AddNew() override;

    // The working copy the editor's fields are bound to; the list owns it.
    TOrtelloTAndC* ActiveTerm() const { return activeTerm_.get(); }
    // Copies the clause into the working copy, then raises the owner's OnTermChange.
    void SetActiveTerm(TOrtelloTAndC* term);

    TOrtelloTerms* OwnerTerms() const { return owner_; }
    // The owner stops hearing from the list (it is going away).
    void DetachOwner() { owner_ = nullptr; }

    const TClassInfo* ItemClass() const override { return &TOrtelloTAndC::StaticClass(); }
    void GetSignature(TSignature& signature) const override { signature = kTermsSignature; }
    void Notify(TQorPersistent* item, TListNotification action) override;
    // Items read from a file belong to the list whatever ownership the file claims.
    bool AlwaysOwnsItems() const override { return ownsByDesign_; }

private:
    TOrtelloTerms* owner_;
    bool ownsByDesign_;
    std::unique_ptr<TOrtelloTAndC> activeTerm_;
};

// One group: clause names in print order.
class TOrtelloTermsGroup : public TQorPersistent {
    ORTELLO_CLASS()
public:
    TOrtelloTermsGroup();
    ~TOrtelloTermsGroup() override;

    TStringList* Terms() const { return terms_.get(); }
    void SetTerms(TStringList* v) { terms_->Assign(v); }
    const std::string& Name() const { return name_; }
    void SetName(std::string_view v) { name_.assign(v); }

    void Assign(const TPersistent* source) override;

private:
    std::unique_ptr<TStringList> terms_;
    std::string name_;
};

class TOrtelloTermsGroupsList : public TQORObjectList {
    ORTELLO_CLASS()
public:
    explicit TOrtelloTermsGroupsList(bool ownsObjects = true) : TQORObjectList(ownsObjects) {}

    TOrtelloTermsGroup* Item(int i) const { return ItemAs<TOrtelloTermsGroup>(i); }
    int IndexOfName(std::string_view name) const;
    TOrtelloTermsGroup* AddNew() override;
    // Deletes the first group whose Name matches ignoring case; none: nothing happens.
    void DeleteByName(std::string_view name);

    // Told of every change of the item set (the owning component tracks edits).
    TNotifyEvent OnListChange;

    const TClassInfo* ItemClass() const override { return &TOrtelloTermsGroup::StaticClass(); }
    void GetSignature(TSignature& signature) const override { signature = kTermsGroupsSignature; }
    void Notify(TQorPersistent* item, TListNotification action) override;
    bool AlwaysOwnsItems() const override { return true; }
};

// Loading and saving shared by both components: the typed object file at the
// component's location, unencrypted, every failure swallowed.
class TTermsFileState {
public:
    // True when the list was read from the file, or there was no file to read.
    bool LoadedCleanly() const { return !loadFailed_; }
    // An existing file that failed to load is not written over at exit unless the
    // list was changed afterwards: the damaged file may still hold clauses.
    bool MayAutoSave() const { return !loadFailed_ || changedSinceLoad_; }
    void MarkChanged() { changedSinceLoad_ = true; }

protected:
    // Reading is no edit: the change mark starts over.
    void LoadFinished(bool failed, bool fileExists) {
        loadFailed_ = failed && fileExists;
        changedSinceLoad_ = false;
    }

private:
    bool loadFailed_ = false;
    bool changedSinceLoad_ = false;
};

class TOrtelloTerms : public TVelmarDataListComponent, public TTermsFileState {
    ORTELLO_CLASS()
public:
    explicit TOrtelloTerms(TComponent* owner = nullptr);
    ~TOrtelloTerms() override;

    bool AutoSave() const { return autoSave_; }
    void SetAutoSave(bool v) { autoSave_ = v; }
    TOrtelloTAndCList* TermsList() const { return static_cast<TOrtelloTAndCList*>(List()); }
    // Copies the given list's clauses.
    void SetTermsList(TOrtelloTAndCList* v);
    TOrtelloTermsGroups* Groups() const { return groups_; }
    void SetGroups(TOrtelloTermsGroups* v);

    TNotifyEvent OnChange;
    TNotifyEvent OnTermChange;

    // FileName in the component's folder (DataFilePath), whether it exists or not.
    std::string DataFileName() const;
    // Reads the file; any failure leaves the list as far as it was read.
    void LoadData() override;
    void Load() { LoadData(); }
    void Save();
    void Reload() { LoadData(); }

    // Called by the list.
    void ListChanged(TQorPersistent* item, TListNotification action);
    void TermChanged();

protected:
    std::unique_ptr<TQORObjectList> CreateList() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    bool autoSave_ = false;
    bool destroying_ = false;
    TOrtelloTermsGroups* groups_ = nullptr;
};

class TOrtelloTermsGroups : public TVelmarDataListComponent, public TTermsFileState {
    ORTELLO_CLASS()
public:
    explicit TOrtelloTermsGroups(TComponent* owner = nullptr);
    ~TOrtelloTermsGroups() override;

    TOrtelloTerms* Terms() const { return terms_; }
    void SetTerms(TOrtelloTerms* v);
    bool AutoSave() const { return autoSave_; }
    void SetAutoSave(bool v) { autoSave_ = v; }
    const std::string& ActiveGroup() const { return activeGroup_; }

    // The stored groups (what the file holds).
    TOrtelloTermsGroupsList* GroupsList() const { return groups_.get(); }
    // The clauses of the active group: references into the linked library, in print order.
    TOrtelloTAndCList* GroupTerms() const { return static_cast<TOrtelloTAndCList*>(List()); }

    void SelectGroup(std::string_view name);
    void RebuildGroupTerms();
    // Drops a clause that is leaving the library (null: every clause) from the
    // derived list, so it never refers to a freed clause.
    void ForgetTerm(const TQorPersistent* term);

    std::string DataFileName() const;
    void LoadData() override;
    void Load() { LoadData(); }
    void Save();

protected:
    std::unique_ptr<TQORObjectList> CreateList() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    TOrtelloTerms* terms_ = nullptr;
    bool autoSave_ = false;
    std::string activeGroup_;
    std::unique_ptr<TOrtelloTermsGroupsList> groups_;
};

// The process-wide shared components: the first instance constructed while none
// is current; cleared when that instance goes away.
class TOrtelloTermsLink : public TComponent {
    ORTELLO_CLASS()
public:
    using TComponent::TComponent;
    TOrtelloTerms* OrtelloTerms() const;
};

class TOrtelloGroupsLink : public TComponent {
    ORTELLO_CLASS()
public:
    using TComponent::TComponent;
    TOrtelloTermsGroups* OrtelloTermsGroups() const;
};

// The terms editor's private copies. Made from the shared components (clauses
// with FileName and Path, and the groups), never saved by themselves; Commit
// copies both back and rebuilds the shared group's clauses. Closing the editor
// always commits: there is no cancel.
class TTermsEditCopy {
public:
    TTermsEditCopy(TOrtelloTerms& sharedTerms, TOrtelloTermsGroups& sharedGroups);
    ~TTermsEditCopy();
    TTermsEditCopy(const TTermsEditCopy&) = delete;
    TTermsEditCopy& operator=(const TTermsEditCopy&) = delete;

    TOrtelloTerms& Terms() { return *terms_; }
    TOrtelloTermsGroups& Groups() { return *groups_; }
    void Commit();

private:
    TOrtelloTerms& sharedTerms_;
    TOrtelloTermsGroups& sharedGroups_;
    std::unique_ptr<TOrtelloTerms> terms_;
    std::unique_ptr<TOrtelloTermsGroups> groups_;
};

// ---------------------------------------------------------------- property editors

// Boolean editor that says "No" and "Yes".
class TYesNoPE : public TBoolProperty {
    ORTELLO_CLASS()
public:
    void GetNames(std::string& falseName, std::string& trueName) const override;
};

// String editor that updates its object on every change.
class TStringAutoUpdate : public TStringProperty {
    ORTELLO_CLASS()
public:
    unsigned GetAttributes() override { return TStringProperty::GetAttributes() | eaAutoUpdate; }
};

// The terms group chooser: "No Terms", then every group's name in stored order.
class TTermGroupPE : public TStringProperty {
    ORTELLO_CLASS()
public:
    unsigned GetAttributes() override { return eaValueList | eaReadOnly; }
    void GetValues(const std::function<void(const std::string&)>& proc) override;
    // The groups offered; by default the process-wide groups component.
    virtual const TOrtelloTermsGroups* GetGroups() const;
};

}  // namespace ortello
