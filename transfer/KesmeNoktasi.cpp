/*
 * Holds the fault-test points: the parsed environment setting, a pass counter and an optional
 * watcher, all behind one mutex. Each pass copies the watcher and counts matching passes under the
 * lock, then calls the watcher outside it and, on the chosen pass, either kills the process or
 * waits on a marker file.
 */
#include "transfer/KesmeNoktasi.h"

#include "platform/files/ProgramFolder.h"
#include "platform/files/TextFile.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <csignal>
#include <unistd.h>

namespace rl {

namespace {

struct Ayar {
    QByteArray nokta;
    int kacinci = 1;
    bool bekle = false;
    int gecis = 0;
};

QMutex s_kilit;
std::function<void(const char *)> s_izleyici;

Ayar &ayar()
{
    // Parsed once, on first use; a missing, zero or non-numeric count becomes 1.
    static Ayar a = [] {
        Ayar a;
        const QByteArrayList p = qgetenv("RV_KESME_NOKTASI").split(':');
        a.nokta = p.value(0);
        a.kacinci = qMax(1, p.value(1).toInt());
        a.bekle = p.value(2) == "bekle";
        return a;
    }();
    return a;
}

} // namespace

void setKesmeNoktasiIzleyici(std::function<void(const char *)> izleyici)
{
    QMutexLocker k(&s_kilit);
    s_izleyici = std::move(izleyici);
}

void KesmeNoktasi(const char *ad)
{
    std::function<void(const char *)> izleyici;
    bool dur = false, bekle = false;
    {
        QMutexLocker k(&s_kilit);
        izleyici = s_izleyici;
        Ayar &a = ayar();
        // Only passes of the named point are counted, and only the pass equal to kacinci stops;
        // later passes go on.
        if (!a.nokta.isEmpty() && a.nokta == ad && ++a.gecis == a.kacinci) {
            dur = true;
            bekle = a.bekle;
        }
    }
    // Called after the lock is released, so a watcher may call setKesmeNoktasiIzleyici without
    // deadlocking on the non-recursive mutex.
    if (izleyici)
        izleyici(ad);
    if (!dur)
        return;
    if (!bekle) {
        ::kill(::getpid(), SIGKILL);
        return;
    }
    const QString isaret = ProgramFolder::file(QStringLiteral("kesme-") + QString::fromLatin1(ad));
    saveFileAtomically(isaret, QByteArray());
    // 120000 ms is two minutes; after that the run goes on even if the file remains.
    const QDeadlineTimer sinir(120000);
    while (QFileInfo::exists(isaret) && !sinir.hasExpired())
        QThread::msleep(10);
}

} // namespace rl
