/*
 * Serves part rows to Qt views from one of two sources. One is a borrowed TLOMDataList of a
 * catalog node, read in place. The other is the model's own TPartRows, which callers fill and then
 * announce with RowsAppended. A non-null nodeParts_ selects the node. Otherwise only the first
 * announcedRows_ own rows are visible, so rows added but not yet announced never reach views.
 * data() derives text, tooltips, alignment and icon indices per role, and it composes decoration
 * pixmaps from the image list using small caches that ShowParts, SetImages and RefreshColumn
 * invalidate.
 */
#include "ui/gui/PartListModel.h"

#include <QPainter>
#include <QPixmap>

#include "ui/PartTexts.h"
#include "ui/gui/PartImages.h"

namespace ortello {

// Converts by explicit length, so the string_view need not be null-terminated.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

TPartListModel::TPartListModel(QObject* parent) : QAbstractTableModel(parent) {
    captions_ = {"Part Number", "Description", "Price in"};
}

// Every switch of source resets the view together with the picture and first-column caches built
// from the previous list.
void TPartListModel::ShowParts(const TLOMDataList* parts) {
    beginResetModel();
    nodeParts_ = parts;
    // The own rows are emptied even when a node is shown, so Clear and ShowRows both start the own
    // list from zero.
    rows_.Clear();
    announcedRows_ = 0;
    pictureKnown_.clear();
    picturesChecked_ = 0;
    anyPicture_ = false;
    endResetModel();
}

void TPartListModel::Clear() { ShowParts(nullptr); }

void TPartListModel::ShowRows() { ShowParts(nullptr); }

void TPartListModel::RowsAppended() {
    // While a node is shown the own rows are invisible, so there is nothing to announce.
    if (nodeParts_) return;
    const int count = rows_.Count();
    // A shrink cannot be expressed as an insert, so a full reset resynchronises the view instead.
    if (count < announcedRows_) {  // emptied behind our back
        beginResetModel();
        announcedRows_ = count;
        endResetModel();
        return;
    }
    if (count == announcedRows_) return;
    // Example: with 3 rows announced and 5 present, rows 3 to 4 are inserted and announcedRows_
    // becomes 5.
    beginInsertRows({}, announcedRows_, count - 1);
    announcedRows_ = count;
    endInsertRows();
}

TLOMEntry* TPartListModel::Entry(int row) const {
    if (row < 0 || row >= rowCount()) return nullptr;
    return nodeParts_ ? nodeParts_->Entry(row) : rows_.Entry(row);
}

int TPartListModel::RowOf(const TLOMEntry* entry) const {
    for (int i = 0, n = rowCount(); i < n; ++i)
        if (Entry(i) == entry) return i;
    return -1;
}

int TPartListModel::FindCaption(const QString& text) const {
    const std::string t = text.toStdString();
    // Own rows use the rows' caption index, but a hit among rows not yet announced counts as not
    // found. A node is scanned row by row on its displayed part number.
    if (!nodeParts_) {
        const int row = rows_.IndexOfCaption(t);
        return row < announcedRows_ ? row : -1;
    }
    for (int i = 0, n = rowCount(); i < n; ++i)
        if (SameText(DisplayedPartNumber(*Entry(i)), t)) return i;
    return -1;
}

void TPartListModel::SetColumnCaptions(const QStringList& captions) {
    beginResetModel();
    captions_ = captions;
    endResetModel();
}

void TPartListModel::SetImages(const TVelmarImageList* images) {
    images_ = images;
    // Cached first-column icons hold pixels from the old image list, so all of them are dropped
    // and every cell is reported changed.
    for (auto& row : firstIcons_)
        for (QPixmap& pm : row) pm = QPixmap();
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TPartListModel::RefreshColumn(int column) {
    // Forgets which graphics name a file, so HasPicture asks again on the next paint.
    pictureKnown_.clear();
    if (rowCount() > 0 && column >= 0 && column < columnCount())
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

int TPartListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return nodeParts_ ? nodeParts_->Count() : announcedRows_;
}

int TPartListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

bool TPartListModel::HasPicture(const TLOMEntry& e) const {
    // Cached per graphic index rather than per row, so rows sharing an index check the file name
    // once. The values are -1 for unknown, 0 for no file and 1 for a named file.
    const int g = e.GraphicIndex();
    if (g < 0) return false;
    // Grows on demand; new slots start as unknown.
    if (static_cast<size_t>(g) >= pictureKnown_.size()) pictureKnown_.resize(static_cast<size_t>(g) + 1, -1);
    signed char& known = pictureKnown_[static_cast<size_t>(g)];
    if (known < 0) known = e.GraphicFile().empty() ? 0 : 1;
    return known == 1;
}

bool TPartListModel::AnyPictureNamed() const {
    // Rows only grow between resets, so each row is looked at once.
    for (const int n = rowCount(); !anyPicture_ && picturesChecked_ < n; ++picturesChecked_)
        anyPicture_ = Entry(picturesChecked_)->GraphicIndex() >= 0;
    return anyPicture_;
}

QPixmap TPartListModel::FirstColumnIcon(int picture, int state) const {
    // The state image sits left of the item image, as in a report-style list;
    // space is kept for both so that captions line up.
    const bool withState = showState_ && hasSpec_;
    // data() only passes kPictureImage or -1 and kSpecificationImage or -1, so these two flags
    // fully decide the image and four cached pixmaps are enough.
    QPixmap& cached = firstIcons_[picture >= 0][withState && state >= 0];
    // The width check rebuilds a cached icon after showState_ or hasSpec_ changed. 34 pixels hold
    // the 16-pixel state image, a 2-pixel gap and the 16-pixel picture at x 18.
    if (!cached.isNull() && cached.width() == (withState ? 34 : 16)) return cached;
    const int width = withState ? 34 : 16;
    QPixmap pm(width, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // images_ is non-null here because data() checks it before asking for a decoration.
    if (withState && state >= 0) p.drawPixmap(0, 0, images_->Image(state));
    if (picture >= 0) p.drawPixmap(withState ? 18 : 0, 0, images_->Image(picture));
    p.end();
    cached = pm;
    return pm;
}

QVariant TPartListModel::data(const QModelIndex& index, int role) const {
    const TLOMEntry* e = index.isValid() ? Entry(index.row()) : nullptr;
    if (!e) return {};
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
            switch (column) {
                case 0: return Q(DisplayedPartNumber(*e));
                case 1: return Q(e->Desc());
                case kPriceColumn: return Q(PriceText(*e));
                default: return {};
            }
        case Qt::ToolTipRole:
            // Long part numbers and descriptions are elided in their columns.
            if (column == 0) return Q(DisplayedPartNumber(*e));
            if (column == 1) return Q(e->Desc());
            return {};
        case Qt::TextAlignmentRole:
            // Amounts line up on their right; the percent icon stays at the left.
            if (column == kPriceColumn) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        // Hands out the entry pointer as void*, with const removed, so views can reach the
        // TLOMEntry behind a row.
        case EntryRole: return QVariant::fromValue(static_cast<void*>(const_cast<TLOMEntry*>(e)));
        case ImageIndexRole: return column == 0 && HasPicture(*e) ? kPictureImage : -1;
        // The specification image needs the flag, a callback, and the callback's yes for this
        // entry.
        case StateIndexRole: return column == 0 && showState_ && hasSpec_ && hasSpec_(*e) ? kSpecificationImage : -1;
        case PercentIndexRole: return column == kPriceColumn ? PercentIconIndex(e->Discount()) : -1;
        case Qt::DecorationRole: {
            if (!images_) return {};
            if (column == 0) {
                // Room for the icons is kept on every row, so captions line up, but
                // only where some row of the list has something to show there.
                const bool withState = showState_ && hasSpec_;
                // With no state images and no row naming a picture, column 0 gets no decoration
                // and its text starts at the left edge.
                if (!withState && !AnyPictureNamed()) return {};
                // The index roles are reused here, so the decoration always agrees with what those
                // roles report.
                const int picture = data(index, ImageIndexRole).toInt();
                const int state = data(index, StateIndexRole).toInt();
                return FirstColumnIcon(picture, state);
            }
            if (column == kPriceColumn) {
                // A discount without an icon (index below 0) shows no decoration.
                const int percent = PercentIconIndex(e->Discount());
                if (percent >= 0) return images_->Image(percent);
            }
            return {};
        }
        default: return {};
    }
}

QVariant TPartListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= captions_.size())
        return {};
    return captions_[section];
}

bool TPartListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= captions_.size())
        return false;
    captions_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags TPartListModel::flags(const QModelIndex& index) const {
    // Items can be enabled and selected but never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace ortello
