#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>

// A tiny HTTP server on a free loopback port, serving on its own thread, so that a test can
// post to it from any thread. It records every request and answers each with one status line
// and body.
class HttpTestServer
{
public:
    struct Request {
        QByteArray method, path;
        QList<QByteArray> headers; // "Name: value" as received
        QByteArray body;
        QByteArray header(const QByteArray &name) const; // value of the first header of that name
    };

    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer &) = delete;
    HttpTestServer &operator=(const HttpTestServer &) = delete;

    bool isListening() const { return m_socket >= 0; }
    int port() const { return m_port; }
    QString url(const QString &path = QStringLiteral("/")) const;

    // Waits until `count` requests have arrived (false after `timeoutMs`).
    bool waitForRequests(int count, int timeoutMs = 10000);
    QList<Request> requests() const;

private:
    void serve();
    void handle(int client);

    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    QList<Request> m_requests;
};
