/*
 * Serves canned answers over HTTP on the local host from a thread of its own, with optional
 * redirects, stalls, early closes and slow sending. The test's thread sets resources by path and
 * reads back the recorded requests, both under one mutex. In the server's thread a connection
 * object collects a request up to its blank line, records it, looks up the resource and sends it.
 * A connection answers one request and then closes, unless the resource asks for a stall.
 */
#include "tests/support/httpserver.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

// One client connection, living in the server's thread.
class HttpConnection : public QObject
{
public:
    // The socket is the parent, so the connection goes with it when the socket deletes itself
    // after a disconnect.
    HttpConnection(HttpServer *owner, QTcpSocket *socket) : QObject(socket), owner(owner), socket(socket)
    {
        connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readRequest);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        dripTimer.setParent(this);
        connect(&dripTimer, &QTimer::timeout, this, &HttpConnection::drip);
    }

private:
    void readRequest()
    {
        if (answered)
            return;
        buffer += socket->readAll();
        const int end = buffer.indexOf("\r\n\r\n");
        // The head may arrive in several pieces; the buffer keeps them until the blank line is
        // there. A request body is not read as such.
        if (end < 0)
            return;
        answered = true;
        HttpServer::Request request;
        // Splitting at the line feed leaves a carriage return on the lines, which trimmed()
        // removes. "GET /a HTTP/1.1" gives the method GET and the path /a.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            // Names are stored in lower case, so a test must look them up that way. Lines without
            // a name before a colon are skipped.
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                       lines[i].mid(colon + 1).trimmed());
        }
        // Recorded before the answer goes out, so a client that has its answer also finds its
        // request in requests().
        owner->record(request);
        answer(request.path);
    }

    void answer(const QByteArray &path)
    {
        if (!owner->resourceFor(path, &resource)) {
            resource = HttpServer::Resource();
            resource.status = 404;
            resource.body = "<html><body>Not found</body></html>";
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(resource.status) + ' '
                          + reason(resource.status) + "\r\nConnection: close\r\n";
        if (!resource.redirectTo.isEmpty()) {
            head += "Location: " + resource.redirectTo + "\r\n";
            resource.body.clear();
        }
        // The length is that of the whole body, taken before the cuts below. A body of 1000 bytes
        // with closeAfter 300 announces 1000 and sends 300, which the client sees as a broken
        // transfer.
        if (resource.sendLength)
            head += "Content-Length: " + QByteArray::number(resource.body.size()) + "\r\n";
        head += "Content-Type: application/octet-stream\r\n\r\n";
        socket->write(head);

        toSend = resource.body;
        if (resource.stallAfter >= 0)
            toSend.truncate(int(resource.stallAfter));
        else if (resource.closeAfter >= 0)
            toSend.truncate(int(resource.closeAfter));
        if (resource.dripBytes > 0) {
            dripTimer.start(resource.dripMs);
            return;
        }
        socket->write(toSend);
        toSend.clear();
        finish();
    }

    void drip()
    {
        // With 10 bytes to send and dripBytes 4, three ticks send 4, 4 and 2, and the last one
        // finishes.
        socket->write(toSend.left(resource.dripBytes));
        toSend.remove(0, resource.dripBytes);
        if (toSend.isEmpty()) {
            dripTimer.stop();
            finish();
        }
    }

    void finish()
    {
        // A stall keeps the connection open without sending anything more.
        if (resource.stallAfter < 0)
            socket->disconnectFromHost();
    }

    static QByteArray reason(int status)
    {
        switch (status) {
        case 200: return "OK";
        case 302: return "Found";
        case 404: return "Not Found";
        default: return "Status";
        }
    }

    HttpServer *owner;
    QTcpSocket *socket;
    QByteArray buffer;
    bool answered = false;
    HttpServer::Resource resource;
    QByteArray toSend;
    QTimer dripTimer;
};

HttpServer::HttpServer()
{
    thread = new QThread;
    thread->start();
    QSemaphore started;
    // An object living in the new thread makes invokeMethod queue the lambda there, so the server
    // and its sockets belong to that thread.
    auto *context = new QObject;
    context->moveToThread(thread);
    QMetaObject::invokeMethod(context, [this, context, &started] {
        server = new QTcpServer(context);
        connect(server, &QTcpServer::newConnection, server, [this] {
            while (QTcpSocket *socket = server->nextPendingConnection())
                new HttpConnection(this, socket);
        });
        // Port 0 lets the system choose a free port, which is read back for baseAddress().
        server->listen(QHostAddress::LocalHost, 0);
        serverPort = server->serverPort();
        started.release();
    });
    // Waits until the port is known. The lambda also uses the semaphore by reference, so this
    // frame must outlive the release.
    started.acquire();
    // Deletes the context as its thread ends, and with it the server and the sockets it owns.
    connect(thread, &QThread::finished, context, &QObject::deleteLater);
}

HttpServer::~HttpServer()
{
    thread->quit();
    thread->wait();
    delete thread;
}

QString HttpServer::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(serverPort);
}

void HttpServer::setResource(const QByteArray &path, const Resource &resource)
{
    const QMutexLocker lock(&mutex);
    resources.insert(path, resource);
}

void HttpServer::setFile(const QByteArray &path, const QByteArray &body)
{
    Resource resource;
    resource.body = body;
    setResource(path, resource);
}

void HttpServer::removeResource(const QByteArray &path)
{
    const QMutexLocker lock(&mutex);
    resources.remove(path);
}

QList<HttpServer::Request> HttpServer::requests() const
{
    const QMutexLocker lock(&mutex);
    return recorded;
}

QList<QByteArray> HttpServer::requestedPaths() const
{
    QList<QByteArray> paths;
    for (const Request &request : requests())
        paths << request.path;
    return paths;
}

void HttpServer::clearRequests()
{
    const QMutexLocker lock(&mutex);
    recorded.clear();
}

bool HttpServer::resourceFor(const QByteArray &path, Resource *resource) const
{
    // The connection gets a copy, so changing or removing the resource later does not disturb an
    // answer under way.
    const QMutexLocker lock(&mutex);
    const auto it = resources.constFind(path);
    if (it == resources.cend())
        return false;
    *resource = *it;
    return true;
}

void HttpServer::record(const Request &request)
{
    const QMutexLocker lock(&mutex);
    recorded << request;
}
