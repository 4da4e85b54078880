/*
 * Builds a Qt-drawn, read-only file dialog for picking one existing quotation file, with a framed
 * pane at its right that previews the highlighted file. The pane is a stacked layout holding a
 * read-only text box and a "not available" label. ShowPreview is fed by the dialog's
 * currentChanged signal and by Execute. It loads the file into a reusable quote list and switches
 * the stack to whichever page applies. NameFilters turns the pipe-separated caption/pattern filter
 * into Qt's own filter form, and the workspace's save dialog uses it too.
 */
#include "workspace/gui/QuoteOpenDialog.h"

#include <QDir>
#include <QRegularExpression>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QTextEdit>
#include <QToolTip>

#include "catalog/QuoteModel.h"
#include "workspace/QuotePreview.h"

namespace ortello {

QStringList TQuoteOpenDialog::NameFilters(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList out;
    // Parts come in caption/pattern pairs, and a trailing caption without patterns is dropped.
    // Example: "(Any File *.*)|*.*" gives the caption "Any File *.*", the regex strips " *.*", and
    // the result is "Any File (*.*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString caption = parts[i].trimmed();
        if (caption.startsWith('(') && caption.endsWith(')')) caption = caption.mid(1, caption.size() - 2);
        // Qt reads the patterns from the last parentheses of a filter.
        caption.remove(QRegularExpression(QStringLiteral("\\s*\\*\\.[^ ;]*;?")));
        // The pattern list's semicolons become spaces, so "*.otq;*.eqt" yields "(*.otq *.eqt)".
        out << QStringLiteral("%1 (%2)").arg(caption.trimmed(), parts[i + 1].split(';').join(' '));
    }
    return out;
}

TQuoteOpenDialog::TQuoteOpenDialog(QWidget* parent)
    : QFileDialog(parent), preview_(std::make_unique<TLOMQuoteList>()) {
    setObjectName("OpenDialog1");
    // The dialog must be Qt-drawn for layout() below to be a grid the pane can join; a native
    // dialog has no such layout.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::ReadOnly, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setDefaultSuffix(QStringLiteral("eqt"));
    setNameFilters(NameFilters(QString::fromLatin1(kFilter)));
    setSizeGripEnabled(true);

    auto* panel = new QFrame(this);
    panel->setObjectName("PicturePanel");
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setMinimumSize(200, 200);
    pane_ = panel;
    stack_ = new QStackedLayout(panel);
    memo_ = new QTextEdit(panel);
    memo_->setObjectName("Memo2");
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QTextEdit::NoWrap);
    memo_->setFrameStyle(QFrame::NoFrame);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setAcceptRichText(false);
    none_ = new QLabel(QString::fromLatin1(kNoPreview), panel);
    none_->setAlignment(Qt::AlignCenter);
    stack_->addWidget(memo_);
    stack_->addWidget(none_);
    // The label stays on top until a file yields a preview.
    stack_->setCurrentWidget(none_);

    // The standard controls keep their grid; the pane takes a column at its right.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        // Spanning every current row in a new last column keeps the pane beside all the standard
        // controls; the stretch lets it take the extra width.
        grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
        grid->setColumnStretch(grid->columnCount() - 1, 1);
    }
    resize(1000, 460);
    // Each highlighted entry, whether a file or a folder, is passed to ShowPreview.
    connect(this, &QFileDialog::currentChanged, this, &TQuoteOpenDialog::ShowPreview);
}

TQuoteOpenDialog::~TQuoteOpenDialog() = default;

int TQuoteOpenDialog::Execute(const QString& file) {
    // Clears the text box before the run, so text from an earlier run of this same dialog is not
    // left behind.
    ShowPreview({});
    if (!file.isEmpty()) {
        selectFile(file);
        // Called directly so the pane matches the starting file at once.
        ShowPreview(file);
    }
    return exec();
}

void TQuoteOpenDialog::ShowPreview(const QString& path) {
    std::optional<std::vector<std::string>> lines;
    try {
        // preview_ is a single quote list reused for every preview; an empty optional means the
        // file has nothing to show.
        lines = QuoteFilePreview(path.toStdString(), *preview_);
    } catch (const std::exception&) {
        // A damaged quotation file: the dialog stays usable, without a preview.
        lines.reset();
    }
    // Cleared in both branches, so the hidden text box never holds an older file's lines.
    memo_->clear();
    if (!lines) {
        stack_->setCurrentWidget(none_);
        return;
    }
    QStringList text;
    for (const std::string& l : *lines) text << QString::fromStdString(l);
    memo_->setPlainText(text.join('\n'));
    stack_->setCurrentWidget(memo_);
}

void TQuoteOpenDialog::done(int result) {
    QToolTip::hideText();
    QFileDialog::done(result);
}

bool TQuoteOpenDialog::PreviewShown() const { return stack_->currentWidget() == memo_; }

// Callers get the label's text, "Preview Not Available", whenever the text box is not the current
// page.
QString TQuoteOpenDialog::PreviewText() const { return PreviewShown() ? memo_->toPlainText() : none_->text(); }

QString TQuoteOpenDialog::CurrentFolder() const {
    const QString folder = directory().absolutePath();
    // A folder removed or renamed since it was shown gives an empty string rather than a stale
    // path.
    return QDir(folder).exists() ? folder : QString();
}

}  // namespace ortello
