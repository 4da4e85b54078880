/*
 * Adapts the download, shell and timer ports to Qt, and installs them together with the message
 * dialogs through InstallQtOnlinePorts. Fetch runs one GET at a time and waits for it in a local
 * event loop, so the caller gets a plain blocking call while windows keep painting. A window-modal
 * progress dialog appears only if the download outlasts ProgressDelayMs, and its Cancel button
 * aborts the reply. All fetches share one lazily created network manager that the port owns.
 * Cancellation, the size cap and stalls all end in an aborted reply, so flags set before each
 * abort tell them apart afterwards.
 */
#include "online/gui/QtOnlinePorts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressDialog>
#include <QTimer>
#include <QUrl>

#include <stdexcept>

namespace ortello {

// ---------------------------------------------------------------- downloads

TQtDownloadPort::TQtDownloadPort() = default;
TQtDownloadPort::~TQtDownloadPort() = default;

QNetworkAccessManager& TQtDownloadPort::Manager() {
    // Created on the first fetch and reused by every later one; it is destroyed with the port.
    if (!manager_) manager_ = std::make_unique<QNetworkAccessManager>();
    return *manager_;
}

bool TQtDownloadPort::IsConnected() {
    // The function-local static makes the backend load run once per process. The result is not
    // used because instance() is checked on every call.
    static const bool loaded = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    (void)loaded;
    const QNetworkInformation* info = QNetworkInformation::instance();
    // With no backend, or one that cannot report reachability, the port answers "connected" so
    // callers still try the fetch.
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability)) return true;
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

bool TQtDownloadPort::Fetch(const std::string& url, const std::string& what, std::string& bytes) {
    const QUrl address(QString::fromStdString(url));
    // A bad address raises instead of returning false, because false is kept for a user cancel.
    if (!IsWebAddress(url) || !address.isValid())
        throw std::runtime_error("\"" + url + "\" is not an http or https address");

    QNetworkRequest request(address);
    // Redirects are followed, but Qt refuses one that goes from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Qt aborts the reply once no data has arrived for StallTimeoutMs. That abort shows up later
    // as OperationCanceledError, which is reported as "stopped answering".
    request.setTransferTimeout(StallTimeoutMs);
    // deleteLater hands the deletion to the event loop, so the reply is not destroyed while
    // signals from it may still be queued.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(Manager().get(request),
                                                                   [](QNetworkReply* r) { r->deleteLater(); });

    QProgressDialog progress(QApplication::activeWindow());
    progress.setWindowTitle("Downloading");
    progress.setLabelText(QString("Downloading %1...").arg(QString::fromStdString(what)));
    progress.setCancelButtonText("&Cancel");
    // A 0..0 range shows a busy indicator until downloadProgress reports a known total.
    progress.setRange(0, 0);
    progress.setWindowModality(Qt::WindowModal);
    // With auto close and reset off, the dialog does not vanish or rewind when the value reaches
    // the maximum. It is hidden explicitly once the loop ends.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumWidth(360);
    progress.setMinimumDuration(ProgressDelayMs);
    progress.setValue(0);  // starts the delay now

    QByteArray data;
    bool cancelled = false, tooLarge = false;
    // The body is gathered piece by piece so the MaxBytes cap can stop the download before it is
    // all in memory. tooLarge is set before abort so the later checks can tell this abort from the
    // others.
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] {
        // After an abort the reply is closed, so nothing more is read.
        if (reply->isOpen()) data += reply->readAll();
        if (data.size() > MaxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, [&](qint64 received, qint64 total) {
        // Qt reports a total of -1 when the length is unknown; the busy indicator then stays.
        if (total <= 0) return;
        progress.setRange(0, 1000);
        // Progress is scaled to tenths of a percent, for example 300 of 1200 bytes gives 250. The
        // min keeps the value at 1000 if more arrives than announced.
        progress.setValue(static_cast<int>(std::min<qint64>(1000, received * 1000 / total)));
    });
    QObject::connect(&progress, &QProgressDialog::canceled, [&] {
        // The flag is set before the abort so that the resulting OperationCanceledError is not
        // taken for a stall.
        cancelled = true;
        reply->abort();
    });
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply has already finished, its finished signal was emitted before the connection was
    // made, and exec would wait forever.
    if (!reply->isFinished()) loop.exec();
    // Picks up any bytes that were not delivered through readyRead.
    if (reply->isOpen()) data += reply->readAll();
    progress.hide();

    // The order matters: a cancel, the size cap and a stall all leave OperationCanceledError, so
    // the two flags are checked before the error code.
    if (cancelled) return false;
    if (tooLarge) throw std::runtime_error(what + " is larger than " + std::to_string(MaxBytes) + " bytes");
    // An OperationCanceledError that neither flag explains comes from the transfer timeout.
    if (reply->error() == QNetworkReply::OperationCanceledError)
        throw std::runtime_error("The server stopped answering " + url);
    if (reply->error() != QNetworkReply::NoError) throw std::runtime_error(reply->errorString().toStdString());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Only 2xx statuses pass. For example, 404 raises "The server answered 404 Not Found". When
    // there is no status attribute, this check is skipped.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299))
        throw std::runtime_error("The server answered " + status.toString().toStdString() + " " +
                                 reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString());
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // The check is skipped when the body is content-encoded, because the header then counts the
    // encoded bytes while data may hold the decoded ones.
    if (length.isValid() && reply->rawHeader("Content-Encoding").isEmpty() && length.toLongLong() != data.size())
        throw std::runtime_error("The download broke off after " + std::to_string(data.size()) + " of " +
                                 std::to_string(length.toLongLong()) + " bytes");
    // Copies with an explicit size, so binary bodies that contain zero bytes come through whole.
    bytes.assign(data.constData(), static_cast<size_t>(data.size()));
    return true;
}

// ---------------------------------------------------------------- desktop

bool TQtShell::OpenFile(const std::string& path) {
    const QString file = QString::fromStdString(path);
    // Directories and missing paths return false without asking the desktop.
    if (!QFileInfo(file).isFile()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

bool TQtShell::OpenUrl(const std::string& url) {
    if (!IsWebAddress(url)) return false;
    const QUrl address(QString::fromStdString(url));
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != "http" && scheme != "https")) return false;
    return QDesktopServices::openUrl(address);
}

// ---------------------------------------------------------------- waits

void TQtTimer::Wait(int milliseconds) {
    // A zero or negative wait returns at once without running a loop.
    if (milliseconds <= 0) return;
    QEventLoop loop;
    // The timer's context is the loop, so quit goes to this loop alone. exec keeps processing
    // events until then.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void InstallQtOnlinePorts() {
    // Sites behind a company proxy: the desktop's proxy settings apply.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    // Each call replaces the process-wide port and takes ownership of the new one.
    SetDownloadPort(std::make_unique<TQtDownloadPort>());
    SetMessageDialogPort(std::make_unique<TQtMessageDialogs>());
    SetShellPort(std::make_unique<TQtShell>());
    SetTimerPort(std::make_unique<TQtTimer>());
}

}  // namespace ortello
