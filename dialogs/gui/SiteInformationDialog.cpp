/*
 * Builds the Qt setup dialog over private copies of the program's site dataset (site_) and copy
 * controller (copy_), which link_ points back to. OpenData fills the copies from the program's
 * objects. Edits write into site_ on each change, and the clipboard list boxes mirror lists_, with
 * filling_ keeping refills from writing back. OK hands everything to CommitSiteSetup. A registry
 * keyed by class name lets ShowSetupDialog build the form through a registered factory.
 */
#include "dialogs/gui/SiteInformationDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "catalog/EntryCopy.h"
#include "dataviews/DataLinks.h"
#include "dataviews/Datasets.h"
#include "platform/MessageDialogs.h"
#include "library/PropertyAttach.h"
#include "ui/gui/ColumnController.h"
#include "ui/gui/FormControls.h"
#include "ui/gui/ListBoxes.h"
#include "ui/gui/PageControls.h"
#include "ui/gui/PropertyEdit.h"

namespace ortello {

namespace {

// Passing the size converts the whole std::string, not just the text up to a first NUL.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Each contact edit's name and data field come from its label name. For example, "lblCompanyName"
// gives field "CompanyName" and edit "edCompanyName".
struct TContactField {
    const char* label;
    const char* name;  // the label's; the field is the name without "lbl"
};
constexpr TContactField kContactFields[] = {
    {"Company Name:", "lblCompanyName"}, {"Author:", "lblAuthor"}, {"Country:", "lblCountry"},
    {"State:", "lblState"},              {"Address1:", "lblAddress1"}, {"Address2:", "lblAddress2"},
    {"City:", "lblCity"},                {"Phone:", "lblPhone"},   {"Fax:", "lblFax"},
    {"Zip:", "lblZip"},
};
// The edits' width, also used in the contact page's minimum size.
constexpr int kFieldWidth = 170;

// Looks a component up by class and name, giving null when none is found.
template <class T>
T* FindOnModules(const char* name) {
    TComponent* c = nullptr;
    return FindComponentOfClass(T::StaticClass(), c, name) ? static_cast<T*>(c) : nullptr;
}

// A function-local static, so the registry exists on first use whatever the order of static
// initialisation.
QMap<QString, TOrtelloSetupDialog::TFormFactory>& FormClasses() {
    static QMap<QString, TOrtelloSetupDialog::TFormFactory> classes;
    return classes;
}

}  // namespace

// Null program objects fall back to components found by name, so link_ may still end up without a
// dataset or controller; CommitSiteSetup then leaves that half alone.
TfrmVRIXSiteInformation::TfrmVRIXSiteInformation(QWidget* parent, TSiteInfoDataSet* programSite,
                                                 TEntryCopyController* programCopy)
    : QDialog(parent),
      link_(std::make_unique<TOTDataLink>()),
      site_(std::make_unique<TSiteInfoDataSet>()),
      copy_(std::make_unique<TEntryCopyController>()) {
    setObjectName(QStringLiteral("frmVRIXSiteInformation"));
    setWindowTitle(QStringLiteral("Ortello Setup"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    RegisterQuoteEditors();

    link_->SetName("OTSiteInfoDataLink");
    link_->SetDataSet(programSite ? programSite : FindOnModules<TSiteInfoDataSet>("SiteInfoDataSet1"));
    link_->SetDataSource(FindOnModules<TDataSource>("SiteInfoDataSource"));
    link_->SetEntryCopy(programCopy ? programCopy : FindOnModules<TEntryCopyController>("EntryCopyController1"));
    // site_ is the dialog's own dataset with its own file; it takes the program's values in
    // OpenData.
    site_->SetName("SiteInfoDataSet1");
    site_->SetDataPath("bin\\");
    site_->SetFileName("SalesContact.dat");
    copy_->SetName("EntryCopyController1");

    auto* layout = new QVBoxLayout(this);
    pages_ = new TXPageControl(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->addTab(BuildContactPage(), QStringLiteral("Sales Contact"));
    pages_->addTab(BuildFacilityPage(), QStringLiteral("Facility Address"));
    pages_->addTab(BuildClipboardPage(), QStringLiteral("Clipboard Fields"));
    layout->addWidget(pages_, 1);

    auto* buttons = new QHBoxLayout;
    clear_ = new QPushButton(QStringLiteral("Clear"), this);
    clear_->setObjectName(QStringLiteral("btnClear"));
    // Only OK is the default button, so Enter outside the edits triggers OK and never Clear or
    // Cancel.
    clear_->setAutoDefault(false);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("btnOK"));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    buttons->addWidget(clear_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(clear_, &QPushButton::clicked, this, &TfrmVRIXSiteInformation::ClearFields);
    connect(ok_, &QPushButton::clicked, this, &TfrmVRIXSiteInformation::accept);
    connect(cancel, &QPushButton::clicked, this, &TfrmVRIXSiteInformation::reject);

    // Runs last because it needs the pages, columns_, the edits, the list boxes and delimeter_ to
    // exist.
    OpenData();
}

// delimeter_ is a child widget, deleted only by the QDialog base after the copy_ member is already
// destroyed; detaching first leaves it no pointer to that controller.
TfrmVRIXSiteInformation::~TfrmVRIXSiteInformation() { delimeter_->AttachedProperty().SetComponent(nullptr); }

QWidget* TfrmVRIXSiteInformation::BuildContactPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    for (const TContactField& f : kContactFields) {
        auto* label = new TFocusLabel(QString::fromLatin1(f.label), page);
        label->setObjectName(QString::fromLatin1(f.name));
        label->resize(label->sizeHint());
        auto* edit = new TEIDbEdit(page);
        const QString field = QString::fromLatin1(f.name).mid(3);
        edit->setObjectName(QStringLiteral("ed") + field);
        // The dataField property is how FieldEdit and ShowFields match an edit to its dataset
        // field.
        edit->setProperty("dataField", field);
        edit->setMaxLength(128);
        edit->resize(kFieldWidth, edit->sizeHint().height());
        // The filter turns Enter in an edit into a move to the next field.
        edit->installEventFilter(this);
        label->setBuddy(edit);
        // textEdited fires only on user input, not on setText, so ShowFields' refills are not
        // written back.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) { FieldEdited(field, text); });
        edits_ << edit;
    }
    // Tab order down each column, as the labels are arranged.
    columns_ = new TColumnController(this);
    // Held in loading state until OpenData turns it off and arranges.
    columns_->SetLoading(true);
    columns_->SetControlType(ctTLabel);
    columns_->SetControl(QStringLiteral("TabSheet1"));
    columns_->SetAlignment(caCenter);
    columns_->SetColumnStyle(csColumn);
    columns_->SetLabelGap(4);
    columns_->SetColumnGap(10);
    columns_->SetTopRow(20);
    columns_->SetEdgeOffset(6);
    columns_->SetRowHeight(24);
    columns_->SetRemoveBlank(false);
    columns_->SetEnabled(true);
    // Each inner list is one column, top to bottom. The tab order below follows this, not the
    // order of kContactFields.
    columns_->SetColumns({{"lblCompanyName", "lblCity", "lblAuthor", "lblAddress2", "lblAddress1"},
                          {"lblState", "lblZip", "lblCountry", "lblPhone", "lblFax"}});
    QWidget* previous = nullptr;
    for (const QStringList& column : columns_->Columns())
        for (const QString& name : column) {
            // Every name listed must be a label created above, since its buddy edit is taken
            // without a check.
            QWidget* edit = page->findChild<QLabel*>(name)->buddy();
            if (previous) setTabOrder(previous, edit);
            previous = edit;
        }
    // Room for two columns of five rows.
    page->setMinimumSize(2 * (90 + 4 + kFieldWidth) + 10 + 2 * 6, 20 + 5 * 24 + 12);
    return page;
}

QWidget* TfrmVRIXSiteInformation::BuildFacilityPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    auto* row = new QHBoxLayout(page);
    auto* label = new QLabel(QStringLiteral("Facility\nAddress:"), page);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    memo_ = new TEIDBMemo(page);
    memo_->setObjectName(QStringLiteral("mmFacilityAddress"));
    memo_->setProperty("dataField", QStringLiteral("FacilityAddress"));
    label->setBuddy(memo_);
    row->addWidget(label);
    row->addWidget(memo_, 1);
    // Unlike textEdited, textChanged also fires on setPlainText, so FieldEdited's filling_ check
    // is what stops ShowFields from writing back.
    connect(memo_, &QPlainTextEdit::textChanged, this,
            [this] { FieldEdited(QStringLiteral("FacilityAddress"), memo_->toPlainText()); });
    return page;
}

QWidget* TfrmVRIXSiteInformation::BuildClipboardPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    auto* grid = new QGridLayout(page);
    auto* availableLabel = new QLabel(QStringLiteral("Available Fields:"), page);
    auto* selectedLabel = new QLabel(QStringLiteral("Selected Fields:"), page);
    available_ = new TEIListBox(page);
    available_->setObjectName(QStringLiteral("lbAvailable"));
    selected_ = new TEIListBox(page);
    selected_->setObjectName(QStringLiteral("lbSelected"));
    // The box reorders its own items on drag; TakeShownOrder later brings lists_ into line.
    selected_->SetDragReorder(true);
    availableLabel->setBuddy(available_);
    selectedLabel->setBuddy(selected_);
    for (TEIListBox* box : {available_, selected_}) {
        box->installEventFilter(this);
        box->setMinimumHeight(120);
    }
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    const char* captions[] = {">", ">>", "<", "<<"};
    const char* names[] = {"btnAdd", "btnAddAll", "btnRemove", "btnRemoveAll"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(page);
        b->setObjectName(QString::fromLatin1(names[i]));
        b->setText(QString::fromLatin1(captions[i]));
        // The buttons act on the focused box: they must not take the focus themselves.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(36);
        // i is cast to TMoveButton, so captions and names must stay in the same order as that
        // enum.
        connect(b, &QToolButton::clicked, this, [this, i] { Move(static_cast<TMoveButton>(i)); });
        moveButtons_[i] = b;
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    grid->addWidget(availableLabel, 0, 0);
    grid->addWidget(selectedLabel, 0, 2);
    grid->addWidget(available_, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(selected_, 1, 2);
    auto* delimiterRow = new QHBoxLayout;
    auto* delimiterLabel = new QLabel(QStringLiteral("Delimeter:"), page);
    delimeter_ = new TQORPropertyEdit(page);
    delimeter_->SetControlName(QStringLiteral("peDelimeter"));
    // The delimiter is written to copy_ when the edit is left.
    delimeter_->SetUpdateOnExit(true);
    delimeter_->setMaximumWidth(120);
    delimiterLabel->setBuddy(delimeter_);
    delimiterRow->addWidget(delimiterLabel);
    delimiterRow->addWidget(delimeter_);
    delimiterRow->addStretch(1);
    grid->addLayout(delimiterRow, 2, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    // ShowLists' clear, addItem and setCurrentRow emit currentRowChanged; the filling_ guard keeps
    // those half-built states out of lists_.
    connect(available_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_) return;
        lists_.SetAvailableIndex(row);
        UpdateButtons();
    });
    connect(selected_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_) return;
        // A drag may have reordered the box, so the order is taken over before the row is applied.
        TakeShownOrder();
        lists_.SetSelectedIndex(row);
        UpdateButtons();
    });
    return page;
}

void TfrmVRIXSiteInformation::OpenData() {
    pages_->setCurrentIndex(0);
    columns_->SetLoading(false);
    columns_->Arrange();
    // site_ is opened first so CopyFrom has an open dataset to fill; copy_ takes the program's
    // settings before lists_ is filled from it.
    site_->Loaded();
    site_->Open();
    if (auto* programSite = dynamic_cast<TSiteInfoDataSet*>(link_->DataSet())) site_->CopyFrom(programSite);
    if (TEntryCopyController* programCopy = link_->EntryCopy()) copy_->Assign(programCopy);
    ShowFields();
    lists_.Fill(*copy_->Available(), *copy_->Selected());
    ShowLists();
    // Attached after copy_ holds the program's settings, so Refresh shows the current delimiter.
    delimeter_->AttachedProperty().SetComponent(copy_.get());
    delimeter_->AttachedProperty().SetProp("Delimeter");
    delimeter_->Refresh();
}

QLineEdit* TfrmVRIXSiteInformation::FieldEdit(const QString& field) const {
    // Field names match with letter case ignored; the result is null when no edit has that field.
    for (QLineEdit* e : edits_)
        if (e->property("dataField").toString().compare(field, Qt::CaseInsensitive) == 0) return e;
    return nullptr;
}

void TfrmVRIXSiteInformation::ShowFields() {
    filling_ = true;
    for (QLineEdit* e : edits_) e->setText(Q(site_->FieldByName(e->property("dataField").toString().toStdString()).AsString()));
    QString memo = Q(site_->FieldByName("FacilityAddress").AsString());
    // Line breaks are shown as LF and one trailing break is dropped, so "A\r\nB\r\n" shows as
    // "A\nB".
    memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (memo.endsWith(QLatin1Char('\n'))) memo.chop(1);
    memo_->setPlainText(memo);
    filling_ = false;
}

void TfrmVRIXSiteInformation::FieldEdited(const QString& field, const QString& text) {
    if (filling_) return;
    // Each keystroke is posted at once, so site_ always holds what the edits show.
    site_->Edit();
    site_->FieldByName(field.toStdString()).SetAsString(text.toStdString());
    site_->Post();
}

void TfrmVRIXSiteInformation::ClearFields() {
    // Cleared in the dataset, then shown again; filling_ keeps the refill from posting the values
    // back.
    site_->ClearData();
    ShowFields();
}

void TfrmVRIXSiteInformation::ShowLists() {
    filling_ = true;
    auto show = [](TEIListBox* box, const std::vector<std::string>& names, int highlight) {
        box->clear();
        for (const std::string& n : names) box->addItem(Q(n));
        box->setCurrentRow(highlight);
        // Matches AvailableEnabled and SelectedEnabled: a box is enabled exactly when it has
        // names.
        box->setEnabled(!names.empty());
    };
    show(available_, lists_.Available(), lists_.AvailableIndex());
    show(selected_, lists_.Selected(), lists_.SelectedIndex());
    filling_ = false;
    // Called after filling_ is reset, once both boxes show the final state.
    UpdateButtons();
}

void TfrmVRIXSiteInformation::SetFocusedBox(TClipboardFieldLists::TBox box) {
    focused_ = box;
    UpdateButtons();
}

void TfrmVRIXSiteInformation::UpdateButtons() {
    // The states come from lists_ and the box recorded as focused; UpdateButtons does not read the
    // widgets.
    const TClipboardFieldLists::TButtons b = lists_.Buttons(focused_);
    moveButtons_[mbRight]->setEnabled(b.Right);
    moveButtons_[mbAllRight]->setEnabled(b.AllRight);
    moveButtons_[mbLeft]->setEnabled(b.Left);
    moveButtons_[mbAllLeft]->setEnabled(b.AllLeft);
}

// For each shown row i, the same name found at i or later in lists_ is moved to i, so afterwards
// lists_ matches the box. For example, lists_ [a,b,c] with the box showing [c,a,b] moves c from 2
// to 0 and is then done.
void TfrmVRIXSiteInformation::TakeShownOrder() {
    // Dragging reorders the box itself; the lists follow what it shows.
    for (int i = 0; i < selected_->count(); ++i) {
        const std::string name = selected_->item(i)->text().toStdString();
        const auto& names = lists_.Selected();
        for (int j = i; j < static_cast<int>(names.size()); ++j)
            if (names[static_cast<size_t>(j)] == name) {
                lists_.MoveSelected(j, i);
                break;
            }
    }
    // MoveSelected left its own highlight, so the box's current row is applied again.
    lists_.SetSelectedIndex(selected_->currentRow());
}

void TfrmVRIXSiteInformation::Move(TMoveButton which) {
    // The box's order and highlights are taken over first, since a drag or click may not have
    // reached lists_ yet.
    TakeShownOrder();
    lists_.SetAvailableIndex(available_->currentRow());
    switch (which) {
        case mbRight: lists_.MoveRight(); break;
        case mbAllRight: lists_.MoveAllRight(); break;
        case mbLeft: lists_.MoveLeft(); break;
        case mbAllLeft: lists_.MoveAllLeft(); break;
    }
    // Both boxes are rebuilt from lists_, which also refreshes the buttons.
    ShowLists();
}

void TfrmVRIXSiteInformation::accept() {
    // Takes over a drag that was not followed by a row change, so the committed order is the one
    // shown.
    TakeShownOrder();
    try {
        CommitSiteSetup(*link_, *site_, *copy_, lists_.Selected());
    } catch (const std::exception& e) {
        // Nothing is lost: the dialog stays open with the user's entries.
        MessageDialogs().MessageDlg(e.what(), mtError, Buttons({mbOK}));
        return;
    }
    QDialog::accept();
}

bool TfrmVRIXSiteInformation::eventFilter(QObject* watched, QEvent* event) {
    // The cast is only used to compare pointers; watched objects that are not edits simply fail
    // the check.
    if (event->type() == QEvent::KeyPress && edits_.contains(static_cast<QLineEdit*>(watched))) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Returning true consumes Enter, so it never reaches the default OK button from an
            // edit.
            focusNextChild();
            return true;
        }
    }
    if (watched == available_ || watched == selected_) {
        const auto box = watched == available_ ? TClipboardFieldLists::fbAvailable : TClipboardFieldLists::fbSelected;
        // Focus leaving a box clears the record only when that box is the one recorded, so a later
        // FocusIn elsewhere is not undone.
        if (event->type() == QEvent::FocusIn) SetFocusedBox(box);
        else if (event->type() == QEvent::FocusOut && focused_ == box) SetFocusedBox(TClipboardFieldLists::fbNone);
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmVRIXSiteInformation::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Arranged again once shown, after the arrangement already done in OpenData.
    columns_->Arrange();
}

// ---------------------------------------------------------------- the launcher

void TOrtelloSetupDialog::RegisterFormClass(const QString& className, TFormFactory factory) {
    // QMap::insert replaces any factory already registered under the name.
    FormClasses().insert(className, std::move(factory));
}

// Gives false when no factory is registered, the factory is empty or it builds nothing; otherwise
// true after the modal run, whether OK or Cancel closed it.
bool TOrtelloSetupDialog::ShowSetupDialog(QWidget* parent) {
    const auto found = FormClasses().constFind(QStringLiteral("TfrmVRIXSiteInformation"));
    if (found == FormClasses().constEnd() || !*found) return false;
    std::unique_ptr<QDialog> form = (*found)(parent);
    if (!form) return false;
    form->exec();
    return true;
}

void RegisterSiteInformationForm() {
    // The factory passes no program objects, so the form falls back to the components found by
    // name.
    TOrtelloSetupDialog::RegisterFormClass(QStringLiteral("TfrmVRIXSiteInformation"), [](QWidget* parent) {
        return std::unique_ptr<QDialog>(new TfrmVRIXSiteInformation(parent));
    });
}

}  // namespace ortello
