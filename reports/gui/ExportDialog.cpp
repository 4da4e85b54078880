/*
 * Runs the export dialog: a format box whose items carry each format's name as data, a file name
 * field with a Browse button, and a note shown for PNG output. The constructor fills both fields
 * from the settings store. FormatChanged keeps the file's extension in step with the chosen
 * format. accept writes the export through ExportReport and keeps the dialog open on failure. The
 * folder and format are saved to the store only after an export succeeds, so the next dialog opens
 * where the last successful one wrote.
 */
#include "reports/gui/ExportDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "platform/SettingsStore.h"

namespace ortello {

TReportExportDialog::TReportExportDialog(std::shared_ptr<const TPageModel> model, QWidget* parent,
                                         TSettingsStore* settings)
    : QDialog(parent), model_(std::move(model)), settings_(settings) {
    setWindowTitle("Export Report");
    format_ = new QComboBox(this);
    // Each item's data is the format's name, which Format and SetFormat look up, so the lookup
    // does not depend on the captions.
    for (TExportFormat f : kExportFormats)
        format_->addItem(ExportFormatCaption(f), QString(ExportFormatName(f)));
    file_ = new QLineEdit(this);
    file_->setMinimumWidth(380);
    auto* browse = new QPushButton("&Browse...", this);
    connect(browse, &QPushButton::clicked, this, &TReportExportDialog::Browse);
    note_ = new QLabel(this);
    note_->setWordWrap(true);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow("&Format:", format_);
    auto* fileLabel = new QLabel("File &name:", this);
    fileLabel->setBuddy(file_);
    form->addRow(fileLabel, fileRow);
    form->addRow(QString(), note_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("&Export");
    connect(buttons, &QDialogButtonBox::accepted, this, &TReportExportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TReportExportDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Last time's folder and format; the file named after the quotation.
    TExportFormat last = TExportFormat::efPdf;
    // last starts as PDF before the stored name is read.
    ExportFormatFromName(Settings().ReadString(kSettingsKey, "Format", "pdf"), last);
    QString folder = QString::fromStdString(Settings().ReadString(kSettingsKey, "LastFolder", ""));
    // A stored folder that is empty or no longer exists falls back to the home folder.
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    const QString title = model_ && !model_->Title.empty() ? QString::fromStdString(model_->Title) : "Quotation";
    // For example, folder /home/ann/Reports, title Q-1042 and the pdf format give
    // /home/ann/Reports/Q-1042.pdf; with no model or an empty title the name is Quotation.pdf.
    file_->setText(QDir(folder).filePath(title + "." + ExportFormatName(last)));
    SetFormat(last);
    // The signal is connected after SetFormat so that setting the initial format does not run
    // FormatChanged; it is then called once by hand to set the note.
    connect(format_, &QComboBox::currentIndexChanged, this, &TReportExportDialog::FormatChanged);
    FormatChanged();
}

// A null store given to the constructor means the default store.
TSettingsStore& TReportExportDialog::Settings() const { return settings_ ? *settings_ : TSettingsStore::Default(); }

TExportFormat TReportExportDialog::Format() const {
    TExportFormat f = TExportFormat::efPdf;
    ExportFormatFromName(format_->currentData().toString().toStdString(), f);
    return f;
}

void TReportExportDialog::SetFormat(TExportFormat format) {
    format_->setCurrentIndex(format_->findData(QString(ExportFormatName(format))));
}

QString TReportExportDialog::FileName() const { return file_->text().trimmed(); }
void TReportExportDialog::SetFileName(const QString& name) { file_->setText(name); }

void TReportExportDialog::FormatChanged() {
    // The file name follows the format's extension.
    const QString name = FileName();
    if (!name.isEmpty()) {
        const QFileInfo info(name);
        // completeBaseName strips only the last suffix, so choosing PNG turns /tmp/Q.1042.pdf into
        // /tmp/Q.1042.png. An empty field stays empty.
        file_->setText(QDir(info.path()).filePath(info.completeBaseName() + "." + ExportFormatName(Format())));
    }
    note_->setText(Format() == TExportFormat::efPng
                       ? "One picture per page: \"-1\", \"-2\"... are added before the extension."
                       : QString());
}

void TReportExportDialog::Browse() {
    const TExportFormat f = Format();
    const QString chosen = QFileDialog::getSaveFileName(this, "Export Report", FileName(), ExportFormatCaption(f));
    if (!chosen.isEmpty()) {
        QString name = chosen;
        // A name chosen without a suffix gets the current format's extension; a name with any
        // suffix is kept as chosen.
        if (QFileInfo(name).suffix().isEmpty()) name += QString(".") + ExportFormatName(f);
        file_->setText(name);
    }
}

void TReportExportDialog::accept() {
    const QString name = FileName();
    // Without a model there is nothing to export, and the same prompt is shown.
    if (name.isEmpty() || !model_) {
        QMessageBox::warning(this, windowTitle(), "Please enter a file name.");
        return;
    }
    try {
        // The path is normalised before export; written_ keeps the files written, read later
        // through Written.
        written_ = ExportReport(*model_, Format(), QDir::cleanPath(name).toStdString());
    } catch (const std::exception& e) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(e.what()));
        return;
    }
    try {
        // Saved only after a successful export, as the absolute folder of the file.
        Settings().WriteString(kSettingsKey, "LastFolder", QFileInfo(name).absolutePath().toStdString());
        Settings().WriteString(kSettingsKey, "Format", ExportFormatName(Format()));
    } catch (const std::exception&) {
        // Not remembering the folder is no reason to fail the export.
    }
    // Closes the dialog only after a successful export; every failure above returns early and
    // leaves it open.
    QDialog::accept();
}

}  // namespace ortello
