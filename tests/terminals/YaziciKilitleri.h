#pragma once
// Writers side by side that keep meeting locks: every delete from `tablo` by a connection that
// reads committed rows (as only an import's writers do) reports a deadlock, so their batches fail
// on every try. `baglanti()` is a connection to the test database whose time-out, 2 s, is how
// long a batch is tried again before its writer gives up. Both undone when it goes out of scope.
#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QSqlDatabase>
#include <QString>

class YaziciKilitleri
{
public:
    YaziciKilitleri(const TestDatabase &tdb, const QString &tablo) : m_db(tdb.db())
    {
        DbSettings ayar = tdb.settings();
        ayar.timeoutSeconds = 2;
        m_hazir = Db::exec(m_db,
                           QStringLiteral("create trigger kilit_cakismasi before delete on %1 for each row begin "
                                          "if @@session.tx_isolation = 'READ-COMMITTED' then signal sqlstate "
                                          "'40001' set mysql_errno = 1213, message_text = 'deadlock'; end if; end")
                               .arg(tablo),
                           {}, &m_hata) &&
                  Db::open(kAd, ayar, &m_hata);
    }
    ~YaziciKilitleri()
    {
        Db::close(kAd);
        Db::exec(m_db, QStringLiteral("drop trigger if exists kilit_cakismasi"));
    }
    YaziciKilitleri(const YaziciKilitleri &) = delete;
    YaziciKilitleri &operator=(const YaziciKilitleri &) = delete;

    bool hazir() const { return m_hazir; }
    QString hata() const { return m_hata; }
    QSqlDatabase baglanti() const { return Db::connection(kAd); }

private:
    static constexpr const char *kAd = "kilitli_yazicilar";
    QSqlDatabase m_db;
    bool m_hazir = false;
    QString m_hata;
};
