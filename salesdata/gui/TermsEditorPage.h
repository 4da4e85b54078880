// The terms and conditions page of the system editor: the clause library, the
// terms groups and a rich-text editor for the clauses, on private copies of the
// shared components that go back when the page is destroyed.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <memory>

#include "platform/EditorPorts.h"
#include "ui/gui/ListBoxes.h"

class QAction;
class QComboBox;
class QMenu;
class QTextEdit;
class QToolButton;

namespace ortello {

class TOrtelloTAndC;
class TOrtelloTerms;
class TOrtelloTermsGroup;
class TOrtelloTermsGroups;
class TQORPropertyEdit;
class TTermsEditCopy;

// The clause list: renames only when the page starts them.
class TTermsListView : public TEIListView {
    Q_OBJECT
public:
    explicit TTermsListView(QWidget* parent = nullptr);
    bool Renaming() const { return state() == EditingState; }
    std::function<void()> OnFocusIn;

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// The group tree: groups at level 1, their clause names at level 2, and the
// names reordered by dragging them within their group.
class TTermsGroupTree : public TEITreeView {
    Q_OBJECT
public:
    explicit TTermsGroupTree(QWidget* parent = nullptr);
    bool Renaming() const { return state() == EditingState; }
    // The name node the drag started from, or null.
    QTreeWidgetItem* DragItem() const { return dragging_ ? dragItem_ : nullptr; }
    // A drag of a name node (level 2); false for any other node.
    bool BeginNameDrag(QTreeWidgetItem* item);
    // The drag passes over item: a name of the same group trades places with the dragged one.
    void DragOver(QTreeWidgetItem* item);
    // Dropped on item (null: outside the tree): on a name of the same group the
    // group takes the new order, anywhere else the order is put back.
    void EndNameDrag(QTreeWidgetItem* item);

    std::function<void()> OnFocusIn;
    std::function<void(Qt::FocusReason)> OnFocusOut;
    // A name drag is over: keep says whether the group takes the nodes' new order
    // or has its nodes put back in its own order.
    std::function<void(QTreeWidgetItem* groupItem, bool keep)> OnDragEnded;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTreeWidgetItem* pressed_ = nullptr;
    QTreeWidgetItem* dragItem_ = nullptr;
    QTreeWidgetItem* dragStart_ = nullptr;
    QPoint pressAt_;
    bool dragging_ = false;
};

// Where the page asks for file names; replaceable (tests answer without a window).
struct TRtfFileChoosers {
    std::function<QString(const TOpenFileRequest&)> Open;
    std::function<QString(const TOpenFileRequest&)> Save;
};

class TTermsEditorPage : public QWidget {
    Q_OBJECT
public:
    // Takes private copies of the shared clause library and groups; writes them back when destroyed.
    TTermsEditorPage(TOrtelloTerms* sharedTerms, TOrtelloTermsGroups* sharedGroups, QWidget* parent = nullptr);
    ~TTermsEditorPage() override;
    // The page's own "&File" menu, shown by the window's menu bar while the page is active.
    QMenu* FileMenu() const { return fileMenu_; }

    // The private copies.
    TOrtelloTerms& Terms() const;
    TOrtelloTermsGroups& Groups() const;
    TOrtelloTAndC* CurrentTerm() const { return current_; }
    TOrtelloTermsGroup* CurrentGroup() const { return currentGroup_; }

    TTermsListView* TermsView() const { return lvTerms_; }
    TTermsGroupTree* GroupTree() const { return tvGroups_; }
    QTreeWidgetItem* RootNode() const;
    QTreeWidgetItem* GroupNode(const QString& name) const;
    QTextEdit* Editor() const { return richEdit_; }
    QComboBox* FontNameBox() const { return fontName_; }
    QComboBox* FontSizeBox() const { return fontSize_; }
    enum TStyleButton { sbBold, sbItalic, sbUnderline, sbStrikeout };
    QToolButton* StyleButton(TStyleButton which) const { return styleButtons_[which]; }
    TQORPropertyEdit* TitleEdit() const { return peTermTitle_; }
    TQORPropertyEdit* RequiredEdit() const { return peTermRequried_; }
    TQORPropertyEdit* ReadOnlyEdit() const { return peTermReadOnly_; }
    QAction* Command(const QString& objectName) const;

    // The commands of the buttons and menus.
    void NewTerm();
    void RenameTerm();
    void DeleteTerms();
    void NewGroup();
    void RenameGroup();
    // The selected node of the group tree: a group, or a name within its group.
    void DeleteGroupNode();
    // On whichever of the two lists last had the focus.
    void DeleteSelected();
    // Appends the selected clauses' names, in list order, to the group.
    void AddSelectedToGroup(const QString& groupName);
    void RestoreOriginalTerms();
    // Rich text (or plain text) into the editor, replacing the current clause's text.
    bool ImportRtf(const QString& fileName);
    bool ExportRtf(const QString& fileName) const;
    // Every clause in library order, each under its name.
    bool ExportTerms(const QString& fileName) const;

    // The sizes the size box offers for a face.
    static QStringList FontSizes(const QString& family);

    TRtfFileChoosers FileChoosers;

private:
    void BuildWindow();
    void BuildMenus();
    void OpenData();
    void FillTermsList();
    void BuildGroupTree();
    void RebuildGroupNode(QTreeWidgetItem* groupItem);
    QTreeWidgetItem* NewTermItem(TOrtelloTAndC* term);
    TOrtelloTAndC* TermOf(QTreeWidgetItem* item) const;
    TOrtelloTermsGroup* GroupOf(QTreeWidgetItem* item) const;
    int NodeLevel(QTreeWidgetItem* item) const;

    void TermSelectionChanged();
    void SelectTerm(QTreeWidgetItem* item);
    void LoadTermText(TOrtelloTAndC* term);
    void TextChanged();
    void WorkingCopyChanged();
    void GroupNodeSelected();
    void TermItemChanged(QTreeWidgetItem* item);
    void GroupItemChanged(QTreeWidgetItem* item);
    void RestartTermRename(QTreeWidgetItem* item, const QString& message);
    void RestartGroupRename(QTreeWidgetItem* item, const QString& message);
    void StartTermRename(QTreeWidgetItem* item);
    void StartGroupRename(QTreeWidgetItem* item);
    void RemoveOrphanNames();
    void Reordered(QTreeWidgetItem* groupItem, bool keep);

    void EnterTerms();
    void EnterGroups();
    void SetFormattingEnabled(bool on);
    void SetFieldsEnabled(bool on);
    void RefreshFields();
    void UpdateFormatControls();
    void FillFontSizes(const QString& family);
    void ApplyStyle(TStyleButton which, bool on);
    void ApplyFontName(const QString& family);
    void ApplyFontSize(const QString& size);
    void ShowTermsMenu(const QPoint& at);
    void ShowGroupsMenu(const QPoint& at);
    void FillAddToGroupMenu();
    QString ChooseFile(bool save, const QString& title) const;

    std::unique_ptr<TOrtelloTerms> ownTerms_;
    std::unique_ptr<TOrtelloTermsGroups> ownGroups_;
    std::unique_ptr<TTermsEditCopy> copy_;

    TTermsListView* lvTerms_ = nullptr;
    TTermsGroupTree* tvGroups_ = nullptr;
    TEIRichEdit* richEdit_ = nullptr;
    QComboBox* fontName_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    QToolButton* styleButtons_[4] = {};
    TQORPropertyEdit* peTermTitle_ = nullptr;
    TQORPropertyEdit* peTermRequried_ = nullptr;
    TQORPropertyEdit* peTermReadOnly_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QMenu* termsMenu_ = nullptr;
    QMenu* groupsMenu_ = nullptr;
    QMenu* addToGroupMenu_ = nullptr;
    QList<QAction*> commands_;
    QList<QWidget*> formatControls_;

    TOrtelloTAndC* current_ = nullptr;
    TOrtelloTermsGroup* currentGroup_ = nullptr;
    QWidget* lastList_ = nullptr;
    QString renameFrom_;
    bool editing_ = false;     // the page itself started an in-place rename
    bool loading_ = false;     // the page fills its lists: change events are ignored
    bool writeBack_ = false;   // editor changes go to the current clause
    bool updatingFormat_ = false;
};

}  // namespace ortello
