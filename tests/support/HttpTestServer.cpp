/*
 * Implements the loopback HTTP server. The constructor binds to a port the system picks, starts
 * listening and starts one thread running serve(). serve() accepts clients one at a time and hands
 * each to handle(). handle() reads a whole request, answers 200 "OK", appends the parsed Request
 * to m_requests under m_mutex and wakes waitForRequests() through m_arrived. The destructor shuts
 * the listening socket down so that the thread's poll ends, then joins the thread before closing
 * the socket.
 */
#include "tests/support/HttpTestServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

QByteArray HttpTestServer::Request::header(const QByteArray &name) const
{
    for (const QByteArray &h : headers) {
        const int colon = h.indexOf(':');
        // colon > 0 skips a line with nothing before its colon. Names compare case-insensitively,
        // so "content-type" finds "Content-Type: text/plain" and yields "text/plain".
        if (colon > 0 && h.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return h.mid(colon + 1).trimmed();
    }
    return {};
}

HttpTestServer::HttpTestServer()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0; // the system picks a free port
    socklen_t n = sizeof a;
    // On any failure the socket is closed and m_socket stays -1. Then isListening() is false, no
    // thread is started and the destructor returns at once.
    if (::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(s, 8) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n) != 0) {
        ::close(s);
        return;
    }
    m_socket = s;
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { serve(); });
}

HttpTestServer::~HttpTestServer()
{
    if (m_socket < 0)
        return;
    ::shutdown(m_socket, SHUT_RDWR); // wakes the poll of the serving thread
    // The thread is joined before the descriptor is closed, so it no longer polls or accepts on
    // it.
    m_thread.join();
    ::close(m_socket);
}

QString HttpTestServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

bool HttpTestServer::waitForRequests(int count, int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // The predicate is checked under the lock before waiting and at each wakeup, so requests that
    // arrived earlier count too. false means fewer than count had arrived within timeoutMs.
    return m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_requests.size() >= count; });
}

QList<HttpTestServer::Request> HttpTestServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void HttpTestServer::serve()
{
    for (;;) {
        pollfd p{m_socket, POLLIN, 0};
        // Blocks with no timeout. The shutdown in the destructor makes poll report an error or
        // hang-up, which ends the loop.
        if (::poll(&p, 1, -1) < 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return;
        const int client = ::accept(m_socket, nullptr, nullptr);
        if (client < 0)
            return;
        handle(client);
        ::close(client);
    }
}

void HttpTestServer::handle(int client)
{
    QByteArray data;
    char buffer[4096];
    qsizetype headerEnd = -1;
    qsizetype length = 0;
    for (;;) {
        // Headers are parsed once, when the blank line first appears. Content-Length is matched
        // case-insensitively, and 15 is the length of "content-length:". Without that header the
        // body length stays 0.
        if (headerEnd < 0 && (headerEnd = data.indexOf("\r\n\r\n")) >= 0) {
            for (const QByteArray &line : data.left(headerEnd).split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
        }
        // Example: a header block ending at offset 100 with Content-Length 7 needs 100 + 4 + 7 =
        // 111 bytes before the loop stops.
        if (headerEnd >= 0 && data.size() >= headerEnd + 4 + length)
            break;
        pollfd p{client, POLLIN, 0};
        // A client silent for 5 s, or one that closes early, gets no answer, and its request is
        // not recorded.
        if (::poll(&p, 1, 5000) <= 0)
            return;
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        data.append(buffer, got);
    }
    Request r;
    QList<QByteArray> lines = data.left(headerEnd).split('\n');
    // The request line "POST /x HTTP/1.1" gives method POST and path /x. value() yields empty
    // arrays for parts that are missing.
    const QList<QByteArray> first = lines.takeFirst().trimmed().split(' ');
    r.method = first.value(0);
    r.path = first.value(1);
    for (const QByteArray &line : lines)
        r.headers << line.trimmed();
    r.body = data.mid(headerEnd + 4, length);
    const QByteArray answer =
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\nConnection: close\r\n\r\nOK";
    ::send(client, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
    {
        std::lock_guard lock(m_mutex);
        m_requests << r;
    }
    // Notified after the lock is released, so woken waiters can take it at once.
    m_arrived.notify_all();
}
