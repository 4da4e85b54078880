// The system editor window: the discount editor page and the terms page that
// another part of the program supplies, under a menu bar that shows the active
// page's own "&File" menu; and the customer discounting dialog.
#pragma once

#include <QAbstractItemModel>
#include <QDialog>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <utility>

#include "dialogs/DiscountEditor.h"
#include "library/Classes.h"
#include "platform/ModalForms.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeView;

namespace ortello {

class TCustomerGroupPrices;
class TCustomerNetPrices;
class TLOMDataLink;
class TQORPropertyEdit;

// What the rest of the program plugs into the window.
struct TSystemEditorHooks {
    // The terms page and its "&File" menu; the page writes its data back when
    // it is destroyed, which happens with the window.
    std::function<std::pair<QWidget*, QMenu*>(QWidget* parent)> CreateTermsPage;
};
TSystemEditorHooks& SystemEditorHooks();

// The tree's rows over the editor's items (the item index is the internal id).
class TDiscountTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TDiscountTreeModel(TDiscountEditor& editor, QObject* parent = nullptr);
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Edits go through the delegate, which validates them first.
    bool setData(const QModelIndex&, const QVariant&, int) override { return false; }

    QModelIndex IndexOfItem(int item, int column = 0) const;
    static int ItemOf(const QModelIndex& index) { return index.isValid() ? static_cast<int>(index.internalId()) : -1; }
    // Every row and its texts anew.
    void Rebuild();
    void RefreshTexts();

private:
    TDiscountEditor& editor_;
};

// Edits the "Discount" cell: the typed text is checked by the editor before the
// cell closes; a refused text keeps the cell open.
class TDiscountDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TDiscountDelegate(TDiscountEditor& editor, QObject* parent = nullptr);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // Before an edit is applied: the window brings the tree's selection over.
    std::function<void(const QModelIndex& index)> BeforeEdit;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // True when the edit was accepted.
    bool Apply(QWidget* editor, const QModelIndex& index) const;

    TDiscountEditor& editor_;
    mutable bool busy_ = false;
};

class TfrmCustomerDiscounting : public QDialog {
    Q_OBJECT
public:
    // Reads the remembered files and boxes into the components.
    TfrmCustomerDiscounting(TCustomerNetPrices& net, TCustomerGroupPrices& group, QWidget* parent = nullptr);
    ~TfrmCustomerDiscounting() override;
    QCheckBox* PriceList() const { return priceList_; }
    QCheckBox* PriceGroup() const { return priceGroup_; }
    TQORPropertyEdit* NetFileEdit() const { return netEdit_; }
    TQORPropertyEdit* GroupFileEdit() const { return groupEdit_; }
    // Remembers the choices (also when the dialog was cancelled).
    void SaveSettings() const;

private:
    TCustomerNetPrices& net_;
    TCustomerGroupPrices& group_;
    QCheckBox* priceList_;
    QCheckBox* priceGroup_;
    TQORPropertyEdit* netEdit_;
    TQORPropertyEdit* groupEdit_;
};

// Input box, file dialogs and the customer dialog as real windows.
class TQtDiscountEditorDialogs : public TDiscountEditorDialogs {
public:
    explicit TQtDiscountEditorDialogs(QWidget* parent) : parent_(parent) {}
    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
    bool OpenFile(TFileDialogRequest& request) override;
    bool SaveFile(TFileDialogRequest& request) override;
    bool CustomerDiscounting(TCustomerNetPrices& net, TCustomerGroupPrices& group, bool& includeNet,
                             bool& includeGroup) override;

private:
    QWidget* parent_;
};

class TfrmDiscountEditor : public QDialog, public TObject, public TPagedModalForm {
    Q_OBJECT
    ORTELLO_CLASS()
public:
    // Finds the program's catalog component; dialogs null means real windows.
    explicit TfrmDiscountEditor(QWidget* parent = nullptr, TDiscountEditorDialogs* dialogs = nullptr);
    ~TfrmDiscountEditor() override;

    int PageCount() const override;
    void SelectPage(int page) override;
    void SetPageVisible(int page, bool visible) override;
    int ShowModal() override;

    // Null when no catalog component was found (the page stays empty).
    TDiscountEditor* Editor() const { return editor_.get(); }
    QTabWidget* Pages() const { return pages_; }
    QMenuBar* MenuBar() const { return menuBar_; }
    QMenu* DiscountMenu() const { return discountMenu_; }
    QMenu* ContextMenu() const { return contextMenu_; }
    QTreeView* Tree() const { return tree_; }
    TDiscountTreeModel* Model() const { return model_; }
    QPushButton* CustomerButton() const { return customerButton_; }
    QLineEdit* CustomName() const { return customName_; }
    QDateEdit* DateEdit() const { return dateEdit_; }
    QLineEdit* SearchBox() const { return search_; }
    QAction* Command(const QString& objectName) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildDiscountPage(QWidget* page);
    void ShowPageMenu();
    void SyncSelectionToEditor();
    void SyncViewFromEditor();
    void UpdateFields();
    // Runs a command, showing what it raises.
    void Run(const std::function<void()>& command);

    std::unique_ptr<TDiscountEditorDialogs> ownDialogs_;
    TLOMDataLink* link_ = nullptr;
    std::unique_ptr<TComponent> owner_;
    std::unique_ptr<TDiscountEditor> editor_;
    QMenuBar* menuBar_ = nullptr;
    QTabWidget* pages_ = nullptr;
    QMenu* discountMenu_ = nullptr;
    QMenu* termsMenu_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    QTreeView* tree_ = nullptr;
    TDiscountTreeModel* model_ = nullptr;
    QPushButton* customerButton_ = nullptr;
    QLineEdit* customName_ = nullptr;
    QDateEdit* dateEdit_ = nullptr;
    QLineEdit* search_ = nullptr;
    bool syncing_ = false;
};

// The window under its class name, so that the catalog component's
// EditDiscounts finds it; and the message ports as message boxes.
void RegisterDialogsGuiClasses();
void InstallDialogsGuiPorts();

}  // namespace ortello
