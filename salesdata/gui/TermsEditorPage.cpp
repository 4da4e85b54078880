/*
 * Builds the terms and conditions editor page: a tool bar of commands, font controls and property
 * edits for the clause being edited, a list of clauses, a tree of groups with the clause names in
 * each, and a rich-text editor. The page works only on a TTermsEditCopy of the shared components
 * and commits that copy when it is destroyed. Selecting a clause copies it into the list's
 * ActiveTerm working copy, which the property edits are bound to. Editor text and field edits go
 * into the working copy and are then assigned onto the selected clause, current_. Three flags
 * coordinate this: loading_ silences the change handlers during programmatic updates, writeBack_
 * decides whether editor changes reach the clause (it is off while a group preview is shown), and
 * editing_ stops selection changes from reloading during an in-place rename.
 */
#include "salesdata/gui/TermsEditorPage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "library/Files.h"
#include "platform/MessageDialogs.h"
#include "library/Text.h"
#include "reports/StyledText.h"
#include "salesdata/TermsAndConditions.h"
#include "salesdata/gui/RichTextConvert.h"
#include "ui/gui/FormControls.h"
#include "ui/gui/PropertyEdit.h"

namespace ortello {

namespace {

constexpr const char* kNullName = "Null Names Are Not Allowed";
constexpr const char* kDuplicateName = "Duplicate Name, Please Change";
// Pairs of a description and a pattern, separated by '|'; NameFilters splits them into the
// dialog's form.
constexpr const char* kRtfFilter = "Rich Text Files (*.rtf)|*.rtf|Text Files (*.txt(|*.txt|All Files (*.*)|*.*";
// The item data role holding a pointer, as quintptr, to the clause or group that a list or tree
// item stands for.
constexpr int kObjectRole = Qt::UserRole + 1;

// A message box with its OK button.
void Tell(const std::string& text) { MessageDialogs().MessageDlg(text, mtCustom, Buttons({mbOK})); }

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toStdString(); }

// "Rich Text Files (*.rtf)|*.rtf|..." as the file dialog's name filters. The
// description's own bracket is dropped; "*.*" means every file here.
QStringList NameFilters(const std::string& filter) {
    const QStringList parts = Q(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Works two entries at a time, so a trailing description without a pattern is ignored.
    // Examples: "Rich Text Files (*.rtf)" with "*.rtf" becomes "Rich Text Files (*.rtf)", and "All
    // Files (*.*)" with "*.*" becomes "All Files (*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        if (const int bracket = name.indexOf(QLatin1Char('(')); bracket > 0) name = name.left(bracket);
        QString pattern = parts[i + 1];
        if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
        filters << QStringLiteral("%1 (%2)").arg(name.trimmed(), pattern);
    }
    return filters;
}

// A Qt, non-native dialog. In save mode it accepts any file name and adds .rtf when none is given,
// and it asks about overwriting only when the request wants that. On cancel it returns an empty
// string, which every caller treats as no choice.
QString RunFileDialog(const TOpenFileRequest& request, bool save) {
    QFileDialog dialog(QApplication::activeWindow(), Q(request.Title));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);
    dialog.setNameFilters(NameFilters(request.Filter));
    if (save) dialog.setDefaultSuffix(QStringLiteral("rtf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

// The selection's formats (the caret's format without one).
std::vector<TCharFormat> SelectionFormats(const QTextEdit& edit) {
    const QTextCursor cursor = edit.textCursor();
    const QFont base = edit.document()->defaultFont();
    if (!cursor.hasSelection()) return {FromCharFormat(cursor.charFormat(), base)};
    std::vector<TCharFormat> formats;
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    // Walks the blocks from the one holding the selection start. Every fragment that overlaps the
    // range [start, end) adds its format. Example: a selection from 5 to 12 over fragments 0–8 and
    // 8–20 yields both formats.
    for (QTextBlock block = edit.document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() > start && f.position() < end)
                formats.push_back(FromCharFormat(f.charFormat(), base));
        }
    // A selection that spans only block boundaries meets no fragment, so it falls back to the
    // caret's format.
    if (formats.empty()) formats.push_back(FromCharFormat(cursor.charFormat(), base));
    return formats;
}

// The value when the whole selection has it, else nothing.
template <class T, class Get>
std::optional<T> Uniform(const std::vector<TCharFormat>& formats, Get get) {
    // Example: Bold values true, true, false give nothing, while true, true give true. An empty
    // vector gives nothing.
    std::optional<T> value;
    for (const TCharFormat& f : formats) {
        const T v = get(f);
        if (value && !(*value == v)) return std::nullopt;
        value = v;
    }
    return value;
}

// Uses the theme's icon when the theme has one, otherwise the short text.
QToolButton* ToolButton(const QString& hint, const char* icon, const QString& text, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    const QIcon i = QIcon::fromTheme(QLatin1String(icon));
    if (i.isNull()) b->setText(text);
    else b->setIcon(i);
    return b;
}

QFrame* BandSeparator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

// ---------------------------------------------------------------- the two lists

TTermsListView::TTermsListView(QWidget* parent) : TEIListView(parent) {}

// Reported after the base handling. The page uses it to note that the clause list was entered
// last.
void TTermsListView::focusInEvent(QFocusEvent* event) {
    TEIListView::focusInEvent(event);
    if (OnFocusIn) OnFocusIn();
}

TTermsGroupTree::TTermsGroupTree(QWidget* parent) : TEITreeView(parent) {}

void TTermsGroupTree::focusInEvent(QFocusEvent* event) {
    TEITreeView::focusInEvent(event);
    if (OnFocusIn) OnFocusIn();
}

void TTermsGroupTree::focusOutEvent(QFocusEvent* event) {
    TEITreeView::focusOutEvent(event);
    // Not reported while an in-place rename or a name drag is under way, so the page's handler,
    // which makes the root current, cannot interrupt either of them.
    if (OnFocusOut && !Renaming() && !dragging_) OnFocusOut(event->reason());
}

bool TTermsGroupTree::BeginNameDrag(QTreeWidgetItem* item) {
    // Only level-2 nodes, the clause names inside a group, can be dragged. dragStart_ keeps the
    // node where the drag began; dragItem_ follows the node that holds the dragged name now.
    if (!item || !item->parent() || !item->parent()->parent()) return false;
    dragging_ = true;
    dragItem_ = dragStart_ = item;
    return true;
}

void TTermsGroupTree::DragOver(QTreeWidgetItem* item) {
    // Only nodes of the same group take part. The texts are swapped, so the name moves one step
    // per node passed: dragging A over B and then over C turns A,B,C into B,A,C and then B,C,A.
    // The group's stored list is not touched until the drop.
    if (!dragging_ || !item || item == dragItem_ || item->parent() != dragItem_->parent()) return;
    const QString text = item->text(0);
    item->setText(0, dragItem_->text(0));
    dragItem_->setText(0, text);
    dragItem_ = item;
    // The highlight travels with the name; the node becomes current only on the drop.
    selectionModel()->select(indexFromItem(item), QItemSelectionModel::ClearAndSelect);
}

void TTermsGroupTree::EndNameDrag(QTreeWidgetItem* item) {
    if (!dragging_) return;
    dragging_ = false;
    pressed_ = nullptr;
    QTreeWidgetItem* group = dragStart_->parent();
    // The new order is kept only when the drop lands on a node of the same group. A null item
    // (Escape, or a release outside the viewport) or a node of another group makes OnDragEnded
    // restore the texts from the stored order. The current item then becomes the node holding the
    // dragged name, or the node where the drag began.
    const bool keep = item && item->parent() == group;
    if (OnDragEnded) OnDragEnded(group, keep);
    setCurrentItem(keep ? dragItem_ : dragStart_);
    dragItem_ = dragStart_ = nullptr;
}

void TTermsGroupTree::mousePressEvent(QMouseEvent* event) {
    TEITreeView::mousePressEvent(event);
    QTreeWidgetItem* item = event->button() == Qt::LeftButton ? itemAt(event->position().toPoint()) : nullptr;
    // Only a left press on a level-2 node makes a drag candidate. The press point is kept for the
    // movement threshold.
    pressed_ = item && item->parent() && item->parent()->parent() ? item : nullptr;
    pressAt_ = event->position().toPoint();
}

void TTermsGroupTree::mouseMoveEvent(QMouseEvent* event) {
    // Over a drag candidate the base handler is skipped, so the view's own drag-selection does not
    // run alongside the name drag.
    if (!pressed_) {
        TEITreeView::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    // The drag starts only after the mouse moves 2 pixels (Manhattan distance), so a plain click
    // still just selects the name.
    if (!dragging_ && (at - pressAt_).manhattanLength() >= 2) BeginNameDrag(pressed_);
    if (dragging_) DragOver(itemAt(at));
}

void TTermsGroupTree::mouseReleaseEvent(QMouseEvent* event) {
    // A release ends the drag without the base handler; a release outside the viewport counts as
    // cancelled.
    if (dragging_) {
        const QPoint at = event->position().toPoint();
        EndNameDrag(viewport()->rect().contains(at) ? itemAt(at) : nullptr);
        return;
    }
    pressed_ = nullptr;
    TEITreeView::mouseReleaseEvent(event);
}

void TTermsGroupTree::keyPressEvent(QKeyEvent* event) {
    // Escape cancels a drag, putting the names back in their stored order.
    if (dragging_ && event->key() == Qt::Key_Escape) {
        EndNameDrag(nullptr);
        return;
    }
    TEITreeView::keyPressEvent(event);
}

// ---------------------------------------------------------------- the page

TTermsEditorPage::TTermsEditorPage(TOrtelloTerms* sharedTerms, TOrtelloTermsGroups* sharedGroups, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("TermsEditorPage"));
    // Without shared components the page still works, on empty ones of its own.
    if (!sharedTerms) {
        ownTerms_ = std::make_unique<TOrtelloTerms>();
        sharedTerms = ownTerms_.get();
    }
    if (!sharedGroups) {
        ownGroups_ = std::make_unique<TOrtelloTermsGroups>();
        sharedGroups = ownGroups_.get();
    }
    // The edit copy is made from the shared components, or from the page's own empty ones. Every
    // later read and edit goes through this copy.
    copy_ = std::make_unique<TTermsEditCopy>(*sharedTerms, *sharedGroups);
    // The dialogs can be replaced through FileChoosers; ChooseFile returns an empty name when a
    // chooser is unset.
    FileChoosers.Open = [](const TOpenFileRequest& r) { return RunFileDialog(r, false); };
    FileChoosers.Save = [](const TOpenFileRequest& r) { return RunFileDialog(r, true); };
    BuildWindow();
    BuildMenus();
    // Must come after BuildWindow, because it fills the widgets that BuildWindow creates.
    OpenData();
}

TTermsEditorPage::~TTermsEditorPage() {
    // With loading_ set and writeBack_ cleared, no handler writes editor content while the widgets
    // are torn down. The property edits are detached from the copy's component before Commit
    // copies the clauses and groups back to the shared components.
    loading_ = true;
    writeBack_ = false;
    for (TQORPropertyEdit* e : {peTermTitle_, peTermRequried_, peTermReadOnly_})
        e->AttachedProperty().SetComponent(nullptr);
    copy_->Commit();
}

TOrtelloTerms& TTermsEditorPage::Terms() const { return copy_->Terms(); }
TOrtelloTermsGroups& TTermsEditorPage::Groups() const { return copy_->Groups(); }

QAction* TTermsEditorPage::Command(const QString& objectName) const {
    // Finds a menu command by object name among the actions registered in commands_; returns null
    // when there is none.
    for (QAction* a : commands_)
        if (a->objectName() == objectName) return a;
    return nullptr;
}

void TTermsEditorPage::BuildWindow() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // The tool bar: commands, character formatting, the clause's own fields.
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    struct Button {
        const char* hint;
        const char* icon;
        const char* text;
        // The page method that a click on the button runs.
        void (TTermsEditorPage::*run)();
    };
    const Button buttons[] = {
        {"New Term", "document-new", "New", &TTermsEditorPage::NewTerm},
        {"Delete Selected", "edit-delete", "Delete", &TTermsEditorPage::DeleteSelected},
        {"Restore Original Terms and Conditions", "document-revert", "Restore", &TTermsEditorPage::RestoreOriginalTerms},
        {"Save Term", "document-save", "Save", &TTermsEditorPage::TextChanged},
        {"New Group", "folder-new", "Group", &TTermsEditorPage::NewGroup},
    };
    for (const Button& b : buttons) {
        QToolButton* button = ToolButton(QString::fromLatin1(b.hint), b.icon, QString::fromLatin1(b.text), bar);
        // Object names such as "btnNewTerm" or "btnDeleteSelected": the hint with its spaces
        // removed.
        button->setObjectName(QStringLiteral("btn") + QString::fromLatin1(b.hint).remove(QLatin1Char(' ')));
        connect(button, &QToolButton::clicked, this, b.run);
        row->addWidget(button);
    }
    row->addWidget(BandSeparator(bar));

    fontName_ = new QComboBox(bar);
    fontName_->setObjectName(QStringLiteral("cbFontName"));
    fontName_->setToolTip(QStringLiteral("Font"));
    fontName_->addItems(QFontDatabase::families());
    // Lists every installed family but shows none until UpdateFormatControls picks the caret's
    // face.
    fontName_->setCurrentIndex(-1);
    fontName_->setMinimumContentsLength(14);
    fontName_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(fontName_, &QComboBox::textActivated, this, &TTermsEditorPage::ApplyFontName);
    row->addWidget(fontName_);
    fontSize_ = new QComboBox(bar);
    fontSize_->setObjectName(QStringLiteral("cbFontSize"));
    fontSize_->setToolTip(QStringLiteral("Size"));
    fontSize_->setEditable(true);
    fontSize_->setInsertPolicy(QComboBox::NoInsert);
    // Typed sizes from 1 to 1638 points are accepted; ApplyFontSize also ignores anything that is
    // not a positive number.
    fontSize_->setValidator(new QIntValidator(1, 1638, fontSize_));
    fontSize_->setMinimumContentsLength(3);
    fontSize_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(fontSize_, &QComboBox::textActivated, this, &TTermsEditorPage::ApplyFontSize);
    row->addWidget(fontSize_);
    formatControls_ << fontName_ << fontSize_;
    const struct {
        const char* text;
        const char* hint;
    } styles[] = {{"B", "Bold"}, {"I", "Italic"}, {"U", "Underline"}, {"S", "Strikeout"}};
    // i is the index into styles and styleButtons_ and, once cast, the TStyleButton the button
    // applies. Each caption is drawn in its own style.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QStringLiteral("btn") + QString::fromLatin1(styles[i].hint));
        b->setText(QString::fromLatin1(styles[i].text));
        b->setToolTip(QString::fromLatin1(styles[i].hint));
        b->setCheckable(true);
        b->setAutoRaise(true);
        QFont f = b->font();
        f.setBold(i == sbBold);
        f.setItalic(i == sbItalic);
        f.setUnderline(i == sbUnderline);
        f.setStrikeOut(i == sbStrikeout);
        b->setFont(f);
        // Square buttons: the width is set to the height the button asks for.
        b->setFixedWidth(b->sizeHint().height());
        connect(b, &QToolButton::toggled, this, [this, i](bool on) { ApplyStyle(static_cast<TStyleButton>(i), on); });
        styleButtons_[i] = b;
        formatControls_ << b;
        row->addWidget(b);
    }
    row->addWidget(BandSeparator(bar));

    // Each property edit is bound through a path such as "List.ActiveTerm.Title" on the copy's
    // terms component, so it shows and writes the working copy, never the clause itself. Both
    // change routes end in WorkingCopyChanged, which passes the working copy on to current_.
    auto field = [&](const char* name, const char* caption, const char* prop, int width) {
        auto* e = new TQORPropertyEdit(bar);
        e->SetControlName(QString::fromLatin1(name));
        e->SetCaption(QString::fromLatin1(caption));
        e->AttachedProperty().SetComponent(&Terms());
        e->AttachedProperty().SetProp(prop);
        e->setMinimumWidth(width);
        row->addWidget(e, width);
        e->OnPropChange = [this](TObject*) { WorkingCopyChanged(); };
        // After the edit's own handler, which writes typed text to the working copy.
        connect(e, &QLineEdit::textEdited, this, &TTermsEditorPage::WorkingCopyChanged);
        return e;
    };
    peTermTitle_ = field("peTermTitle", "Title", "List.ActiveTerm.Title", 200);
    peTermTitle_->SetUpdateOnExit(true);
    peTermRequried_ = field("peTermRequried", "Required", "List.ActiveTerm.Required", 120);
    peTermReadOnly_ = field("peTermReadOnly", "Read Only", "List.ActiveTerm.ReadOnly", 125);
    layout->addWidget(bar);

    // The lists on the left, the editor on the right.
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("VerticalSplitter"));
    auto* column = new TVelmarPanel(split);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    auto* lists = new QSplitter(Qt::Vertical, column);
    lists->setObjectName(QStringLiteral("HorizontalSplitter"));
    columnLayout->addWidget(lists);

    lvTerms_ = new TTermsListView(lists);
    lvTerms_->setObjectName(QStringLiteral("lvTerms"));
    lvTerms_->setColumnCount(1);
    lvTerms_->setHeaderLabels({QStringLiteral("Terms & Conditions")});
    lvTerms_->setRootIsDecorated(false);
    // Extended selection lets several clauses be deleted or added to a group at once. With no edit
    // triggers, renaming happens only through editItem.
    lvTerms_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvTerms_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvTerms_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvTerms_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tree has one root, "Terms Groups", with the groups at level 1 and their clause names at
    // level 2.
    tvGroups_ = new TTermsGroupTree(lists);
    tvGroups_->setObjectName(QStringLiteral("tvGroups"));
    tvGroups_->setColumnCount(1);
    tvGroups_->setHeaderHidden(true);
    tvGroups_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvGroups_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvGroups_->setContextMenuPolicy(Qt::CustomContextMenu);
    lists->setStretchFactor(0, 3);
    lists->setStretchFactor(1, 2);

    richEdit_ = new TEIRichEdit(split);
    richEdit_->setObjectName(QStringLiteral("RichEdit"));
    richEdit_->setAcceptRichText(true);
    richEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    richEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    richEdit_->setLineWrapMode(QTextEdit::WidgetWidth);
    // The clauses are printed in Arial (Liberation Sans); the editor starts in it too.
    richEdit_->document()->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    for (TEIBorder* border : {&lvTerms_->Border(), &tvGroups_->Border(), &richEdit_->Border()}) {
        border->SetFocused(bsBevel);
        border->SetUnFocused(bsBevel);
    }
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    split->setSizes({220, 560});
    layout->addWidget(split, 1);

    connect(lvTerms_, &QTreeWidget::itemSelectionChanged, this, &TTermsEditorPage::TermSelectionChanged);
    connect(lvTerms_, &QTreeWidget::itemChanged, this, &TTermsEditorPage::TermItemChanged);
    connect(lvTerms_, &QWidget::customContextMenuRequested, this, &TTermsEditorPage::ShowTermsMenu);
    lvTerms_->OnFocusIn = [this] { EnterTerms(); };
    connect(tvGroups_, &QTreeWidget::currentItemChanged, this, &TTermsEditorPage::GroupNodeSelected);
    connect(tvGroups_, &QTreeWidget::itemChanged, this, &TTermsEditorPage::GroupItemChanged);
    connect(tvGroups_, &QWidget::customContextMenuRequested, this, &TTermsEditorPage::ShowGroupsMenu);
    connect(tvGroups_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        // The root cannot stay collapsed; it is expanded again at once.
        if (item == RootNode()) item->setExpanded(true);
    });
    tvGroups_->OnFocusIn = [this] { EnterGroups(); };
    tvGroups_->OnFocusOut = [this](Qt::FocusReason reason) {
        // Focus lost to a popup, such as the context menu, or to another window keeps the node.
        // Any other exit makes the root current, so picking the same node again is a change and
        // shows it again.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return;
        if (QTreeWidgetItem* root = RootNode(); root && tvGroups_->currentItem() != root) tvGroups_->setCurrentItem(root);
    };
    tvGroups_->OnDragEnded = [this](QTreeWidgetItem* group, bool keep) { Reordered(group, keep); };
    // Every edit of the document passes through TextChanged, which decides whether it reaches a
    // clause.
    connect(richEdit_, &QTextEdit::textChanged, this, &TTermsEditorPage::TextChanged);
    connect(richEdit_, &QTextEdit::cursorPositionChanged, this, &TTermsEditorPage::UpdateFormatControls);
    connect(richEdit_, &QTextEdit::selectionChanged, this, &TTermsEditorPage::UpdateFormatControls);
    connect(richEdit_, &QTextEdit::currentCharFormatChanged, this, &TTermsEditorPage::UpdateFormatControls);

    auto* del = new QAction(this);
    // Each Delete key uses WidgetShortcut, so it acts only in the widget that has focus: clauses
    // in the list, groups or names in the tree.
    del->setShortcut(QKeySequence::Delete);
    del->setShortcutContext(Qt::WidgetShortcut);
    connect(del, &QAction::triggered, this, &TTermsEditorPage::DeleteTerms);
    lvTerms_->addAction(del);
    auto* delGroup = new QAction(this);
    delGroup->setShortcut(QKeySequence::Delete);
    delGroup->setShortcutContext(Qt::WidgetShortcut);
    connect(delGroup, &QAction::triggered, this, &TTermsEditorPage::DeleteGroupNode);
    tvGroups_->addAction(delGroup);

    // Everything stays disabled and read-only until FillTermsList selects a clause.
    SetFormattingEnabled(false);
    SetFieldsEnabled(false);
    richEdit_->setReadOnly(true);
}

void TTermsEditorPage::BuildMenus() {
    // Each action is registered in commands_, so Command can find it and the context menus can
    // enable it.
    auto action = [this](QMenu* menu, const char* name, const char* text, auto run) {
        QAction* a = menu->addAction(QString::fromLatin1(text));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, run);
        commands_ << a;
        return a;
    };
    fileMenu_ = new QMenu(QStringLiteral("&File"), this);
    fileMenu_->setObjectName(QStringLiteral("mnuTermsFile"));
    action(fileMenu_, "mnuNewTerm", "New Term", &TTermsEditorPage::NewTerm);
    action(fileMenu_, "mnuNewGroup", "New Group", &TTermsEditorPage::NewGroup);
    fileMenu_->addSeparator();
    QAction* import = action(fileMenu_, "mnuImportRtf", "Import RTF From File...", [this] {
        const QString file = ChooseFile(false, QStringLiteral("Import Rich Text Files"));
        if (!file.isEmpty()) ImportRtf(file);
    });
    action(fileMenu_, "mnuExportRtf", "Export RTF To File...", [this] {
        const QString file = ChooseFile(true, QStringLiteral("Export Rich Text Files"));
        if (!file.isEmpty()) ExportRtf(file);
    });
    action(fileMenu_, "mnuExportTerms", "Export Terms...", [this] {
        const QString file = ChooseFile(true, QStringLiteral("Export Rich Text Files"));
        if (!file.isEmpty()) ExportTerms(file);
    });
    // Import is offered only while the editor is writable, which is when a clause is being edited.
    connect(fileMenu_, &QMenu::aboutToShow, this, [this, import] { import->setEnabled(!richEdit_->isReadOnly()); });

    termsMenu_ = new QMenu(this);
    action(termsMenu_, "pmNewTerm", "New Term", &TTermsEditorPage::NewTerm);
    addToGroupMenu_ = termsMenu_->addMenu(QStringLiteral("Add To Group"));
    addToGroupMenu_->menuAction()->setObjectName(QStringLiteral("pmAddToGroup"));
    // The submenu's own action is registered so it can be found; its entries are rebuilt each time
    // the clause menu is shown.
    commands_ << addToGroupMenu_->menuAction();
    action(termsMenu_, "pmRenameTerm", "Rename Term", &TTermsEditorPage::RenameTerm);
    action(termsMenu_, "pmDeleteTerm", "Delete Term", &TTermsEditorPage::DeleteTerms);

    groupsMenu_ = new QMenu(this);
    action(groupsMenu_, "pmNewGroup", "New Group", &TTermsEditorPage::NewGroup);
    action(groupsMenu_, "pmRenameGroup", "Rename Group", &TTermsEditorPage::RenameGroup);
    action(groupsMenu_, "pmDeleteGroup", "Delete", &TTermsEditorPage::DeleteGroupNode);
}

QString TTermsEditorPage::ChooseFile(bool save, const QString& title) const {
    TOpenFileRequest request;
    request.Title = S(title);
    request.Filter = kRtfFilter;
    // Save dialogs ask before overwriting and need an existing folder; open dialogs do neither.
    request.OverwritePrompt = save;
    request.PathMustExist = save;
    const auto& choose = save ? FileChoosers.Save : FileChoosers.Open;
    return choose ? choose(request) : QString();
}

// ---------------------------------------------------------------- filling

void TTermsEditorPage::OpenData() {
    // Both fills run under loading_, so the signals from clearing and filling the widgets are not
    // taken as edits. The format controls are updated afterwards because UpdateFormatControls does
    // nothing while loading_ is set.
    loading_ = true;
    FillTermsList();
    BuildGroupTree();
    loading_ = false;
    UpdateFormatControls();
}

QTreeWidgetItem* TTermsEditorPage::NewTermItem(TOrtelloTAndC* term) {
    auto* item = new QTreeWidgetItem(lvTerms_, {Q(term->Name())});
    // The item stores a raw pointer into the copy's clause list. It stays valid while the clause
    // stays in that list; DeleteTerms deletes the item together with its clause.
    item->setData(0, kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(term)));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

void TTermsEditorPage::FillTermsList() {
    // Saves and restores loading_, so the fill can run inside OpenData or on its own. current_ is
    // reset first because the items pointing at clauses are rebuilt.
    const bool wasLoading = loading_;
    loading_ = true;
    current_ = nullptr;
    lvTerms_->clear();
    const TOrtelloTAndCList& list = *Terms().TermsList();
    for (int i = 0; i < list.Count(); ++i) NewTermItem(list.Item(i));
    if (QTreeWidgetItem* first = lvTerms_->topLevelItem(0)) {
        lvTerms_->setCurrentItem(first);
        current_ = TermOf(first);
        SetFormattingEnabled(true);
        richEdit_->setReadOnly(false);
        SetFieldsEnabled(true);
        // The clause is copied into the working copy, and the fields and the editor then read that
        // copy.
        Terms().TermsList()->SetActiveTerm(current_);
        RefreshFields();
        LoadTermText(Terms().TermsList()->ActiveTerm());
        // Typing at once goes to the clause shown.
        writeBack_ = true;
    } else {
        // No clauses at all: the editor is cleared and made read-only, and nothing is written
        // back.
        writeBack_ = false;
        LoadTermText(nullptr);
        richEdit_->setReadOnly(true);
        SetFormattingEnabled(false);
        SetFieldsEnabled(false);
    }
    loading_ = wasLoading;
}

void TTermsEditorPage::BuildGroupTree() {
    const bool wasLoading = loading_;
    loading_ = true;
    tvGroups_->clear();
    // The root is always created first, because RootNode relies on it being top-level item 0.
    auto* root = new QTreeWidgetItem(tvGroups_, {QStringLiteral("Terms Groups")});
    const TOrtelloTermsGroupsList& groups = *Groups().GroupsList();
    for (int i = 0; i < groups.Count(); ++i) {
        auto* node = new QTreeWidgetItem(root, {Q(groups.Item(i)->Name())});
        node->setData(0, kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(groups.Item(i))));
        node->setFlags(node->flags() | Qt::ItemIsEditable);
        RebuildGroupNode(node);
    }
    root->setExpanded(true);
    loading_ = wasLoading;
}

void TTermsEditorPage::RebuildGroupNode(QTreeWidgetItem* groupItem) {
    TOrtelloTermsGroup* group = GroupOf(groupItem);
    if (!group) return;
    const bool wasLoading = loading_;
    loading_ = true;
    // Replaces the children with the group's names in stored order. Names that match no clause are
    // still shown.
    qDeleteAll(groupItem->takeChildren());
    const TStringList& names = *group->Terms();
    for (int i = 0; i < names.Count(); ++i) new QTreeWidgetItem(groupItem, {Q(names[i])});
    loading_ = wasLoading;
}

QTreeWidgetItem* TTermsEditorPage::RootNode() const { return tvGroups_->topLevelItem(0); }

QTreeWidgetItem* TTermsEditorPage::GroupNode(const QString& name) const {
    QTreeWidgetItem* root = RootNode();
    for (int i = 0; root && i < root->childCount(); ++i)
        if (GroupOf(root->child(i)) && SameText(GroupOf(root->child(i))->Name(), S(name))) return root->child(i);
    return nullptr;
}

TOrtelloTAndC* TTermsEditorPage::TermOf(QTreeWidgetItem* item) const {
    // Reads the pointer back. Items that carry no pointer, such as clause-name nodes in the tree,
    // give null.
    return item ? reinterpret_cast<TOrtelloTAndC*>(item->data(0, kObjectRole).value<quintptr>()) : nullptr;
}

TOrtelloTermsGroup* TTermsEditorPage::GroupOf(QTreeWidgetItem* item) const {
    // Only level-1 nodes stand for groups; the root and the name nodes give null.
    return item && NodeLevel(item) == 1
               ? reinterpret_cast<TOrtelloTermsGroup*>(item->data(0, kObjectRole).value<quintptr>())
               : nullptr;
}

int TTermsEditorPage::NodeLevel(QTreeWidgetItem* item) const {
    int level = 0;
    // The root counts as level 0, groups as 1 and clause names as 2; a null item is level 0.
    for (QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent()) ++level;
    return level;
}

// ---------------------------------------------------------------- clauses

void TTermsEditorPage::TermSelectionChanged() {
    if (loading_) return;
    // Prefers the current item when it is selected. Otherwise it takes the last entry of
    // selectedItems(), for example after a ctrl-click deselects the current one.
    QTreeWidgetItem* item = lvTerms_->currentItem();
    if (!item || !item->isSelected()) {
        const QList<QTreeWidgetItem*> selected = lvTerms_->selectedItems();
        item = selected.isEmpty() ? nullptr : selected.back();
    }
    if (item) SelectTerm(item);
}

void TTermsEditorPage::SelectTerm(QTreeWidgetItem* item) {
    // Typing reaches the clause again. During an in-place rename only current_ changes, and the
    // fields and text are not reloaded.
    writeBack_ = true;
    current_ = TermOf(item);
    SetFormattingEnabled(true);
    if (editing_) return;
    SetFieldsEnabled(true);
    Terms().TermsList()->SetActiveTerm(current_);
    RefreshFields();
    LoadTermText(Terms().TermsList()->ActiveTerm());
}

void TTermsEditorPage::LoadTermText(TOrtelloTAndC* term) {
    const bool was = loading_;
    loading_ = true;
    // Repainting is held back while blocks are inserted, and loading_ keeps textChanged from
    // writing the clause's own text back into it.
    richEdit_->setUpdatesEnabled(false);
    if (term) LoadRtfLines(*richEdit_->document(), *term->Text());
    else richEdit_->document()->clear();
    richEdit_->moveCursor(QTextCursor::Start);
    richEdit_->setUpdatesEnabled(true);
    loading_ = was;
    UpdateFormatControls();
}

void TTermsEditorPage::TextChanged() {
    // Skipped while loading, with no clause, or while writeBack_ is off during a group preview.
    // Otherwise the working copy's whole Text is rebuilt from the document as RTF lines on every
    // change.
    if (loading_ || !writeBack_ || !current_) return;
    TOrtelloTAndC* working = Terms().TermsList()->ActiveTerm();
    TStringList& text = *working->Text();
    text.Clear();
    for (const std::string& line : DocumentRtfLines(*richEdit_->document())) text.Add(line);
    WorkingCopyChanged();
}

void TTermsEditorPage::WorkingCopyChanged() {
    if (loading_ || !current_) return;
    TOrtelloTAndC* working = Terms().TermsList()->ActiveTerm();
    // The clause may have been renamed since it was copied: its name stays.
    working->SetName(current_->Name());
    // Assigns the working copy, with the clause's current name, onto the clause it was copied
    // from.
    current_->Assign(working);
}

void TTermsEditorPage::RefreshFields() {
    const bool was = loading_;
    loading_ = true;
    // The property edits reread the working copy; an edit that has no editor control is skipped.
    for (TQORPropertyEdit* e : {peTermTitle_, peTermRequried_, peTermReadOnly_})
        if (e->Editor()) e->UpdateText();
    loading_ = was;
}

void TTermsEditorPage::StartTermRename(QTreeWidgetItem* item) {
    // editing_ is set only for the editItem call, so the selection changes raised while the editor
    // opens do not reload the clause.
    editing_ = true;
    lvTerms_->scrollToItem(item);
    lvTerms_->editItem(item, 0);
    editing_ = false;
}

void TTermsEditorPage::NewTerm() {
    editing_ = true;
    // The new clause is appended to the copy's list before it has a name.
    TOrtelloTAndC* term = Terms().TermsList()->AddNew();
    loading_ = true;
    QTreeWidgetItem* item = NewTermItem(term);
    loading_ = false;
    // The caption names the clause, through the same checks as a rename; a
    // refused name restarts the rename by itself.
    const QString caption = QStringLiteral("Term%1").arg(lvTerms_->indexOfTopLevelItem(item));
    item->setText(0, caption);
    if (Q(term->Name()) == caption) StartTermRename(item);
    editing_ = false;
}

void TTermsEditorPage::RenameTerm() {
    // Opens the rename editor on the item of the clause being edited; nothing happens without one.
    for (int i = 0; i < lvTerms_->topLevelItemCount(); ++i)
        if (TermOf(lvTerms_->topLevelItem(i)) == current_) return StartTermRename(lvTerms_->topLevelItem(i));
}

void TTermsEditorPage::TermItemChanged(QTreeWidgetItem* item) {
    if (loading_) return;
    TOrtelloTAndC* term = TermOf(item);
    if (!term) return;
    const QString name = item->text(0);
    // An empty or blank name is refused.
    if (name.trimmed().isEmpty()) return RestartTermRename(item, QString::fromLatin1(kNullName));
    // A name matching another clause, ignoring case, is refused. The same clause with a different
    // case is accepted.
    const int other = Terms().TermsList()->IndexOfName(S(name));
    if (other >= 0 && Terms().TermsList()->Item(other) != term)
        return RestartTermRename(item, QString::fromLatin1(kDuplicateName));
    term->SetName(S(name));
}

void TTermsEditorPage::RestartTermRename(QTreeWidgetItem* item, const QString& message) {
    // After the rename is over: the refused text is still being committed now.
    TOrtelloTAndC* term = TermOf(item);
    // The clause is captured and its item found again later, because the item may be gone by the
    // time the zero-delay timer runs.
    QTimer::singleShot(0, this, [this, term, message] {
        QTreeWidgetItem* item = nullptr;
        for (int i = 0; i < lvTerms_->topLevelItemCount() && !item; ++i)
            if (TermOf(lvTerms_->topLevelItem(i)) == term) item = lvTerms_->topLevelItem(i);
        if (!item) return;
        Tell(S(message));
        // The caption comes from the item's index, so a third item shows "Item2". The clause takes
        // it only when no clause already has that name; otherwise it keeps its previous name.
        const QString caption = QStringLiteral("Item%1").arg(lvTerms_->indexOfTopLevelItem(item));
        loading_ = true;
        item->setText(0, caption);
        loading_ = false;
        // The list and the clause agree even when the user abandons the rename.
        if (Terms().TermsList()->IndexOfName(S(caption)) < 0) term->SetName(S(caption));
        StartTermRename(item);
    });
}

void TTermsEditorPage::DeleteTerms() {
    QList<QTreeWidgetItem*> selected;
    // Selected items are collected in list order, and first remembers the position of the earliest
    // one.
    int first = -1;
    for (int i = 0; i < lvTerms_->topLevelItemCount(); ++i)
        if (lvTerms_->topLevelItem(i)->isSelected()) {
            selected << lvTerms_->topLevelItem(i);
            if (first < 0) first = i;
        }
    if (selected.isEmpty()) return;
    loading_ = true;
    lvTerms_->setUpdatesEnabled(false);
    TOrtelloTAndCList& list = *Terms().TermsList();
    for (QTreeWidgetItem* item : selected) {
        TOrtelloTAndC* term = TermOf(item);
        if (term == current_) current_ = nullptr;
        // The clause is found by pointer, so a clause sharing another's name is never deleted in
        // its place.
        if (const int index = list.IndexOf(term); index >= 0) list.Delete(index);
        delete item;
    }
    lvTerms_->setUpdatesEnabled(true);
    loading_ = false;
    if (const int count = lvTerms_->topLevelItemCount(); count > 0) {
        // The item now at the first deleted position, or the last item if fewer remain, becomes
        // current. Example: five items, delete positions 1 and 2; three remain and position 1,
        // formerly position 3, is selected.
        QTreeWidgetItem* next = lvTerms_->topLevelItem(std::min(first, count - 1));
        lvTerms_->clearSelection();
        lvTerms_->setCurrentItem(next);
        // Reloads when a different clause comes up, or when a group preview was showing.
        if (TermOf(next) != current_ || !writeBack_) SelectTerm(next);
    } else {
        current_ = nullptr;
        writeBack_ = false;
        LoadTermText(nullptr);
        richEdit_->setReadOnly(true);
        SetFormattingEnabled(false);
        SetFieldsEnabled(false);
    }
    // Group entries naming the deleted clauses go too.
    RemoveOrphanNames();
}

void TTermsEditorPage::RemoveOrphanNames() {
    const TOrtelloTAndCList& library = *Terms().TermsList();
    const TOrtelloTermsGroupsList& groups = *Groups().GroupsList();
    for (int g = 0; g < groups.Count(); ++g) {
        TStringList& names = *groups.Item(g)->Terms();
        // Names no clause has, compared ignoring case, are dropped. The loop runs backwards so a
        // deletion does not skip the next name.
        for (int i = names.Count() - 1; i >= 0; --i)
            if (library.IndexOfName(names[i]) < 0) names.Delete(i);
    }
    QTreeWidgetItem* root = RootNode();
    const bool was = loading_;
    loading_ = true;
    for (int g = 0; root && g < root->childCount(); ++g) {
        QTreeWidgetItem* node = root->child(g);
        TOrtelloTermsGroup* group = GroupOf(node);
        // Name nodes whose text is no longer in their group's list are removed under loading_.
        for (int i = node->childCount() - 1; i >= 0; --i)
            if (!group || group->Terms()->IndexOf(S(node->child(i)->text(0))) < 0) delete node->child(i);
    }
    loading_ = was;
}

void TTermsEditorPage::RestoreOriginalTerms() {
    // Read into a spare first: a missing or damaged file leaves the clauses as they are.
    TOrtelloTerms spare;
    spare.Assign(&Terms());
    spare.Load();
    // Only a clean load replaces the copy's clauses; LoadedCleanly also holds when there is no
    // file at all. current_ is cleared first because its clause goes away, and the list is
    // refilled either way.
    if (spare.LoadedCleanly()) {
        current_ = nullptr;
        Terms().TermsList()->Assign(spare.TermsList());
    }
    FillTermsList();
}

// ---------------------------------------------------------------- groups

void TTermsEditorPage::GroupNodeSelected() {
    if (loading_) return;
    // Any tree node turns writeBack_ off, so a preview is never written into a clause.
    writeBack_ = false;
    QTreeWidgetItem* item = tvGroups_->currentItem();
    const int level = NodeLevel(item);
    if (!item || level == 0) {
        currentGroup_ = nullptr;
        return;
    }
    const TOrtelloTAndCList& library = *Terms().TermsList();
    // A group shows all its clauses in the group's order. Names with no clause are skipped.
    if (level == 1) {
        currentGroup_ = GroupOf(item);
        loading_ = true;
        richEdit_->setUpdatesEnabled(false);
        richEdit_->clear();
        QTextCursor cursor(richEdit_->document());
        const TStringList& names = *currentGroup_->Terms();
        for (int i = 0; i < names.Count(); ++i) {
            const int t = library.IndexOfName(names[i]);
            if (t < 0) continue;
            // Moves to the end each time, so each clause's first paragraph fills the empty block
            // left by the previous insertBlock.
            cursor.movePosition(QTextCursor::End);
            InsertStyledText(cursor, ReadRtfLines(*library.Item(t)->Text()));
            // The clause's paragraph end, then a blank line between clauses.
            cursor.insertBlock();
            cursor.insertBlock();
        }
        richEdit_->setUpdatesEnabled(true);
        loading_ = false;
        richEdit_->moveCursor(QTextCursor::Start);
        richEdit_->verticalScrollBar()->setValue(0);
        UpdateFormatControls();
        return;
    }
    // A clause name shows that one clause, read-only and not written back; a name with no clause
    // clears the editor.
    currentGroup_ = GroupOf(item->parent());
    const int t = library.IndexOfName(S(item->text(0)));
    LoadTermText(t >= 0 ? library.Item(t) : nullptr);
}

void TTermsEditorPage::StartGroupRename(QTreeWidgetItem* item) {
    editing_ = true;
    // The name before the edit is kept so that a refused rename can restore it.
    renameFrom_ = item->text(0);
    tvGroups_->scrollToItem(item);
    tvGroups_->editItem(item, 0);
    editing_ = false;
}

void TTermsEditorPage::NewGroup() {
    QTreeWidgetItem* root = RootNode();
    if (!root) return;
    // The node is named under loading_, so GroupItemChanged does not run; the group receives the
    // same name directly. The third group is "Group2".
    loading_ = true;
    auto* node = new QTreeWidgetItem(root);
    TOrtelloTermsGroup* group = Groups().GroupsList()->AddNew();
    node->setData(0, kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(group)));
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    const QString name = QStringLiteral("Group%1").arg(root->indexOfChild(node));
    node->setText(0, name);
    group->SetName(S(name));
    loading_ = false;
    root->setExpanded(true);
    tvGroups_->setCurrentItem(node);
    StartGroupRename(node);
}

void TTermsEditorPage::RenameGroup() {
    QTreeWidgetItem* item = tvGroups_->currentItem();
    if (NodeLevel(item) == 1) StartGroupRename(item);
}

void TTermsEditorPage::GroupItemChanged(QTreeWidgetItem* item) {
    // Only group nodes are handled; the edited node becomes current.
    if (loading_ || NodeLevel(item) != 1) return;
    TOrtelloTermsGroup* group = GroupOf(item);
    if (!group) return;
    if (tvGroups_->currentItem() != item) tvGroups_->setCurrentItem(item);
    const QString name = item->text(0);
    // An empty name, or one another group has ignoring case, is refused.
    if (name.trimmed().isEmpty()) return RestartGroupRename(item, QString::fromLatin1(kNullName));
    const TOrtelloTermsGroupsList& groups = *Groups().GroupsList();
    for (int i = 0; i < groups.Count(); ++i)
        if (groups.Item(i) != group && SameText(groups.Item(i)->Name(), S(name)))
            return RestartGroupRename(item, QString::fromLatin1(kDuplicateName));
    group->SetName(S(name));
}

void TTermsEditorPage::RestartGroupRename(QTreeWidgetItem* item, const QString& message) {
    TOrtelloTermsGroup* group = GroupOf(item);
    // Copied now, because the StartGroupRename that follows overwrites renameFrom_. The restart
    // runs after the timer, once the refused edit is over.
    const QString previous = renameFrom_;
    QTimer::singleShot(0, this, [this, group, previous, message] {
        QTreeWidgetItem* root = RootNode();
        QTreeWidgetItem* node = nullptr;
        for (int i = 0; root && i < root->childCount() && !node; ++i)
            if (GroupOf(root->child(i)) == group) node = root->child(i);
        if (!node) return;
        Tell(S(message));
        loading_ = true;
        node->setText(0, previous);
        group->SetName(S(previous));
        loading_ = false;
        StartGroupRename(node);
    });
}

void TTermsEditorPage::DeleteGroupNode() {
    QTreeWidgetItem* item = tvGroups_->currentItem();
    const int level = NodeLevel(item);
    if (level == 1) {
        TOrtelloTermsGroup* group = GroupOf(item);
        // A level-1 node deletes its group by pointer. A level-2 node removes the first matching
        // name from its group, rebuilds the node and makes the group current. The root does
        // nothing.
        if (group == currentGroup_) currentGroup_ = nullptr;
        // The node's own group, even when another one bears the same name.
        TOrtelloTermsGroupsList& groups = *Groups().GroupsList();
        if (const int index = groups.IndexOf(group); index >= 0) groups.Delete(index);
        delete item;
    } else if (level == 2) {
        QTreeWidgetItem* node = item->parent();
        TStringList& names = *GroupOf(node)->Terms();
        if (const int index = names.IndexOf(S(item->text(0))); index >= 0) names.Delete(index);
        RebuildGroupNode(node);
        tvGroups_->setCurrentItem(node);
    }
}

void TTermsEditorPage::DeleteSelected() {
    // Acts on whichever list had focus last; before either has, on the clauses.
    if (lastList_ == tvGroups_) DeleteGroupNode();
    else DeleteTerms();
}

void TTermsEditorPage::AddSelectedToGroup(const QString& groupName) {
    // The group is found by name, ignoring case. Each selected clause's shown name is appended in
    // list order unless the group already lists it.
    const int g = Groups().GroupsList()->IndexOfName(S(groupName));
    if (g < 0) return;
    TStringList& names = *Groups().GroupsList()->Item(g)->Terms();
    for (int i = 0; i < lvTerms_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvTerms_->topLevelItem(i);
        if (item->isSelected() && names.IndexOf(S(item->text(0))) < 0) names.Add(S(item->text(0)));
    }
    if (QTreeWidgetItem* node = GroupNode(groupName)) {
        RebuildGroupNode(node);
        node->setExpanded(true);
    }
}

void TTermsEditorPage::Reordered(QTreeWidgetItem* groupItem, bool keep) {
    TOrtelloTermsGroup* group = GroupOf(groupItem);
    if (!group) return;
    TStringList& names = *group->Terms();
    const bool was = loading_;
    // loading_ is set because setText raises itemChanged. Keeping rewrites the stored list from
    // the node texts; cancelling puts the stored names back over the swapped texts.
    loading_ = true;
    if (keep) {
        names.Clear();
        for (int i = 0; i < groupItem->childCount(); ++i) names.Add(S(groupItem->child(i)->text(0)));
    } else {
        for (int i = 0; i < groupItem->childCount() && i < names.Count(); ++i) groupItem->child(i)->setText(0, Q(names[i]));
    }
    loading_ = was;
}

// ---------------------------------------------------------------- focus and formatting

void TTermsEditorPage::EnterTerms() {
    lastList_ = lvTerms_;
    // Without a clause nothing beyond noting the list happens, and the editor stays read-only.
    if (!current_) return;
    richEdit_->setReadOnly(false);
    SetFieldsEnabled(true);
    // Back from a group preview: the editor shows the clause again, and typing reaches it.
    if (!writeBack_)
        for (int i = 0; i < lvTerms_->topLevelItemCount(); ++i)
            if (TermOf(lvTerms_->topLevelItem(i)) == current_) return SelectTerm(lvTerms_->topLevelItem(i));
}

void TTermsEditorPage::EnterGroups() {
    lastList_ = tvGroups_;
    // In the tree the editor shows previews, so formatting, the fields and typing are all off.
    SetFormattingEnabled(false);
    SetFieldsEnabled(false);
    richEdit_->setReadOnly(true);
}

void TTermsEditorPage::SetFormattingEnabled(bool on) {
    for (QWidget* w : formatControls_) w->setEnabled(on);
}

void TTermsEditorPage::SetFieldsEnabled(bool on) {
    for (TQORPropertyEdit* e : {peTermTitle_, peTermRequried_, peTermReadOnly_}) e->setEnabled(on);
}

QStringList TTermsEditorPage::FontSizes(const QString& family) {
    static const QStringList scalable = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                         "20", "22", "24", "26", "28", "36", "48", "72"};
    // Scalable families get the fixed list. Others get their own sizes sorted with duplicates
    // removed, so 12, 10, 12 gives "10", "12"; a family reporting none gets the fixed list.
    if (QFontDatabase::isSmoothlyScalable(family)) return scalable;
    QList<int> points = QFontDatabase::pointSizes(family);
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    QStringList sizes;
    for (int p : points) sizes << QString::number(p);
    return sizes.isEmpty() ? scalable : sizes;
}

void TTermsEditorPage::FillFontSizes(const QString& family) {
    // The shown size survives the refill: it is reselected if the new list has it, otherwise left
    // as text. Signals are blocked meanwhile.
    const QString text = fontSize_->currentText();
    const QSignalBlocker quiet(fontSize_);
    fontSize_->clear();
    fontSize_->addItems(FontSizes(family));
    fontSize_->setCurrentIndex(fontSize_->findText(text));
    if (fontSize_->currentIndex() < 0) fontSize_->setEditText(text);
}

void TTermsEditorPage::UpdateFormatControls() {
    if (loading_) return;
    // A control shows a value only when the whole selection shares it; a mix leaves the button up
    // and the name or size blank. updatingFormat_ keeps the Apply handlers from reformatting the
    // text meanwhile.
    updatingFormat_ = true;
    const std::vector<TCharFormat> formats = SelectionFormats(*richEdit_);
    auto setDown = [&](TStyleButton b, std::optional<bool> v) {
        const QSignalBlocker quiet(styleButtons_[b]);
        styleButtons_[b]->setChecked(v.value_or(false));
    };
    setDown(sbBold, Uniform<bool>(formats, [](const TCharFormat& f) { return f.Bold; }));
    {
        const QSignalBlocker quiet(fontName_);
        const auto face = Uniform<std::string>(formats, [](const TCharFormat& f) { return f.FontName; });
        int index = face ? fontName_->findText(Q(*face), Qt::MatchFixedString) : -1;
        // A face the clauses name that the font system only substitutes ("Arial"
        // here is Liberation Sans) is still shown, and offered, by its own name.
        if (face && index < 0 && !face->empty()) {
            const QString name = Q(*face);
            // The missing face is inserted in alphabetical order, ignoring case, before the first
            // name that sorts after it.
            index = 0;
            while (index < fontName_->count() && fontName_->itemText(index).compare(name, Qt::CaseInsensitive) < 0)
                ++index;
            fontName_->insertItem(index, name);
        }
        fontName_->setCurrentIndex(index);
        if (index >= 0) FillFontSizes(fontName_->itemText(index));
    }
    setDown(sbItalic, Uniform<bool>(formats, [](const TCharFormat& f) { return f.Italic; }));
    {
        const QSignalBlocker quiet(fontSize_);
        // Sizes are rounded half up: 10.5 points shows as 11.
        const auto size = Uniform<int>(formats, [](const TCharFormat& f) { return static_cast<int>(f.Size + 0.5); });
        const int index = size ? fontSize_->findText(QString::number(*size)) : -1;
        fontSize_->setCurrentIndex(index);
        fontSize_->setEditText(index >= 0 ? fontSize_->itemText(index) : QString());
    }
    setDown(sbStrikeout, Uniform<bool>(formats, [](const TCharFormat& f) { return f.Strike; }));
    setDown(sbUnderline, Uniform<bool>(formats, [](const TCharFormat& f) { return f.Underline; }));
    updatingFormat_ = false;
}

void TTermsEditorPage::ApplyStyle(TStyleButton which, bool on) {
    if (updatingFormat_) return;
    // Only the toggled property is merged into the selection, or into the format for text typed at
    // the caret; all other properties stay as they are.
    QTextCharFormat f;
    switch (which) {
        case sbBold: f.setFontWeight(on ? QFont::Bold : QFont::Normal); break;
        case sbItalic: f.setFontItalic(on); break;
        case sbUnderline: f.setFontUnderline(on); break;
        case sbStrikeout: f.setFontStrikeOut(on); break;
    }
    richEdit_->mergeCurrentCharFormat(f);
}

void TTermsEditorPage::ApplyFontName(const QString& family) {
    // An empty family name is ignored. After a change the size list follows the new family.
    if (updatingFormat_ || family.isEmpty()) return;
    QTextCharFormat f;
    f.setFontFamilies({family});
    richEdit_->mergeCurrentCharFormat(f);
    FillFontSizes(family);
}

void TTermsEditorPage::ApplyFontSize(const QString& size) {
    bool ok = false;
    // Surrounding spaces are trimmed, so " 14 " gives 14. Non-numbers and zero are ignored.
    const int points = size.trimmed().toInt(&ok);
    if (updatingFormat_ || !ok || points <= 0) return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    richEdit_->mergeCurrentCharFormat(f);
}

// ---------------------------------------------------------------- menus

void TTermsEditorPage::FillAddToGroupMenu() {
    // Rebuilt each time the menu opens. Each entry carries the group's name and finds the group by
    // it when chosen, taking the first match ignoring case.
    addToGroupMenu_->clear();
    const TOrtelloTermsGroupsList& groups = *Groups().GroupsList();
    for (int i = 0; i < groups.Count(); ++i) {
        const QString name = Q(groups.Item(i)->Name());
        QAction* a = addToGroupMenu_->addAction(name);
        a->setToolTip(name);
        a->setStatusTip(name);
        connect(a, &QAction::triggered, this, [this, name] { AddSelectedToGroup(name); });
    }
    addToGroupMenu_->menuAction()->setEnabled(!lvTerms_->selectedItems().isEmpty());
}

void TTermsEditorPage::ShowTermsMenu(const QPoint& at) {
    FillAddToGroupMenu();
    // Rename needs a clause being edited; delete needs a selection.
    Command(QStringLiteral("pmRenameTerm"))->setEnabled(current_ != nullptr);
    Command(QStringLiteral("pmDeleteTerm"))->setEnabled(!lvTerms_->selectedItems().isEmpty());
    termsMenu_->popup(lvTerms_->viewport()->mapToGlobal(at));
}

void TTermsEditorPage::ShowGroupsMenu(const QPoint& at) {
    const int level = NodeLevel(tvGroups_->currentItem());
    // Only group nodes can be renamed; groups and names can be deleted, but not the root.
    Command(QStringLiteral("pmRenameGroup"))->setEnabled(tvGroups_->currentItem() && level == 1);
    Command(QStringLiteral("pmDeleteGroup"))->setEnabled(tvGroups_->currentItem() && level > 0);
    groupsMenu_->popup(tvGroups_->viewport()->mapToGlobal(at));
}

// ---------------------------------------------------------------- files

bool TTermsEditorPage::ImportRtf(const QString& fileName) {
    // Only while a clause is being edited. A read error is shown and nothing changes. The document
    // is replaced under loading_, and TextChanged then stores the import once.
    if (richEdit_->isReadOnly()) return false;
    std::string bytes;
    try {
        bytes = ReadFileBytes(S(fileName));
    } catch (const std::exception& e) {
        Tell(e.what());
        return false;
    }
    loading_ = true;
    richEdit_->document()->clear();
    QTextCursor cursor(richEdit_->document());
    InsertStyledText(cursor, ReadRtf(bytes));
    loading_ = false;
    richEdit_->moveCursor(QTextCursor::Start);
    TextChanged();
    UpdateFormatControls();
    return true;
}

bool TTermsEditorPage::ExportRtf(const QString& fileName) const {
    try {
        // Writes the document as shown, so during a group preview that is the whole group. Errors
        // are shown and give false.
        WriteFileAtomic(S(fileName), WriteRtf(DocumentToStyledText(*richEdit_->document())));
        return true;
    } catch (const std::exception& e) {
        Tell(e.what());
        return false;
    }
}

bool TTermsEditorPage::ExportTerms(const QString& fileName) const {
    TStyledText all;
    const TOrtelloTAndCList& list = *Terms().TermsList();
    // For each clause in list order: a bold 12-point heading with its name, then its paragraphs,
    // then an empty paragraph before the next clause.
    for (int i = 0; i < list.Count(); ++i) {
        TCharFormat heading;
        heading.Bold = true;
        heading.Size = 12;
        TStyledParagraph title;
        title.Append(list.Item(i)->Name(), heading);
        title.MarkFormat = heading;
        all.Paragraphs.push_back(std::move(title));
        for (TStyledParagraph& p : ReadRtfLines(*list.Item(i)->Text()).Paragraphs) all.Paragraphs.push_back(std::move(p));
        all.Paragraphs.emplace_back();
    }
    try {
        WriteFileAtomic(S(fileName), WriteRtf(all));
        return true;
    } catch (const std::exception& e) {
        Tell(e.what());
        return false;
    }
}

}  // namespace ortello
