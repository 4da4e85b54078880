// "Paste to Group...": which group pasted parts go to.
#pragma once

#include <QDialog>
#include <QPointer>

#include <optional>

#include "workspace/WorkspacePorts.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace ortello {

class TfrmPasteSelection : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPasteSelection(const QStringList& groups, QWidget* parent = nullptr);

    // After OK: the edit box's text when it has one, else the list's selected
    // group; no value when neither (then nothing is pasted).
    std::optional<QString> ChosenGroup() const;

    QListWidget* GroupList() const { return list_; }
    QLineEdit* NewGroupEdit() const { return edit_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* DefaultButton() const { return default_; }
    QPushButton* CancelButton() const { return cancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* list_;
    QLineEdit* edit_;
    QPushButton* ok_;
    QPushButton* default_;
    QPushButton* cancel_;
};

// Shows the dialog centred on the main window.
class TQtPasteGroups : public TPasteGroupPort {
public:
    explicit TQtPasteGroups(QWidget* window) : window_(window) {}
    std::optional<std::string> ChooseGroup(const std::vector<std::string>& groups) override;

private:
    QPointer<QWidget> window_;
};

}  // namespace ortello
