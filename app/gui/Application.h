// The application object: an exception that leaves an event handler is shown to
// the user instead of ending the program.
#pragma once

#include <QApplication>

#include <functional>

namespace ortello {

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the message of an exception no command caught; a message box unless set.
    static std::function<void(const QString& message)>& OnException();
    static void ShowException(const QString& message);
};

}  // namespace ortello
