// The print preview of one quotation: the format chooser, the viewer, printing
// and export. The report is laid out again whenever its data or format change.
#pragma once

#include <QWidget>

#include <functional>

#include "reports/QuoteReportLayout.h"

class QComboBox;

namespace ortello {

class TReportPreview;
class TReportRegenerator;

class TfrmReportPreview : public QWidget {
    Q_OBJECT
public:
    // source prepares the report's data; it runs on the window thread before each layout.
    explicit TfrmReportPreview(std::function<TQuoteReportData()> source, QWidget* parent = nullptr);
    ~TfrmReportPreview() override;

    TQuoteReportFormat Format() const { return format_; }
    void SetFormat(TQuoteReportFormat format);
    // Prepares the data again and lays the report out (a busy layout is cancelled).
    void Regenerate();
    void Print();
    void Export();

    TReportPreview* Preview() const { return preview_; }
    TReportRegenerator* Regenerator() const { return regenerator_; }

private:
    std::function<TQuoteReportData()> source_;
    TQuoteReportFormat format_ = TQuoteReportFormat::qfVelmar;
    QComboBox* formatBox_;
    TReportPreview* preview_;
    TReportRegenerator* regenerator_;
};

}  // namespace ortello
