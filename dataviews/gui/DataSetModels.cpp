/*
 * Qt models that show a dataset's records without copying them. TFieldColumns turns the chosen
 * field names into field objects and gives a field's value for each Qt role; TRecordReader has the
 * dataset render one record into a private buffer and keeps the last one. The table model reads
 * each cell through a ReadScope over that buffer, while the record model reads the active record
 * directly. Both models follow dataset events through a TModelDataLink: a changed column set or
 * row count resets them, and anything else only emits dataChanged. Edits go through
 * WriteFieldValue, which moves the cursor, edits, assigns by type and posts, and cancels the edit
 * when the assignment throws.
 */
#include "dataviews/gui/DataSetModels.h"

#include <QDateTime>
#include <cmath>

namespace ortello {

// ---------------------------------------------------------------- columns

bool TFieldColumns::Resolve(TDataSet* dataSet) {
    // The old names are kept so the result can tell whether the column set changed; the field
    // pointers are looked up again because fields are made and freed as the dataset opens and
    // closes.
    const QStringList before = resolved_;
    fields_.clear();
    fieldNos_.clear();
    resolved_.clear();
    // A missing or inactive dataset leaves no columns at all.
    if (dataSet && dataSet->Active()) {
        if (names_.isEmpty()) {
            for (int i = 0; i < dataSet->FieldCount(); ++i) fields_.push_back(dataSet->Fields(i));
        } else {
            // Names the dataset lacks are skipped, so column numbers follow only the fields that
            // were found.
            for (const QString& name : names_)
                if (TField* f = dataSet->FindField(name.toStdString())) fields_.push_back(f);
        }
    }
    for (TField* f : fields_) {
        fieldNos_.push_back(f->FieldNo());
        resolved_.append(QString::fromStdString(f->FieldName()));
    }
    // True when the resolved names differ in count, order or spelling: going from Name, Qty to
    // just Name returns true, while the same names again return false.
    return resolved_ != before;
}

TField* TFieldColumns::Field(int column) const {
    // Out-of-range columns, including the -1 from IndexOf, give null, and every caller checks for
    // it.
    return column >= 0 && column < Count() ? fields_[static_cast<size_t>(column)] : nullptr;
}

int TFieldColumns::IndexOf(const QString& fieldName) const {
    // Matching ignores case, as titles and formatters are keyed by lower-cased names.
    for (int i = 0; i < resolved_.size(); ++i)
        if (resolved_[i].compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString TFieldColumns::Title(int column) const {
    TField* f = Field(column);
    if (!f) return {};
    auto it = titles_.find(QString::fromStdString(f->FieldName()).toLower());
    // A title set for the field wins over its DisplayLabel.
    return it != titles_.end() ? it->second : QString::fromStdString(f->DisplayLabel);
}

QString TFieldColumns::TitleOf(const QString& fieldName) const {
    const int column = IndexOf(fieldName);
    if (column >= 0) return Title(column);
    // A field that is not a column can still have a title; with none, the name is returned as
    // given.
    auto it = titles_.find(fieldName.toLower());
    return it != titles_.end() ? it->second : fieldName;
}

Qt::ItemFlags TFieldColumns::Flags(int column) const {
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (const TField* field = Field(column); field && !field->ReadOnly) f |= Qt::ItemIsEditable;
    return f;
}

namespace {
// Memo lines as Qt's text widgets take them: one line feed between lines, none at the end.
QString MemoText(const TField& f) {
    // Example: "a\r\nb\r\n" becomes "a\nb"; only one trailing line feed is chopped.
    QString text = QString::fromStdString(f.AsString());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text;
}

// Used only to right-align numbers.
bool IsNumeric(const TField& f) {
    switch (f.DataType()) {
        case TFieldType::ftInteger:
        case TFieldType::ftLargeint:
        case TFieldType::ftFloat: return true;
        default: return false;
    }
}
}  // namespace

QVariant TFieldColumns::Value(int column, int role) const {
    const TField* f = Field(column);
    if (!f) return {};
    switch (role) {
        case Qt::DisplayRole: {
            // A formatter set for the field overrides both memo text and display text; an empty
            // function is skipped.
            auto it = formatters_.find(QString::fromStdString(f->FieldName()).toLower());
            if (it != formatters_.end() && it->second) return it->second(*f);
            if (f->IsBlob()) return MemoText(*f);
            return QString::fromStdString(f->DisplayText());
        }
        case Qt::EditRole:
            // Numbers and dates are returned as typed values rather than text, so a delegate gets
            // a number or a QDateTime to edit; a zero date becomes an invalid QDateTime.
            switch (f->DataType()) {
                case TFieldType::ftInteger: return f->AsInteger();
                case TFieldType::ftLargeint: return static_cast<qlonglong>(f->AsLargeInt());
                case TFieldType::ftFloat: return f->AsFloat();
                case TFieldType::ftDateTime: return DateTimeVariant(f->AsDateTime());
                case TFieldType::ftMemo: return MemoText(*f);
                default: return QString::fromStdString(f->AsString());
            }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment((IsNumeric(*f) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        default: return {};
    }
}

// ---------------------------------------------------------------- reading and writing

const uint8_t* TRecordReader::Row(int index, const std::vector<int>* fieldNos) {
    // A size change, as after the fields are rebuilt, reallocates the buffer and drops the kept
    // row.
    if (!dataSet_ || !dataSet_->Active()) return nullptr;
    const size_t size = static_cast<size_t>(dataSet_->RecordBufferSize());
    if (buffer_.size() != size) {
        buffer_.assign(size, 0);
        row_ = -1;
    }
    // A hit needs the same row and the same field-number pointer; the pointer is compared, not the
    // list it points to.
    if (index == row_ && fieldNos == fields_) return buffer_.data();
    // The kept row is dropped before fetching, so a failed fetch cannot leave the old row marked
    // as current.
    row_ = -1;
    if (!dataSet_->FetchRecord(index, buffer_.data(), fieldNos)) return nullptr;
    row_ = index;
    fields_ = fieldNos;
    return buffer_.data();
}

QVariant DateTimeVariant(TDateTime value) {
    // Zero and an invalid QDateTime map to each other in both directions.
    if (value == 0) return QDateTime();
    int y, mo, d, h, mi, s, ms;
    DecodeDate(value, y, mo, d);
    DecodeTime(value, h, mi, s, ms);
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

TDateTime VariantDateTime(const QVariant& value) {
    const QDateTime dt = value.toDateTime();
    if (!dt.isValid()) return 0;
    const QDate date = dt.date();
    const QTime time = dt.time();
    const TDateTime day = EncodeDate(date.year(), date.month(), date.day());
    return day + EncodeTime(time.hour(), time.minute(), time.second(), time.msec());
}

bool WriteFieldValue(TDataSet& dataSet, int row, TField& field, const QVariant& value, QString& error) {
    try {
        // Rows are zero-based and RecNo is one-based, so row 4 is RecNo 5; checking again after
        // the move catches a record that is no longer there.
        if (row >= 0 && dataSet.RecNo() != row + 1) dataSet.SetRecNo(row + 1);
        if (row >= 0 && dataSet.RecNo() != row + 1) {
            error = QStringLiteral("The record is no longer there");
            return false;
        }
        dataSet.Edit();
        try {
            const int type = value.typeId();
            // Only numeric variants are assigned as numbers; text typed into a numeric column goes
            // through SetAsString, so the field's own conversion accepts or refuses it.
            const bool typed = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double;
            if (field.DataType() == TFieldType::ftDateTime && type == QMetaType::QDateTime)
                field.SetAsDateTime(VariantDateTime(value));
            else if (typed && field.DataType() == TFieldType::ftInteger)
                field.SetAsInteger(value.toInt());
            else if (typed && field.DataType() == TFieldType::ftFloat)
                field.SetAsFloat(value.toDouble());
            else
                field.SetAsString(value.toString().toStdString());
        } catch (...) {
            // The edit is cancelled before rethrowing, so a refused value does not leave the
            // dataset editing; the outer catch turns the message into error.
            dataSet.Cancel();
            throw;
        }
        dataSet.Post();
        return true;
    } catch (const std::exception& e) {
        error = QString::fromStdString(e.what());
        return false;
    }
}

// ---------------------------------------------------------------- table model

TDataSetTableModel::TDataSetTableModel(TDataSet* dataSet, QObject* parent)
    : QAbstractTableModel(parent), reader_(dataSet) {
    link_.OnEvent = [this](TDataEvent e, TField*) { OnDataEvent(e); };
    // The reader drops the dataset before Reset, so nothing is fetched from it afterwards.
    link_.OnGone = [this] {
        reader_.SetDataSet(nullptr);
        Reset();
    };
    link_.SetDataSet(dataSet);
    columns_.Resolve(dataSet);
    rows_ = dataSet && dataSet->Active() ? dataSet->RecordCount() : 0;
}

TDataSetTableModel::~TDataSetTableModel() = default;

void TDataSetTableModel::Reset() {
    beginResetModel();
    // The kept row must go, since a reset may change both rows and buffer layout.
    reader_.Invalidate();
    columns_.Resolve(DataSet());
    rows_ = DataSet() && DataSet()->Active() ? DataSet()->RecordCount() : 0;
    endResetModel();
}

void TDataSetTableModel::ApplyColumns() { Reset(); }

void TDataSetTableModel::OnDataEvent(TDataEvent event) {
    // Any event may change what a row renders to, so the kept row is dropped first.
    reader_.Invalidate();
    TDataSet* ds = DataSet();
    switch (event) {
        case TDataEvent::deDataSetScroll:
            // A scroll only moves the cursor: no cell is redrawn, and the view learns the new row,
            // RecNo 3 being row 2.
            emit currentRowChanged(ds->IsEmpty() ? -1 : ds->RecNo() - 1);
            return;
        case TDataEvent::deCheckBrowseMode:
        case TDataEvent::deUpdateRecord: return;
        default: break;
    }
    // Fields are made and freed as the dataset opens and closes.
    const int rows = ds->Active() ? ds->RecordCount() : 0;
    // Otherwise every cell is announced changed, as the event does not say which record it
    // touched.
    if (columns_.Resolve(ds) || rows != rows_) {
        Reset();
    } else if (rows_ > 0 && columns_.Count() > 0) {
        emit dataChanged(index(0, 0), index(rows_ - 1, columns_.Count() - 1));
    }
    // A dataset change may also move the cursor, so the current row is reported once more.
    if (event == TDataEvent::deDataSetChange && ds->Active()) emit currentRowChanged(ds->IsEmpty() ? -1 : ds->RecNo() - 1);
}

int TDataSetTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TDataSetTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_.Count(); }

QVariant TDataSetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_ || !DataSet()) return {};
    // Roles with no value return before a record is rendered.
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole) return {};
    // Only this row is rendered, and further cells of the same row reuse the kept buffer.
    const uint8_t* record = reader_.Row(index.row());
    if (!record) return {};
    try {
        // For the scope's life, field reads take this row's buffer instead of the active record.
        TDataSet::ReadScope scope(*DataSet(), record);
        return columns_.Value(index.column(), role);
    } catch (const std::exception&) {
        return {};
    }
}

QVariant TDataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return columns_.Title(section);
    // Row headers show one-based record numbers.
    return section + 1;
}

Qt::ItemFlags TDataSetTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? columns_.Flags(index.column()) : Qt::NoItemFlags;
}

bool TDataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !DataSet() || writing_) return false;
    TField* field = columns_.Field(index.column());
    if (!field) return false;
    // The flag refuses nested writes while Edit and Post send their events back through the link.
    writing_ = true;
    QString error;
    const bool ok = WriteFieldValue(*DataSet(), index.row(), *field, value, error);
    writing_ = false;
    if (!ok) {
        // The view still shows the refused text: show the item again.
        reader_.Invalidate();
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columns_.Count() - 1));
        emit editRefused(error);
    }
    return ok;
}

// ---------------------------------------------------------------- record model

TDataSetRecordModel::TDataSetRecordModel(TDataSet* dataSet, QObject* parent) : QAbstractTableModel(parent) {
    link_.OnEvent = [this](TDataEvent e, TField*) { OnDataEvent(e); };
    link_.OnGone = [this] { Reset(); };
    link_.SetDataSet(dataSet);
    columns_.Resolve(dataSet);
    // One row when there is an active record, none for an empty or missing dataset.
    rows_ = dataSet && !dataSet->IsEmpty() ? 1 : 0;
}

TDataSetRecordModel::~TDataSetRecordModel() = default;

void TDataSetRecordModel::Reset() {
    beginResetModel();
    columns_.Resolve(DataSet());
    rows_ = DataSet() && !DataSet()->IsEmpty() ? 1 : 0;
    endResetModel();
}

void TDataSetRecordModel::ApplyColumns() { Reset(); }

void TDataSetRecordModel::OnDataEvent(TDataEvent event) {
    // Ignored events, as in the table model.
    if (event == TDataEvent::deCheckBrowseMode || event == TDataEvent::deUpdateRecord) return;
    TDataSet* ds = DataSet();
    const int rows = !ds->IsEmpty() ? 1 : 0;
    if (columns_.Resolve(ds) || rows != rows_)
        Reset();
    else if (rows_ > 0 && columns_.Count() > 0)
        emit dataChanged(index(0, 0), index(0, columns_.Count() - 1));
}

int TDataSetRecordModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TDataSetRecordModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_.Count(); }

QVariant TDataSetRecordModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_ || !DataSet()) return {};
    try {
        // No buffer is rendered: the fields read the dataset's active record.
        return columns_.Value(index.column(), role);
    } catch (const std::exception&) {
        return {};
    }
}

QVariant TDataSetRecordModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    return orientation == Qt::Horizontal ? QVariant(columns_.Title(section)) : QVariant(section + 1);
}

Qt::ItemFlags TDataSetRecordModel::flags(const QModelIndex& index) const {
    return index.isValid() ? columns_.Flags(index.column()) : Qt::NoItemFlags;
}

bool TDataSetRecordModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !DataSet() || writing_) return false;
    TField* field = columns_.Field(index.column());
    if (!field) return false;
    // A mapper submits every mapped widget: unchanged values are not written again.
    if (data(index, Qt::EditRole) == value) return true;
    writing_ = true;
    QString error;
    // -1 writes into the active record without moving the cursor.
    const bool ok = WriteFieldValue(*DataSet(), -1, *field, value, error);
    writing_ = false;
    if (!ok) {
        // Announcing the cell lets a mapped widget show the stored value again.
        emit dataChanged(index, index);
        emit editRefused(error);
    }
    return ok;
}

}  // namespace ortello
