/*
 * Keeps the undo and redo steps of a quotation and the classes that create them. TUndoRedoLists
 * owns each recorded command in its history and keeps two reference lists whose hooks move a
 * command from one to the front of the other. A command stores what it needs when recorded. Its
 * Undo or Redo calls the controller to apply the old or new state, then the base version moves it
 * to the other list. Command classes, kept by kind in a registry, act as factories: each overrides
 * only the creators its command uses, and the others give null.
 */
#include "workspace/UndoRedo.h"

#include "library/MessagePort.h"
#include "library/PropertyEditors.h"
#include "workspace/MultiQuoteController.h"

namespace ortello {

// ---------------------------------------------------------------- lists

const TClassInfo& TUndoRedoList::StaticClass() {
    // Built once on first call, with its parent class, so the class can be found by name.
    static const TClassInfo& info =
        *ClassBuilder<TUndoRedoList>("TUndoRedoList", &TQorPersistList::StaticClass()).Build();
    return info;
}

// The cast assumes every item is a command; Record and the hooks put only commands into these
// lists.
TCustomUndoRedo* TUndoRedoList::Command(int i) const { return static_cast<TCustomUndoRedo*>(Items(i)); }

TUndoRedoLists::TUndoRedoLists() {
    // With both hooks set, extracting a command from either list puts it at the front of the
    // other.
    undo_.Hook = [this](TQorPersistent* item, TListNotification action) { UndoHook(item, action); };
    redo_.Hook = [this](TQorPersistent* item, TListNotification action) { RedoHook(item, action); };
}

TUndoRedoLists::~TUndoRedoLists() {
    // The references go before the commands they refer to.
    undo_.Hook = nullptr;
    redo_.Hook = nullptr;
    undo_.Clear();
    redo_.Clear();
}

namespace {
// Moves between the two lists bypass the hooks, which would move the command back.
void RemoveQuietly(TUndoRedoList& list, TQorPersistent* item) {
    // Removes the first match only; an item that is not there leaves the list as it was.
    auto& raw = list.List().Raw();
    for (auto it = raw.begin(); it != raw.end(); ++it)
        if (*it == item) {
            raw.erase(it);
            return;
        }
}
void InsertQuietly(TUndoRedoList& list, TQorPersistent* item) {
    auto& raw = list.List().Raw();
    // Front insertion keeps the most recent step at position 0 of each list.
    raw.insert(raw.begin(), item);
}
}  // namespace

// An item added to the undo list leaves the redo list. Any other notification, such as Undo
// extracting it, puts it at the front of the redo list. Undo list [C3, C2, C1] with C3 undone
// becomes [C2, C1], and the redo list becomes [C3]; redoing C3 restores [C3, C2, C1].
void TUndoRedoLists::UndoHook(TQorPersistent* item, TListNotification action) {
    if (!item) return;
    if (action == TListNotification::lnAdded)
        RemoveQuietly(redo_, item);
    else
        InsertQuietly(redo_, item);
    Changed();
}

void TUndoRedoLists::RedoHook(TQorPersistent* item, TListNotification action) {
    if (!item) return;
    if (action == TListNotification::lnAdded)
        RemoveQuietly(undo_, item);
    else
        InsertQuietly(undo_, item);
    Changed();
}

void TUndoRedoLists::Changed() {
    if (OnChange) OnChange(nullptr);
}

// history_ takes ownership, and undo_ gets only a reference. The insertion fires UndoHook, which
// finds nothing to remove from redo_ and signals a change. The returned pointer lives as long as
// these lists.
TCustomUndoRedo* TUndoRedoLists::Record(std::unique_ptr<TCustomUndoRedo> command) {
    TCustomUndoRedo* c = command.get();
    c->SetLists(this);
    history_.Add(std::move(command));
    undo_.Insert(0, c);
    return c;
}

// ---------------------------------------------------------------- TCustomUndoRedo

const TClassInfo& TCustomUndoRedo::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TCustomUndoRedo>("TCustomUndoRedo", &TQorPersistent::StaticClass()).Build();
    return info;
}

TCustomUndoRedo::TCustomUndoRedo() { Init(); }

// Without an override, the class name serves as the text for both modes.
std::string TCustomUndoRedo::Description(int) const { return ClassName(); }

// Moves the command to the front of the redo list through the undo list's hook. A command never
// recorded has no lists, and nothing moves.
void TCustomUndoRedo::Undo() {
    if (lists_) lists_->UndoList().Extract(this);
}

void TCustomUndoRedo::Redo() {
    if (lists_) lists_->RedoList().Extract(this);
}

// ---------------------------------------------------------------- TFieldUndoRedo

const TClassInfo& TFieldUndoRedo::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TFieldUndoRedo>("TFieldUndoRedo", &TCustomUndoRedo::StaticClass()).Build();
    return info;
}

TFieldUndoRedo::TFieldUndoRedo(std::string fieldName, std::string oldText, std::string newText)
    : field_(std::move(fieldName)), old_(std::move(oldText)), new_(std::move(newText)) {}

// Mode 0 is the undo text and shows the old value; any other mode shows the new one.
std::string TFieldUndoRedo::Description(int mode) const {
    return Fmt("Field '%0s'= '%0s'", field_, mode == 0 ? old_ : new_);
}

// Like every command here, it applies the state through the controller first and lets the base
// move it afterwards.
void TFieldUndoRedo::Undo() {
    if (auto* c = Controller()) c->SetContactFieldText(field_, old_);
    TCustomUndoRedo::Undo();
}

void TFieldUndoRedo::Redo() {
    if (auto* c = Controller()) c->SetContactFieldText(field_, new_);
    TCustomUndoRedo::Redo();
}

// ---------------------------------------------------------------- TQuoteUndoRedo

const TClassInfo& TQuoteUndoRedo::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TQuoteUndoRedo>("TQuoteUndoRedo", &TCustomUndoRedo::StaticClass()).Build();
    return info;
}

// Makes the snapshot exist before the derived constructors fill it through Snapshot().
TQuoteUndoRedo::TQuoteUndoRedo() { TQuoteUndoRedo::Init(); }
TQuoteUndoRedo::~TQuoteUndoRedo() = default;

void TQuoteUndoRedo::Init() {
    if (!snapshot_) snapshot_ = std::make_unique<TLOMQuoteList>();
}

// Zero or one entry gives "", two or more give "s"; three entries read as "Parts".
std::string TQuoteUndoRedo::PluralSuffix() const { return snapshot_->Count() < 2 ? "" : "s"; }

// Part numbers in snapshot order, comma-separated, e.g. "A1, B2"; empty without entries.
std::string TQuoteUndoRedo::PartNumbers() const {
    std::string text;
    for (int i = 0; i < snapshot_->Count(); ++i) {
        if (i > 0) text += ", ";
        text += snapshot_->Entry(i)->GetPartNumber();
    }
    return text;
}

namespace {
// Copies of the entries, kept in the snapshot; with a group, each copy carries it
// as group and product category.
void TakeEntries(TLOMQuoteList& snapshot, const TQuoteList& entries, const std::string_view* group, TPartRef partRef) {
    // The currency is taken only when the source is a full quotation. Given a group "Pumps", every
    // copied entry gets "Pumps" as both group and product category.
    snapshot.SetPartRef(partRef);
    if (auto* l = dynamic_cast<const TLOMQuoteList*>(&entries)) snapshot.SetCurrencyType(l->CurrencyType());
    snapshot.AddQuoteEntries(entries);
    if (!group) return;
    for (int i = 0; i < snapshot.Count(); ++i) {
        snapshot.Entry(i)->SetGroup(*group);
        snapshot.Entry(i)->SetProdCat(*group);
    }
}
}  // namespace

// ---------------------------------------------------------------- TQuoteAdd

const TClassInfo& TQuoteAdd::StaticClass() {
    static const TClassInfo& info = *ClassBuilder<TQuoteAdd>("TQuoteAdd", &TQuoteUndoRedo::StaticClass()).Abstract().Build();
    return info;
}

TQuoteAdd::TQuoteAdd(const TQuoteList& entries, TPartRef partRef) { TakeEntries(Snapshot(), entries, nullptr, partRef); }

TQuoteAdd::TQuoteAdd(const TQuoteList& entries, std::string_view group, TPartRef partRef) {
    TakeEntries(Snapshot(), entries, &group, partRef);
}

// With parts P1 and P2 the undo text reads "Undo - Remove Parts P1, P2 ".
std::string TQuoteAdd::Description(int mode) const {
    return Fmt(mode == 0 ? "Undo - Remove Part%0s %0s " : "Redo - Add Part%0s %0s ", PluralSuffix(), PartNumbers());
}

// Undoing an add takes each snapshot entry's quantity off the line of its part number and group,
// so lines that existed before the add keep their earlier quantity.
void TQuoteAdd::Undo() {
    if (auto* c = Controller()) c->RemoveEntries(Snapshot(), 1);
    TCustomUndoRedo::Undo();
}

// Redoing adds the snapshot's entries again, into the active quotation.
void TQuoteAdd::Redo() {
    if (auto* c = Controller()) c->AddParts(Snapshot(), -1);
    TCustomUndoRedo::Redo();
}

// ---------------------------------------------------------------- TQuoteDelete

const TClassInfo& TQuoteDelete::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TQuoteDelete>("TQuoteDelete", &TQuoteUndoRedo::StaticClass()).Abstract().Build();
    return info;
}

TQuoteDelete::TQuoteDelete(const TQuoteList& entries, TPartRef partRef) {
    TakeEntries(Snapshot(), entries, nullptr, partRef);
}

std::string TQuoteDelete::Description(int mode) const {
    return Fmt(mode == 0 ? "Undo - Add Part%0s %0S" : "Redo - Remove Part%0s %0S", PluralSuffix(), PartNumbers());
}

// The reverse of TQuoteAdd: undo puts the deleted entries back into the active quotation, and redo
// takes their quantities off again.
void TQuoteDelete::Undo() {
    if (auto* c = Controller()) c->AddParts(Snapshot(), -1);
    TCustomUndoRedo::Undo();
}

void TQuoteDelete::Redo() {
    if (auto* c = Controller()) c->RemoveEntries(Snapshot(), 1);
    TCustomUndoRedo::Redo();
}

// ---------------------------------------------------------------- TQuoteClear

const TClassInfo& TQuoteClear::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TQuoteClear>("TQuoteClear", &TQuoteUndoRedo::StaticClass()).Abstract().Build();
    return info;
}

// A full copy, so undoing restores name, contacts, currency and the rest along with the entries.
TQuoteClear::TQuoteClear(const TLOMQuoteList& quote) { CopyQuotation(Snapshot(), quote); }

std::string TQuoteClear::Description(int mode) const {
    return mode == 0 ? "Undo Clear Quotation" : "Redo Clear Quotation";
}

// The active quotation is replaced by the snapshot as a whole.
void TQuoteClear::Undo() {
    if (auto* c = Controller()) c->ReplaceActive(Snapshot());
    TCustomUndoRedo::Undo();
}

void TQuoteClear::Redo() {
    if (auto* c = Controller()) c->ClearQuote();
    TCustomUndoRedo::Redo();
}

// ---------------------------------------------------------------- TContactsUndoRedo

const TClassInfo& TContactsUndoRedo::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TContactsUndoRedo>("TContactsUndoRedo", &TCustomUndoRedo::StaticClass()).Abstract().Build();
    return info;
}

// A copy of its own, so later edits to the contacts leave the recorded state unchanged.
TContactsUndoRedo::TContactsUndoRedo(const TContactInformation& contact)
    : contact_(std::make_unique<TContactInformation>()) {
    contact_->Assign(&contact);
}

TContactsUndoRedo::~TContactsUndoRedo() = default;

std::string TContactsUndoRedo::Description(int mode) const {
    return mode == 0 ? "Undo Clear Contacts" : "Clear Contacts";
}

void TContactsUndoRedo::Undo() {
    if (auto* c = Controller()) c->SetContactInfo(*contact_);
    TCustomUndoRedo::Undo();
}

void TContactsUndoRedo::Redo() {
    if (auto* c = Controller()) c->ClearContacts();
    TCustomUndoRedo::Redo();
}

// ---------------------------------------------------------------- TTermsGroupsUndoRedo

const TClassInfo& TTermsGroupsUndoRedo::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TTermsGroupsUndoRedo>("TTermsGroupsUndoRedo", &TCustomUndoRedo::StaticClass()).Abstract().Build();
    return info;
}

TTermsGroupsUndoRedo::TTermsGroupsUndoRedo(std::string oldGroup, std::string newGroup)
    : old_(std::move(oldGroup)), new_(std::move(newGroup)) {}

std::string TTermsGroupsUndoRedo::Description(int mode) const {
    return mode == 0 ? Fmt("Undo - Set Terms To %0s", old_) : Fmt("Redo - Set Terms To %0s", new_);
}

// Refresh follows the change so the terms picker shows the restored group.
void TTermsGroupsUndoRedo::Undo() {
    if (auto* c = Controller()) {
        c->SetTermsGroup(old_);
        c->Refresh();  // the terms picker follows
    }
    TCustomUndoRedo::Undo();
}

void TTermsGroupsUndoRedo::Redo() {
    if (auto* c = Controller()) {
        c->SetTermsGroup(new_);
        c->Refresh();
    }
    TCustomUndoRedo::Redo();
}

// ---------------------------------------------------------------- TCurrencyTypeUndoRedo

const TClassInfo& TCurrencyTypeUndoRedo::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TCurrencyTypeUndoRedo>("TCurrencyTypeUndoRedo", &TCustomUndoRedo::StaticClass()).Abstract().Build();
    return info;
}

TCurrencyTypeUndoRedo::TCurrencyTypeUndoRedo(TCurrencyType oldCurrency, TCurrencyType newCurrency)
    : old_(oldCurrency), new_(newCurrency) {}

std::string TCurrencyTypeUndoRedo::Description(int mode) const {
    // The name the currency chooser shows.
    const std::string name = ExpandedEnumName(TypeTCurrencyType()->EnumName(mode == 0 ? old_ : new_));
    return Fmt(mode == 0 ? "Undo - Set Currency Type To %0s" : "Redo - Set Currency Type To %0s", name);
}

void TCurrencyTypeUndoRedo::Undo() {
    if (auto* c = Controller()) c->SetCurrencyType(old_);
    TCustomUndoRedo::Undo();
}

void TCurrencyTypeUndoRedo::Redo() {
    if (auto* c = Controller()) c->SetCurrencyType(new_);
    TCustomUndoRedo::Redo();
}

// ---------------------------------------------------------------- TQuoteQuantityChange

const TClassInfo& TQuoteQuantityChange::StaticClass() {
    static const TClassInfo& info =
        *ClassBuilder<TQuoteQuantityChange>("TQuoteQuantityChange", &TCustomUndoRedo::StaticClass()).Abstract().Build();
    return info;
}

// The entry is copied, and its part number is kept apart for the description texts.
TQuoteQuantityChange::TQuoteQuantityChange(const TLOMQuoteEntry& entry, std::string oldText, std::string newText)
    : entry_(std::make_unique<TLOMQuoteEntry>()),
      partNumber_(entry.GetPartNumber()),
      old_(std::move(oldText)),
      new_(std::move(newText)) {
    entry_->Assign(&entry);
    // The copy belongs to no list: the group it had is kept as its own.
    entry_->SetGroup(entry.Group());
    entry_->SetQuoteList(nullptr);
}

TQuoteQuantityChange::~TQuoteQuantityChange() = default;

std::string TQuoteQuantityChange::Description(int mode) const {
    return mode == 0 ? Fmt("Undo - Restore Quantity for %0s to %0s", partNumber_, old_)
                     : Fmt("Redo - Set Quantity for %0s to %0s", partNumber_, new_);
}

void TQuoteQuantityChange::Undo() {
    // Quantities are stored as text and turned into numbers only when a step runs.
    if (auto* c = Controller()) c->SetEntryQuantity(*entry_, StrToInt(old_));
    TCustomUndoRedo::Undo();
}

void TQuoteQuantityChange::Redo() {
    if (auto* c = Controller()) c->SetEntryQuantity(*entry_, StrToInt(new_));
    TCustomUndoRedo::Redo();
}

// ---------------------------------------------------------------- command classes

std::unique_ptr<TCustomUndoRedo> TUndoRedoClass::CreateEntryEdit(const TLOMQuoteEntry&, const std::string&,
                                                                 const std::string&) const {
    // Each creator gives null by default: a command class yields a command only through the
    // creators it overrides.
    return nullptr;
}
std::unique_ptr<TCustomUndoRedo> TUndoRedoClass::CreateTexts(const std::string&, const std::string&) const {
    return nullptr;
}
std::unique_ptr<TCustomUndoRedo> TUndoRedoClass::CreateCurrencies(TCurrencyType, TCurrencyType) const {
    return nullptr;
}
std::unique_ptr<TCustomUndoRedo> TUndoRedoClass::CreateFieldEdit(const std::string&, const std::string&,
                                                                 const std::string&) const {
    return nullptr;
}
std::unique_ptr<TCustomUndoRedo> TUndoRedoClass::CreateQuoteList(const TLOMQuoteList&, TPartRef) const {
    return nullptr;
}
std::unique_ptr<TCustomUndoRedo> TUndoRedoClass::CreateQuoteListGroup(const TLOMQuoteList&, const std::string&,
                                                                      TPartRef) const {
    return nullptr;
}
std::unique_ptr<TCustomUndoRedo> TUndoRedoClass::CreateContacts(const TContactInformation&) const { return nullptr; }

namespace {

// The command kind comes from the template argument, and the name comes from the command's class
// info.
template <class C, int Kind>
class TClassOf : public TUndoRedoClass {
public:
    int CommandID() const override { return Kind; }
    std::string ClassName() const override { return C::StaticClass().Name(); }
};

class TFieldClass : public TClassOf<TFieldUndoRedo, ukField> {
    std::unique_ptr<TCustomUndoRedo> CreateFieldEdit(const std::string& field, const std::string& o,
                                                     const std::string& n) const override {
        return std::make_unique<TFieldUndoRedo>(field, o, n);
    }
};

class TAddClass : public TClassOf<TQuoteAdd, ukQuoteAdd> {
    std::unique_ptr<TCustomUndoRedo> CreateQuoteList(const TLOMQuoteList& l, TPartRef r) const override {
        return std::make_unique<TQuoteAdd>(l, r);
    }
    std::unique_ptr<TCustomUndoRedo> CreateQuoteListGroup(const TLOMQuoteList& l, const std::string& g,
                                                          TPartRef r) const override {
        return std::make_unique<TQuoteAdd>(l, g, r);
    }
};

// No group creator here, so a grouped delete request gives null.
class TDeleteClass : public TClassOf<TQuoteDelete, ukQuoteDelete> {
    std::unique_ptr<TCustomUndoRedo> CreateQuoteList(const TLOMQuoteList& l, TPartRef r) const override {
        return std::make_unique<TQuoteDelete>(l, r);
    }
};

class TClearClass : public TClassOf<TQuoteClear, ukQuoteClear> {
    // The part reference is ignored; the whole quotation is copied instead.
    std::unique_ptr<TCustomUndoRedo> CreateQuoteList(const TLOMQuoteList& l, TPartRef) const override {
        return std::make_unique<TQuoteClear>(l);
    }
};

class TContactsClass : public TClassOf<TContactsUndoRedo, ukContacts> {
    std::unique_ptr<TCustomUndoRedo> CreateContacts(const TContactInformation& c) const override {
        return std::make_unique<TContactsUndoRedo>(c);
    }
};

class TTermsClass : public TClassOf<TTermsGroupsUndoRedo, ukTermsGroup> {
    std::unique_ptr<TCustomUndoRedo> CreateTexts(const std::string& o, const std::string& n) const override {
        return std::make_unique<TTermsGroupsUndoRedo>(o, n);
    }
};

class TCurrencyClass : public TClassOf<TCurrencyTypeUndoRedo, ukCurrency> {
    std::unique_ptr<TCustomUndoRedo> CreateCurrencies(TCurrencyType o, TCurrencyType n) const override {
        return std::make_unique<TCurrencyTypeUndoRedo>(o, n);
    }
};

class TQuantityClass : public TClassOf<TQuoteQuantityChange, ukQuantity> {
    std::unique_ptr<TCustomUndoRedo> CreateEntryEdit(const TLOMQuoteEntry& e, const std::string& o,
                                                     const std::string& n) const override {
        return std::make_unique<TQuoteQuantityChange>(e, o, n);
    }
};

}  // namespace

// Each accessor holds one instance, built on first call and kept for the program's life.
const TUndoRedoClass& FieldUndoRedoClass() {
    static const TFieldClass c;
    return c;
}
const TUndoRedoClass& QuoteAddClass() {
    static const TAddClass c;
    return c;
}
const TUndoRedoClass& QuoteDeleteClass() {
    static const TDeleteClass c;
    return c;
}
const TUndoRedoClass& QuoteClearClass() {
    static const TClearClass c;
    return c;
}
const TUndoRedoClass& ContactsUndoRedoClass() {
    static const TContactsClass c;
    return c;
}
const TUndoRedoClass& TermsGroupsUndoRedoClass() {
    static const TTermsClass c;
    return c;
}
const TUndoRedoClass& CurrencyTypeUndoRedoClass() {
    static const TCurrencyClass c;
    return c;
}
const TUndoRedoClass& QuoteQuantityChangeClass() {
    static const TQuantityClass c;
    return c;
}

// A kind that is already registered is reported and not added, so the first class of each kind
// wins.
void TUndoRedoRegistry::Register(const TUndoRedoClass& cls) {
    if (Find(cls.CommandID())) {
        ShowMessage(Fmt("Duplicate Command %0d %0s", cls.CommandID(), cls.ClassName()));
        return;
    }
    classes_.push_back(&cls);
}

// Linear scan that returns the first class with that kind; null when none matches.
const TUndoRedoClass* TUndoRedoRegistry::Find(int kind) const {
    for (const TUndoRedoClass* c : classes_)
        if (c->CommandID() == kind) return c;
    return nullptr;
}

TUndoRedoRegistry& UndoRedoCommands() {
    static TUndoRedoRegistry registry;
    return registry;
}

void RegisterUndoRedoCommands() {
    // Repeat calls do nothing; the first call registers the eight classes in this order.
    static bool done = false;
    if (done) return;
    done = true;
    for (const TUndoRedoClass* c :
         {&FieldUndoRedoClass(), &QuoteAddClass(), &QuoteDeleteClass(), &QuoteClearClass(), &ContactsUndoRedoClass(),
          &TermsGroupsUndoRedoClass(), &CurrencyTypeUndoRedoClass(), &QuoteQuantityChangeClass()})
        UndoRedoCommands().Register(*c);
}

}  // namespace ortello
