// Arranges labels and their fields (or plain edits) in columns on a container,
// by the controls' object names.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include "ui/ColumnLayout.h"

namespace ortello {

class TColumnController : public QObject {
    Q_OBJECT
public:
    // owner: the form whose controls the names refer to.
    explicit TColumnController(QWidget* owner);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    TControlType ControlType() const { return settings_.ControlType; }
    // Changing the control type empties every column's list.
    void SetControlType(TControlType t);
    // The container whose client width is used: a control of that name under the
    // owner, or the owner itself for its own name.
    QString Control() const { return control_; }
    void SetControl(const QString& name);
    TColumnAlignment Alignment() const { return settings_.Alignment; }
    void SetAlignment(TColumnAlignment a);
    TColumnStyle ColumnStyle() const { return settings_.ColumnStyle; }
    void SetColumnStyle(TColumnStyle s);
    int LabelGap() const { return settings_.LabelGap; }
    void SetLabelGap(int v);
    int ColumnGap() const { return settings_.ColumnGap; }
    void SetColumnGap(int v);
    int TopRow() const { return settings_.TopRow; }
    void SetTopRow(int v);
    int EdgeOffset() const { return settings_.EdgeOffset; }
    void SetEdgeOffset(int v);
    int RowHeight() const { return settings_.RowHeight; }
    void SetRowHeight(int v);
    bool RemoveBlank() const { return removeBlank_; }
    void SetRemoveBlank(bool v);

    // The columns, left to right, each a list of control names.
    QVector<QStringList> Columns() const { return columns_; }
    void SetColumns(const QVector<QStringList>& columns);

    // Resolves the names (dropping those that name nothing) and places the controls.
    void Arrange();
    // Called by the owner when streaming in is over; arranges.
    void Loaded();
    bool Loading() const { return loading_; }
    void SetLoading(bool v) { loading_ = v; }

    // "Not here" when the container cannot be found (replaceable for tests).
    std::function<void(const QString&)> ShowMessage;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* FindContainer();
    QWidget* Resolve(QWidget* container, const QString& name) const;

    QPointer<QWidget> owner_;
    QPointer<QWidget> container_;
    QString control_;
    TColumnSettings settings_;
    QVector<QStringList> columns_;
    bool enabled_ = true;
    bool removeBlank_ = false;
    bool loading_ = false;
    bool arranging_ = false;
};

}  // namespace ortello
