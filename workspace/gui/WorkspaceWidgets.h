// Small widgets of the quote workspace: the tab rows of open quotations, the
// menus the controller fills (undo, redo, reopen) and the added-parts notice.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTimer>

#include <functional>

#include "workspace/WorkspacePorts.h"

namespace ortello {

// One tab per open quotation; a modified quotation's caption is drawn red.
class TQuoteTabBar : public QTabBar, public TQuoteTabsPort {
    Q_OBJECT
public:
    explicit TQuoteTabBar(QWidget* parent = nullptr);

    int Count() const override { return count(); }
    void AddTab(const std::string& caption) override;
    void RemoveTab(int index) override;
    void Clear() override;
    std::string Caption(int index) const override { return tabText(index).toStdString(); }
    void SetCaption(int index, const std::string& caption) override;
    int TabIndex() const override { return currentIndex(); }
    void SetTabIndex(int index) override;
    void Repaint() override;

    // The colour of a caption as drawn now.
    QColor CaptionColor(int index) const { return tabTextColor(index); }

private:
    void UserChanged(int index);
    int quiet_ = 0;  // changes the controller makes raise nothing
};

// A drop-down menu filled by the controller; items carry their hint as tool tip
// and status tip, and captions wider than the cap end in an ellipsis.
class TStepMenu : public QMenu, public TStepMenuPort {
    Q_OBJECT
public:
    explicit TStepMenu(const QString& name, QWidget* parent = nullptr);
    void SetItems(const std::vector<TStepMenuItem>& items, int maxWidth) override;
    // Where a failing choice is reported; a message box by default.
    std::function<void(const QString& message)> OnError;

signals:
    // The items changed (so enable states can follow).
    void itemsChanged(int count);
};

// "3 Parts Added": a borderless 150 by 26 panel, bold, centred on its window,
// gone after 1000 ms.
class TNoticePanel : public QFrame, public TNoticePort {
    Q_OBJECT
public:
    static constexpr int kWidth = 150, kHeight = 26, kShowTime = 1000;
    explicit TNoticePanel(QWidget* window);
    void ShowNotice(const std::string& text) override;
    QString Text() const { return label_->text(); }

private:
    QLabel* label_;
    QTimer timer_;
};

}  // namespace ortello
