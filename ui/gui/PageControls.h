// Page and tab controls that track the tab under the mouse, wrap around with the
// arrow keys and can drop the page frame for a flat look.
#pragma once

#include <QTabBar>
#include <QTabWidget>

#include <functional>

namespace ortello {

class TXPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TXPageControl(QWidget* parent = nullptr);
    bool Flat() const { return flat_; }
    void SetFlat(bool v);
    // The tab under the mouse, or -1.
    int HotTab() const { return hot_; }
    // Asked before a change; false keeps the current page.
    std::function<bool(int target)> OnChanging;
    // Changes to the page if allowed: by OnChanging and, except for the first
    // page, only when the page is enabled. True when the page is current afterwards.
    bool TrySelectPage(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool flat_ = false;
    int hot_ = -1;
};

class TXTabControl : public QTabBar {
    Q_OBJECT
public:
    explicit TXTabControl(QWidget* parent = nullptr);
    bool Flat() const { return flat_; }
    void SetFlat(bool v);
    int HotTab() const { return hot_; }
    std::function<void(int index)> OnTabHover;
    std::function<void(int index, QString& hint)> OnGetTabHint;

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Hover(int index);
    bool flat_ = false;
    int hot_ = -1;
};

}  // namespace ortello
