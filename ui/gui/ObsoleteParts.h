// The obsolete parts on screen: the list of the parts the availability codes cover
// and the window that shows each code's explanation page.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QTreeView>
#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;
class QPrinter;
class QPushButton;
class QSplitter;
class QTextBrowser;

namespace ortello {

// What the obsolete-part views need of the availability codes: one item per entry
// of every obsolete group of every code, in list order, and a code's page.
class TObsoletePartSource {
public:
    struct Item {
        QString PartNo;
        QString Desc;
        const void* Code = nullptr;  // the availability code the item belongs to
    };
    virtual ~TObsoletePartSource() = default;
    virtual std::vector<Item> Items() const = 0;
    // The explanation page of a code, one string per line.
    virtual QStringList PageHTML(const void* code) const = 0;
};

class TObsoleteItemModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TObsoleteItemModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void SetItems(std::vector<TObsoletePartSource::Item> items);
    const TObsoletePartSource::Item* Item(int row) const;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<TObsoletePartSource::Item> items_;
};

class TAvailCodeListView : public QTreeView {
    Q_OBJECT
public:
    explicit TAvailCodeListView(QWidget* parent = nullptr);
    const TObsoletePartSource* AvailCode() const { return source_; }
    // Fills the list from the source (null: empty).
    void SetAvailCode(const TObsoletePartSource* source);
    TObsoleteItemModel* ItemModel() const { return model_; }
    // Deselects all, then selects, focuses and scrolls to the first item whose part
    // number begins with text (case ignored); only when the text changed. Returns its row or -1.
    int PrefixSearch(const QString& text);

private:
    TObsoleteItemModel* model_;
    const TObsoletePartSource* source_ = nullptr;
    QString lastPrefix_;
};

class TfrmObsoletePartExplorer : public QWidget {
    Q_OBJECT
public:
    // htmlRoot: where the pages' relative links and pictures are found.
    TfrmObsoletePartExplorer(const TObsoletePartSource* source, const QString& htmlRoot, QWidget* parent = nullptr);

    TAvailCodeListView* List() const { return list_; }
    QTextBrowser* Viewer() const { return viewer_; }
    QLineEdit* PartNumberEdit() const { return edit_; }
    QPushButton* PrintButton() const { return print_; }
    // Prints pages 1 to 9999 of the shown page on printer.
    void PrintTo(QPrinter& printer);

private:
    void ShowCode(const QModelIndex& current);
    void Print();

    const TObsoletePartSource* source_;
    TAvailCodeListView* list_;
    QTextBrowser* viewer_;
    QLineEdit* edit_;
    QPushButton* print_;
    QSplitter* splitter_;
};

// Shows the obsolete-part window: made on first use, brought to the front after;
// closing the window frees it, and the next Show makes a new one.
class TObsoletePartExplorer : public QObject {
    Q_OBJECT
public:
    explicit TObsoletePartExplorer(QObject* parent = nullptr) : QObject(parent) {}
    void SetSource(const TObsoletePartSource* source) { source_ = source; }
    void SetHtmlRoot(const QString& root) { htmlRoot_ = root; }
    void SetParentWindow(QWidget* parent) { parentWindow_ = parent; }
    TfrmObsoletePartExplorer* Window() const { return window_; }
    void Show();

private:
    const TObsoletePartSource* source_ = nullptr;
    QString htmlRoot_;
    QPointer<QWidget> parentWindow_;
    QPointer<TfrmObsoletePartExplorer> window_;
};

}  // namespace ortello
