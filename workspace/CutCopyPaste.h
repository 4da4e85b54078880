// Cut, copy, paste, delete and select-all, routed to a handler chosen by the
// class of the focused control: edit boxes work on the system clipboard, the
// catalog list views can only be copied from, and the quotation grid copies into
// a private clipboard quotation from which it pastes into groups.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/QuoteModel.h"
#include "library/Persistent.h"

namespace ortello {

class TCCPContainerList;
class TClipboardPort;
class TEntryCopyController;
class TMultiQuoteController;
class TPasteGroupPort;

// ---------------------------------------------------------------- controls

// A control as the handlers see it. The window program wraps its widgets; tests
// and the command-line companion use the in-memory controls.
class TControlPort {
public:
    virtual ~TControlPort() = default;
    // Whether the control is of the named class or of one derived from it.
    virtual bool InheritsFrom(std::string_view className) const = 0;
    // The name of the window the control sits in.
    virtual std::string WindowName() const = 0;
};

// The control classes the handlers serve.
inline constexpr const char* kEditClass = "TCustomEdit";          // single-line and memo edit boxes
inline constexpr const char* kCatalogListClass = "TVelmarListView";  // the catalog list views
inline constexpr const char* kQuoteGridClass = "TdxDBGrid";          // the quotation grid

// An edit box; its own operations work on the system clipboard.
class TEditControl : public TControlPort {
public:
    virtual bool HasSelection() const = 0;
    virtual bool IsEmpty() const = 0;
    virtual void CutToClipboard() = 0;
    virtual void CopyToClipboard() = 0;
    virtual void ClearSelection() = 0;
    virtual void PasteFromClipboard() = 0;
    virtual void SelectAll() = 0;
};

// A list of catalog parts.
class TCatalogListControl : public TControlPort {
public:
    virtual int ItemCount() const = 0;
    virtual int SelectedCount() const = 0;
    // The catalog entries of the selected items that carry one, in list order.
    virtual std::vector<const TLOMEntry*> SelectedEntries() const = 0;
    virtual void SelectAll() = 0;
};

// One selected row of the grid: a group row (top level) or a record row under
// the group row whose text is Group.
struct TGridRow {
    bool GroupRow = false;
    std::string Group;
    int Record = -1;  // the record (entry of the grid's quotation) of a record row
};

// The quotation grid: the records of the quote dataset grouped under group rows.
class TQuoteGridControl : public TControlPort {
public:
    // Whether the grid shows the quote dataset (pasting needs it).
    virtual bool ShowsQuoteDataset() const = 0;
    virtual std::vector<TGridRow> SelectedRows() const = 0;
    virtual void SelectAll() = 0;
};

// The selected record numbers, ascending, each once.
std::vector<int> SelectedRecords(const TQuoteGridControl& grid);

// Group names as the group choices list them: blanks left out, each once (case
// ignored, the first spelling kept), sorted ignoring case.
std::vector<std::string> GroupChoices(const std::vector<std::string>& names);

// ---------------------------------------------------------------- handlers

class TCustomCutCopyPaste : public TQorPersistent {
    ORTELLO_CLASS()
public:
    explicit TCustomCutCopyPaste(TCCPContainerList* owner = nullptr);

    // The control class served; none in the base.
    virtual const char* ControlClass() const { return nullptr; }
    // Takes what it can from a control (every handler is asked on Copy).
    virtual void CopyFrom(TControlPort* control) {}
    virtual void Init() {}
    virtual void SetControl(TControlPort* control) { control_ = control; }
    virtual void Cut() {}
    // Asks every handler of the list, in order, to copy from the served control.
    virtual void Copy();
    virtual void Delete() {}
    virtual void SelectAll() {}
    virtual void Paste() {}
    virtual bool CanCut() const { return false; }
    virtual bool CanCopy() const { return false; }
    virtual bool CanPaste() const { return false; }
    virtual bool CanDelete() const { return false; }
    virtual bool CanSelectAll() const { return false; }

    TCCPContainerList* Owner() const { return owner_; }
    void SetOwner(TCCPContainerList* owner) { owner_ = owner; }
    TControlPort* Control() const { return control_; }

private:
    TCCPContainerList* owner_;
    TControlPort* control_ = nullptr;
};

// Serves nothing and answers false everywhere.
class TNullCustomCutCopyPaste : public TCustomCutCopyPaste {
    ORTELLO_CLASS()
public:
    using TCustomCutCopyPaste::TCustomCutCopyPaste;
    void Copy() override {}
};

class TEditCutCopyPaste : public TCustomCutCopyPaste {
    ORTELLO_CLASS()
public:
    using TCustomCutCopyPaste::TCustomCutCopyPaste;
    const char* ControlClass() const override { return kEditClass; }
    void Cut() override;
    void Copy() override;
    void Delete() override;
    void SelectAll() override;
    void Paste() override;
    bool CanCut() const override { return HasSelection(); }
    bool CanCopy() const override { return HasSelection(); }
    bool CanDelete() const override { return HasSelection(); }
    bool CanPaste() const override;
    bool CanSelectAll() const override;

private:
    TEditControl* Edit() const;
    bool HasSelection() const;
};

class TOTListViewCutCopyPaste : public TCustomCutCopyPaste {
    ORTELLO_CLASS()
public:
    using TCustomCutCopyPaste::TCustomCutCopyPaste;
    const char* ControlClass() const override { return kCatalogListClass; }
    void SelectAll() override;
    bool CanCopy() const override;
    bool CanSelectAll() const override;

private:
    TCatalogListControl* List() const;
};

// The quotation grid's handler; owns the private clipboard quotation.
class TdxDBGridCutCopyPaste : public TCustomCutCopyPaste {
    ORTELLO_CLASS()
public:
    explicit TdxDBGridCutCopyPaste(TCCPContainerList* owner = nullptr);
    ~TdxDBGridCutCopyPaste() override;
    const char* ControlClass() const override { return kQuoteGridClass; }
    // From the grid: the selected records; from a catalog list: the selected parts.
    void CopyFrom(TControlPort* control) override;
    void Cut() override;
    void Delete() override;
    void SelectAll() override;
    void Paste() override;
    bool CanCut() const override { return HasSelection(); }
    bool CanCopy() const override { return HasSelection(); }
    bool CanDelete() const override { return HasSelection(); }
    bool CanPaste() const override { return clipboard_->Count() > 0; }
    bool CanSelectAll() const override { return true; }

    // Outlives focus changes and quotation switches; replaced by every copy.
    TLOMQuoteList& PrivateClipboard() const { return *clipboard_; }

private:
    TQuoteGridControl* Grid() const;
    bool HasSelection() const;
    void CopyFromGrid(TQuoteGridControl& grid);
    void CopyFromList(TCatalogListControl& list);
    void WriteSystemClipboard();
    // Asks for a group among the names; false when the question was cancelled.
    bool AskGroup(std::string& group);

    std::unique_ptr<TLOMQuoteList> clipboard_;
};

// The handlers, the null handler first. Registering a handler class adds one
// instance unless one of that class, or one for the same control class, is listed.
class TCCPContainerList : public TQorPersistList {
    ORTELLO_CLASS()
public:
    TCCPContainerList();
    TCustomCutCopyPaste* Handler(int i) const { return static_cast<TCustomCutCopyPaste*>(Items(i)); }
    TCustomCutCopyPaste* NullHandler() const { return Handler(0); }
    // The first handler whose control class the control belongs to; else the null handler.
    TCustomCutCopyPaste* FindHandler(const TControlPort* control) const;
    // The listed handler (or null when this one was not added).
    TCustomCutCopyPaste* RegisterHandler(std::unique_ptr<TCustomCutCopyPaste> handler);
    template <class H>
    H* Find() const {
        for (int i = 0; i < Count(); ++i)
            if (auto* h = dynamic_cast<H*>(Handler(i))) return h;
        return nullptr;
    }

    // What the handlers work with. Unset ports mean the process-wide clipboard and
    // entry copy controller; without a controller or a group question the grid
    // handler neither deletes nor pastes.
    TMultiQuoteController* Controller() const { return controller_; }
    void SetController(TMultiQuoteController* c) { controller_ = c; }
    TClipboardPort& SystemClipboard() const;
    void SetSystemClipboard(TClipboardPort* c) { clipboard_ = c; }
    const TEntryCopyController* CopyController() const;
    void SetCopyController(const TEntryCopyController* c) { copyController_ = c; }
    TPasteGroupPort* PasteGroups() const { return pasteGroups_; }
    void SetPasteGroups(TPasteGroupPort* p) { pasteGroups_ = p; }

private:
    TMultiQuoteController* controller_ = nullptr;
    TClipboardPort* clipboard_ = nullptr;
    const TEntryCopyController* copyController_ = nullptr;
    TPasteGroupPort* pasteGroups_ = nullptr;
};

// Registers the edit box, catalog list and grid handlers, in that order.
void RegisterCutCopyPasteHandlers(TCCPContainerList& list);
// The process-wide handler list, with the three handlers registered.
TCCPContainerList& CCPContainerList();

}  // namespace ortello
