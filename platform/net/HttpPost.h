#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>

// One HTTP POST through libcurl, on the calling thread. Only http and https addresses are
// followed. Error texts name the address and curl's reason, never the body (which may carry
// a gateway password).
namespace Net {

struct HttpPostRequest {
    QString url;
    QByteArray body;
    QByteArray contentType = "application/x-www-form-urlencoded";
    QList<QByteArray> headers; // further "Name: value" lines
    int connectTimeoutMs = 10000;
    int timeoutMs = 30000;
    const std::atomic<bool> *stop = nullptr; // when set, the request is abandoned within a second
};

struct HttpResponse {
    int status = 0; // the HTTP status code; 0 when no answer came
    QByteArray body;
};

// True when the server answered (any status); false with `error` when it could not be reached.
bool httpPost(const HttpPostRequest &request, HttpResponse *response = nullptr, QString *error = nullptr);

} // namespace Net
