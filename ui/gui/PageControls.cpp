/*
 * Implements the two tab controls declared alongside. TXPageControl watches its own tab bar and
 * itself through an event filter: it records the tab under the mouse in hot_, and it sends mouse
 * clicks and unmodified Left/Right keys through TrySelectPage. TrySelectPage asks OnChanging first
 * and checks that the page is enabled second. TXTabControl overrides its own mouse and tooltip
 * events instead, reporting hover changes to OnTabHover and letting OnGetTabHint rewrite or blank
 * each tab's hint before it is shown.
 */
#include "ui/gui/PageControls.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include "ui/ControlRules.h"

namespace ortello {

// Mouse tracking makes the tab bar send MouseMove with no button held, which hot_ depends on.
// Filtering both the bar and the widget catches arrow keys whichever of the two has focus.
TXPageControl::TXPageControl(QWidget* parent) : QTabWidget(parent) {
    tabBar()->setMouseTracking(true);
    tabBar()->installEventFilter(this);
    installEventFilter(this);
}

void TXPageControl::SetFlat(bool v) {
    flat_ = v;
    // Only the tabs keep a frame.
    setDocumentMode(v);
}

bool TXPageControl::TrySelectPage(int index) {
    if (index < 0 || index >= count()) return false;
    // Asking for the page that is already current succeeds without consulting OnChanging.
    if (index == currentIndex()) return true;
    if (OnChanging && !OnChanging(index)) return false;
    // The first page is exempt from the enabled check, so it can be reached even when disabled, as
    // long as OnChanging allows it.
    if (index != 0 && !isTabEnabled(index)) return false;
    setCurrentIndex(index);
    // The result is compared afterwards rather than assuming that setCurrentIndex took effect.
    return currentIndex() == index;
}

bool TXPageControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabBar()) {
        switch (event->type()) {
            case QEvent::MouseMove:
                hot_ = tabBar()->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
                break;
            case QEvent::Leave: hot_ = -1; break;
            case QEvent::MouseButtonPress: {
                // A click goes through the same rule as the keys.
                const int at = tabBar()->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
                // Returning true consumes a refused press, so QTabBar never sees it and the page
                // stays. An allowed click has already switched through TrySelectPage before the
                // bar gets the press.
                if (at >= 0 && at != currentIndex() && !TrySelectPage(at)) return true;
                break;
            }
            default: break;
        }
    }
    if ((watched == tabBar() || watched == this) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) && key->modifiers() == Qt::NoModifier) {
            // The key is consumed even when TrySelectPage refuses, so QTabWidget's own arrow
            // handling can never bypass OnChanging.
            TrySelectPage(ArrowTargetPage(currentIndex(), count(), key->key() == Qt::Key_Right));
            return true;
        }
    }
    return QTabWidget::eventFilter(watched, event);
}

TXTabControl::TXTabControl(QWidget* parent) : QTabBar(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TXTabControl::SetFlat(bool v) {
    flat_ = v;
    setDrawBase(!v);
    setDocumentMode(v);
}

// Only real changes of the hot tab reach OnTabHover, so moving within one tab raises it once.
void TXTabControl::Hover(int index) {
    if (index == hot_) return;
    hot_ = index;
    if (OnTabHover) OnTabHover(index);
}

void TXTabControl::mouseMoveEvent(QMouseEvent* event) {
    Hover(tabAt(event->position().toPoint()));
    QTabBar::mouseMoveEvent(event);
}

void TXTabControl::leaveEvent(QEvent* event) {
    Hover(-1);
    QTabBar::leaveEvent(event);
}

bool TXTabControl::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && OnGetTabHint) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = tabAt(help->pos());
        if (index >= 0) {
            // The tab's own tooltip is the starting hint, and the callback may replace it or empty
            // it. An empty hint hides any shown tooltip instead of showing a blank one.
            QString hint = tabToolTip(index);
            OnGetTabHint(index, hint);
            if (hint.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), hint, this);
            // Handled here so that QTabBar does not also show the unmodified tooltip. Positions
            // outside every tab fall through to the base class.
            return true;
        }
    }
    return QTabBar::event(event);
}

}  // namespace ortello
