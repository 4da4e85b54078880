// The quotation grid's model: records grouped by one field (the product
// category), a sum per group and a footer sum. Top-level rows are the groups,
// sorted by their text, then the footer; the records of a group are its
// children, in list order. The model keeps only the grouping (record numbers),
// never copies of the items, and rebuilds it on the dataset's data events.
#pragma once

#include <QAbstractItemModel>
#include <functional>
#include <string>
#include <vector>

#include "dataviews/gui/DataSetModels.h"

namespace ortello {

class TGroupingModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum TRowKind { rkGroup, rkRecord, rkFooter };
    enum Roles {
        RowKindRole = Qt::UserRole + 1,  // TRowKind
        RecordRole,                      // record number (0-based) of a record row
        GroupKeyRole,                    // the group's text (group and record rows)
        SumRole                          // the sum as a number (group and footer rows)
    };

    explicit TGroupingModel(TDataSet* dataSet, QObject* parent = nullptr);
    ~TGroupingModel() override;

    TDataSet* DataSet() const { return link_.DataSet(); }
    TFieldColumns& Columns() { return columns_; }
    void SetGroupField(const QString& field) { groupField_ = field; }
    const QString& GroupField() const { return groupField_; }
    void SetSumField(const QString& field) { sumField_ = field; }
    const QString& SumField() const { return sumField_; }
    void SetFooterCaption(const QString& caption) { footerCaption_ = caption; }
    // How group and footer sums are shown; two decimals by default.
    void SetSumFormatter(std::function<QString(double)> formatter) { sumFormatter_ = std::move(formatter); }
    // Re-reads columns, grouping and sums after they were changed.
    void Apply();

    int GroupCount() const { return static_cast<int>(groups_.size()); }
    double FooterSum() const { return footerSum_; }
    // The index of a record's row, or an invalid index.
    QModelIndex IndexOfRecord(int record, int column = 0) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void editRefused(const QString& message);

private:
    struct Group {
        std::string key;
        std::vector<int> records;
        double sum = 0;
        bool operator==(const Group& o) const { return key == o.key && records == o.records; }
    };
    void OnDataEvent(TDataEvent event);
    // Reads the key and the summed value of every record.
    std::vector<Group> ReadGroups(double& total);
    void Rebuild(bool forceReset);
    QString SumText(double sum) const;
    QVariant SummaryData(int row, int column, int role) const;

    TModelDataLink link_;
    TFieldColumns columns_;
    mutable TRecordReader reader_;
    TRecordReader scanner_{nullptr};
    QString groupField_ = QStringLiteral("ProdCat");
    QString sumField_ = QStringLiteral("Extended");
    QString footerCaption_ = QStringLiteral("Total");
    std::function<QString(double)> sumFormatter_;
    std::vector<int> scanFields_;
    bool active_ = false;
    std::vector<Group> groups_;
    double footerSum_ = 0;
    bool writing_ = false;
};

}  // namespace ortello
