// The window program's side of the operating-system ports the workspace uses:
// message boxes (shared with the other windows), a one-shot timer and the
// system clipboard.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/Clipboard.h"
#include "platform/gui/QtMessageDialogs.h"
#include "platform/Timer.h"

namespace ortello {

class TQtOneShotTimer : public TOneShotTimer {
public:
    TQtOneShotTimer();
    ~TQtOneShotTimer() override;
    void Start(int milliseconds, std::function<void()> action) override;
    void Stop() override;
    bool Active() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> action_;
};

// The system clipboard's plain text.
class TQtClipboard : public TClipboardPort {
public:
    void SetText(const std::string& text) override;
    std::string GetText() const override;
    bool HasText() const override;
    void Clear() override;
};

}  // namespace ortello
