/*
 * Hosts a TReportPreview, adds a format box and Print and Export actions to its toolbar, and owns
 * a TReportRegenerator that lays the report out. SetFormat and Regenerate call the data source and
 * hand its result to the regenerator. Its Ready signal puts the new model into the preview, and
 * its Failed signal shows the message. Print and Export both act on the model the preview
 * currently shows.
 */
#include "reports/gui/PreviewWindow.h"

#include <QAction>
#include <QComboBox>
#include <QMessageBox>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include "reports/gui/ExportDialog.h"
#include "reports/gui/ReportPainter.h"
#include "reports/gui/ReportPreview.h"
#include "reports/gui/ReportRegenerator.h"

namespace ortello {

TfrmReportPreview::TfrmReportPreview(std::function<TQuoteReportData()> source, QWidget* parent)
    : QWidget(parent), source_(std::move(source)) {
    setWindowTitle("Print Preview");
    preview_ = new TReportPreview(this);
    regenerator_ = new TReportRegenerator(this);
    formatBox_ = new QComboBox(this);
    for (TQuoteReportFormat f : {TQuoteReportFormat::qfVelmar, TQuoteReportFormat::qfCustomer})
        formatBox_->addItem(QuoteReportFormatCaption(f), static_cast<int>(f));
    QToolBar* bar = preview_->ToolBar();
    QAction* firstAction = bar->actions().value(0);
    // The format box and a separator go before the preview's first navigation action; Print and
    // Export go at the end.
    bar->insertWidget(firstAction, formatBox_);
    bar->insertSeparator(firstAction);
    bar->addSeparator();
    bar->addAction("&Print...", this, &TfrmReportPreview::Print);
    bar->addAction("E&xport...", this, &TfrmReportPreview::Export);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(preview_);
    connect(formatBox_, &QComboBox::currentIndexChanged, this, [this](int i) {
        SetFormat(static_cast<TQuoteReportFormat>(formatBox_->itemData(i).toInt()));
    });
    // The preview receives a new model only through this signal.
    connect(regenerator_, &TReportRegenerator::Ready, this, [this] { preview_->SetModel(regenerator_->Model()); });
    connect(regenerator_, &TReportRegenerator::Failed, this,
            [this](const QString& message) { QMessageBox::critical(this, windowTitle(), message); });
    // A page and a half of height would push the status line off smaller screens.
    QSize size(900, 1000);
    // For example, with 1040 pixels of available height the window becomes 900 by 936.
    if (const QScreen* screen = this->screen()) size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
}

TfrmReportPreview::~TfrmReportPreview() = default;

void TfrmReportPreview::SetFormat(TQuoteReportFormat format) {
    // Choosing the format already shown does nothing, but with no model yet the layout is started
    // even for the same format.
    if (format == format_ && preview_->Model()) return;
    format_ = format;
    // format_ is set before the box moves, because moving it calls back here through the box's
    // signal.
    formatBox_->setCurrentIndex(formatBox_->findData(static_cast<int>(format)));
    Regenerate();
}

void TfrmReportPreview::Regenerate() {
    try {
        // Both the source and the regenerator may throw; the message is shown, and the preview
        // keeps the model it had.
        regenerator_->Regenerate(source_(), format_);
    } catch (const std::exception& e) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(e.what()));
    }
}

void TfrmReportPreview::Print() {
    const auto model = preview_->Model();
    if (model) PrintReportWithDialog(this, *model, windowTitle());
}

void TfrmReportPreview::Export() {
    if (!preview_->Model()) return;
    // The dialog shares the preview's model, so the export holds the same pages that are shown.
    TReportExportDialog dialog(preview_->Model(), this);
    dialog.exec();
}

}  // namespace ortello
