// A small HTTP server on 127.0.0.1 for the download tests: answers GET
// requests from a table of paths and records what was asked for. It runs in
// the test's own thread, served while the download waits in its event loop.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace ortello {

class TLoopbackHttpServer : public QTcpServer {
public:
    struct Page {
        int status = 200;
        QByteArray body;
        // Announce the whole body but send only this many bytes, then hang up.
        int cutAfter = -1;
    };

    TLoopbackHttpServer() {
        connect(this, &QTcpServer::newConnection, this, &TLoopbackHttpServer::Accept);
        listen(QHostAddress::LocalHost, 0);
    }

    QString Address() const { return QString("http://127.0.0.1:%1").arg(serverPort()); }
    void Serve(const QString& path, const QByteArray& body, int status = 200) { pages[path] = {status, body, -1}; }

    QMap<QString, Page> pages;  // by path; any other path answers 404
    QStringList requests;       // paths, in order

private:
    void Accept() {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        }
    }

    void Read(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> words = buffer.left(buffer.indexOf("\r\n")).split(' ');
        buffers_.remove(socket);
        const QString path = words.size() > 1 ? QString::fromLatin1(words[1]) : QString();
        requests << path;
        const Page page = pages.value(path, Page{404, "not here", -1});
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(page.status) + (page.status == 200 ? " OK" : " Error") +
                            "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                            QByteArray::number(page.body.size()) + "\r\nConnection: close\r\n\r\n";
        answer += page.cutAfter >= 0 ? page.body.left(page.cutAfter) : page.body;
        socket->write(answer);
        socket->disconnectFromHost();
    }

    QMap<QTcpSocket*, QByteArray> buffers_;
};

}  // namespace ortello
