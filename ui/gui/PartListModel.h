// The rows of a part list view: a catalog node's parts (shown without copying,
// so a node of any size fills at once) or a result list of its own.
#pragma once

#include <QAbstractTableModel>
#include <QPixmap>
#include <QStringList>

#include <functional>
#include <vector>

#include "ui/CatalogSearch.h"

namespace ortello {

class TVelmarImageList;

// Whether the specification masters hold a specification for a part.
using THasSpecification = std::function<bool(const TLOMEntry&)>;

class TPartListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        EntryRole = Qt::UserRole + 1,  // TLOMEntry* as void*
        ImageIndexRole,                // column 0: picture image or -1
        StateIndexRole,                // column 0: specification image or -1
        PercentIndexRole,              // price column: percent icon or -1
    };
    static constexpr int kPriceColumn = 2;

    explicit TPartListModel(QObject* parent = nullptr);

    // A node's parts, in list order (null: empty). The list must outlive the model's use of it.
    void ShowParts(const TLOMDataList* parts);
    void Clear();
    const TLOMDataList* NodeParts() const { return nodeParts_; }
    // The own result rows (used when no node is shown).
    TPartRows& Rows() { return rows_; }
    // Announces rows appended to Rows() since the last call.
    void RowsAppended();
    // Switches to the own rows, emptied.
    void ShowRows();

    TLOMEntry* Entry(int row) const;
    int RowOf(const TLOMEntry* entry) const;
    // The row whose caption equals text ignoring case, or -1.
    int FindCaption(const QString& text) const;

    void SetColumnCaptions(const QStringList& captions);
    QStringList ColumnCaptions() const { return captions_; }
    void SetImages(const TVelmarImageList* images);
    void SetHasSpecification(THasSpecification f) { hasSpec_ = std::move(f); }
    // State images (the specification icon) are shown in the explorer's list only.
    void SetShowStateImages(bool v) { showState_ = v; }
    // Captions, prices and icons read again.
    void RefreshColumn(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool HasPicture(const TLOMEntry& e) const;
    // Whether any row names a picture: only then is room kept for one.
    bool AnyPictureNamed() const;
    QPixmap FirstColumnIcon(int picture, int state) const;

    const TLOMDataList* nodeParts_ = nullptr;
    TPartRows rows_;
    int announcedRows_ = 0;
    QStringList captions_;
    const TVelmarImageList* images_ = nullptr;
    THasSpecification hasSpec_;
    bool showState_ = false;
    // Whether each graphic name resolves to a file; -1 unknown.
    mutable std::vector<signed char> pictureKnown_;
    // The first column's icons by (picture shown, specification shown).
    mutable QPixmap firstIcons_[2][2];
    mutable int picturesChecked_ = 0;  // rows looked at for AnyPictureNamed
    mutable bool anyPicture_ = false;
};

QString Q(std::string_view s);

}  // namespace ortello
