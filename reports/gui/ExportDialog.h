// The export dialog: a format, a file name, and the folder used last time.
#pragma once

#include <QDialog>

#include <memory>

#include "reports/ReportExport.h"

class QComboBox;
class QLineEdit;
class QLabel;

namespace ortello {

class TSettingsStore;

class TReportExportDialog : public QDialog {
    Q_OBJECT
public:
    // settings keeps the last folder and format; the default store when null.
    explicit TReportExportDialog(std::shared_ptr<const TPageModel> model, QWidget* parent = nullptr,
                                 TSettingsStore* settings = nullptr);

    TExportFormat Format() const;
    void SetFormat(TExportFormat format);
    QString FileName() const;
    void SetFileName(const QString& name);
    // The files the last export wrote.
    const std::vector<std::string>& Written() const { return written_; }

    // Writes the export; on failure shows the message and stays open.
    void accept() override;

    static inline const char* const kSettingsKey = "HKEY_CURRENT_USER\\Software\\Velmar\\Ortello\\Report Export";

private:
    void Browse();
    void FormatChanged();
    TSettingsStore& Settings() const;

    std::shared_ptr<const TPageModel> model_;
    TSettingsStore* settings_;
    QComboBox* format_;
    QLineEdit* file_;
    QLabel* note_;
    std::vector<std::string> written_;
};

}  // namespace ortello
