/*
 * Holds the terms-and-conditions library, named groups of terms, and the property editors that
 * present them. TOrtelloTerms owns a list of TOrtelloTAndC items that is loaded from and saved to
 * a data file. TOrtelloTermsGroups keeps named groups of term names, plus a non-owning list of the
 * selected group's terms resolved against the linked TOrtelloTerms. The two components point at
 * each other through free notifications, and every change to the terms list reaches
 * TOrtelloTerms::ListChanged, which drops removed terms from the groups' derived list. The first
 * live instance of each component is handed out by the link classes and TTermGroupPE, and
 * TTermsEditCopy edits private copies that Commit writes back.
 */
#include "salesdata/TermsAndConditions.h"

#include <algorithm>

#include "library/DataLocations.h"

namespace ortello {

namespace {

// The shared instances the two link components hand out.
TOrtelloTerms* gSharedTerms = nullptr;
// Set by the first constructed instance of each component and cleared when that instance is
// destroyed; an instance made while one is shared does not replace it.
TOrtelloTermsGroups* gSharedGroups = nullptr;

}  // namespace

// ---------------------------------------------------------------- TOrtelloTAndC

TOrtelloTAndC::TOrtelloTAndC() : text_(std::make_unique<TStringList>()) {}
TOrtelloTAndC::~TOrtelloTAndC() = default;

void TOrtelloTAndC::Assign(const TPersistent* source) {
    // A source that is not a term goes to the base class.
    auto* s = dynamic_cast<const TOrtelloTAndC*>(source);
    if (!s) {
        TQorPersistent::Assign(source);
        return;
    }
    if (s == this) return;
    name_ = s->name_;
    title_ = s->title_;
    text_->Assign(s->text_.get());
    required_ = s->required_;
    readOnly_ = s->readOnly_;
}

const TClassInfo& TOrtelloTAndC::StaticClass() {
    using C = TOrtelloTAndC;
    static const TClassInfo& info = *ClassBuilder<C>("TOrtelloTAndC", &TQorPersistent::StaticClass())
                                         .Prop("Name", TypeString(), &C::Name, &C::SetName)
                                         .Prop("Title", TypeString(), &C::Title, &C::SetTitle)
                                         .Prop("Text", TStrings::StaticClass().TypeInfo(), &C::Text, &C::SetText)
                                         .Prop("Required", TypeBoolean(), &C::Required, &C::SetRequired)
                                         .Prop("ReadOnly", TypeBoolean(), &C::ReadOnly, &C::SetReadOnly)
                                         .Build();
    return info;
}

// ---------------------------------------------------------------- TOrtelloTAndCList

TOrtelloTAndCList::TOrtelloTAndCList(bool ownsObjects, TOrtelloTerms* owner)
    : TQORObjectList(ownsObjects),
      owner_(owner),
      ownsByDesign_(ownsObjects),
      activeTerm_(std::make_unique<TOrtelloTAndC>()) {}

TOrtelloTAndCList::~TOrtelloTAndCList() {
    // The items go in the base destructor; by then nobody may be told.
    owner_ = nullptr;
    // With owner_ already null, the Notify calls raised by freeing the items reach no component.
    FreeItems();
}

const TClassInfo& TOrtelloTAndCList::StaticClass() {
    using C = TOrtelloTAndCList;
    // ActiveTerm is published but not stored; it holds a copy of the selected term.
    static const TClassInfo& info = *ClassBuilder<C>("TOrtelloTAndCList", &TQORObjectList::StaticClass())
                                         .Prop("ActiveTerm", TOrtelloTAndC::StaticClass().TypeInfo(),
                                               &C::ActiveTerm, &C::SetActiveTerm)
                                         .Stored(false)
                                         .Build();
    return info;
}

int TOrtelloTAndCList::IndexOfName(std::string_view name) const {
    // SameText compares without regard to case; the first match wins, and -1 means no match.
    for (int i = 0; i < Count(); ++i)
        if (SameText(Item(i)->Name(), name)) return i;
    return -1;
}

TOrtelloTAndC* TOrtelloTAndCList::AddNew() { return static_cast<TOrtelloTAndC*>(TQORObjectList::AddNew()); }

void TOrtelloTAndCList::SetActiveTerm(TOrtelloTAndC* term) {
    // The active term is its own object that takes a copy, so editing it leaves the list item
    // unchanged; the owner then raises OnTermChange.
    activeTerm_->Assign(term);
    if (owner_) owner_->TermChanged();
}

void TOrtelloTAndCList::Notify(TQorPersistent* item, TListNotification action) {
    // Every addition and removal reaches the owning TOrtelloTerms, which marks itself changed and
    // updates the groups' derived list.
    TQORObjectList::Notify(item, action);
    if (owner_) owner_->ListChanged(item, action);
}

// ---------------------------------------------------------------- groups

TOrtelloTermsGroup::TOrtelloTermsGroup() : terms_(std::make_unique<TStringList>()) {}
TOrtelloTermsGroup::~TOrtelloTermsGroup() = default;

void TOrtelloTermsGroup::Assign(const TPersistent* source) {
    auto* s = dynamic_cast<const TOrtelloTermsGroup*>(source);
    if (!s) {
        TQorPersistent::Assign(source);
        return;
    }
    if (s == this) return;
    terms_->Assign(s->terms_.get());
    name_ = s->name_;
}

const TClassInfo& TOrtelloTermsGroup::StaticClass() {
    using C = TOrtelloTermsGroup;
    static const TClassInfo& info = *ClassBuilder<C>("TOrtelloTermsGroup", &TQorPersistent::StaticClass())
                                         .Prop("Terms", TStrings::StaticClass().TypeInfo(), &C::Terms, &C::SetTerms)
                                         .Prop("Name", TypeString(), &C::Name, &C::SetName)
                                         .Build();
    return info;
}

const TClassInfo& TOrtelloTermsGroupsList::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TOrtelloTermsGroupsList>("TOrtelloTermsGroupsList", &TQORObjectList::StaticClass()).Build();
    return info;
}

int TOrtelloTermsGroupsList::IndexOfName(std::string_view name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Item(i)->Name(), name)) return i;
    return -1;
}

TOrtelloTermsGroup* TOrtelloTermsGroupsList::AddNew() {
    return static_cast<TOrtelloTermsGroup*>(TQORObjectList::AddNew());
}

// Deletes only the first group with that name, compared without case; an unknown name does
// nothing.
void TOrtelloTermsGroupsList::DeleteByName(std::string_view name) {
    const int i = IndexOfName(name);
    if (i >= 0) Delete(i);
}

void TOrtelloTermsGroupsList::Notify(TQorPersistent* item, TListNotification action) {
    TQORObjectList::Notify(item, action);
    // TOrtelloTermsGroups hooks this to mark itself changed when a group is added or removed.
    if (OnListChange) OnListChange(this);
}

// ---------------------------------------------------------------- TOrtelloTerms

const TClassInfo& TOrtelloTerms::StaticClass() {
    using C = TOrtelloTerms;
    // Default(0) makes false AutoSave's default, and List is published without being stored.
    static const TClassInfo& info =
        *ClassBuilder<C>("TOrtelloTerms", &TVelmarDataListComponent::StaticClass())
             .Prop("AutoSave", TypeBoolean(), &C::AutoSave, &C::SetAutoSave)
             .Default(0)
             .Prop("List", TOrtelloTAndCList::StaticClass().TypeInfo(), &C::TermsList, &C::SetTermsList)
             .Stored(false)
             // The two components refer to each other; this side names the common base
             // so that neither description needs the other one first.
             .Prop("Groups", TVelmarDataListComponent::StaticClass().TypeInfo(), &C::Groups, &C::SetGroups)
             .Event("OnChange", TypeTNotifyEvent(), &C::OnChange)
             .Event("OnTermChange", TypeTNotifyEvent(), &C::OnTermChange)
             .Build();
    return info;
}

TOrtelloTerms::TOrtelloTerms(TComponent* owner) : TVelmarDataListComponent(owner) {
    // Made through CreateList, so the list owns its items and reports its changes to this
    // component.
    SetList(CreateList());
    if (!gSharedTerms) gSharedTerms = this;
}

TOrtelloTerms::~TOrtelloTerms() {
    // Set first, so that list notifications raised during teardown are ignored by ListChanged.
    destroying_ = true;
    // The auto-save runs while the list and the links are still whole.
    if (autoSave_ && !IsDesigning() && MayAutoSave()) Save();
    // Null clears the groups' derived list, which holds pointers to this component's terms, before
    // those terms are freed.
    if (groups_) groups_->ForgetTerm(nullptr);
    TermsList()->DetachOwner();
    if (gSharedTerms == this) gSharedTerms = nullptr;
}

std::unique_ptr<TQORObjectList> TOrtelloTerms::CreateList() {
    return std::make_unique<TOrtelloTAndCList>(true, this);
}

void TOrtelloTerms::SetTermsList(TOrtelloTAndCList* v) {
    // Copies the contents of the given list; null or this component's own list leaves it
    // unchanged.
    if (v && v != TermsList()) TermsList()->Assign(v);
}

void TOrtelloTerms::SetGroups(TOrtelloTermsGroups* v) {
    // Setting the same groups component again does nothing.
    if (v == groups_) return;
    // The free notification is shared by both directions of the link.
    if (groups_ && groups_->Terms() != this) RemoveFreeNotification(groups_);
    groups_ = v;
    if (v) FreeNotification(v);
}

void TOrtelloTerms::Notification(TComponent* component, TOperation operation) {
    TVelmarDataListComponent::Notification(component, operation);
    // Once the groups component is destroyed, ListChanged and the destructor stop using it.
    if (operation == TOperation::opRemove && component == groups_) groups_ = nullptr;
}

std::string TOrtelloTerms::DataFileName() const { return DataFilePath(FileLocation(), FileFolder(), FileName()); }

void TOrtelloTerms::LoadData() {
    const std::string file = DataFileName();
    bool failed = false;
    try {
        TermsList()->LoadFromFile(file);
    } catch (const std::exception&) {
        failed = true;
    }
    // LoadFinished learns both whether reading threw and whether the file exists, so a missing
    // file can be told apart from one that failed to read.
    LoadFinished(failed, FileExists(file));
}

void TOrtelloTerms::Save() {
    try {
        TermsList()->SaveToFile(DataFileName());
    } catch (const std::exception&) {
        // A terms file that cannot be written is not worth stopping for.
    }
}

void TOrtelloTerms::ListChanged(TQorPersistent* item, TListNotification action) {
    if (destroying_) return;
    // Every change, additions included, marks the data changed and raises OnChange.
    MarkChanged();
    // An added term leaves no stale pointer in the groups' derived list, so only other
    // notifications make the groups drop the item.
    if (groups_ && action != TListNotification::lnAdded) groups_->ForgetTerm(item);
    if (OnChange) OnChange(this);
}

void TOrtelloTerms::TermChanged() {
    if (OnTermChange) OnTermChange(this);
}

// ---------------------------------------------------------------- TOrtelloTermsGroups

const TClassInfo& TOrtelloTermsGroups::StaticClass() {
    using C = TOrtelloTermsGroups;
    static const TClassInfo& info =
        *ClassBuilder<C>("TOrtelloTermsGroups", &TVelmarDataListComponent::StaticClass())
             .Prop("Terms", TOrtelloTerms::StaticClass().TypeInfo(), &C::Terms, &C::SetTerms)
             .Prop("AutoSave", TypeBoolean(), &C::AutoSave, &C::SetAutoSave)
             .Default(0)
             .Build();
    return info;
}

TOrtelloTermsGroups::TOrtelloTermsGroups(TComponent* owner)
    : TVelmarDataListComponent(owner), groups_(std::make_unique<TOrtelloTermsGroupsList>(true)) {
    SetList(CreateList());
    // The lambda captures this, which is why the destructor clears it.
    groups_->OnListChange = [this](TObject*) { MarkChanged(); };
    if (!gSharedGroups) gSharedGroups = this;
}

TOrtelloTermsGroups::~TOrtelloTermsGroups() {
    if (autoSave_ && !IsDesigning() && MayAutoSave()) Save();
    // Cleared in the body because groups_ is destroyed after it, and its item notifications would
    // otherwise call MarkChanged on a component being torn down.
    groups_->OnListChange = nullptr;
    if (gSharedGroups == this) gSharedGroups = nullptr;
}

std::unique_ptr<TQORObjectList> TOrtelloTermsGroups::CreateList() {
    // The derived list neither owns its terms nor reports to an owner: its items belong to the
    // linked TOrtelloTerms.
    return std::make_unique<TOrtelloTAndCList>(false, nullptr);
}

void TOrtelloTermsGroups::SetTerms(TOrtelloTerms* v) {
    if (v == terms_) return;
    // The registration stays while the other side still links here, because both directions of the
    // link share it.
    if (terms_ && terms_->Groups() != this) RemoveFreeNotification(terms_);
    terms_ = v;
    if (v) FreeNotification(v);
}

void TOrtelloTermsGroups::Notification(TComponent* component, TOperation operation) {
    TVelmarDataListComponent::Notification(component, operation);
    if (operation == TOperation::opRemove && component == terms_) {
        terms_ = nullptr;
        // The derived terms belonged to the destroyed component, so they go with it.
        GroupTerms()->Clear();
    }
}

void TOrtelloTermsGroups::SelectGroup(std::string_view name) {
    // The name is kept even when no group has it; the list then stays empty until a matching group
    // exists and is rebuilt.
    activeGroup_.assign(name);
    RebuildGroupTerms();
}

void TOrtelloTermsGroups::RebuildGroupTerms() {
    TOrtelloTAndCList& derived = *GroupTerms();
    derived.Clear();
    if (!terms_) return;
    // Groups are matched by name without case; an unknown active group leaves the list empty.
    const int g = groups_->IndexOfName(activeGroup_);
    if (g < 0) return;
    const TOrtelloTAndCList& library = *terms_->TermsList();
    const TStringList& names = *groups_->Item(g)->Terms();
    // Names resolve in the group's order, and names missing from the library are skipped: a group
    // naming A, X and B, with no X in the library, yields two terms.
    for (int i = 0; i < names.Count(); ++i) {
        const int t = library.IndexOfName(names[i]);
        // Adds the library's own item; the derived list does not own it.
        if (t >= 0) derived.Add(library.Item(t));
    }
}

void TOrtelloTermsGroups::ForgetTerm(const TQorPersistent* term) {
    TOrtelloTAndCList& derived = *GroupTerms();
    // Null drops every derived term at once; the terms destructor passes it before its terms are
    // freed.
    if (!term) {
        derived.Clear();
        return;
    }
    // Walks backwards so that a deletion does not skip the next item, and removes every
    // occurrence.
    for (int i = derived.Count() - 1; i >= 0; --i)
        if (derived.Items(i) == term) derived.Delete(i);
}

std::string TOrtelloTermsGroups::DataFileName() const { return DataFilePath(FileLocation(), FileFolder(), FileName()); }

void TOrtelloTermsGroups::LoadData() {
    const std::string file = DataFileName();
    bool failed = false;
    try {
        groups_->LoadFromFile(file);
    } catch (const std::exception&) {
        failed = true;
    }
    LoadFinished(failed, FileExists(file));
}

void TOrtelloTermsGroups::Save() {
    try {
        groups_->SaveToFile(DataFileName());
    } catch (const std::exception&) {
        // Swallowed like every other terms file failure.
    }
}

// ---------------------------------------------------------------- links

const TClassInfo& TOrtelloTermsLink::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TOrtelloTermsLink>("TOrtelloTermsLink", &TComponent::StaticClass()).Build();
    return info;
}

// The first TOrtelloTerms constructed, or null when none is shared.
TOrtelloTerms* TOrtelloTermsLink::OrtelloTerms() const { return gSharedTerms; }

const TClassInfo& TOrtelloGroupsLink::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TOrtelloGroupsLink>("TOrtelloGroupsLink", &TComponent::StaticClass()).Build();
    return info;
}

// The first TOrtelloTermsGroups constructed, or null when none is shared.
TOrtelloTermsGroups* TOrtelloGroupsLink::OrtelloTermsGroups() const { return gSharedGroups; }

// ---------------------------------------------------------------- editor copies

TTermsEditCopy::TTermsEditCopy(TOrtelloTerms& sharedTerms, TOrtelloTermsGroups& sharedGroups)
    : sharedTerms_(sharedTerms),
      sharedGroups_(sharedGroups),
      terms_(std::make_unique<TOrtelloTerms>()),
      groups_(std::make_unique<TOrtelloTermsGroups>()) {
    // The copy takes the shared terms' data with auto-save off, so destroying it never writes the
    // terms file.
    terms_->Assign(&sharedTerms);
    terms_->SetAutoSave(false);
    // Only the groups list is copied; the copy's groups are resolved against the copied terms, not
    // the shared ones.
    groups_->GroupsList()->Assign(sharedGroups.GroupsList());
    groups_->SetAutoSave(false);
    // Linking both ways makes a removal in the copied library drop the term from the copied
    // groups' derived list.
    groups_->SetTerms(terms_.get());
    terms_->SetGroups(groups_.get());
}

TTermsEditCopy::~TTermsEditCopy() {
    // Unlinks both sides first, so destroying one member does not reach the other through the
    // link.
    groups_->SetTerms(nullptr);
    terms_->SetGroups(nullptr);
}

void TTermsEditCopy::Commit() {
    // Writes the edited terms and groups back into the shared components, and MarkChanged flags
    // the new data on both.
    sharedTerms_.Assign(terms_.get());
    sharedGroups_.GroupsList()->Assign(groups_->GroupsList());
    sharedTerms_.MarkChanged();
    sharedGroups_.MarkChanged();
    // Runs last, because the shared derived list must be resolved against the library just
    // assigned.
    sharedGroups_.RebuildGroupTerms();
}

// ---------------------------------------------------------------- property editors

const TClassInfo& TYesNoPE::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TYesNoPE>("TYesNoPE", &TBoolProperty::StaticClass()).Build();
    return info;
}

void TYesNoPE::GetNames(std::string& falseName, std::string& trueName) const {
    // Boolean properties with this editor show No and Yes in place of the default names.
    falseName = "No";
    trueName = "Yes";
}

const TClassInfo& TStringAutoUpdate::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TStringAutoUpdate>("TStringAutoUpdate", &TStringProperty::StaticClass()).Build();
    return info;
}

const TClassInfo& TTermGroupPE::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TTermGroupPE>("TTermGroupPE", &TStringProperty::StaticClass()).Build();
    return info;
}

const TOrtelloTermsGroups* TTermGroupPE::GetGroups() const { return gSharedGroups; }

void TTermGroupPE::GetValues(const std::function<void(const std::string&)>& proc) {
    // kNoTerms is offered first, even when no groups component is shared.
    proc(kNoTerms);
    if (const TOrtelloTermsGroups* groups = GetGroups())
        for (int i = 0; i < groups->GroupsList()->Count(); ++i) proc(groups->GroupsList()->Item(i)->Name());
}

}  // namespace ortello
