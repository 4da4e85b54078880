// Qt item models over record sets. The models keep no copy of the items: each
// row is rendered by the dataset when a view asks for it, and the models follow
// the dataset's data events. Edits go through the dataset (edit, field, post), so
// the write-through and OnFieldChanging happen as with any other editor.
#pragma once

#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <vector>

#include "dataviews/DataSet.h"

namespace ortello {

// Calls a handler with each data event of one dataset.
class TModelDataLink : public TDataLink {
public:
    std::function<void(TDataEvent, TField*)> OnEvent;
    std::function<void()> OnGone;
    void DataEvent(TDataEvent event, TField* field) override {
        if (OnEvent) OnEvent(event, field);
    }
    void DataSetGone() override {
        if (OnGone) OnGone();
    }
};

// How a view shows a field's value; the default is the field's display text.
using TFieldFormatter = std::function<QString(const TField& field)>;

// The columns a model shows: field names, their titles and formatters. Field
// objects are looked up again whenever the dataset's fields may have changed.
class TFieldColumns {
public:
    // Empty: every field of the dataset.
    void SetNames(const QStringList& names) { names_ = names; }
    const QStringList& Names() const { return names_; }
    void SetTitle(const QString& field, const QString& title) { titles_[field.toLower()] = title; }
    void SetFormatter(const QString& field, TFieldFormatter formatter) { formatters_[field.toLower()] = std::move(formatter); }

    // Looks the fields up; false when the column set changed.
    bool Resolve(TDataSet* dataSet);
    int Count() const { return static_cast<int>(fields_.size()); }
    TField* Field(int column) const;
    int IndexOf(const QString& fieldName) const;
    QString Title(int column) const;
    // The title given to a field, else its name; for fields that are not columns too.
    QString TitleOf(const QString& fieldName) const;
    // Flags of a record's cell: editable unless the field is read-only.
    Qt::ItemFlags Flags(int column) const;
    // The column's value for a role, read from the record the dataset reads now.
    QVariant Value(int column, int role) const;
    // The field numbers the columns need (for rendering only those).
    const std::vector<int>& FieldNos() const { return fieldNos_; }

private:
    QStringList names_;
    std::map<QString, QString> titles_;
    std::map<QString, TFieldFormatter> formatters_;
    std::vector<TField*> fields_;
    std::vector<int> fieldNos_;
    QStringList resolved_;
};

// Renders records at random into its own buffer, keeping the last one.
class TRecordReader {
public:
    explicit TRecordReader(TDataSet* dataSet) : dataSet_(dataSet) {}
    void SetDataSet(TDataSet* dataSet) {
        dataSet_ = dataSet;
        Invalidate();
    }
    // The record's buffer, or null when there is no such record.
    const uint8_t* Row(int index, const std::vector<int>* fieldNos = nullptr);
    void Invalidate() { row_ = -1; }

private:
    TDataSet* dataSet_;
    std::vector<uint8_t> buffer_;
    int row_ = -1;
    const std::vector<int>* fields_ = nullptr;
};

// Writes a view's value into a field of the record at `row` (-1: the active
// record): the cursor moves there, then edit, assign, post. A refused value
// cancels the edit and leaves its message in `error`.
bool WriteFieldValue(TDataSet& dataSet, int row, TField& field, const QVariant& value, QString& error);

// TDateTime and QDateTime.
QVariant DateTimeVariant(TDateTime value);
TDateTime VariantDateTime(const QVariant& value);

// One row per record, one column per chosen field.
class TDataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetTableModel(TDataSet* dataSet, QObject* parent = nullptr);
    ~TDataSetTableModel() override;

    TDataSet* DataSet() const { return link_.DataSet(); }
    TFieldColumns& Columns() { return columns_; }
    // Re-reads the columns after they were changed.
    void ApplyColumns();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    // A value the field's property refused; the record shows the item unchanged.
    void editRefused(const QString& message);
    // The dataset's cursor moved to this row (-1: no record).
    void currentRowChanged(int row);

private:
    void OnDataEvent(TDataEvent event);
    void Reset();

    TModelDataLink link_;
    TFieldColumns columns_;
    mutable TRecordReader reader_;
    int rows_ = 0;
    bool writing_ = false;
};

// The active record as one row, its fields as columns: for QDataWidgetMapper.
class TDataSetRecordModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDataSetRecordModel(TDataSet* dataSet, QObject* parent = nullptr);
    ~TDataSetRecordModel() override;

    TDataSet* DataSet() const { return link_.DataSet(); }
    TFieldColumns& Columns() { return columns_; }
    void ApplyColumns();
    // The column of a field, for mapping a widget to it; -1 when absent.
    int ColumnOf(const QString& fieldName) const { return columns_.IndexOf(fieldName); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void editRefused(const QString& message);

private:
    void OnDataEvent(TDataEvent event);
    void Reset();

    TModelDataLink link_;
    TFieldColumns columns_;
    int rows_ = 0;
    bool writing_ = false;
};

}  // namespace ortello
