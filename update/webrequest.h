#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkReply;

// One HTTP GET of the update subsystem, waited for in a local event loop.
// The body is handed on as it arrives; it counts only when the server
// answered 200 without error and sent all the bytes it announced, and at
// least one: an empty body is no file. Addresses
// must be https, or http to this machine; a redirect is followed only to an
// address that passes the same rule. TLS errors are never ignored.
class WebRequest : public QObject
{
    Q_OBJECT
public:
    // A request fails after this long without receiving any data.
    static constexpr int transferTimeoutMs = 10000;

    enum Result { Received, Failed, Canceled };

    // consume gets each piece of the body; returning false ends the request
    // as failed (a write error, too much data).
    WebRequest(const QUrl &url, std::function<bool(const QByteArray &)> consume,
               QObject *parent = nullptr);

    static bool isAllowedAddress(const QUrl &url);

    Result run();

public slots:
    // Aborts the request; run() returns Canceled.
    void cancel();

signals:
    void progress(qint64 received, qint64 total);

private:
    void takeData();

    QUrl url;
    std::function<bool(const QByteArray &)> consume;
    QPointer<QNetworkReply> reply;
    qint64 receivedBytes = 0;
    bool canceled = false;
    bool consumeFailed = false;
};
