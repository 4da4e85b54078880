/*
 * Sends any exception that escapes event delivery to a replaceable handler, or else to a critical
 * message box over the active window, so the program keeps running.
 */
#include "app/gui/Application.h"

#include <QMessageBox>

namespace ortello {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

std::function<void(const QString&)>& TApplication::OnException() {
    // A function-local static, so a handler set before the application object exists still
    // applies; while it is empty, the message box is used.
    static std::function<void(const QString&)> handler;
    return handler;
}

void TApplication::ShowException(const QString& message) {
    if (OnException())
        OnException()(message);
    else
        QMessageBox::critical(activeWindow(), applicationDisplayName(), message);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowException(QStringLiteral("Unknown error"));
    }
    // Reached only after an exception was caught; false reports the event as not handled.
    return false;
}

}  // namespace ortello
