// "Ortello Setup": the salesman's own site, which heads every printed quotation,
// and the fields copied with entries to the clipboard. Works on copies; only
// "OK" hands them back.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>

#include "dialogs/SiteInformation.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace ortello {

class TColumnController;
class TDataSource;
class TEIListBox;
class TEntryCopyController;
class TOTDataLink;
class TQORPropertyEdit;
class TSiteInfoDataSet;
class TXPageControl;

class TfrmVRIXSiteInformation : public QDialog {
    Q_OBJECT
public:
    // The program's site dataset, its data source and copy settings are found
    // among the data modules unless given.
    explicit TfrmVRIXSiteInformation(QWidget* parent = nullptr, TSiteInfoDataSet* programSite = nullptr,
                                     TEntryCopyController* programCopy = nullptr);
    ~TfrmVRIXSiteInformation() override;

    TOTDataLink& OTSiteInfoDataLink() const { return *link_; }
    TSiteInfoDataSet& SiteInfoDataSet1() const { return *site_; }
    TEntryCopyController& EntryCopyController1() const { return *copy_; }
    const TClipboardFieldLists& FieldLists() const { return lists_; }

    TXPageControl* Pages() const { return pages_; }
    // The edit bound to a field of the site information ("CompanyName", "FacilityAddress" is the memo).
    QLineEdit* FieldEdit(const QString& field) const;
    QPlainTextEdit* FacilityMemo() const { return memo_; }
    TEIListBox* AvailableBox() const { return available_; }
    TEIListBox* SelectedBox() const { return selected_; }
    enum TMoveButton { mbRight, mbAllRight, mbLeft, mbAllLeft };
    QToolButton* MoveButton(TMoveButton which) const { return moveButtons_[which]; }
    TQORPropertyEdit* DelimeterEdit() const { return delimeter_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* ClearButton() const { return clear_; }

    // The box whose focus the move buttons follow (what gaining or losing the focus does).
    void SetFocusedBox(TClipboardFieldLists::TBox box);
    // "Clear": every field of the dialog's site information emptied.
    void ClearFields();
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildContactPage();
    QWidget* BuildFacilityPage();
    QWidget* BuildClipboardPage();
    void OpenData();
    void ShowFields();
    void ShowLists();
    void UpdateButtons();
    void TakeShownOrder();
    void Move(TMoveButton which);
    void FieldEdited(const QString& field, const QString& text);

    std::unique_ptr<TOTDataLink> link_;
    std::unique_ptr<TSiteInfoDataSet> site_;
    std::unique_ptr<TEntryCopyController> copy_;
    TClipboardFieldLists lists_;
    TClipboardFieldLists::TBox focused_ = TClipboardFieldLists::fbNone;

    TXPageControl* pages_ = nullptr;
    TColumnController* columns_ = nullptr;
    QList<QLineEdit*> edits_;
    QPlainTextEdit* memo_ = nullptr;
    TEIListBox* available_ = nullptr;
    TEIListBox* selected_ = nullptr;
    QToolButton* moveButtons_[4] = {};
    TQORPropertyEdit* delimeter_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* clear_ = nullptr;
    bool filling_ = false;
};

// The launcher behind Setup › Ortello...: makes the registered setup form, shows
// it modally and lets it go.
class TOrtelloSetupDialog {
public:
    using TFormFactory = std::function<std::unique_ptr<QDialog>(QWidget* parent)>;
    // Forms by class name; "TfrmVRIXSiteInformation" once RegisterSiteInformationForm ran.
    static void RegisterFormClass(const QString& className, TFormFactory factory);
    // False, with nothing shown, when no form of that name is registered.
    bool ShowSetupDialog(QWidget* parent = nullptr);
};

void RegisterSiteInformationForm();

}  // namespace ortello
