/*
 * Fetches one address and passes the body on in pieces while a local event loop waits. run()
 * checks the address, starts the request and blocks; takeData() hands over what has arrived and
 * counts it, and run() compares that count with the announced length at the end. The count and the
 * two failure flags are not reset, so each object serves a single run().
 */
#include "update/webrequest.h"

#include <QDebug>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
int httpStatus(const QNetworkReply *reply)
{
    // Without an HTTP answer the attribute is missing and this gives 0, which fails every test for
    // 200.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}
} // namespace

WebRequest::WebRequest(const QUrl &url, std::function<bool(const QByteArray &)> consume,
                       QObject *parent)
    : QObject(parent), url(url), consume(std::move(consume))
{
}

bool WebRequest::isAllowedAddress(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

WebRequest::Result WebRequest::run()
{
    if (!isAllowedAddress(url)) {
        qDebug() << "Address refused:" << url.toDisplayString();
        return Failed;
    }
    QEventLoop loop;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeoutMs);
    // The body must arrive as the file is, so that its length can be checked.
    request.setRawHeader("Accept-Encoding", "identity");
    // With this policy a redirect waits until redirectAllowed() is emitted, so the handler below
    // can check each target before anything is sent to it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    reply = manager.get(request);
    QNetworkReply *const current = reply;
    connect(current, &QNetworkReply::redirected, this, [current](const QUrl &target) {
        if (isAllowedAddress(target)) {
            emit current->redirectAllowed();
        } else {
            qDebug() << "Redirect refused:" << target.toDisplayString();
            current->abort();
        }
    });
    connect(current, &QNetworkReply::readyRead, this, &WebRequest::takeData);
    connect(current, &QNetworkReply::downloadProgress, this, &WebRequest::progress);
    connect(current, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished would not emit finished() again, and the loop would never
    // quit.
    if (!current->isFinished())
        loop.exec();
    // Takes what is left unread, before the byte count is judged below.
    takeData();

    const QVariant length = current->header(QNetworkRequest::ContentLengthHeader);
    Result result = Received;
    // Tested first, because abort() also leaves an error on the reply and a cancel would otherwise
    // be reported as Failed.
    if (canceled)
        result = Canceled;
    else if (consumeFailed || current->error() != QNetworkReply::NoError
             || httpStatus(current) != 200 || receivedBytes == 0
             || (length.isValid() && length.toLongLong() != receivedBytes))
        result = Failed;
    if (result == Failed)
        qDebug() << "Download failed:" << url.toDisplayString() << current->errorString()
                 << httpStatus(current) << receivedBytes;
    reply = nullptr;
    delete current;
    return result;
}

void WebRequest::cancel()
{
    canceled = true;
    if (reply)
        reply->abort();
}

void WebRequest::takeData()
{
    if (!reply || consumeFailed)
        return;
    // Read even when the status is not 200, so the body of an error page is taken off the reply
    // and dropped without being counted.
    const QByteArray data = reply->readAll();
    // Only the final answer's body is the file.
    if (data.isEmpty() || httpStatus(reply) != 200)
        return;
    receivedBytes += data.size();
    if (!consume(data)) {
        consumeFailed = true;
        reply->abort();
    }
}
