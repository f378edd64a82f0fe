#pragma once
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// A small TCP forwarder on a free loopback port in front of a server (the test's database), so
// that a test can make that server look frozen or stopped to one program without disturbing the
// other tests that share it.
class TcpProxy
{
public:
    enum class Mode {
        Forward, // bytes pass both ways
        Freeze,  // connections stay open but nothing passes (a server that hangs)
        Stopped, // every connection is closed and new ones are closed at once (a server that is down)
    };

    TcpProxy() = default;
    ~TcpProxy();
    TcpProxy(const TcpProxy &) = delete;
    TcpProxy &operator=(const TcpProxy &) = delete;

    bool start(const QString &targetHost, int targetPort);
    void stop();
    int port() const { return m_port; }
    void setMode(Mode mode);
    // Connections the proxy holds now.
    int connections() const;

private:
    struct Pair {
        int client = -1;
        int server = -1;
    };
    void loop();
    void closePairLocked(Pair &p);

    QString m_host;
    int m_targetPort = 0;
    int m_port = 0;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<Mode> m_mode{Mode::Forward};
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::vector<Pair> m_pairs;
    std::thread m_thread;
};
