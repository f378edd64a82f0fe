#pragma once
// Another program's transaction that holds what it took for a while and then commits, on a
// thread and a connection of its own.
#include "platform/db/ConnectionCopy.h"
#include "platform/db/Database.h"

#include <QThread>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <thread>

class IslemTutucu
{
public:
    // Returns once `tut` has run in the transaction (see hata()).
    IslemTutucu(QSqlDatabase ana, std::function<bool(QSqlDatabase, QString *)> tut, int tutmaMs,
                const QString &ad = QStringLiteral("diger_program"))
    {
        m_is = std::thread([=, this] {
            QString e;
            bool ok = Db::openCopy(ana, ad, &e);
            {
                QSqlDatabase d = Db::connection(ad);
                ok = ok && Db::begin(d, &e) && tut(d, &e);
                m_hata = e;
                m_durum = ok ? 1 : -1;
                if (ok) {
                    QThread::msleep(tutmaMs);
                    Db::commit(d);
                }
            }
            Db::close(ad);
        });
        while (!m_durum)
            QThread::msleep(10);
    }
    ~IslemTutucu() { bekle(); }
    // Empty once it holds what it took.
    QString hata() const { return m_durum > 0 ? QString() : m_hata; }
    // Waits for the commit.
    void bekle()
    {
        if (m_is.joinable())
            m_is.join();
    }

private:
    std::thread m_is;
    std::atomic<int> m_durum{0};
    QString m_hata;
};

// The rows a locking read picks ("select ... for update"), held.
class SatirTutucu : public IslemTutucu
{
public:
    SatirTutucu(QSqlDatabase ana, const QString &kilit, const QVariantList &degerler, int tutmaMs)
        : IslemTutucu(
              ana, [=](QSqlDatabase d, QString *e) { return Db::exec(d, kilit, degerler, e); }, tutmaMs)
    {}
};
