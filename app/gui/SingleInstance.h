// One running program per user and home: a later start hands its files to the
// running one over a local socket and ends. The socket lives in the user's
// runtime folder and only the user may connect to it. Messages are the open
// macro lines ("[Open("path")]"), one per line, and parameter lines
// ("[Param("name=value")]").
#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

namespace ortello {

class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // home: the application home; one channel per home.
    explicit TSingleInstance(const QString& home, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // The socket's path: $XDG_RUNTIME_DIR (else a private folder in the temporary
    // folder) + "ortello-<hash of the home>.socket".
    QString SocketPath() const { return path_; }

    // Hands the lines to a running program; false when none answered in time.
    bool Send(const QStringList& lines, int timeoutMs = 1000) const;
    // Starts serving; a socket left over by a program that ended is replaced.
    // False when the socket cannot be made (the program then runs on its own).
    bool Listen();

    // The macro and parameter lines a start sends for its arguments (files made absolute).
    static QStringList MessageFor(const QStringList& arguments);
    // The parameters of parameter lines, as "name=value".
    static QStringList Params(const QString& message);

signals:
    void messageReceived(const QString& message);

private:
    QString path_;
    QLocalServer* server_ = nullptr;
};

}  // namespace ortello
