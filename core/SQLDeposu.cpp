/*
 * Implements the SQL console's store and its result model. SQLDeposu keeps a named connection with
 * three read-only datasets: the table list, which Baglan reloads, and one table's fields and rows,
 * which TabloAc refills. The static Calistir runs typed text on a session the caller supplies. It
 * passes SELECT or SHOW output in parts to a callback that can feed SQLSonucModeli::parcaEkle. It
 * also records the session id that SorguyuDurdur later sends in KILL QUERY from another
 * connection.
 */
#include "core/SQLDeposu.h"

#include "platform/db/SqlScript.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Doubles each backtick and wraps the name in backticks, so my`tab becomes `my``tab` and stays one
// identifier in the texts that TabloAc builds.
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

// A kind missing from kTurler falls back to its first row, the spreadsheet one.
const DisaAktarmaTuru &turu(SQLDisaAktarma t)
{
    for (const DisaAktarmaTuru &d : kTurler)
        if (d.tur == t)
            return d;
    return kTurler[0];
}

} // namespace

// ---- SQLSonucModeli ---------------------------------------------------------------------------

void SQLSonucModeli::parcaEkle(SQLParca &&parca)
{
    // A part that names fields starts a new result. The reset tells attached views that the
    // columns and rows all changed, and the old rows are dropped so they never mix with the new
    // fields.
    if (!parca.alanlar.isEmpty()) {
        beginResetModel();
        m_alanlar = std::move(parca.alanlar);
        m_turler = std::move(parca.turler);
        m_satirlar.clear();
        endResetModel();
    }
    if (parca.satirlar.isEmpty())
        return;
    const int ilk = int(m_satirlar.size());
    // Empty parts return before this point, since last would fall below first. With 10 rows held,
    // a part of 3 gives the insert range 10 to 12.
    beginInsertRows(QModelIndex(), ilk, ilk + int(parca.satirlar.size()) - 1);
    m_satirlar += std::move(parca.satirlar);
    endInsertRows();
}

int SQLSonucModeli::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_satirlar.size());
}

int SQLSonucModeli::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_alanlar.size());
}

QVariant SQLSonucModeli::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return deger(index.row(), index.column());
}

QVariant SQLSonucModeli::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_alanlar.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ---- SQLDeposu --------------------------------------------------------------------------------

SQLDeposu::SQLDeposu(const QString &baglantiAdi) : m_baglanti(baglantiAdi)
{
    m_tablolar = yeniVeriKumesi(QStringLiteral("TabloListesi"), QStringLiteral("Show Tables"));
    m_alanlar = yeniVeriKumesi(QStringLiteral("AlanListesi"), QString());
    m_veriler = yeniVeriKumesi(QStringLiteral("TabloVerileri"), QString());
}

SQLDeposu::~SQLDeposu()
{
    m_tablolar.reset();
    m_alanlar.reset();
    m_veriler.reset();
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
    // Closing first means a failed open leaves nothing running on the earlier settings; the table
    // list is loaded only after a successful open.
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
    for (DatasetModel *d : {m_tablolar.get(), m_alanlar.get(), m_veriler.get()})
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
    // This is the column that SHOW TABLES names: a database called abc gives Tables_in_abc.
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
    // Each column marked PRI is collected, so a composite key yields several names.
    for (int r = 0; r < m_alanlar->recordCount(); ++r)
        if (m_alanlar->value(r, QStringLiteral("Key")).toString() == QLatin1String("PRI"))
            anahtar << m_alanlar->value(r, QStringLiteral("Field")).toString();
    m_veriler->close();
    m_veriler->setSql(QStringLiteral("select * from ") + ad);
    m_veriler->setTableName(tablo);
    // A key of id alone makes id the key and the rows editable; a two-column key, or no key,
    // leaves the rows read-only.
    m_veriler->setPrimaryKey(anahtar.size() == 1 ? anahtar.first() : QString());
    m_veriler->setReadOnly(anahtar.size() != 1);
    return m_veriler->open(hata);
}

bool SQLDeposu::SorguMu(const QString &metin)
{
    static const QRegularExpression bosluk(QStringLiteral("[ \\t\\r\\n]+"));
    // Leading blanks are skipped, so "\n  select 1" counts as a query. A text that starts with a
    // parenthesis or a comment does not, and runs as statements.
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
    // Names Ad,Soyad over fields a, b, c give the captions Ad, Soyad, c. Surplus names are
    // ignored, and blanks after the commas are kept.
    const QStringList verilen = alanIsimleri.split(QLatin1Char(','));
    for (int i = 0; i < verilen.size() && i < basliklar.size(); ++i)
        basliklar[i] = verilen[i];
    return basliklar;
}

namespace {
// The server's answer to a statement ended by KILL QUERY.
constexpr int kSorguKesildi = 1317;

bool iptalMi(const std::atomic<bool> *dur)
{
    return dur && dur->load();
}
} // namespace

SQLSonucu SQLDeposu::Calistir(QSqlDatabase db, const QString &metin, const SQLParcaAlici &alici,
                              const std::atomic<bool> *dur, std::atomic<qint64> *baglantiNo)
{
    SQLSonucu s;
    // Nothing runs; basarili stays false and only bos marks the case.
    if (metin.trimmed().isEmpty()) {
        s.bos = true;
        return s;
    }
    s.sorgu = SorguMu(metin);
    // Returns a copy while holding s by reference, so the cancelled-query path can still correct s
    // afterwards.
    const auto iptalEdildi = [&s] {
        s.basarili = false;
        s.iptal = true;
        s.mesaj = QStringLiteral("Sorgu iptal edildi.");
        return s;
    };
    if (baglantiNo) {
        QString hata;
        // The id is read before the text runs, so a stop can target the session at once; if the id
        // cannot be read, nothing runs.
        const QVariant no = Db::scalar(db, QStringLiteral("select connection_id()"), {}, &hata);
        if (!no.isValid()) {
            s.mesaj = hata;
            return s;
        }
        baglantiNo->store(no.toLongLong());
    }
    if (iptalMi(dur))
        return iptalEdildi();

    if (s.sorgu) {
        QSqlQuery q;
        QString hata;
        // Rows are read as the server sends them (forward only), each part handed on at once.
        if (!Db::run(db, &q, metin, {}, &hata)) {
            // A failure counts as a cancel when the flag is set or the server answers 1317; a
            // blank driver text becomes "Hata... ".
            if (iptalMi(dur) || q.lastError().nativeErrorCode() == QString::number(kSorguKesildi))
                return iptalEdildi();
            s.mesaj = hata.trimmed().isEmpty() ? QStringLiteral("Hata... ") : hata;
            return s;
        }
        SQLParca parca;
        // Field names and type ids come from the record before any row is read, so the first part
        // carries them even when there are no rows.
        const QSqlRecord kayit = q.record();
        for (int i = 0; i < kayit.count(); ++i) {
            parca.alanlar << kayit.fieldName(i);
            parca.turler << kayit.field(i).metaType().id();
        }
        const int alanSayisi = kayit.count();
        QElapsedTimer son;
        son.start();
        bool ilk = true;
        while (q.next()) {
            QVector<QVariant> satir(alanSayisi);
            for (int i = 0; i < alanSayisi; ++i)
                satir[i] = q.value(i);
            // The first row goes out alone. After that a part goes out at 5000 rows or once 100 ms
            // have passed since the last one, and the clock is only checked when a row arrives.
            parca.satirlar.append(std::move(satir));
            ++s.sayi;
            // The first rows at once, then in parts of a tenth of a second.
            if (ilk || parca.satirlar.size() >= 5000 || son.elapsed() >= 100) {
                ilk = false;
                if (alici)
                    alici(std::move(parca));
                parca = SQLParca();
                son.restart();
            }
            // A cancel stops reading between rows rather than after the whole result.
            if (iptalMi(dur))
                break;
        }
        // The rest, or the fields alone of a result without rows.
        if (alici && (ilk || !parca.satirlar.isEmpty()))
            alici(std::move(parca));
        // A cancel keeps the count: 1200 rows read gives "Sorgu iptal edildi; 1200 adet kayıt
        // listelendi."
        if (iptalMi(dur) || q.lastError().nativeErrorCode() == QString::number(kSorguKesildi)) {
            const int okunan = s.sayi;
            iptalEdildi();
            s.sayi = okunan;
            s.mesaj = QStringLiteral("Sorgu iptal edildi; %1 adet kayıt listelendi.").arg(okunan);
            return s;
        }
        // A later error fails the run even though the rows read so far were already handed on.
        if (q.lastError().isValid()) {
            s.mesaj = Db::errorText(q.lastError());
            return s;
        }
        s.basarili = true;
        s.mesaj = QStringLiteral("%1 adet kayıt listelendi").arg(s.sayi);
        return s;
    }
    // Other text runs statement by statement. The first failure stops the rest, while the
    // statements before it stay done.
    const QStringList komutlar = Db::splitStatements(metin);
    for (const QString &komut : komutlar) {
        if (iptalMi(dur))
            return iptalEdildi();
        QSqlQuery q;
        QString hata;
        if (!Db::run(db, &q, komut, {}, &hata)) {
            if (iptalMi(dur) || q.lastError().nativeErrorCode() == QString::number(kSorguKesildi))
                return iptalEdildi();
            s.mesaj = QStringLiteral("SQL Sorgu Hatası: %1")
                          .arg(q.lastError().databaseText().isEmpty() ? hata : q.lastError().databaseText());
            return s;
        }
        // A driver count of -1 adds nothing; updates touching 2, 0 and 5 rows give 7.
        s.sayi += std::max(0, q.numRowsAffected());
    }
    s.basarili = true;
    s.mesaj = QStringLiteral("%1 adet kayıt işlem gördü").arg(s.sayi);
    return s;
}

bool SQLDeposu::SorguyuDurdur(QSqlDatabase db, qint64 baglantiNo, QString *hata)
{
    // Zero or less means no session id was recorded, so nothing is stopped.
    if (baglantiNo <= 0)
        return true;
    QSqlQuery q;
    QString h;
    // The id is the server's own number, not typed text.
    if (Db::run(db, &q, QStringLiteral("KILL QUERY %1").arg(baglantiNo), {}, &h))
        return true;
    // 1094: the session is gone already; there is nothing left to end.
    if (q.lastError().nativeErrorCode() == QStringLiteral("1094"))
        return true;
    if (hata)
        *hata = h;
    return false;
}

QString SQLDeposu::KayitFiltresi()
{
    return QStringLiteral("Metin Belgesi (*.txt);;SQL Kodu (*.sql)");
}

QString SQLDeposu::KayitDosyaAdi(const QString &secilen, int filtre)
{
    // Index 1 gives .sql; 0, or -1 for a filter not in the list, gives .txt.
    return secilen + (filtre == 1 ? QStringLiteral(".sql") : QStringLiteral(".txt"));
}

QString SQLDeposu::DisaAktarmaFiltresi(SQLDisaAktarma tur)
{
    return QString::fromUtf8(turu(tur).filtre);
}

QString SQLDeposu::DisaAktarmaDosyaAdi(const QString &secilen, SQLDisaAktarma tur)
{
    const QString uzanti = QLatin1Char('.') + QLatin1String(turu(tur).uzanti);
    // Case is ignored: Rapor.HTML stays as it is, and Rapor becomes Rapor.html.
    return secilen.endsWith(uzanti, Qt::CaseInsensitive) ? secilen : secilen + uzanti;
}

GridExport::Format SQLDeposu::DisaAktarmaBicimi(SQLDisaAktarma tur)
{
    return turu(tur).bicim;
}

// Each row's first column is appended. The list is not cleared first and must be non-null.
bool VeritabanlariListele(QSqlDatabase db, QStringList *veritabanlari, QString *hata)
{
    QSqlQuery q;
    if (!Db::run(db, &q, QStringLiteral("Show Databases"), {}, hata))
        return false;
    while (q.next())
        veritabanlari->append(q.value(0).toString());
    return true;
}
