/*
 * Qt implementations of the timer and clipboard ports: a single-shot QTimer that runs its stored
 * action once, and the system clipboard's plain text.
 */
#include "workspace/gui/QtPorts.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace ortello {

TQtOneShotTimer::TQtOneShotTimer() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // The action is moved out and the member nulled before the call, so the action can restart
        // the timer with a new action without that one being erased.
        auto action = std::move(action_);
        action_ = nullptr;
        if (action) action();
    });
}

TQtOneShotTimer::~TQtOneShotTimer() { timer_.stop(); }

void TQtOneShotTimer::Start(int milliseconds, std::function<void()> action) {
    action_ = std::move(action);
    timer_.start(milliseconds);
}

void TQtOneShotTimer::Stop() {
    timer_.stop();
    action_ = nullptr;
}

void TQtClipboard::SetText(const std::string& text) { QGuiApplication::clipboard()->setText(QString::fromStdString(text)); }

std::string TQtClipboard::GetText() const { return QGuiApplication::clipboard()->text().toStdString(); }

bool TQtClipboard::HasText() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void TQtClipboard::Clear() { QGuiApplication::clipboard()->clear(); }

}  // namespace ortello
