#include "core/SQLDeposu.h"

#include "platform/db/SqlScript.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString tirnakla(const QString &ad)
{
    QString s = ad;
    s.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + s + QLatin1Char('`');
}

struct DisaAktarmaTuru {
    SQLDisaAktarma tur;
    const char *filtre;
    const char *uzanti;
    GridExport::Format bicim;
};

// Our spreadsheet export writes workbooks of the newer format, so its files are named .xlsx.
const DisaAktarmaTuru kTurler[] = {
    {SQLDisaAktarma::Excel, "Excel Sayfası (*.xlsx)", "xlsx", GridExport::Format::Xlsx},
    {SQLDisaAktarma::Html, "Web Sayfası (*.htm *.html)", "html", GridExport::Format::Html},
    {SQLDisaAktarma::Text, "Metin Belgesi (*.txt)", "txt", GridExport::Format::Text},
    {SQLDisaAktarma::Xml, "XML Verisi (*.xml)", "xml", GridExport::Format::Xml},
};

const DisaAktarmaTuru &turu(SQLDisaAktarma t)
{
    for (const DisaAktarmaTuru &d : kTurler)
        if (d.tur == t)
            return d;
    return kTurler[0];
}

} // namespace

SQLDeposu::SQLDeposu(const QString &baglantiAdi) : m_baglanti(baglantiAdi)
{
    m_tablolar = yeniVeriKumesi(QStringLiteral("TabloListesi"), QStringLiteral("Show Tables"));
    m_alanlar = yeniVeriKumesi(QStringLiteral("AlanListesi"), QString());
    m_veriler = yeniVeriKumesi(QStringLiteral("TabloVerileri"), QString());
    m_sorgu = yeniVeriKumesi(QStringLiteral("Sorgu"), QString());
}

SQLDeposu::~SQLDeposu()
{
    m_tablolar.reset();
    m_alanlar.reset();
    m_veriler.reset();
    m_sorgu.reset();
    m_onceki.reset();
    Db::close(m_baglanti);
}

std::unique_ptr<DatasetModel> SQLDeposu::yeniVeriKumesi(const QString &ad, const QString &sql) const
{
    auto d = std::make_unique<DatasetModel>(ad, m_baglanti, sql);
    d->setReadOnly(true);
    return d;
}

bool SQLDeposu::Baglan(const DbSettings &ayarlar, QString *hata)
{
    Kapat();
    QString h;
    if (!Db::open(m_baglanti, ayarlar, &h)) {
        if (hata)
            *hata = h;
        return false;
    }
    return TablolariAc(hata);
}

void SQLDeposu::Kapat()
{
    for (DatasetModel *d : {m_tablolar.get(), m_alanlar.get(), m_veriler.get(), m_sorgu.get()})
        d->close();
    Db::close(m_baglanti);
}

bool SQLDeposu::bagliMi() const
{
    return db().isOpen();
}

QSqlDatabase SQLDeposu::db() const
{
    return Db::connection(m_baglanti);
}

QString SQLDeposu::veritabani() const
{
    return db().databaseName();
}

QString SQLDeposu::TabloListesiAlani() const
{
    return QStringLiteral("Tables_in_") + veritabani();
}

bool SQLDeposu::TablolariAc(QString *hata)
{
    return m_tablolar->open(hata);
}

QStringList SQLDeposu::AlanListesiBasliklari()
{
    return {QStringLiteral("Alan Adı"), QStringLiteral("Tipi"),       QStringLiteral("Null"),
            QStringLiteral("Anahtar"),  QStringLiteral("Varsayılan"), QStringLiteral("Ekstra")};
}

bool SQLDeposu::TabloAc(const QString &tablo, QString *hata)
{
    const QString ad = tirnakla(tablo);
    m_alanlar->setSql(QStringLiteral("show fields from ") + ad);
    if (!m_alanlar->open(hata))
        return false;
    // Rows are written back by their key: only a table with a one-column primary key can be edited.
    QStringList anahtar;
    for (int r = 0; r < m_alanlar->recordCount(); ++r)
        if (m_alanlar->value(r, QStringLiteral("Key")).toString() == QLatin1String("PRI"))
            anahtar << m_alanlar->value(r, QStringLiteral("Field")).toString();
    m_veriler->close();
    m_veriler->setSql(QStringLiteral("select * from ") + ad);
    m_veriler->setTableName(tablo);
    m_veriler->setPrimaryKey(anahtar.size() == 1 ? anahtar.first() : QString());
    m_veriler->setReadOnly(anahtar.size() != 1);
    return m_veriler->open(hata);
}

bool SQLDeposu::SorguMu(const QString &metin)
{
    static const QRegularExpression bosluk(QStringLiteral("[ \\t\\r\\n]+"));
    const QStringList kelimeler = metin.split(bosluk, Qt::SkipEmptyParts);
    if (kelimeler.isEmpty())
        return false;
    // ASCII folding: "select" must not become "SELECT" with a dotted İ.
    const QString ilk = QString::fromLatin1(kelimeler.first().toLatin1().toUpper());
    return ilk == QLatin1String("SELECT") || ilk == QLatin1String("SHOW");
}

QStringList SQLDeposu::SonucBasliklari(const QString &alanIsimleri, const QStringList &alanlar)
{
    QStringList basliklar = alanlar;
    if (alanIsimleri.isEmpty())
        return basliklar;
    const QStringList verilen = alanIsimleri.split(QLatin1Char(','));
    for (int i = 0; i < verilen.size() && i < basliklar.size(); ++i)
        basliklar[i] = verilen[i];
    return basliklar;
}

SQLSonucu SQLDeposu::Calistir(const QString &metin)
{
    SQLSonucu s;
    if (metin.trimmed().isEmpty()) {
        s.bos = true;
        return s;
    }
    s.sorgu = SorguMu(metin);
    if (s.sorgu) {
        std::unique_ptr<DatasetModel> yeni = yeniVeriKumesi(QStringLiteral("Sorgu"), metin);
        QString h;
        if (!yeni->open(&h)) {
            s.mesaj = h.trimmed().isEmpty() ? QStringLiteral("Hata... ") : h;
            return s;
        }
        m_onceki = std::exchange(m_sorgu, std::move(yeni));
        s.basarili = true;
        // The rows of the whole result; the grid reads them in chunks as it scrolls.
        s.sayi = m_sorgu->resultSize();
        if (s.sayi < 0 && m_sorgu->fetchAll())
            s.sayi = m_sorgu->recordCount();
        s.mesaj = QStringLiteral("%1 adet kayıt listelendi").arg(s.sayi);
        return s;
    }
    QStringList komutlar = Db::splitStatements(metin);
    for (const QString &komut : komutlar) {
        QSqlQuery q;
        QString hata;
        if (!Db::run(db(), &q, komut, {}, &hata)) {
            s.mesaj = QStringLiteral("SQL Sorgu Hatası: %1")
                          .arg(q.lastError().databaseText().isEmpty() ? hata : q.lastError().databaseText());
            return s;
        }
        s.sayi += std::max(0, q.numRowsAffected());
    }
    s.basarili = true;
    s.mesaj = QStringLiteral("%1 adet kayıt işlem gördü").arg(s.sayi);
    return s;
}

QString SQLDeposu::KayitFiltresi()
{
    return QStringLiteral("Metin Belgesi (*.txt);;SQL Kodu (*.sql)");
}

QString SQLDeposu::KayitDosyaAdi(const QString &secilen, int filtre)
{
    return secilen + (filtre == 1 ? QStringLiteral(".sql") : QStringLiteral(".txt"));
}

QString SQLDeposu::DisaAktarmaFiltresi(SQLDisaAktarma tur)
{
    return QString::fromUtf8(turu(tur).filtre);
}

QString SQLDeposu::DisaAktarmaDosyaAdi(const QString &secilen, SQLDisaAktarma tur)
{
    const QString uzanti = QLatin1Char('.') + QLatin1String(turu(tur).uzanti);
    return secilen.endsWith(uzanti, Qt::CaseInsensitive) ? secilen : secilen + uzanti;
}

GridExport::Format SQLDeposu::DisaAktarmaBicimi(SQLDisaAktarma tur)
{
    return turu(tur).bicim;
}

bool VeritabanlariListele(QSqlDatabase db, QStringList *veritabanlari, QString *hata)
{
    QSqlQuery q;
    if (!Db::run(db, &q, QStringLiteral("Show Databases"), {}, hata))
        return false;
    while (q.next())
        veritabanlari->append(q.value(0).toString());
    return true;
}
