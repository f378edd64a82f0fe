// rvphp: runs one report script in a PHP engine of its own. The program starts it for every run
// (PhpRunner), hands it the script and its variables on standard input and reads what the
// script writes, frame by frame, on standard output (PhpProtocol). An embedded engine cannot be
// stopped safely in the middle of a script; a process can: İptal, the time limit and the output
// limit end this one, and its address space is bounded by the memory limit.
#include "platform/php/PhpEngine.h"
#include "platform/php/PhpProtocol.h"

#include <QFile>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <errno.h>
#include <mutex>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr qsizetype kDoluluk = 64 * 1024; // frames collected before a write to the program
constexpr auto kBekleme = std::chrono::milliseconds(50);
// Besides the script's own memory: the engine, its extensions and libraries.
constexpr qint64 kEkAdresAlani = qint64(256) << 20;

bool yaz(const char *data, qsizetype n)
{
    while (n > 0) {
        const ssize_t w = ::write(STDOUT_FILENO, data, size_t(n));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        data += w;
        n -= w;
    }
    return true;
}

// Frames go out in batches, and at least every 50 ms, so that a progress line arrives while
// the script goes on and many small writes cost few system calls.
class Cikis
{
public:
    Cikis()
    {
        m_is = std::thread([this] {
            std::unique_lock<std::mutex> kilit(m_kilit);
            while (!m_bitti) {
                m_uyandir.wait_for(kilit, kBekleme);
                gonder();
            }
        });
    }
    void cerceve(char tur, QByteArrayView veri)
    {
        const std::lock_guard<std::mutex> kilit(m_kilit);
        PhpProtocol::appendFrame(m_tampon, tur, veri);
        if (m_tampon.size() >= kDoluluk)
            gonder();
    }
    void bitir()
    {
        {
            const std::lock_guard<std::mutex> kilit(m_kilit);
            m_bitti = true;
        }
        m_uyandir.notify_all();
        m_is.join();
        gonder();
    }

private:
    void gonder()
    {
        if (m_tampon.isEmpty())
            return;
        if (!yaz(m_tampon.constData(), m_tampon.size()))
            ::_exit(3); // the program is gone: nobody reads the report
        m_tampon.clear();
    }

    std::mutex m_kilit;
    std::condition_variable m_uyandir;
    QByteArray m_tampon;
    bool m_bitti = false;
    std::thread m_is;
};

QByteArray tumGirdi()
{
    QByteArray veri;
    char parca[65536];
    for (;;) {
        const ssize_t r = ::read(STDIN_FILENO, parca, sizeof parca);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        veri.append(parca, r);
    }
    return veri;
}

} // namespace

int main()
{
    // A run never outlives the program that asked for it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);

    PhpProtocol::Request istek;
    const bool okundu = PhpProtocol::decodeRequest(tumGirdi(), &istek);
    if (okundu && istek.memoryLimit > 0) {
        const rlim_t sinir = rlim_t(istek.memoryLimit + kEkAdresAlani);
        const rlimit r{sinir, sinir};
        ::setrlimit(RLIMIT_AS, &r);
    }

    Cikis cikis;
    PhpEngine::Result sonuc;
    if (!okundu) {
        sonuc.errors << QStringLiteral("Rapor çalıştırıcısına geçersiz istek geldi.");
        sonuc.exitStatus = 255;
    } else {
        PhpEngine &motor = PhpEngine::instance();
        motor.setMemoryLimit(istek.memoryLimit);
        // Nothing is kept here: every write goes to the program at once, in pieces.
        motor.setOutputFilter([&cikis](const QByteArray &yazilan) {
            qsizetype i = 0;
            do {
                cikis.cerceve(i == 0 ? PhpProtocol::Write : PhpProtocol::WriteMore,
                              QByteArrayView(yazilan).sliced(i, std::min(PhpProtocol::PieceSize, yazilan.size() - i)));
                i += PhpProtocol::PieceSize;
            } while (i < yazilan.size());
            return false;
        });
        QString hata;
        if (motor.start(istek.iniFolder, &hata))
            sonuc = motor.runFile(istek.script, istek.variables);
        else
            sonuc.errors << hata;
    }
    for (const QString &satir : sonuc.errors)
        cikis.cerceve(PhpProtocol::Log, satir.toUtf8().left(PhpProtocol::PieceSize));
    cikis.cerceve(PhpProtocol::End, PhpProtocol::endPayload(sonuc.ok, sonuc.exitStatus));
    cikis.bitir();
    // The engine's own shutdown would only cost time: everything has been said.
    ::_exit(0);
}
