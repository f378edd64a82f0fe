/*
 * Sets up an office's MariaDB database through an administrator connection: it checks the server,
 * creates or reuses the named database, loads the initial SQL into an empty one, runs the
 * programs' schema step, then creates the programs' account and grants it the listed rights on
 * that database alone. VeritabaniKur clears the result and hands control to the Kurulum class,
 * whose calistir checks the names and the server and then runs veritabani, sema and hesap in that
 * order, stopping at the first false. Each step writes into the shared KurulumSonucu: lines of
 * what was done, warnings, refusals and the reason for stopping. Two named connections stay open
 * for the run, the administrator's without a database and one on the target database, and both are
 * closed when Kurulum is destroyed. A database created in this run is dropped again if connecting
 * to it, loading it or the schema step fails.
 */
#include "tools/kurulum/VeritabaniKurulumu.h"

#include "core/VeritabaniGuncelle.h"
#include "platform/db/ServerCheck.h"
#include "platform/db/SqlScript.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>

// The programs' rights on their database, in the order the server lists them (SHOW GRANTS); why
// each, docs/install.md.
const char *const HesapYetkileri[] = {
    "SELECT",      "INSERT", "UPDATE", "DELETE", // the data
    "CREATE",      // both programs create their missing tables at every connect (modules when switched on)
    "DROP",        // a restore drops every table first; TRUNCATE of the terminal users' buffer
    "INDEX",       // the schema step adds missing keys
    "ALTER",       // the schema step adds and widens columns; a restore turns keys off and on
    "LOCK TABLES", // a restore of a mariadb-dump file locks each table while it loads
};

// Joins the rights in array order with ", ", giving "SELECT, INSERT, ... LOCK TABLES"; the same
// text goes into the GRANT statement and into the report line, so the two always agree.
QString HesapYetkiListesi()
{
    QStringList l;
    for (const char *y : HesapYetkileri)
        l << QString::fromLatin1(y);
    return l.join(QStringLiteral(", "));
}

// The alphabet holds 57 characters, but sizeof counts the terminating NUL as well (58), so
// bounded(57) yields indexes 0 to 56 and never picks the NUL. A length of zero or less gives an
// empty string.
QString ParolaUret(int uzunluk)
{
    static const char harfler[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString p;
    for (int i = 0; i < uzunluk; ++i)
        p += QLatin1Char(harfler[QRandomGenerator::system()->bounded(int(sizeof(harfler)) - 1)]);
    return p;
}

// With an empty password (the account already existed, so its password is not known here) a
// commented note takes the place of the PassWord= line; the text always ends with a newline.
QString AyarSatirlari(const KurulumAyarlari &a, const QString &host, int port, const QString &parola)
{
    QStringList s{QStringLiteral("[Database]"), QStringLiteral("HostName=") + host,
                  QStringLiteral("port=") + QString::number(port),
                  QStringLiteral("Database=") + a.veritabani, QStringLiteral("UserName=") + a.hesap};
    if (parola.isEmpty())
        s << QStringLiteral("; PassWord= satırına hesabın ilk kurulumda verilen parolası yazılır (değiştirilmedi)");
    else
        s << QStringLiteral("PassWord=") + parola;
    return s.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

namespace {

const QString YoneticiBaglantisi = QStringLiteral("kurulum_yonetici");
const QString VeritabaniBaglantisi = QStringLiteral("kurulum_veritabani");

// The settings are the administrator's with only the database swapped in, empty for the
// administrator connection. Without a socket it connects by host and port; with one, the name is
// closed first and the connection is rebuilt on localhost with UNIX_SOCKET added to the usual
// connect options.
bool baglan(const QString &ad, const KurulumAyarlari &a, const QString &veritabani, QString *hata)
{
    DbSettings s = a.yonetici;
    s.database = veritabani;
    if (a.soket.isEmpty())
        return Db::open(ad, s, hata);
    // The server's own socket: an administrator that the server knows by the system account.
    Db::close(ad);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), ad);
    db.setHostName(QStringLiteral("localhost"));
    db.setDatabaseName(s.database);
    db.setUserName(s.user);
    db.setPassword(s.password);
    db.setConnectOptions(Db::connectOptions(s) + QStringLiteral(";UNIX_SOCKET=") + a.soket);
    return Db::reopen(db, hata);
}

// Allows only letters, digits and _ . % : / -, so "%" or "192.168.1.%" pass while a quote, a space
// or an empty string fail; checked before the host is put into SQL text.
bool hostGecerli(const QString &host)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.%:/-]+$"));
    return re.match(host).hasMatch();
}

// Gives the quoted user@host form that CREATE USER and GRANT both take.
QString hesapAdi(const KurulumAyarlari &a)
{
    return Db::quote(a.hesap) + QLatin1Char('@') + Db::quote(a.hesapHost);
}

// m_a is a reference, so the settings must outlive the object; VeritabaniKur keeps both alive for
// the whole run.
class Kurulum
{
public:
    Kurulum(const KurulumAyarlari &a, const std::function<QString()> &parolaSor, KurulumSonucu *s)
        : m_a(a), m_parolaSor(parolaSor), m_s(s)
    {}
    // Drops its own handles before closing the two connections by name, so no handle held here
    // still refers to them when they go.
    ~Kurulum()
    {
        m_db = QSqlDatabase();
        m_yonetici = QSqlDatabase();
        Db::close(VeritabaniBaglantisi);
        Db::close(YoneticiBaglantisi);
    }

    // The database and account names are checked before any connection because both are later put
    // into SQL text. The server's version, name and port are recorded before the refusal check, so
    // the caller can show them even when the server is refused; in that case hata stays empty and
    // only retler tells why.
    bool calistir()
    {
        if (!Db::isSafeIdentifier(m_a.veritabani))
            return hata(QStringLiteral("Veritabanı adı yalnızca harf, rakam ve _ içerebilir: %1").arg(m_a.veritabani));
        if (!Db::isSafeIdentifier(m_a.hesap))
            return hata(QStringLiteral("Hesap adı yalnızca harf, rakam ve _ içerebilir: %1").arg(m_a.hesap));
        if (!hostGecerli(m_a.hesapHost))
            return hata(QStringLiteral("Hesabın bağlanacağı adres geçersiz: %1").arg(m_a.hesapHost));
        QString e;
        if (!baglan(YoneticiBaglantisi, m_a, QString(), &e))
            return hata(e);
        m_yonetici = Db::connection(YoneticiBaglantisi);

        Db::ServerCheck sunucu;
        if (!Db::checkServer(m_yonetici, &sunucu, &e))
            return hata(e);
        m_s->sunucuSurumu = sunucu.version;
        m_s->sunucuAdi = Db::scalar(m_yonetici, QStringLiteral("SELECT @@hostname")).toString();
        m_s->sunucuKapisi = Db::scalar(m_yonetici, QStringLiteral("SELECT @@port")).toInt();
        m_s->retler = sunucu.refusals();
        if (!m_s->retler.isEmpty())
            return false; // nothing is created on such a server
        m_s->uyarilar = sunucu.speedWarnings();

        return veritabani() && sema() && hesap();
    }

private:
    // Records the reason and returns false, so each step can end with return hata(...).
    bool hata(const QString &metin)
    {
        m_s->hata = metin;
        return false;
    }

    // The schema lookup binds the name as a parameter. Once the database is created,
    // veritabaniOlusturuldu marks it so later failures drop it. A database with tables but no
    // genel_ayarlar is turned away untouched; one with no tables at all, new or not, gets the
    // initial load.
    bool veritabani()
    {
        QString e;
        QSqlQuery q;
        if (!Db::exec(m_yonetici,
                      QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"),
                      {m_a.veritabani}, &e, &q) ||
            !q.next())
            return hata(e);
        const QString ad = Db::quoteIdentifier(m_a.veritabani);
        if (q.value(0).toInt() == 0) {
            if (!Db::exec(m_yonetici,
                          QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_turkish_ci").arg(ad),
                          {}, &e))
                return hata(e);
            m_s->veritabaniOlusturuldu = true;
            m_s->yapilanlar
                << QStringLiteral("Veritabanı %1 oluşturuldu (utf8mb4, utf8mb4_turkish_ci).").arg(m_a.veritabani);
        }
        if (!baglan(VeritabaniBaglantisi, m_a, m_a.veritabani, &e))
            return geriAl(e);
        m_db = Db::connection(VeritabaniBaglantisi);

        const QVariant tablolar = Db::scalar(
            m_db, QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"), {},
            &e);
        if (!tablolar.isValid())
            return geriAl(e);
        if (tablolar.toInt() == 0)
            return ilkVeritabaniniYukle();
        if (!TabloVar(m_db, QStringLiteral("genel_ayarlar")))
            return hata(QStringLiteral("Veritabanı %1 var ama programların ilk veritabanı değil (genel_ayarlar tablosu "
                                       "yok); başka bir ad verin ya da veritabanını boşaltın.")
                            .arg(m_a.veritabani));
        // A database created just now already has its own line, so this one appears only for an
        // existing database.
        if (!m_s->veritabaniOlusturuldu)
            m_s->yapilanlar
                << QStringLiteral("Veritabanı %1 zaten var: yalnızca şema güncellenir.").arg(m_a.veritabani);
        return true;
    }

    // Reads the whole file as UTF-8 and runs it as one script; on failure the message carries the
    // first 200 characters of the statement that failed.
    bool ilkVeritabaniniYukle()
    {
        QFile f(m_a.ilkVeritabani);
        if (!f.open(QIODevice::ReadOnly))
            return geriAl(QStringLiteral("İlk veritabanı dosyası okunamadı: %1").arg(m_a.ilkVeritabani));
        QString e, komut;
        if (!Db::execScript(m_db, QString::fromUtf8(f.readAll()), &e, &komut))
            return geriAl(QStringLiteral("İlk veritabanı yüklenemedi: %1\n%2").arg(e, komut.left(200)));
        m_s->yapilanlar << QStringLiteral("İlk veritabanı yüklendi (%1).").arg(m_a.ilkVeritabani);
        return true;
    }

    // A database made by this run and not finished goes again, so that the next run starts clean.
    bool geriAl(const QString &metin)
    {
        // Only a database this run created is dropped: the handle and connection on it are closed
        // first, the DROP result is not checked, and the done lines are cleared because they
        // describe undone work. Resetting the flag keeps a second call from dropping again; the
        // original message is kept.
        if (m_s->veritabaniOlusturuldu) {
            m_db = QSqlDatabase();
            Db::close(VeritabaniBaglantisi);
            Db::exec(m_yonetici, QStringLiteral("DROP DATABASE %1").arg(Db::quoteIdentifier(m_a.veritabani)));
            m_s->veritabaniOlusturuldu = false;
            m_s->yapilanlar.clear();
        }
        return hata(metin);
    }

    bool sema()
    {
        // The programs' own schema step, as at their next connect (modules off: a module's tables
        // come when the office switches it on).
        const bool ok = Guncelle(m_db, GuncelleSecenekleri(), &m_s->semaHatalari);
        // Either a false return or any listed schema error counts as failure; a database that
        // existed before is not dropped.
        if (!ok || !m_s->semaHatalari.isEmpty())
            return m_s->veritabaniOlusturuldu ? geriAl(QStringLiteral("Şema adımı tamamlanamadı."))
                                              : hata(QStringLiteral("Şema adımı tamamlanamadı."));
        // Reads the lowest-ID 'versiyon' row of genel_ayarlar only for the report line.
        const QString surum =
            Db::scalar(m_db,
                       QStringLiteral("SELECT DegerSTR FROM genel_ayarlar WHERE Alan = 'versiyon' ORDER BY ID LIMIT 1"))
                .toString();
        m_s->yapilanlar << QStringLiteral("Şema adımı çalıştı; şema sürümü %1.").arg(surum);

        Db::ServerCheck c;
        QString e;
        // A failed check here does not stop the run; only a non-empty collation warning is added.
        if (Db::checkServer(m_db, &c, &e) && !c.collationWarning().isEmpty())
            m_s->uyarilar << c.collationWarning();
        return true;
    }

    // Looks up the exact user and host pair; only a missing account gets created, so parolaSor is
    // called only then and an empty answer means a 20-character ParolaUret password. The password
    // is kept in the result only for an account made now. GRANT runs either way, and failures here
    // go through hata, so a new database stays.
    bool hesap()
    {
        QString e;
        const QVariant var =
            Db::scalar(m_yonetici, QStringLiteral("SELECT COUNT(*) FROM mysql.user WHERE User = ? AND Host = ?"),
                       {m_a.hesap, m_a.hesapHost}, &e);
        if (!var.isValid())
            return hata(e);
        const QString ad = hesapAdi(m_a);
        if (var.toInt() == 0) {
            QString parola = m_parolaSor ? m_parolaSor() : QString();
            if (parola.isEmpty())
                parola = ParolaUret();
            if (!Db::exec(m_yonetici, QStringLiteral("CREATE USER %1 IDENTIFIED BY %2").arg(ad, Db::quote(parola)), {},
                          &e))
                return hata(e);
            m_s->hesapOlusturuldu = true;
            m_s->hesapParolasi = parola;
            m_s->yapilanlar << QStringLiteral("Hesap %1 oluşturuldu.").arg(ad);
        } else {
            m_s->yapilanlar << QStringLiteral("Hesap %1 zaten var; parolası değiştirilmedi.").arg(ad);
        }
        // Granting what the account holds already changes nothing.
        if (!Db::exec(m_yonetici,
                      QStringLiteral("GRANT %1 ON %2.* TO %3")
                          .arg(HesapYetkiListesi(), Db::quoteIdentifier(m_a.veritabani), ad),
                      {}, &e))
            return hata(e);
        m_s->yapilanlar << QStringLiteral("Hesabın yetkileri (yalnızca %1 veritabanında): %2.")
                               .arg(m_a.veritabani, HesapYetkiListesi());
        return true;
    }

    const KurulumAyarlari &m_a;
    std::function<QString()> m_parolaSor;
    KurulumSonucu *m_s;
    QSqlDatabase m_yonetici;
    QSqlDatabase m_db;
};

} // namespace

// The result is reset so nothing from an earlier call remains; the temporary Kurulum is destroyed
// at the end of the statement, closing its connections before the return.
bool VeritabaniKur(const KurulumAyarlari &ayarlar, const std::function<QString()> &parolaSor, KurulumSonucu *sonuc)
{
    *sonuc = KurulumSonucu();
    return Kurulum(ayarlar, parolaSor, sonuc).calistir();
}
