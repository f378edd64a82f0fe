#pragma once
// Another workstation's run beside the test's own: `is` runs on a thread of its own, on a
// connection of its own to the database of the connection given.
#include "platform/db/ConnectionCopy.h"
#include "platform/db/Database.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <thread>

class BaskaIstasyon
{
public:
    BaskaIstasyon(QSqlDatabase db, std::function<bool(QSqlDatabase, QString *)> is)
        : m_is([this, ana = db, is = std::move(is)] {
              const QString ad = QStringLiteral("diger_istasyon");
              m_ok = Db::openCopy(ana, ad, &m_hata) && is(Db::connection(ad), &m_hata);
              Db::close(ad);
          })
    {}
    ~BaskaIstasyon()
    {
        if (m_is.joinable())
            m_is.join();
    }
    // Waits for the run; whether it ended well, with its error in `hata`.
    bool bekle(QString *hata)
    {
        if (m_is.joinable())
            m_is.join();
        *hata = m_hata;
        return m_ok;
    }

private:
    bool m_ok = false;
    QString m_hata;
    std::thread m_is; // last: starts once the fields it writes exist
};
