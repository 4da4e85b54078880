// Undo and redo: every change the controller makes to a quotation is recorded
// as a small command object that knows how to reverse and repeat itself. Each
// quotation keeps its own history, undo list and redo list; undoing a command
// moves it to the front of the redo list and redoing moves it back.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "catalog/Currency.h"
#include "catalog/QuoteModel.h"
#include "library/Persistent.h"

namespace ortello {

class TCustomUndoRedo;
class TMultiQuoteController;
class TUndoRedoLists;

// The kinds of change, by CommandID.
enum TUndoRedoKind {
    ukField = 0,         // a contact field edit
    ukQuoteAdd = 1,      // parts added, with or without a group
    ukQuoteDelete = 2,   // the grid's selected rows deleted
    ukQuoteClear = 3,    // the quotation cleared
    ukContacts = 4,      // the contacts cleared
    ukTermsGroup = 5,    // the terms group changed
    ukCurrency = 6,      // the currency changed
    ukQuantity = 7,      // a grid row edited
};

// ---------------------------------------------------------------- command lists

// Commands by reference, newest first; every insertion, extraction and deletion
// goes to the owning pair of lists.
class TUndoRedoList : public TQorPersistList {
    ORTELLO_CLASS()
public:
    TUndoRedoList() : TQorPersistList(false) {}
    TCustomUndoRedo* Command(int i) const;
    std::function<void(TQorPersistent* item, TListNotification action)> Hook;
    void Notify(TQorPersistent* item, TListNotification action) override {
        if (Hook) Hook(item, action);
    }
};

// A quotation's history (owning every command recorded on it), its undo list and
// its redo list. OnChange fires after every movement between the two lists.
class TUndoRedoLists {
public:
    TUndoRedoLists();
    ~TUndoRedoLists();
    TUndoRedoLists(const TUndoRedoLists&) = delete;
    TUndoRedoLists& operator=(const TUndoRedoLists&) = delete;

    TQorPersistList& History() { return history_; }
    TUndoRedoList& UndoList() { return undo_; }
    TUndoRedoList& RedoList() { return redo_; }
    const TUndoRedoList& UndoList() const { return undo_; }
    const TUndoRedoList& RedoList() const { return redo_; }

    // The controller the commands act through (null: they do nothing).
    TMultiQuoteController* Controller() const { return controller_; }
    void SetController(TMultiQuoteController* c) { controller_ = c; }

    // The command joins the history and goes to the front of the undo list.
    TCustomUndoRedo* Record(std::unique_ptr<TCustomUndoRedo> command);

    TNotifyEvent OnChange;

private:
    void UndoHook(TQorPersistent* item, TListNotification action);
    void RedoHook(TQorPersistent* item, TListNotification action);
    void Changed();

    TQorPersistList history_{true};
    TUndoRedoList undo_, redo_;
    TMultiQuoteController* controller_ = nullptr;
};

// ---------------------------------------------------------------- commands

class TCustomUndoRedo : public TQorPersistent {
    ORTELLO_CLASS()
public:
    TCustomUndoRedo();
    // Mode 0: the undo menu's text; mode 1: the redo menu's. The base: the class name.
    virtual std::string Description(int mode) const;
    virtual int CommandID() const { return -1; }
    // Reverses the change, then leaves the undo list for the front of the redo list.
    virtual void Undo();
    // Repeats the change, then leaves the redo list for the front of the undo list.
    virtual void Redo();

    TUndoRedoLists* Lists() const { return lists_; }
    void SetLists(TUndoRedoLists* lists) { lists_ = lists; }

protected:
    // Called by every constructor.
    virtual void Init() {}
    TMultiQuoteController* Controller() const { return lists_ ? lists_->Controller() : nullptr; }

private:
    TUndoRedoLists* lists_ = nullptr;
};

// A contact field edit: the contact dataset's field, by name, and both texts.
class TFieldUndoRedo : public TCustomUndoRedo {
    ORTELLO_CLASS()
public:
    TFieldUndoRedo(std::string fieldName, std::string oldText, std::string newText);
    int CommandID() const override { return ukField; }
    std::string Description(int mode) const override;
    void Undo() override;
    void Redo() override;
    const std::string& FieldName() const { return field_; }

private:
    std::string field_, old_, new_;
};

// Base of the commands that keep a snapshot of quotation entries.
class TQuoteUndoRedo : public TCustomUndoRedo {
    ORTELLO_CLASS()
public:
    TQuoteUndoRedo();
    ~TQuoteUndoRedo() override;
    TLOMQuoteList& Snapshot() const { return *snapshot_; }

protected:
    // "s" for two entries or more; the part numbers as the snapshot shows them, joined by ", ".
    std::string PluralSuffix() const;
    std::string PartNumbers() const;
    void Init() override;

private:
    std::unique_ptr<TLOMQuoteList> snapshot_;
};

// Parts added: copies of the added entries; with a group, each copy carries it.
class TQuoteAdd : public TQuoteUndoRedo {
    ORTELLO_CLASS()
public:
    TQuoteAdd(const TQuoteList& entries, TPartRef partRef);
    TQuoteAdd(const TQuoteList& entries, std::string_view group, TPartRef partRef);
    int CommandID() const override { return ukQuoteAdd; }
    std::string Description(int mode) const override;
    void Undo() override;
    void Redo() override;
};

// The grid's selected rows deleted: copies of their entries at recording time.
class TQuoteDelete : public TQuoteUndoRedo {
    ORTELLO_CLASS()
public:
    TQuoteDelete(const TQuoteList& entries, TPartRef partRef);
    int CommandID() const override { return ukQuoteDelete; }
    std::string Description(int mode) const override;
    void Undo() override;
    void Redo() override;
};

// The quotation cleared: a copy of the whole quotation the grid showed.
class TQuoteClear : public TQuoteUndoRedo {
    ORTELLO_CLASS()
public:
    explicit TQuoteClear(const TLOMQuoteList& quote);
    int CommandID() const override { return ukQuoteClear; }
    std::string Description(int mode) const override;
    void Undo() override;
    void Redo() override;
};

// The contacts cleared: a copy of the contact information.
class TContactsUndoRedo : public TCustomUndoRedo {
    ORTELLO_CLASS()
public:
    explicit TContactsUndoRedo(const TContactInformation& contact);
    ~TContactsUndoRedo() override;
    int CommandID() const override { return ukContacts; }
    std::string Description(int mode) const override;
    void Undo() override;
    void Redo() override;

private:
    std::unique_ptr<TContactInformation> contact_;
};

class TTermsGroupsUndoRedo : public TCustomUndoRedo {
    ORTELLO_CLASS()
public:
    TTermsGroupsUndoRedo(std::string oldGroup, std::string newGroup);
    int CommandID() const override { return ukTermsGroup; }
    std::string Description(int mode) const override;
    void Undo() override;
    void Redo() override;

private:
    std::string old_, new_;
};

class TCurrencyTypeUndoRedo : public TCustomUndoRedo {
    ORTELLO_CLASS()
public:
    TCurrencyTypeUndoRedo(TCurrencyType oldCurrency, TCurrencyType newCurrency);
    int CommandID() const override { return ukCurrency; }
    std::string Description(int mode) const override;
    void Undo() override;
    void Redo() override;

private:
    TCurrencyType old_, new_;
};

// A grid row edited: the entry (part number and group), both texts, and the part
// number as the grid showed it. Undo and redo set the quantity to the text read
// as an integer; a text that is none raises and leaves the command where it is.
class TQuoteQuantityChange : public TCustomUndoRedo {
    ORTELLO_CLASS()
public:
    TQuoteQuantityChange(const TLOMQuoteEntry& entry, std::string oldText, std::string newText);
    ~TQuoteQuantityChange() override;
    int CommandID() const override { return ukQuantity; }
    std::string Description(int mode) const override;
    void Undo() override;
    void Redo() override;
    const TLOMQuoteEntry& Entry() const { return *entry_; }

private:
    std::unique_ptr<TLOMQuoteEntry> entry_;
    std::string partNumber_, old_, new_;
};

// ---------------------------------------------------------------- command classes

// A command class: its kind, its name and its constructors. The recording side
// picks the class by kind and calls the constructor of that kind's parameter
// list; a class answers null for a list it does not take.
class TUndoRedoClass {
public:
    virtual ~TUndoRedoClass() = default;
    virtual int CommandID() const = 0;
    virtual std::string ClassName() const = 0;

    virtual std::unique_ptr<TCustomUndoRedo> CreateEntryEdit(const TLOMQuoteEntry& entry, const std::string& oldText,
                                                             const std::string& newText) const;
    virtual std::unique_ptr<TCustomUndoRedo> CreateTexts(const std::string& oldText, const std::string& newText) const;
    virtual std::unique_ptr<TCustomUndoRedo> CreateCurrencies(TCurrencyType oldCurrency,
                                                              TCurrencyType newCurrency) const;
    virtual std::unique_ptr<TCustomUndoRedo> CreateFieldEdit(const std::string& fieldName, const std::string& oldText,
                                                             const std::string& newText) const;
    // partRef: how the grid shows part numbers when the command is recorded.
    virtual std::unique_ptr<TCustomUndoRedo> CreateQuoteList(const TLOMQuoteList& list, TPartRef partRef) const;
    virtual std::unique_ptr<TCustomUndoRedo> CreateQuoteListGroup(const TLOMQuoteList& list, const std::string& group,
                                                                  TPartRef partRef) const;
    virtual std::unique_ptr<TCustomUndoRedo> CreateContacts(const TContactInformation& contact) const;
};

// The command classes by kind. Registering a kind that is taken shows
// "Duplicate Command %0d %0s" and registers nothing.
class TUndoRedoRegistry {
public:
    void Register(const TUndoRedoClass& cls);
    // The first class of that kind, or null.
    const TUndoRedoClass* Find(int kind) const;
    int Count() const { return static_cast<int>(classes_.size()); }
    const TUndoRedoClass& Item(int i) const { return *classes_.at(static_cast<size_t>(i)); }

private:
    std::vector<const TUndoRedoClass*> classes_;
};

// The process-wide registry.
TUndoRedoRegistry& UndoRedoCommands();

// The eight command classes, in the order of their kinds.
const TUndoRedoClass& FieldUndoRedoClass();
const TUndoRedoClass& QuoteAddClass();
const TUndoRedoClass& QuoteDeleteClass();
const TUndoRedoClass& QuoteClearClass();
const TUndoRedoClass& ContactsUndoRedoClass();
const TUndoRedoClass& TermsGroupsUndoRedoClass();
const TUndoRedoClass& CurrencyTypeUndoRedoClass();
const TUndoRedoClass& QuoteQuantityChangeClass();

// Registers the eight classes with the process-wide registry, once.
void RegisterUndoRedoCommands();

}  // namespace ortello
