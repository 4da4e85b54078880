#include "ui/gui/CheckStatus.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

namespace ortello {

TCheckStatusThread::TCheckStatusThread(TCheckStatus* owner) : owner_(owner) {}

void TCheckStatusThread::run() {
    bool status = false;
    do {
        QThread::msleep(50);
        if (stop_) return;
        QMetaObject::invokeMethod(owner_, [&] { status = owner_->Poll(); }, Qt::BlockingQueuedConnection);
    } while (!status && !stop_);
    if (stop_) return;
    QMetaObject::invokeMethod(owner_, [this] { owner_->Done(); }, Qt::BlockingQueuedConnection);
}

TCheckStatus::TCheckStatus(QObject* parent) : QObject(parent) {}

TCheckStatus::~TCheckStatus() {
    if (!thread_) return;
    stopping_ = true;
    thread_->Stop();
    // The thread may be waiting for this (the interface) thread to run an event:
    // it checks the stop request before every hand-over, so a short wait ends it.
    while (!thread_->wait(10)) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    delete thread_;
}

void TCheckStatus::Start() {
    if (thread_) return;
    thread_ = new TCheckStatusThread(this);
    connect(thread_, &QThread::finished, this, [this, t = thread_] {
        if (thread_ == t) thread_ = nullptr;
        t->deleteLater();
    });
    thread_->start();
}

bool TCheckStatus::Poll() {
    if (stopping_) return true;
    bool status = true;
    if (OnGetStatus) OnGetStatus(status);
    return status;
}

void TCheckStatus::Done() {
    if (!stopping_ && OnDone) OnDone();
}

}  // namespace ortello
