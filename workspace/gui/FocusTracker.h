// Follows the application's focused widget and tells the controller, as a
// control the cut, copy and paste handlers understand: edit boxes, catalog part
// lists and the quotation grid; any other widget serves nothing.
#pragma once

#include <QAbstractItemView>
#include <QObject>
#include <QPointer>

#include <map>
#include <memory>

#include "workspace/CutCopyPaste.h"

namespace ortello {

class TMultiQuoteController;
class TQuoteGridView;

// QLineEdit, QPlainTextEdit and QTextEdit, with their own clipboard operations.
class TQtEditControl : public TEditControl {
public:
    explicit TQtEditControl(QWidget* edit) : edit_(edit) {}
    // Whether the widget is an edit box this control can serve.
    static bool Serves(const QWidget* widget);
    bool InheritsFrom(std::string_view className) const override { return className == kEditClass; }
    std::string WindowName() const override;
    bool HasSelection() const override;
    bool IsEmpty() const override;
    void CutToClipboard() override;
    void CopyToClipboard() override;
    void ClearSelection() override;
    void PasteFromClipboard() override;
    void SelectAll() override;

private:
    QPointer<QWidget> edit_;
};

// A view of catalog parts whose model gives each row's TLOMEntry* (as void*) for a role.
class TQtCatalogListControl : public TCatalogListControl {
public:
    TQtCatalogListControl(QAbstractItemView* view, int entryRole) : view_(view), role_(entryRole) {}
    bool InheritsFrom(std::string_view className) const override { return className == kCatalogListClass; }
    std::string WindowName() const override;
    int ItemCount() const override;
    int SelectedCount() const override;
    std::vector<const TLOMEntry*> SelectedEntries() const override;
    void SelectAll() override;

private:
    QPointer<QAbstractItemView> view_;
    int role_;
};

// Any other widget.
class TQtPlainControl : public TControlPort {
public:
    explicit TQtPlainControl(QWidget* widget) : widget_(widget) {}
    bool InheritsFrom(std::string_view) const override { return false; }
    std::string WindowName() const override;

private:
    QPointer<QWidget> widget_;
};

class TFocusTracker : public QObject {
    Q_OBJECT
public:
    // The role the catalog part models give their entries under.
    static constexpr int kEntryRole = Qt::UserRole + 1;
    // The catalog's part list views are known by their class name.
    static constexpr const char* kCatalogListWidget = "ortello::TVelmarListView";

    explicit TFocusTracker(TMultiQuoteController& controller, QObject* parent = nullptr);
    ~TFocusTracker() override;

    // A view whose rows are catalog parts.
    void AddCatalogList(QAbstractItemView* view, int entryRole = kEntryRole);
    void SetQuoteGrid(TQuoteGridView* grid);
    // The control for a widget (made on first use; null for none).
    TControlPort* ControlFor(QWidget* widget);

private:
    void FocusChanged(QWidget* now);
    void Forget(QObject* widget);
    void DropControl(QObject* widget);

    TMultiQuoteController& controller_;
    QPointer<TQuoteGridView> grid_;
    std::map<QWidget*, int> lists_;  // catalog list views and their entry roles
    std::map<QObject*, std::unique_ptr<TControlPort>> controls_;
};

}  // namespace ortello
