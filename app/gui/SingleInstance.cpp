/*
 * Keeps a single running program per home folder through a local socket named from that folder. A
 * later launch calls Send with its command line, turned into text lines by MessageFor. The first
 * instance calls Listen, answers each complete message with "OK" and emits messageReceived. Params
 * pulls the parameter values back out of such a message.
 */
#include "app/gui/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <sys/stat.h>
#include <unistd.h>

#include "app/CommandLine.h"

namespace ortello {

namespace {
// Uses XDG_RUNTIME_DIR when it names an existing folder, else a per-user folder under the temp
// path.
QString RuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime;
    // Without a runtime folder: a folder of our own that only we can enter.
    const QString own = QDir::tempPath() + QString("/ortello-%1").arg(getuid());
    QDir().mkpath(own);
    ::chmod(QFile::encodeName(own).constData(), 0700);
    return own;
}
}  // namespace

TSingleInstance::TSingleInstance(const QString& home, QObject* parent) : QObject(parent) {
    // The first 12 hex digits of the SHA-1 of the absolute home path name the socket, so each home
    // folder gets its own.
    const QByteArray key = QCryptographicHash::hash(QDir(home).absolutePath().toUtf8(), QCryptographicHash::Sha1);
    path_ = RuntimeFolder() + "/ortello-" + QString::fromLatin1(key.toHex().left(12)) + ".socket";
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::Send(const QStringList& lines, int timeoutMs) const {
    QLocalSocket socket;
    socket.connectToServer(path_);
    // False when nothing listens or no "OK" comes back in time; each wait gets the full timeout.
    if (!socket.waitForConnected(timeoutMs)) return false;
    // The final line break tells the listener that the message is complete.
    socket.write((lines.join('\n') + '\n').toUtf8());
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    // The running program answers once it has taken the message.
    const bool answered = socket.waitForReadyRead(timeoutMs) && socket.readAll().startsWith("OK");
    socket.disconnectFromServer();
    return answered;
}

bool TSingleInstance::Listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path_)) {
        // Nobody answered before we got here: the socket is a leftover.
        QLocalServer::removeServer(path_);
        if (!server_->listen(path_)) return false;
    }
    ::chmod(QFile::encodeName(path_).constData(), 0600);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            // Each connection deletes itself once the peer disconnects.
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // The sender writes once and waits for the answer; lines end the message.
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Partial reads are kept in the socket's "data" property until the message ends.
                QByteArray data = socket->property("data").toByteArray() + socket->readAll();
                // A message is complete when it ends with a line break; bounded in size.
                if (!data.endsWith('\n') && data.size() < (1 << 20)) {
                    socket->setProperty("data", data);
                    return;
                }
                // Cleared so a later message on the same socket starts empty; 1 MiB or more counts
                // as complete even without the line break.
                socket->setProperty("data", QByteArray());
                socket->write("OK\n");
                socket->flush();
                // The text keeps its trailing line break.
                emit messageReceived(QString::fromUtf8(data));
            });
        }
    });
    return true;
}

QStringList TSingleInstance::MessageFor(const QStringList& arguments) {
    std::vector<std::string> args;
    for (const QString& a : arguments) args.push_back(a.toStdString());
    const TCommandLine line = ParseCommandLine(args);
    QStringList out;
    for (const auto& [name, value] : line.Params)
        out << QString::fromStdString("[Param(\"" + name + "=" + value + "\")]");
    for (const std::string& f : line.Files)
        out << QString::fromStdString(OpenMacro(QFileInfo(QString::fromStdString(f)).absoluteFilePath().toStdString()));
    return out;
}

QStringList TSingleInstance::Params(const QString& message) {
    QStringList out;
    for (const QString& line : message.split('\n')) {
        if (!line.startsWith("[Param(\"")) continue;
        // The value lies between the first and last quote, so [Param("a=b")] yields a=b; a line
        // with one quote gives nothing.
        const int first = line.indexOf('"'), last = line.lastIndexOf('"');
        if (last > first) out << line.mid(first + 1, last - first - 1);
    }
    return out;
}

}  // namespace ortello
