// The online services' ports over Qt: downloads through QNetworkAccessManager
// with a progress dialog, the connection state through QNetworkInformation,
// message boxes, the desktop's handlers, and waits that keep the windows alive.
#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "platform/Downloads.h"
#include "platform/gui/QtMessageDialogs.h"
#include "platform/Shell.h"
#include "platform/Timer.h"

class QNetworkAccessManager;

namespace ortello {

class TQtDownloadPort : public TDownloadPort {
public:
    TQtDownloadPort();
    ~TQtDownloadPort() override;

    // Whatever network backend the platform has; "connected" when none can tell.
    bool IsConnected() override;
    // Shows a progress dialog (over the active window) once the download takes
    // longer than ProgressDelayMs; its Cancel button ends the fetch with false.
    // Error statuses, broken transfers and stalls raise.
    bool Fetch(const std::string& url, const std::string& what, std::string& bytes) override;

    int ProgressDelayMs = 400;
    // A transfer that brings nothing for this long is given up.
    int StallTimeoutMs = 60000;
    // Larger answers are refused rather than held in memory.
    qint64 MaxBytes = qint64(1) << 30;

private:
    QNetworkAccessManager& Manager();
    std::unique_ptr<QNetworkAccessManager> manager_;
};

// QDesktopServices: files that exist, and http and https addresses only.
class TQtShell : public TShellPort {
public:
    bool OpenFile(const std::string& path) override;
    bool OpenUrl(const std::string& url) override;
};

// Waits in a local event loop, so windows keep painting and timers keep running.
class TQtTimer : public TTimerPort {
public:
    void Wait(int milliseconds) override;
};

// Installs the four ports process-wide; downloads follow the desktop's proxy settings.
void InstallQtOnlinePorts();

}  // namespace ortello
