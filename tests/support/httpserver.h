#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

class QThread;
class QTcpServer;

// A small HTTP/1.1 server on 127.0.0.1 at a free port, in a thread of its
// own so that it answers while the tool waits in its event loops. Serves
// files by path, each with scripted faults, and records every request. One
// request per connection; every answer closes the connection.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    struct Resource {
        QByteArray body;
        int status = 200;
        bool sendLength = true;       // Content-Length header
        // Bytes of the body sent before the server falls silent (the
        // connection stays open); -1 sends the whole body.
        qint64 stallAfter = -1;
        // Bytes of the body sent before the connection is closed while the
        // announced length is the whole body's; -1 sends it all.
        qint64 closeAfter = -1;
        // The body in pieces of dripBytes every dripMs; 0 sends it at once.
        int dripBytes = 0;
        int dripMs = 0;
        // A redirect (status 302) to this address instead of the body.
        QByteArray redirectTo;
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers;   // names in lower case
    };

    HttpServer();
    ~HttpServer() override;

    quint16 port() const { return serverPort; }
    // "http://127.0.0.1:<port>"
    QString baseAddress() const;

    void setResource(const QByteArray &path, const Resource &resource);
    void setFile(const QByteArray &path, const QByteArray &body);
    void removeResource(const QByteArray &path);
    QList<Request> requests() const;
    QList<QByteArray> requestedPaths() const;
    void clearRequests();

private:
    friend class HttpConnection;
    bool resourceFor(const QByteArray &path, Resource *resource) const;
    void record(const Request &request);

    QThread *thread = nullptr;
    QTcpServer *server = nullptr;
    quint16 serverPort = 0;
    mutable QMutex mutex;
    QHash<QByteArray, Resource> resources;
    QList<Request> recorded;
};
