/*
 * Forwards TCP connections through a loopback listener on one background thread. start binds port
 * 0 to get a free port and runs loop, which accepts clients, opens a matching connection to the
 * target and keeps the two as a Pair in m_pairs under m_mutex. setMode and stop write a byte to a
 * self-pipe to wake the poll, so a change takes effect without waiting for the one-second timeout.
 * In Freeze the pair sockets are not polled. In Stopped, pairs are closed and new clients are
 * closed right after accept.
 */
#include "tests/support/TcpProxy.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int connectTo(const QString &host, int port)
{
    // IPv4 only, and inet_pton needs a dotted numeric address, which is why start maps "localhost"
    // to 127.0.0.1.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    ::inet_pton(AF_INET, host.toLatin1().constData(), &a.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Moves what can be read from `from` to `to`; false when either side is gone.
bool pass(int from, int to)
{
    char buffer[65536];
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    // n == 0 means the peer closed and gives false; a read error ends the pair too, except EINTR
    // or EAGAIN, which keep it for the next poll.
    if (n <= 0)
        return n < 0 && (errno == EINTR || errno == EAGAIN);
    // Loops until the whole chunk is written, since one write may take only part of it.
    for (ssize_t done = 0; done < n;) {
        const ssize_t w = ::write(to, buffer + done, size_t(n - done));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += w;
    }
    return true;
}

} // namespace

TcpProxy::~TcpProxy()
{
    stop();
}

bool TcpProxy::start(const QString &targetHost, int targetPort)
{
    m_host = targetHost == QLatin1String("localhost") ? QStringLiteral("127.0.0.1") : targetHost;
    m_targetPort = targetPort;
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0 || ::pipe2(m_wake, O_CLOEXEC) != 0)
        return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // The port stays zero, so bind picks a free one and getsockname reads it back into m_port.
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_listener, 16) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&a), &len) != 0)
        return false;
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { loop(); });
    return true;
}

void TcpProxy::stop()
{
    // Without a running thread there is nothing to stop; this also makes a second call, e.g. from
    // the destructor after an explicit stop, do nothing.
    if (!m_thread.joinable())
        return;
    m_stopping = true;
    const char c = 1;
    // One byte in the pipe ends the loop's poll at once; join then waits until the loop sees
    // m_stopping.
    [[maybe_unused]] auto n = ::write(m_wake[1], &c, 1);
    m_thread.join();
    // Pairs are closed only after join, when the loop no longer touches their sockets.
    std::lock_guard lock(m_mutex);
    for (Pair &p : m_pairs)
        closePairLocked(p);
    m_pairs.clear();
    for (int *fd : {&m_listener, &m_wake[0], &m_wake[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void TcpProxy::setMode(Mode mode)
{
    m_mode = mode;
    const char c = 1;
    [[maybe_unused]] auto n = ::write(m_wake[1], &c, 1);
}

int TcpProxy::connections() const
{
    std::lock_guard lock(m_mutex);
    return int(m_pairs.size());
}

void TcpProxy::closePairLocked(Pair &p)
{
    for (int *fd : {&p.client, &p.server}) {
        if (*fd >= 0) {
            ::shutdown(*fd, SHUT_RDWR);
            ::close(*fd);
        }
        *fd = -1;
    }
}

void TcpProxy::loop()
{
    while (!m_stopping) {
        // The mode is read once per pass so that the poll set and the closing below agree on it.
        const Mode mode = m_mode;
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        {
            std::lock_guard lock(m_mutex);
            if (mode == Mode::Stopped) {
                for (Pair &p : m_pairs)
                    closePairLocked(p);
                m_pairs.clear();
            }
            // In Freeze the pair sockets are left out of the poll, so their data waits in kernel
            // buffers while the connections stay open.
            if (mode == Mode::Forward)
                for (const Pair &p : m_pairs) {
                    fds.push_back({p.client, POLLIN, 0});
                    fds.push_back({p.server, POLLIN, 0});
                }
        }
        if (::poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR)
            return;
        // Drains the wake bytes so the next poll does not return at once again.
        if (fds[0].revents & POLLIN) {
            char b[64];
            [[maybe_unused]] auto n = ::read(m_wake[0], b, sizeof b);
        }
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                // m_mode is read afresh here, so a client accepted just after a switch to Stopped
                // is closed and never paired.
                const int server = m_mode == Mode::Stopped ? -1 : connectTo(m_host, m_targetPort);
                if (server < 0) {
                    ::close(client);
                } else {
                    std::lock_guard lock(m_mutex);
                    m_pairs.push_back({client, server});
                }
            }
        }
        // A pass that began or ended outside Forward moves no bytes; the new mode is applied at
        // the top of the next pass.
        if (mode != Mode::Forward || m_mode != Mode::Forward)
            continue;
        std::lock_guard lock(m_mutex);
        // After the two fixed entries, fds hold client and server sockets in pairs; pairs accepted
        // in this pass are not among them and wait for the next pass.
        for (size_t i = 2; i + 1 < fds.size(); i += 2) {
            const int client = fds[i].fd, server = fds[i + 1].fd;
            bool alive = true;
            // POLLHUP and POLLERR also lead to a read, which then returns 0 or an error and so
            // ends the pair.
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                alive = pass(client, server);
            if (alive && (fds[i + 1].revents & (POLLIN | POLLHUP | POLLERR)))
                alive = pass(server, client);
            if (!alive)
                for (Pair &p : m_pairs)
                    if (p.client == client) {
                        closePairLocked(p);
                        break;
                    }
        }
        // Closed pairs are marked with client -1 and removed only after the loop, so the pairing
        // of fds above is not disturbed mid-scan.
        std::erase_if(m_pairs, [](const Pair &p) { return p.client < 0; });
    }
}
