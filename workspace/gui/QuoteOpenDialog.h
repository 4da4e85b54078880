// The open dialog of quotation files: a file dialog with a preview pane at its
// right that shows the selected quotation's contacts and lines.
#pragma once

#include <QFileDialog>

#include <memory>

class QStackedLayout;
class QLabel;
class QTextEdit;

namespace ortello {

class TLOMQuoteList;

class TQuoteOpenDialog : public QFileDialog {
    Q_OBJECT
public:
    static constexpr const char* kFilter = "(Ortello Quotation *.eqt; *.otq)|*.otq;*.eqt|(Any File *.*)|*.*";
    static constexpr const char* kNoPreview = "Preview Not Available";

    explicit TQuoteOpenDialog(QWidget* parent = nullptr);
    ~TQuoteOpenDialog() override;

    // Runs the dialog modally, starting on `file` (with its preview) when given.
    int Execute(const QString& file = {});
    // Fills the pane for a file: its preview, or "Preview Not Available".
    void ShowPreview(const QString& path);
    bool PreviewShown() const;
    QString PreviewText() const;
    // The folder the dialog shows, or empty when it is not an existing folder.
    QString CurrentFolder() const;

    // "(Caption *.a)|*.a;*.b|..." as Qt's name filters ("Caption (*.a *.b)").
    static QStringList NameFilters(const QString& filter);

protected:
    // A hint left over from the dialog's controls goes with it.
    void done(int result) override;

private:
    QWidget* pane_;
    QStackedLayout* stack_;
    QTextEdit* memo_;
    QLabel* none_;
    std::unique_ptr<TLOMQuoteList> preview_;
};

}  // namespace ortello
