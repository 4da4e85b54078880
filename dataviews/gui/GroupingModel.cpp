/*
 * Presents dataset records as a two-level Qt tree: each top-level row is a group of records that
 * share a key field's text, followed by one footer row, and each group's children are its records.
 * Top-level indexes carry internal id 0, and a record index carries its group's row plus one,
 * which lets parent() work without stored pointers. Rebuild scans every record through scanner_,
 * resets the model when the grouping changes and otherwise only signals new values. Data events
 * arriving through link_ drive those rebuilds, and edits are written back through WriteFieldValue.
 */
#include "dataviews/gui/GroupingModel.h"

#include <QFont>
#include <algorithm>
#include <map>

namespace ortello {

TGroupingModel::TGroupingModel(TDataSet* dataSet, QObject* parent)
    : QAbstractItemModel(parent), reader_(dataSet), scanner_(dataSet) {
    // The changed field is ignored, because every event is handled by rescanning the dataset.
    link_.OnEvent = [this](TDataEvent e, TField*) { OnDataEvent(e); };
    // When the dataset goes away, both readers are detached and the model resets to an inactive,
    // empty state, so rowCount reports 0 and no index is valid.
    link_.OnGone = [this] {
        reader_.SetDataSet(nullptr);
        scanner_.SetDataSet(nullptr);
        beginResetModel();
        groups_.clear();
        columns_.Resolve(nullptr);
        footerSum_ = 0;
        active_ = false;
        endResetModel();
    };
    link_.SetDataSet(dataSet);
    // A forced first build always resets, even if the scan finds nothing.
    Rebuild(true);
}

TGroupingModel::~TGroupingModel() = default;

void TGroupingModel::Apply() { Rebuild(true); }

// Groups are matched on upper-cased display text, and the first text seen becomes the key. For
// example, "Pumps", "PUMPS", "Valves" in records 0, 1, 2 give "Pumps" {0, 1} and "Valves" {2}. The
// stable sort keeps first-seen order among keys that compare equal.
std::vector<TGroupingModel::Group> TGroupingModel::ReadGroups(double& total) {
    total = 0;
    std::vector<Group> groups;
    TDataSet* ds = DataSet();
    // An inactive dataset yields no groups and a total of 0.
    if (!ds || !ds->Active()) return groups;
    // Without the key field, every record falls into one group with an empty key. Without the sum
    // field, every value counts as 0.
    TField* key = ds->FindField(groupField_.toStdString());
    TField* sum = ds->FindField(sumField_.toStdString());
    // The field numbers of key and sum are handed to the scanner with each row request.
    scanFields_.clear();
    if (key) scanFields_.push_back(key->FieldNo());
    if (sum) scanFields_.push_back(sum->FieldNo());
    std::map<std::string, size_t> byKey;  // upper-cased text: groups ignore case
    scanner_.Invalidate();
    const int count = ds->RecordCount();
    for (int i = 0; i < count; ++i) {
        const uint8_t* record = scanner_.Row(i, &scanFields_);
        // A missing row ends the scan, so later records belong to no group.
        if (!record) break;
        TDataSet::ReadScope scope(*ds, record);
        // These reads happen inside the read scope opened on this record's buffer.
        const std::string text = key ? key->DisplayText() : std::string();
        const double value = sum ? sum->AsFloat() : 0.0;
        auto [it, added] = byKey.emplace(UpperCase(text), groups.size());
        if (added) groups.push_back(Group{text, {}, 0});
        Group& g = groups[it->second];
        g.records.push_back(i);
        g.sum += value;
        total += value;
    }
    scanner_.Invalidate();
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return CompareText(a.key, b.key) < 0; });
    return groups;
}

// The reader's rows are invalidated first, so data() reads values fresh after any rebuild.
void TGroupingModel::Rebuild(bool forceReset) {
    reader_.Invalidate();
    TDataSet* ds = DataSet();
    const bool active = ds && ds->Active();
    double total = 0;
    std::vector<Group> groups = ReadGroups(total);
    const bool columnsChanged = columns_.Resolve(ds);
    // Group equality compares keys and record lists but not sums. Changed sums alone therefore
    // take the cheaper path below.
    if (forceReset || columnsChanged || active != active_ || groups != groups_) {
        beginResetModel();
        groups_ = std::move(groups);
        footerSum_ = total;
        active_ = active;
        endResetModel();
        return;
    }
    // Same rows: only values and sums may differ.
    for (size_t g = 0; g < groups_.size(); ++g) groups_[g].sum = groups[g].sum;
    footerSum_ = total;
    const int columns = columns_.Count();
    // With no columns or an inactive model no index is valid, so there is nothing to signal.
    if (columns == 0 || !active_) return;
    // The bottom row, groups_.size(), is the footer, so the footer's sum is refreshed too.
    emit dataChanged(index(0, 0), index(static_cast<int>(groups_.size()), columns - 1));
    for (size_t g = 0; g < groups_.size(); ++g) {
        const QModelIndex parent = index(static_cast<int>(g), 0);
        const int n = static_cast<int>(groups_[g].records.size());
        if (n > 0) emit dataChanged(index(0, 0, parent), index(n - 1, columns - 1, parent));
    }
}

// Field, dataset and layout changes rebuild without a forced reset. All other events are ignored.
void TGroupingModel::OnDataEvent(TDataEvent event) {
    switch (event) {
        case TDataEvent::deFieldChange:
        case TDataEvent::deDataSetChange:
        case TDataEvent::deLayoutChange: Rebuild(false); break;
        case TDataEvent::deUpdateState:
            // Edit and post change no value; opening and closing change everything.
            if (DataSet()->Active() != active_) Rebuild(false);
            break;
        default: break;
    }
}

// Top-level rows 0 to groups_.size() are valid, the last being the footer. Children exist only
// under column 0 of a group row. For example, the third record of group 2 becomes createIndex(2,
// column, 3).
QModelIndex TGroupingModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= columns_.Count()) return {};
    if (!parent.isValid()) {
        if (!active_ || row > static_cast<int>(groups_.size())) return {};
        return createIndex(row, column, quintptr(0));
    }
    if (parent.internalId() != 0 || parent.column() != 0 || parent.row() >= static_cast<int>(groups_.size())) return {};
    if (row >= static_cast<int>(groups_[static_cast<size_t>(parent.row())].records.size())) return {};
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex TGroupingModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == 0) return {};
    // Internal id 3 gives parent row 2, column 0, top level.
    return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr(0));
}

int TGroupingModel::rowCount(const QModelIndex& parent) const {
    // The extra top-level row is the footer.
    if (!parent.isValid()) return active_ ? static_cast<int>(groups_.size()) + 1 : 0;
    // The footer row (row == groups_.size()) and non-first columns have no children.
    if (parent.internalId() != 0 || parent.column() != 0 || parent.row() >= static_cast<int>(groups_.size())) return 0;
    return static_cast<int>(groups_[static_cast<size_t>(parent.row())].records.size());
}

int TGroupingModel::columnCount(const QModelIndex&) const { return columns_.Count(); }

// Searches group by group in list order, so the cost grows with the total number of records.
QModelIndex TGroupingModel::IndexOfRecord(int record, int column) const {
    for (size_t g = 0; g < groups_.size(); ++g) {
        const auto& r = groups_[g].records;
        auto it = std::find(r.begin(), r.end(), record);
        if (it != r.end()) return index(static_cast<int>(it - r.begin()), column, index(static_cast<int>(g), 0));
    }
    return {};
}

QString TGroupingModel::SumText(double sum) const {
    if (sumFormatter_) return sumFormatter_(sum);
    // The default shows number format with precision 15 and two decimals.
    return QString::fromStdString(FloatToStrF(sum, TFloatFormat::ffNumber, 15, 2));
}

// Builds the cells of group and footer rows. All of them are bold, and the sum column is
// right-aligned and shows the sum. Column 0 shows the caption, for example "Category: Pumps (3)"
// for three records under a field titled Category.
QVariant TGroupingModel::SummaryData(int row, int column, int role) const {
    const bool footer = row == static_cast<int>(groups_.size());
    const Group* g = footer ? nullptr : &groups_[static_cast<size_t>(row)];
    const double sum = footer ? footerSum_ : g->sum;
    const int sumColumn = columns_.IndexOf(sumField_);
    switch (role) {
        case RowKindRole: return footer ? rkFooter : rkGroup;
        case GroupKeyRole: return footer ? QVariant() : QVariant(QString::fromStdString(g->key));
        case SumRole: return sum;
        case Qt::FontRole: {
            QFont font;
            font.setBold(true);
            return font;
        }
        case Qt::TextAlignmentRole:
            if (column == sumColumn) return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
            return {};
        case Qt::DisplayRole:
            if (column == sumColumn) return SumText(sum);
            if (column != 0) return {};
            if (footer) return footerCaption_;
            return QStringLiteral("%1: %2 (%3)")
                .arg(columns_.TitleOf(groupField_), QString::fromStdString(g->key))
                .arg(static_cast<int>(g->records.size()));
        default: return {};
    }
}

QVariant TGroupingModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !DataSet()) return {};
    // Group and footer rows are answered entirely without reading a record.
    if (index.internalId() == 0) return SummaryData(index.row(), index.column(), role);
    const Group& g = groups_[static_cast<size_t>(index.internalId() - 1)];
    const int record = g.records[static_cast<size_t>(index.row())];
    switch (role) {
        case RowKindRole: return rkRecord;
        case RecordRole: return record;
        case GroupKeyRole: return QString::fromStdString(g.key);
        // Only display, edit and alignment roles go to the columns, and only they need the
        // record's buffer.
        case Qt::DisplayRole:
        case Qt::EditRole:
        case Qt::TextAlignmentRole: break;
        default: return {};
    }
    const uint8_t* buffer = reader_.Row(record);
    if (!buffer) return {};
    // A column that throws while reading gives an empty cell instead of stopping the view.
    try {
        TDataSet::ReadScope scope(*DataSet(), buffer);
        return columns_.Value(index.column(), role);
    } catch (const std::exception&) {
        return {};
    }
}

QVariant TGroupingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display titles are given, so rows have no headers.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return columns_.Title(section);
}

Qt::ItemFlags TGroupingModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Group and footer rows are enabled only, so they cannot be selected or edited.
    if (index.internalId() == 0) {
        Qt::ItemFlags f = Qt::ItemIsEnabled;
        if (index.row() == static_cast<int>(groups_.size())) f |= Qt::ItemNeverHasChildren;
        return f;
    }
    // Record cells take whatever flags their column allows.
    return columns_.Flags(index.column());
}

bool TGroupingModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // writing_ refuses a nested setData while WriteFieldValue is running. Only EditRole on record
    // rows is accepted.
    if (role != Qt::EditRole || !index.isValid() || index.internalId() == 0 || !DataSet() || writing_) return false;
    TField* field = columns_.Field(index.column());
    if (!field) return false;
    const int record = data(index, RecordRole).toInt();
    writing_ = true;
    QString error;
    const bool ok = WriteFieldValue(*DataSet(), record, *field, value, error);
    writing_ = false;
    // On refusal the cached rows are dropped and the whole row is signalled, so the view shows the
    // stored values again before editRefused reports the error. A successful write emits nothing
    // from this method.
    if (!ok) {
        reader_.Invalidate();
        emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columns_.Count() - 1));
        emit editRefused(error);
    }
    return ok;
}

}  // namespace ortello
