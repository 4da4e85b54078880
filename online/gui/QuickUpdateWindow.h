// The "Velmar QuickUpdate" window: the programs that can be updated, the two
// actions and the reminder interval.
#pragma once

#include <QDialog>

#include <functional>

#include "online/QuickUpdate.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace ortello {

class TfrmUpdate : public QDialog, public TQuickUpdateView {
public:
    explicit TfrmUpdate(QWidget* parent = nullptr);

    void SetRows(const std::vector<TUpdateRow>& rows) override;
    void SetCurrentRow(int row) override;
    void SetAction(TUpdateAction action) override;
    void SetDaysText(const std::string& text) override;
    bool Execute(const std::function<bool()>& updateNow) override;
    TUpdateAction Action() const override;
    std::vector<int> SelectedRows() const override;
    bool RemindAgain() const override;
    std::string DaysText() const override;

    QTableWidget* Programs() const { return grid_; }
    QRadioButton* PricingAction() const { return pricing_; }
    QRadioButton* ProgramsAction() const { return programFiles_; }
    QCheckBox* SelectAll() const { return selectAll_; }
    QCheckBox* RunAgain() const { return runAgain_; }
    QComboBox* Days() const { return days_; }
    QPushButton* UpdateNowButton() const { return updateNow_; }
    // Says that the update runs while the controls are held still.
    QLabel* Status() const { return status_; }
    // The colour a row's text is drawn in now (selection aside).
    QColor RowTextColor(int row) const;

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ActionChanged();
    void UpdateNowClicked();
    void SetBusy(bool busy);

    QTableWidget* grid_;
    QRadioButton* pricing_;
    QRadioButton* programFiles_;
    QCheckBox* selectAll_;
    QCheckBox* runAgain_;
    QComboBox* days_;
    QPushButton* updateNow_;
    QPushButton* cancel_;
    QLabel* status_;
    std::vector<TUpdateRow> rows_;
    std::function<bool()> onUpdateNow_;
    bool busy_ = false;
};

}  // namespace ortello
