/*
 * Connects the discount editor to Qt. A tree model exposes TDiscountEditor's items, with each
 * index carrying its item number as the internal id. A delegate edits only the discount column.
 * The window builds the menus, fields and tree around the editor and copies state both ways: view
 * signals feed the editor, and the editor's OnTextsChanged, OnViewChanged and OnFieldsChanged
 * callbacks refresh the view. The syncing_ flag stops these updates from echoing back. The file
 * also provides the Qt message, question and file-dialog ports, the customer discounting dialog
 * and class registration.
 */
#include "dialogs/gui/SystemEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

#include "catalog/CatalogDatabase.h"
#include "catalog/CustomerPrices.h"
#include "dataviews/DataLinks.h"
#include "library/MessagePort.h"
#include "platform/EditorPorts.h"
#include "platform/MessageDialogs.h"
#include "ui/gui/PropertyEdit.h"

namespace ortello {

// A function-local static, so it is created on first use. The window reads CreateTermsPage from it
// only while it is being constructed.
TSystemEditorHooks& SystemEditorHooks() {
    static TSystemEditorHooks hooks;
    return hooks;
}

namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// "Text (*.txt)|*.txt|(All Files *.*)|*.*" as Qt writes it: "Text (*.txt);;All Files (*.*)".
QString QtFilter(const std::string& filter) {
    // Parts pair up as label, patterns. The i + 1 < size test drops an odd trailing part, so
    // "Text|*.txt|Extra" gives only the Text entry. Semicolons between patterns become spaces,
    // which is how Qt separates them.
    const QStringList parts = Q(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(';', ' ').trimmed();
        // The label is the name without its bracketed patterns, wherever they stand.
        QStringList words;
        // Example: "(All Files *.*)" loses its brackets, giving "All Files *.*". The word
        // containing '*' is dropped, so the label is "All Files" and the entry is "All Files
        // (*.*)". If every word holds a '*', the patterns are used as the label.
        for (const QString& w : QString(parts[i]).remove('(').remove(')').split(' ', Qt::SkipEmptyParts))
            if (!w.contains('*')) words << w;
        out << (words.isEmpty() ? patterns : words.join(' ')) + " (" + patterns + ")";
    }
    return out.join(";;");
}

const QDate kDateEpoch(1899, 12, 30);
// TDateTime counts days from kDateEpoch, and floor drops the fraction. 2.75 becomes day 2, while
// -0.5 floors to -1 and lands one day before the epoch.
QDate ToQDate(TDateTime dt) { return kDateEpoch.addDays(static_cast<qint64>(std::floor(dt))); }
// Only whole days come back, so any time of day is lost on the way into the editor.
TDateTime FromQDate(const QDate& d) { return static_cast<TDateTime>(kDateEpoch.daysTo(d)); }

// Changed discounts are tinted with the selection colour, light enough that
// selected rows and long runs of changed rows stay apart and readable.
QColor ChangedBackground() {
    // Each channel is 30% highlight and 70% base. Highlight (0,120,215) over white base
    // (255,255,255) gives (178,214,243). The colour is worked out from the current palette on
    // every call.
    const QPalette p = QApplication::palette();
    const QColor h = p.color(QPalette::Highlight), b = p.color(QPalette::Base);
    const auto mix = [](int x, int y) { return (x * 30 + y * 70) / 100; };
    return QColor(mix(h.red(), b.red()), mix(h.green(), b.green()), mix(h.blue(), b.blue()));
}

// Messages go to the active window under the application's display name. Qt stacks override
// cursors, so each BeginWait needs a matching EndWait.
class TQtMessagePort : public TMessagePort {
public:
    void ShowMessage(std::string_view text) override {
        QMessageBox::information(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                                 QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    }
    void BeginWait() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
    void EndWait() override { QApplication::restoreOverrideCursor(); }
};

class TQtQuestions : public TMessageDialogPort {
public:
    TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) override {
        // The table is indexed directly by type, so its order has to follow TMsgDlgType's order.
        static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical,
                                                  QMessageBox::Information, QMessageBox::Question,
                                                  QMessageBox::NoIcon};
        QMessageBox box(icons[type], QApplication::applicationDisplayName(), Q(text), QMessageBox::NoButton,
                        QApplication::activeWindow());
        const struct {
            TMsgDlgBtn b;
            QMessageBox::StandardButton q;
            TModalResult r;
        } map[] = {{mbYes, QMessageBox::Yes, mrYes},
                   {mbNo, QMessageBox::No, mrNo},
                   {mbOK, QMessageBox::Ok, mrOk},
                   {mbCancel, QMessageBox::Cancel, mrCancel},
                   {mbAbort, QMessageBox::Abort, mrAbort},
                   {mbRetry, QMessageBox::Retry, mrRetry},
                   {mbIgnore, QMessageBox::Ignore, mrIgnore}};
        // Only the requested buttons are shown. When none are requested, the box still gets an Ok
        // button so the user can close it.
        QMessageBox::StandardButtons set;
        for (const auto& m : map)
            if (HasButton(buttons, m.b)) set |= m.q;
        box.setStandardButtons(set ? set : QMessageBox::Ok);
        // exec() returns the StandardButton value that was clicked, which is matched back through
        // the same table.
        const int chosen = box.exec();
        for (const auto& m : map)
            if (chosen == m.q) return m.r;
        // A result that matches no mapped button counts as Cancel if Cancel was offered, and as
        // mrNone otherwise.
        return HasButton(buttons, mbCancel) ? mrCancel : mrNone;
    }
    void Beep() override { QApplication::beep(); }
};

class TQtEditorDialogs : public TEditorDialogPort {
public:
    bool ExecuteOpenFileDialog(TOpenFileRequest& request) override {
        // The dialog starts at the current file name if there is one, otherwise at InitialDir.
        QString start = Q(request.FileName);
        if (start.isEmpty()) start = Q(request.InitialDir);
        const QString file =
            QFileDialog::getOpenFileName(QApplication::activeWindow(), Q(request.Title), start, QtFilter(request.Filter));
        // On cancel, request.FileName keeps its old value.
        if (file.isEmpty()) return false;
        request.FileName = file.toStdString();
        return true;
    }
};

// The tree: keys that type a number start editing the row's discount.
class TDiscountTree : public QTreeView {
public:
    using QTreeView::QTreeView;

protected:
    // A key that would start editing does so only if it types one digit, '-', '.' or ','. For any
    // other key, or a key event with no text, false is returned so the key gets the view's normal
    // handling.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        if (trigger == AnyKeyPressed) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString t = key ? key->text() : QString();
            if (t.size() != 1 || !(t[0].isDigit() || t[0] == '-' || t[0] == '.' || t[0] == ',')) return false;
        }
        // Typing or the edit key on any column of a row edits that row's discount cell. A double
        // click is passed through as it is, so the model's flags decide for the other columns.
        if ((trigger == AnyKeyPressed || trigger == EditKeyPressed) && index.isValid() &&
            index.column() != TDiscountEditor::colDiscount)
            return QTreeView::edit(index.sibling(index.row(), TDiscountEditor::colDiscount), trigger, event);
        return QTreeView::edit(index, trigger, event);
    }
};

}  // namespace

// ---------------------------------------------------------------- model

TDiscountTreeModel::TDiscountTreeModel(TDiscountEditor& editor, QObject* parent)
    : QAbstractItemModel(parent), editor_(editor) {}

// The internal id is the editor's item number. The invisible root has one child, row 0, which is
// item 0, and it exists only while the editor has items.
QModelIndex TDiscountTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column < 0 || column >= TDiscountEditor::kColumnCount || row < 0) return {};
    if (!parent.isValid()) return row == 0 && editor_.Count() > 0 ? createIndex(0, column, quintptr(0)) : QModelIndex();
    const TDiscountTreeItem& p = editor_.Item(ItemOf(parent));
    if (row >= static_cast<int>(p.Children.size())) return {};
    // A child's index takes its item number from the parent item's Children list, so rows follow
    // that list's order.
    return createIndex(row, column, quintptr(p.Children[static_cast<size_t>(row)]));
}

QModelIndex TDiscountTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    // Parent -1 marks the top item. A parent's index uses column 0 and the row stored in the
    // parent item's Row field.
    const int p = editor_.Item(ItemOf(child)).Parent;
    return p < 0 ? QModelIndex() : createIndex(editor_.Item(p).Row, 0, quintptr(p));
}

int TDiscountTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return editor_.Count() > 0 ? 1 : 0;
    // Only column-0 indexes have children, following Qt's tree convention. Without this check,
    // each row's children would appear under every column.
    if (parent.column() != 0) return 0;
    return static_cast<int>(editor_.Item(ItemOf(parent)).Children.size());
}

int TDiscountTreeModel::columnCount(const QModelIndex&) const { return TDiscountEditor::kColumnCount; }

QVariant TDiscountTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int item = ItemOf(index);
    switch (role) {
        case Qt::DisplayRole:
        // Display and edit share the editor's text, so an opened editor starts with exactly what
        // the cell shows.
        case Qt::EditRole: return Q(editor_.Text(item, index.column()));
        case Qt::TextAlignmentRole:
            return index.column() == TDiscountEditor::colDiscount ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                                                   : QVariant();
        case Qt::BackgroundRole: return editor_.IsChanged(item) ? QVariant(ChangedBackground()) : QVariant();
        default: return {};
    }
}

QVariant TDiscountTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) return QString(TDiscountEditor::ColumnCaption(section));
    if (role == Qt::TextAlignmentRole)
        return int((section == TDiscountEditor::colDiscount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags TDiscountTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A cell is editable only in the discount column, and only while the editor allows editing.
    // Every other cell can be selected but not edited.
    if (index.column() == TDiscountEditor::colDiscount && editor_.EditingEnabled()) f |= Qt::ItemIsEditable;
    return f;
}

// An item outside 0..Count()-1 gives an invalid index, which dataChanged, selection and scrollTo
// all treat as nothing.
QModelIndex TDiscountTreeModel::IndexOfItem(int item, int column) const {
    if (item < 0 || item >= editor_.Count()) return {};
    return createIndex(editor_.Item(item).Row, column, quintptr(item));
}

// A reset with nothing in between makes views drop every index, close open editors and ask for the
// whole tree again.
void TDiscountTreeModel::Rebuild() {
    beginResetModel();
    endResetModel();
}

// The structure is left alone and only texts and tints are redone. One signal covers the top row,
// then one per parent covers all its children across every column. An empty editor sends nothing.
void TDiscountTreeModel::RefreshTexts() {
    if (editor_.Count() == 0) return;
    const int last = TDiscountEditor::kColumnCount - 1;
    emit dataChanged(IndexOfItem(0), IndexOfItem(0, last));
    for (int i = 0; i < editor_.Count(); ++i) {
        const TDiscountTreeItem& it = editor_.Item(i);
        if (it.Children.empty()) continue;
        const QModelIndex parent = IndexOfItem(i);
        emit dataChanged(index(0, 0, parent), index(static_cast<int>(it.Children.size()) - 1, last, parent));
    }
}

// ---------------------------------------------------------------- delegate

TDiscountDelegate::TDiscountDelegate(TDiscountEditor& editor, QObject* parent)
    : QStyledItemDelegate(parent), editor_(editor) {}

// Only the discount column gets an editor. The persistent index stored on it lets eventFilter find
// the cell again when Return is pressed.
QWidget* TDiscountDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    if (index.column() != TDiscountEditor::colDiscount) return nullptr;
    auto* edit = new QLineEdit(parent);
    edit->setProperty("index", QVariant::fromValue(QPersistentModelIndex(index)));
    edit->setAlignment(Qt::AlignRight);
    edit->setFrame(false);
    return edit;
}

void TDiscountDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* edit = static_cast<QLineEdit*>(editor);
    // Qt calls setEditorData again whenever the cell's data changes, for example after
    // RefreshTexts. The "started" flag keeps those later calls from overwriting what the user is
    // typing.
    if (edit->property("started").toBool()) return;
    edit->setProperty("started", true);
    edit->setText(index.data(Qt::EditRole).toString());
    // The "original" text lets setModelData tell whether anything was changed.
    edit->setProperty("original", edit->text());
    edit->selectAll();
}

// EditDiscount receives only the text; which items change depends on the editor's selection, which
// BeforeEdit brings up to date. busy_ is set for the length of the call so that focus or key
// events caused by dialogs it may open are swallowed. A returned CellText replaces what is in the
// line edit.
bool TDiscountDelegate::Apply(QWidget* editor, const QModelIndex& index) const {
    auto* edit = static_cast<QLineEdit*>(editor);
    busy_ = true;
    if (BeforeEdit) BeforeEdit(index);
    const TDiscountEditor::TEditResult r = editor_.EditDiscount(edit->text().toStdString());
    if (r.CellText) edit->setText(Q(*r.CellText));
    busy_ = false;
    // "applied" stops setModelData from applying the same value a second time when the editor
    // closes after Return.
    if (r.Accepted) edit->setProperty("applied", true);
    return r.Accepted;
}

void TDiscountDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    auto* edit = static_cast<QLineEdit*>(editor);
    // No edit is made while Apply is running, after Apply has accepted, or when the text is
    // unchanged. A value rejected on focus loss just closes the editor, because the result is not
    // used here.
    if (busy_ || edit->property("applied").toBool() || edit->text() == edit->property("original").toString()) return;
    Apply(editor, index);
}

bool TDiscountDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(object);
    // Swallowing these events while busy keeps a dialog opened by EditDiscount from ending the
    // edit or starting another Apply.
    if (edit && busy_ && (event->type() == QEvent::FocusOut || event->type() == QEvent::KeyPress)) return true;
    if (edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and Enter are handled here rather than by the base filter. An accepted value
        // closes the editor; a rejected one keeps it open with the text selected for retyping.
        // Escape and all other keys go to the base filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex index = edit->property("index").value<QPersistentModelIndex>();
            if (Apply(edit, index)) {
                emit closeEditor(edit, QAbstractItemDelegate::NoHint);
            } else {
                edit->selectAll();
                edit->setFocus();
            }
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

// ---------------------------------------------------------------- customer dialog

TfrmCustomerDiscounting::TfrmCustomerDiscounting(TCustomerNetPrices& net, TCustomerGroupPrices& group,
                                                 QWidget* parent)
    : QDialog(parent), net_(net), group_(group) {
    setObjectName("frmCustomerDiscounting");
    setWindowTitle("Customer Discounting");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The saved file names are put on the price objects before the file edits are attached to
    // them.
    const TCustomerDiscountSettings s = TCustomerDiscountSettings::Load();
    net_.SetFileName(s.NetFileName);
    group_.SetFileName(s.GroupFileName);

    auto* layout = new QVBoxLayout(this);
    // Builds one group box with the include check box and a file edit bound to the given
    // component's FileName property. The check box and edit pointers are passed by reference so
    // each call fills the matching members.
    auto fileRow = [this](QGroupBox* box, QCheckBox*& check, TQORPropertyEdit*& edit, const QString& caption,
                          const char* checkName, TComponent* component, const char* editName) {
        auto* v = new QVBoxLayout(box);
        check = new QCheckBox(caption, box);
        check->setObjectName(checkName);
        v->addWidget(check);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel("File:", box));
        edit = new TQORPropertyEdit(box);
        edit->SetControlName(editName);
        edit->AttachedProperty().SetComponent(component);
        edit->AttachedProperty().SetProp("FileName");
        edit->setMinimumWidth(320);
        row->addWidget(edit, 1);
        v->addLayout(row);
    };
    auto* listBox = new QGroupBox(" Customer Price List (SAP Net Price File)", this);
    fileRow(listBox, priceList_, netEdit_, "Include Customer \"Price List\"", "cbPriceList", &net_,
            "CustomerNetPrices1FileName");
    auto* groupBox = new QGroupBox(" Customer \"Price Group\"", this);
    fileRow(groupBox, priceGroup_, groupEdit_, "Include Customer \"Price Group\"", "cbPriceGroup", &group_,
            "CustomerGroupPrices1FileName");
    // The check boxes get their saved states only after fileRow has created them.
    priceList_->setChecked(s.IncludeNet);
    priceGroup_->setChecked(s.IncludeGroup);
    layout->addWidget(listBox);
    layout->addWidget(groupBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Loaded() comes last, once each edit's name, component and property are all set.
    netEdit_->Loaded();
    groupEdit_->Loaded();
}

TfrmCustomerDiscounting::~TfrmCustomerDiscounting() = default;

// The file names are read back from the price objects, which the file edits write to, not from the
// edits' own text.
void TfrmCustomerDiscounting::SaveSettings() const {
    TCustomerDiscountSettings s;
    s.NetFileName = net_.FileName();
    s.GroupFileName = group_.FileName();
    s.IncludeNet = priceList_->isChecked();
    s.IncludeGroup = priceGroup_->isChecked();
    s.Save();
}

// ---------------------------------------------------------------- Qt dialogs

bool TQtDiscountEditorDialogs::InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    // value is both the starting text and the result. It is changed only when the dialog is
    // accepted.
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(Q(caption));
    dialog.setLabelText(Q(prompt));
    dialog.setTextValue(Q(value));
    // Without a prompt the box would shrink to its buttons.
    dialog.resize(360, dialog.sizeHint().height());
    if (dialog.exec() != QDialog::Accepted) return false;
    value = dialog.textValue().toStdString();
    return true;
}

namespace {
// Opening requires an existing file, while saving accepts any name. The default suffix is added by
// Qt when the chosen name has none. The dialog starts in InitialDir; unlike ExecuteOpenFileDialog,
// request.FileName is not used as a starting point.
bool RunFileDialog(QWidget* parent, TFileDialogRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, Q(request.Title), Q(request.InitialDir), QtFilter(request.Filter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.DefaultExt.empty()) dialog.setDefaultSuffix(Q(request.DefaultExt));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    request.FileName = dialog.selectedFiles().front().toStdString();
    return true;
}
}  // namespace

bool TQtDiscountEditorDialogs::OpenFile(TFileDialogRequest& request) {
    return RunFileDialog(parent_, request, QFileDialog::AcceptOpen);
}

bool TQtDiscountEditorDialogs::SaveFile(TFileDialogRequest& request) {
    return RunFileDialog(parent_, request, QFileDialog::AcceptSave);
}

bool TQtDiscountEditorDialogs::CustomerDiscounting(TCustomerNetPrices& net, TCustomerGroupPrices& group,
                                                   bool& includeNet, bool& includeGroup) {
    TfrmCustomerDiscounting dialog(net, group, parent_);
    // The include flags are reported and the settings saved whether or not OK was pressed. Only
    // the return value tells which button closed the dialog.
    const bool ok = dialog.exec() == QDialog::Accepted;
    includeNet = dialog.PriceList()->isChecked();
    includeGroup = dialog.PriceGroup()->isChecked();
    try {
        dialog.SaveSettings();
    } catch (const std::exception&) {
        // The choices are only remembered for convenience.
    }
    return ok;
}

// ---------------------------------------------------------------- the window

const TClassInfo& TfrmDiscountEditor::StaticClass() {
    // Built once on first call and registered under TObject. Every call returns the same
    // TClassInfo.
    static const TClassInfo& info =
        *ClassBuilder<TfrmDiscountEditor>("TfrmDiscountEditor", &TObject::StaticClass()).Build();
    return info;
}

TfrmDiscountEditor::TfrmDiscountEditor(QWidget* parent, TDiscountEditorDialogs* dialogs)
    : QDialog(parent), owner_(std::make_unique<TComponent>()) {
    setObjectName("frmDiscountEditor");
    setWindowTitle("Ortello System Editor");
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(860, 620);
    // Without a dialogs port the window makes Qt dialogs parented to itself and keeps them in
    // ownDialogs_. A port that is passed in stays the caller's.
    if (!dialogs) {
        ownDialogs_ = std::make_unique<TQtDiscountEditorDialogs>(this);
        dialogs = ownDialogs_.get();
    }
    // The link is owned by owner_, which deletes it along with owner_.
    link_ = new TLOMDataLink(owner_.get());
    link_->SetName("DAVDataLink1");
    link_->Loaded();
    // editor_ stays null when the link gives no catalog. The discount page is then built disabled,
    // and every handler either checks editor_ or is connected only when editor_ exists.
    if (TLOMNodeData* catalog = link_->NodeData()) editor_ = std::make_unique<TDiscountEditor>(*catalog, *dialogs);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    layout->setMenuBar(menuBar_);
    pages_ = new QTabWidget(this);
    pages_->setObjectName("MainPageControl");
    layout->addWidget(pages_);

    auto* discountPage = new QWidget(pages_);
    pages_->addTab(discountPage, "&Discount Editor");
    pages_->setCurrentIndex(0);
    BuildDiscountPage(discountPage);

    QWidget* termsPage = nullptr;
    // The hook gives the terms page and its menu. termsMenu_ is set only here.
    if (SystemEditorHooks().CreateTermsPage) std::tie(termsPage, termsMenu_) = SystemEditorHooks().CreateTermsPage(pages_);
    if (!termsPage) {
        auto* label = new QLabel("The terms and conditions editor is not available.", pages_);
        label->setAlignment(Qt::AlignCenter);
        label->setEnabled(false);
        termsPage = label;
    }
    // "&&" shows a literal ampersand in the tab title instead of marking a shortcut.
    pages_->addTab(termsPage, "&Terms && Conditions Editor");
    // Each tab has its own menu, so the menu bar is rebuilt whenever the tab changes.
    connect(pages_, &QTabWidget::currentChanged, this, [this] { ShowPageMenu(); });
    ShowPageMenu();
}

TfrmDiscountEditor::~TfrmDiscountEditor() {
    // The page writes its data back as it goes, while the window is still whole.
    if (pages_ && pages_->count() > 1) delete pages_->widget(1);
}

void TfrmDiscountEditor::BuildDiscountPage(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(4);

    // The menu is parented to the window, not the menu bar, so it survives each menuBar_->clear()
    // in ShowPageMenu.
    discountMenu_ = new QMenu("&File", this);
    discountMenu_->setObjectName("mnuDiscountFile");
    // Every menu command runs through Run, so a thrown std::exception becomes a warning box
    // instead of escaping the event loop.
    auto add = [this](const char* name, const QString& caption, std::function<void()> run) {
        QAction* a = discountMenu_->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, run] { Run(run); });
        return a;
    };
    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName("mnuTreePopup");

    auto* top = new QHBoxLayout;
    customerButton_ = new QPushButton("Customer Discounts", page);
    customerButton_->setObjectName("btnCustomerDiscounts");
    top->addWidget(customerButton_);
    top->addWidget(new QLabel("  Custom Name:", page));
    customName_ = new QLineEdit(page);
    customName_->setObjectName("CustomName");
    top->addWidget(customName_, 1);
    top->addWidget(new QLabel(" Expiration Date:", page));
    dateEdit_ = new QDateEdit(page);
    dateEdit_->setObjectName("edbDateEdit1");
    dateEdit_->setCalendarPopup(true);
    dateEdit_->setDate(QDate::currentDate());
    top->addWidget(dateEdit_);
    v->addLayout(top);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel("Search:", page));
    search_ = new QLineEdit(page);
    search_->setObjectName("edSearch");
    search_->setClearButtonEnabled(true);
    search_->setPlaceholderText("Part number");
    searchRow->addWidget(search_, 1);
    auto* previous = new QToolButton(page);
    previous->setObjectName("btnPrevDiscount");
    previous->setArrowType(Qt::UpArrow);
    previous->setToolTip("Previous discounted item");
    auto* next = new QToolButton(page);
    next->setObjectName("btnNextDiscount");
    next->setArrowType(Qt::DownArrow);
    next->setToolTip("Next discounted item");
    searchRow->addWidget(previous);
    searchRow->addWidget(next);
    searchRow->addStretch(1);
    v->addLayout(searchRow);

    tree_ = new TDiscountTree(page);
    tree_->setObjectName("ElTree1");
    v->addWidget(tree_, 1);

    // The keys a user tries first for files; they act only while this page's menu is up.
    add("mnuNewCustomDiscount", "New Custom Discount", [this] { if (editor_) editor_->NewCustomDiscount(); })
        ->setShortcut(QKeySequence::New);
    add("mnuOpenCustomDiscount", "Open Custom Discount...", [this] { if (editor_) editor_->OpenCustomDiscount(); })
        ->setShortcut(QKeySequence::Open);
    add("mnuSaveCustomDiscount", "Save Custom Discount", [this] { if (editor_) editor_->SaveCustomDiscount(); })
        ->setShortcut(QKeySequence::Save);
    add("mnuSaveCustomDiscountAs", "Save Custom Discount As...",
        [this] { if (editor_) editor_->SaveCustomDiscountAs(); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // The selection is copied from the view first, because SyncSelectionToEditor replaces the
    // editor's selection with exactly what the view shows.
    add("mnuExportSelection", "Export Selection to File...", [this] {
        if (!editor_) return;
        SyncSelectionToEditor();
        editor_->ExportSelection();
    });
    discountMenu_->addSeparator();
    add("mnuExit", "E&xit", [this] { accept(); });

    // Without an editor, everything except Exit is disabled and the method returns before a model
    // exists. The tree then has no model, and no editor signals are connected.
    if (!editor_) {
        for (QWidget* w : std::initializer_list<QWidget*>{customerButton_, customName_, dateEdit_, search_, previous,
                                                          next, tree_})
            w->setEnabled(false);
        for (QAction* a : discountMenu_->actions())
            if (a->objectName() != "mnuExit") a->setEnabled(false);
        return;
    }

    // Build runs before setModel, so the view's first queries already see the whole tree.
    model_ = new TDiscountTreeModel(*editor_, this);
    editor_->Build();
    tree_->setModel(model_);
    tree_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setAllColumnsShowFocus(true);
    tree_->setUniformRowHeights(true);
    tree_->setAlternatingRowColors(false);
    // AnyKeyPressed is narrowed by TDiscountTree::edit to keys that type part of a number.
    tree_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(TDiscountEditor::colName, QHeaderView::Interactive);
    tree_->header()->setSectionResizeMode(TDiscountEditor::colDescription, QHeaderView::Stretch);
    tree_->header()->setSectionResizeMode(TDiscountEditor::colDiscount, QHeaderView::Interactive);
    tree_->header()->resizeSection(TDiscountEditor::colName, 260);
    tree_->header()->resizeSection(TDiscountEditor::colDiscount, 90);
    auto* delegate = new TDiscountDelegate(*editor_, tree_);
    // Runs inside Apply just before EditDiscount, so the discount applies to the current selection
    // plus the cell being edited.
    delegate->BeforeEdit = [this](const QModelIndex& index) {
        SyncSelectionToEditor();
        // The cell being edited counts as selected even when the click did not select it.
        const int item = TDiscountTreeModel::ItemOf(index);
        if (item >= 0 && !editor_->Selected(item)) editor_->SetSelected(item, true);
    };
    tree_->setItemDelegate(delegate);
    // The top item starts open, and the collapsed handler keeps it that way.
    tree_->expand(model_->IndexOfItem(0));

    editor_->OnTextsChanged = [this] {
        model_->RefreshTexts();
        tree_->viewport()->update();
    };
    editor_->OnViewChanged = [this] { SyncViewFromEditor(); };
    editor_->OnFieldsChanged = [this] { UpdateFields(); };

    // Changes are passed on one at a time. Deselections are handled before selections, so an item
    // listed in both ends up selected. Nothing is passed on while SyncViewFromEditor is writing
    // the editor's own selection into the view.
    connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                if (syncing_) return;
                int last = -1;
                for (const auto& [sel, on] : {std::pair{deselected, false}, std::pair{selected, true}})
                    for (const QItemSelectionRange& r : sel)
                        for (int row = r.top(); row <= r.bottom(); ++row) {
                            // Each range covers rows under one parent; the column-0 index of each
                            // row gives its item number.
                            last = TDiscountTreeModel::ItemOf(model_->index(row, 0, r.parent()));
                            editor_->SetSelected(last, on);
                        }
                // "Select Children" works below the item the user touched last.
                const int current = TDiscountTreeModel::ItemOf(tree_->currentIndex());
                if (current >= 0 && (selected.contains(tree_->currentIndex()) ||
                                     deselected.contains(tree_->currentIndex())))
                    editor_->SetSelected(current, editor_->Selected(current));
            });
    // The editor's focus follows the view's current row, except while the view is being synced
    // from the editor.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (!syncing_) editor_->SetFocused(TDiscountTreeModel::ItemOf(current));
    });
    // Expansion state is copied into the editor so that SyncViewFromEditor can restore it later.
    connect(tree_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        editor_->SetExpanded(TDiscountTreeModel::ItemOf(index), true);
    });
    connect(tree_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        const int item = TDiscountTreeModel::ItemOf(index);
        if (item == 0) {
            // The root stays open.
            tree_->expand(index);
            return;
        }
        editor_->SetExpanded(item, false);
    });
    connect(tree_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { contextMenu_->popup(tree_->viewport()->mapToGlobal(at)); });

    // Each context command copies the view's selection into the editor before it runs.
    QAction* a = contextMenu_->addAction("Select Children");
    a->setObjectName("mnuSelectChildren");
    connect(a, &QAction::triggered, this, [this] { Run([this] { SyncSelectionToEditor(); editor_->SelectChildren(); }); });
    a = contextMenu_->addAction("Select Sub Parts");
    a->setObjectName("mnuSelectSubParts");
    connect(a, &QAction::triggered, this, [this] { Run([this] { SyncSelectionToEditor(); editor_->SelectSubParts(); }); });
    contextMenu_->addSeparator();
    a = contextMenu_->addAction("Copy Parts to Clipboard");
    a->setObjectName("mnuCopyParts");
    connect(a, &QAction::triggered, this,
            [this] { Run([this] { SyncSelectionToEditor(); editor_->CopyPartsToClipboard(); }); });
    // The selection is synced before the check, so "Select Sub Parts" is enabled only when exactly
    // one item is selected in the view.
    connect(contextMenu_, &QMenu::aboutToShow, this, [this] {
        SyncSelectionToEditor();
        Command("mnuSelectSubParts")->setEnabled(editor_->SelectedItems().size() == 1);
    });

    connect(customerButton_, &QPushButton::clicked, this, [this] { Run([this] { editor_->CustomerDiscounts(); }); });
    // textEdited fires only for the user's typing. The setText calls in UpdateFields therefore do
    // not write back into the editor.
    connect(customName_, &QLineEdit::textEdited, this,
            [this](const QString& text) { editor_->SetCustomName(text.toStdString()); });
    // dateChanged also fires for programmatic setDate calls, hence the syncing_ guard. The
    // whole-day comparison skips writing a date the editor already holds.
    connect(dateEdit_, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (syncing_) return;
        if (ToQDate(editor_->ExpirationDate()) != date) editor_->SetExpirationDate(FromQDate(date));
    });
    // The search runs on every change, including a clear through the clear button.
    connect(search_, &QLineEdit::textChanged, this,
            [this](const QString& text) { Run([this, text] { editor_->Search(text.toStdString()); }); });
    connect(previous, &QToolButton::clicked, this, [this] { Run([this] { editor_->PreviousDiscounted(); }); });
    connect(next, &QToolButton::clicked, this, [this] { Run([this] { editor_->NextDiscounted(); }); });
    UpdateFields();
}

// Searches all descendants by object name. It gives null when no action has that name.
QAction* TfrmDiscountEditor::Command(const QString& objectName) const { return findChild<QAction*>(objectName); }

// Only std::exception is caught; anything else propagates to the caller.
void TfrmDiscountEditor::Run(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        QMessageBox::warning(this, windowTitle(), QString::fromUtf8(e.what()));
    }
}

void TfrmDiscountEditor::ShowPageMenu() {
    menuBar_->clear();
    // Tab 1 is the terms page, and every other index shows the discount menu. A null menu leaves
    // the bar empty.
    QMenu* menu = pages_->currentIndex() == 1 ? termsMenu_ : discountMenu_;
    if (menu) menuBar_->addMenu(menu);
}

void TfrmDiscountEditor::UpdateFields() {
    if (!editor_) return;
    // syncing_ keeps the setDate call below from sending the shown date back into the editor.
    syncing_ = true;
    const bool on = editor_->EditingEnabled();
    customerButton_->setEnabled(on);
    customName_->setEnabled(on);
    dateEdit_->setEnabled(on);
    // setText is called only when the text differs, so the cursor is not reset while the user
    // types.
    if (customName_->text().toStdString() != editor_->CustomName()) customName_->setText(Q(editor_->CustomName()));
    const TDateTime date = editor_->ExpirationDate();
    // When editing is off or the date is not positive, today's date is shown but not stored. For
    // example, an ExpirationDate of 0 still reads 0 afterwards.
    dateEdit_->setDate(on && date > 0 ? ToQDate(date) : QDate::currentDate());
    syncing_ = false;
    tree_->viewport()->update();
}

void TfrmDiscountEditor::SyncSelectionToEditor() {
    if (!editor_) return;
    // The view's selection is the one the user sees; the editor follows it.
    std::vector<int> items;
    // selectedRows() gives one column-0 index per fully selected row, which rows mode guarantees.
    for (const QModelIndex& i : tree_->selectionModel()->selectedRows()) items.push_back(TDiscountTreeModel::ItemOf(i));
    editor_->SetSelection(items);
}

void TfrmDiscountEditor::SyncViewFromEditor() {
    syncing_ = true;
    const int last = TDiscountEditor::kColumnCount - 1;
    for (int i = 0; i < editor_->Count(); ++i) {
        const TDiscountTreeItem& it = editor_->Item(i);
        // Parts and childless items are skipped; only items that can expand are compared and set.
        if (it.IsPart || it.Children.empty()) continue;
        const QModelIndex index = model_->IndexOfItem(i);
        if (tree_->isExpanded(index) != it.Expanded) tree_->setExpanded(index, it.Expanded);
    }
    // Runs of selected siblings become one range each.
    QItemSelection selection;
    for (int i = 0; i < editor_->Count();) {
        if (!editor_->Selected(i)) {
            ++i;
            continue;
        }
        int j = i;
        // Example: siblings 5, 6 and 7 are selected, share a Parent, have Rows 2, 3 and 4, and 5's
        // End is 6 and 6's End is 7; they become one range from 5 to 7's last column. If 6's End
        // were 9, the run would stop at 6 and 7 would start a new range.
        while (j + 1 < editor_->Count() && editor_->Selected(j + 1) && editor_->Item(j + 1).Parent == editor_->Item(i).Parent &&
               editor_->Item(j + 1).Row == editor_->Item(j).Row + 1 && editor_->Item(j).End == j + 1)
            ++j;
        selection.select(model_->IndexOfItem(i), model_->IndexOfItem(j, last));
        i = j + 1;
    }
    // ClearAndSelect replaces the view's whole selection with the editor's.
    tree_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (editor_->Focused() >= 0)
        tree_->selectionModel()->setCurrentIndex(model_->IndexOfItem(editor_->Focused()), QItemSelectionModel::NoUpdate);
    if (editor_->ScrollTarget() >= 0) tree_->scrollTo(model_->IndexOfItem(editor_->ScrollTarget()));
    syncing_ = false;
}

int TfrmDiscountEditor::PageCount() const { return pages_->count(); }

void TfrmDiscountEditor::SelectPage(int page) {
    // Out-of-range pages are ignored, and the same holds for SetPageVisible.
    if (page >= 0 && page < pages_->count()) pages_->setCurrentIndex(page);
}

void TfrmDiscountEditor::SetPageVisible(int page, bool visible) {
    if (page >= 0 && page < pages_->count()) pages_->setTabVisible(page, visible);
}

// Any way of closing other than accept, including the window's close button, counts as mrCancel.
int TfrmDiscountEditor::ShowModal() { return exec() == QDialog::Accepted ? mrOk : mrCancel; }

void TfrmDiscountEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ShowPageMenu();
    // Each showing starts with the editor marked unmodified, whatever was done to it before the
    // window appeared.
    if (editor_) editor_->SetModified(false);
}

// ---------------------------------------------------------------- registration

void RegisterDialogsGuiClasses() { RegisterClass(TfrmDiscountEditor::StaticClass()); }

void InstallDialogsGuiPorts() {
    // Routes messages, questions and open-file dialogs to the Qt implementations defined above.
    SetMessagePort(std::make_unique<TQtMessagePort>());
    SetMessageDialogPort(std::make_unique<TQtQuestions>());
    SetEditorDialogPort(std::make_unique<TQtEditorDialogs>());
}

}  // namespace ortello
