// The hand-over of a run's punches: the transfer file and its backups read under their locks, the
// punches moved to `transfertable` (table mode) or written as lines of the files (text mode), and
// a hand-over a killed run left half done finished from its note.
#include "transfer/Tamamlama.h"

#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"
#include "platform/files/HandOverNote.h"
#include "platform/files/ProgramFolder.h"
#include "platform/files/SharedFile.h"
#include "platform/files/TextFile.h"
#include "platform/hooks/KillPoint.h"
#include "transfer/AktarimDosyasi.h"
#include "transfer/AnaSayfa.h"
#include "transfer/Ayarlar.h"
#include "transfer/DataUnit.h"
#include "transfer/Fonksiyonlar.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace rl {

namespace {

const QString kSatirSonu = QStringLiteral("\r\n");
constexpr int kIdParcasi = 5000; // ids named by one statement of the hand-over

// The columns a punch row is read with, in this order.
const QString kHareketSecimi = QStringLiteral(
    "select id, Tarih, Saat, PersonelID, GirisCikis, CihazGCDurum, OnayTipi, CihazNo, CihazHarf, NedenKodu, KartNo, "
    "Yeni from cihaz_hareket ");

HareketKaydi hareketOku(const QSqlQuery &q)
{
    HareketKaydi h;
    h.id = q.value(0).toLongLong();
    h.tarih = q.value(1).toDate();
    h.saat = q.value(2).toTime();
    h.PersonelID = q.value(3).toString();
    h.GirisCikis = q.value(4).isNull() ? 1 : q.value(4).toInt();
    h.CihazGCDurum = q.value(5).toInt();
    h.OnayTipi = q.value(6).toInt();
    h.CihazNo = q.value(7).toInt();
    h.CihazHarf = q.value(8).toString();
    h.NedenKodu = q.value(9).toLongLong();
    h.KartNo = q.value(10).toString();
    h.Yeni = q.value(11).toInt();
    return h;
}

QStringList satirlar(const QByteArray &veri)
{
    return splitTextLines(QString::fromUtf8(veri));
}

QByteArray dosyaMetni(const QStringList &satirlar)
{
    QString metin;
    for (const QString &s : satirlar)
        metin += s + kSatirSonu;
    return metin.toUtf8();
}

int maxSatir()
{
    return ayar.MaxSQLSatir > 0 ? ayar.MaxSQLSatir : 100;
}

} // namespace

bool Tamamlama::tabloKopyala(const QString &hedef, const QString &kaynak, QString *hata)
{
    QSqlQuery q(m_db);
    if (!Db::exec(m_db, QStringLiteral("show COLUMNS from cihaz_hareket"), {}, hata, &q))
        return false;
    QStringList kolonlar;
    while (q.next())
        kolonlar << Db::quoteIdentifier(q.value(0).toString());
    if (!kolonlar.isEmpty())
        kolonlar.removeFirst(); // the id is given anew
    const QString liste = kolonlar.join(QLatin1Char(','));
    return Db::exec(m_db,
                    QStringLiteral("insert into %1 (%2) select %2 from %3")
                        .arg(Db::quoteIdentifier(hedef), liste, Db::quoteIdentifier(kaynak)),
                    {}, hata);
}

bool Tamamlama::dosyadanAl(const QString &dosya, const SatirFormati &format, bool *yuklendi, QStringList *artan,
                           QHash<QString, int> *hareketler, QString *hata)
{
    *yuklendi = false;
    artan->clear();
    hareketler->clear();
    if (!QFileInfo::exists(dosya))
        return true;
    QByteArray veri;
    if (!readFile(dosya, &veri, hata))
        return false;
    *yuklendi = true;
    panel(QStringLiteral("Önceki kayıtlar yükleniyor..."));
    const QStringList eski = satirlar(veri);
    if (ayar.DosyaYuklemeYapma) {
        *artan = eski;
        if (!artan->isEmpty() && artan->first().isEmpty())
            artan->removeFirst();
        return true;
    }

    const QString satirKalibi = QStringLiteral("(?,?,?,?,'0',?,?,?,?,?,'0','0')");
    const QString bas = QStringLiteral(
        "insert into cihaz_hareket (Tarih, Saat, PersonelId, GirisCikis, CihazGCDurum, OnayTipi, Cihazno, CihazHarf, "
        "NedenKodu, KartNo,  Yeni, CihazId) values ");
    QStringList kaliplar;
    QVariantList degerler;
    auto yaz = [&]() {
        if (kaliplar.isEmpty())
            return true;
        const bool ok = Db::exec(m_db, bas + kaliplar.join(QLatin1Char(',')), degerler, hata);
        kaliplar.clear();
        degerler.clear();
        return ok;
    };
    for (int i = 0; i < eski.size(); ++i) {
        yuzdeBildir(int(qint64(i) * 100 / eski.size()));
        const QString &satir = eski.at(i);
        const OkunanSatir o = SatirOku(format, satir);
        if (!o.HareketMi()) {
            if (!satir.trimmed().isEmpty())
                *artan << satir;
            continue;
        }
        ++(*hareketler)[satir];
        kaliplar << satirKalibi;
        degerler << o.Tarih().toString(QStringLiteral("yyyy-MM-dd")) << o.Saat().toString(QStringLiteral("HH:mm:ss"))
                 << o.PersonelMetni << YonKodu(o.Yon, ayar.GirisSTR, ayar.CikisSTR) << o.OnayTipi << o.CihazNo
                 << o.CihazHarf << o.NedenKodu << o.KartMetni;
        if (kaliplar.size() >= maxSatir() && !yaz())
            return false;
    }
    return yaz();
}

// The hand-over of one completion: its files, their locks and what they held before, and what a
// run of its transaction read and wrote.
struct Tamamlama::Teslim {
    Tamamlama &t;
    QStringList &hatalar;
    const QString dosya = AktarimDosyasiYolu();
    const QString dosya2 = ayar.Dosya2;
    const QString yedek = YedekDosyasi(QDate::currentDate());
    const SatirFormati format = FormatCoz(ayar.Format);
    std::unique_ptr<SharedFileLock> kilit, kilitYedek, kilit2;
    // The note of a table-mode hand-over of the file's punches, beside the file and under its lock.
    HandOverNote teslimNotu{dosya + QStringLiteral(".teslim")};

    struct OncekiDosya {
        QString yol;
        bool vardi = false;
        QByteArray icerik;
    };
    QList<OncekiDosya> oncekiler;
    bool yazildi = false;
    QString neden, ayrinti, dosyaHatasi;
    bool dosyayaYazilacak = false;
    QStringList sonDosyaListesi;
    QSet<QString> uzunlar;

    // What one run of the transaction's work reads and builds.
    struct Calisma {
        bool yuklendi = false;
        QHash<QString, int> eskiHareketler; // the punch lines the file held
        QStringList dosyaListesi;
        QStringList yedekListesi;
        qsizetype eskiYedek = 0;
        QList<qint64> idler;
        QStringList kosullar;
    };

    bool hazirla();
    bool kilitle(SharedFileLock &k, const QString &yol);
    bool oncekileriOku();
    bool geriYukle(QString *e);
    bool dosyalariYaz(const QStringList &liste, QString *hata);
    bool basarisiz(const QString &n)
    {
        neden = n;
        return false;
    }
    bool calis(QString *e);
    bool dosyalariYukle(Calisma &c, QString &hata);
    bool hareketleriOku(Calisma &c, QString &hata);
    bool tabloyaYaz(const Calisma &c, QString &hata);
    bool aktarilanlariSil(const Calisma &c, QString &hata);
    bool dosyalaraYaz(Calisma &c, QString &hata);
    bool bitir(bool aktarildi);
};

bool Tamamlama::aktar(QStringList &hatalar)
{
    Teslim t{*this, hatalar};
    if (!t.hazirla() || !t.oncekileriOku())
        return false;
    // The hand-over is one transaction, run again when another program's transaction met it
    // (nothing is written to a file before its last statement). The backup, and in text mode the
    // transfer file, are written before the commit, so that a punch is in them before it leaves
    // cihaz_hareket; when the server then refuses the commit (a conflict, a cluster's change of
    // membership) or the work fails after a file was written, the files get back what they held
    // before: a run again then starts from the same files, and a run given up leaves files and
    // tables as they were. (A commit whose outcome is unknown keeps the new files; the next run
    // finds its own lines there and does not write them again.)
    const bool aktarildi = Db::transaction(
        m_db, [&](QString *e) { return t.calis(e); }, &t.ayrinti);
    return t.bitir(aktarildi);
}

// The folders, the files' locks, the note a run that died left, the table of the notes.
bool Tamamlama::Teslim::hazirla()
{
    for (const QString &klasor : {QFileInfo(yedek).absolutePath(), QFileInfo(dosya).absolutePath()}) {
        QString neden;
        if (!makeFolder(klasor, &neden)) {
            hatalar << QStringLiteral("Klasör oluşturulamadı: %1; hareketler sonraki aktarıma kaldı").arg(neden);
            return false;
        }
    }
    // Every file this run rewrites is held from before it is read until it is replaced.
    kilit = std::make_unique<SharedFileLock>(dosya);
    kilitYedek = std::make_unique<SharedFileLock>(yedek);
    // The same file named twice is locked once.
    if (!dosya2.isEmpty() && QFileInfo(dosya2).absoluteFilePath() != QFileInfo(dosya).absoluteFilePath())
        kilit2 = std::make_unique<SharedFileLock>(dosya2);
    if (!kilitle(*kilit, dosya) || (kilit2 && !kilitle(*kilit2, dosya2)) || !kilitle(*kilitYedek, yedek))
        return false;
    if (!t.oncekiTeslimiBitir(teslimNotu.path(), dosya, hatalar))
        return false;
    if (!t.ayarlar.DosyaModu && QFileInfo::exists(dosya)) {
        QString e;
        if (!HandOverNote::prepare(t.m_db, &e)) {
            hatalar << QStringLiteral("Teslim notları tablosu hazırlanamadı: %1; hareketler sonraki aktarıma kaldı")
                           .arg(e);
            return false;
        }
    }
    return true;
}

bool Tamamlama::Teslim::kilitle(SharedFileLock &k, const QString &yol)
{
    if (k.lock(t.ayarlar.KilitBeklemeMs))
        return true;
    hatalar << (k.heldByOther()
                    ? QStringLiteral("%1 başka bir program (%2) tarafından kullanılıyor; hareketler sonraki "
                                     "aktarıma kaldı")
                          .arg(QDir::toNativeSeparators(yol), k.holder())
                    : QStringLiteral("%1 kilitlenemedi (%2); hareketler sonraki aktarıma kaldı")
                          .arg(QDir::toNativeSeparators(yol), k.error()));
    return false;
}

// What the files held, to give back when the hand-over does not commit.
bool Tamamlama::Teslim::oncekileriOku()
{
    for (const QString &yol : {dosya, dosya2, yedek}) {
        if (yol.isEmpty() || std::any_of(oncekiler.cbegin(), oncekiler.cend(), [&](const OncekiDosya &o) {
                return QFileInfo(o.yol).absoluteFilePath() == QFileInfo(yol).absoluteFilePath();
            }))
            continue;
        OncekiDosya o{yol, QFileInfo::exists(yol), {}};
        QString e;
        if (o.vardi && !readFile(yol, &o.icerik, &e)) {
            hatalar << QStringLiteral("Dosya okunamadı: %1; hareketler sonraki aktarıma kaldı").arg(e);
            return false;
        }
        oncekiler << o;
    }
    return true;
}

bool Tamamlama::Teslim::geriYukle(QString *e)
{
    for (const OncekiDosya &o : std::as_const(oncekiler))
        if (o.vardi ? !saveFileAtomically(o.yol, o.icerik, e) : QFile::exists(o.yol) && !QFile::remove(o.yol)) {
            if (!o.vardi)
                *e = QStringLiteral("%1 silinemedi").arg(o.yol);
            return false;
        }
    yazildi = false;
    return true;
}

bool Tamamlama::Teslim::dosyalariYaz(const QStringList &liste, QString *hata)
{
    const QByteArray metin = dosyaMetni(liste);
    if (!saveFileAtomically(dosya, metin, hata)) {
        dosyaHatasi = QStringLiteral("Aktarım dosyası kaydedilemedi");
        return false;
    }
    if (!liste.isEmpty() && !dosya2.isEmpty() && !saveFileAtomically(dosya2, metin, hata)) {
        dosyaHatasi = QStringLiteral("İkinci aktarım dosyası kaydedilemedi");
        return false;
    }
    return true;
}

// One run of the transaction's work: the files as they were, the punches read, the transfer rows,
// the punches gone from cihaz_hareket, the files written.
bool Tamamlama::Teslim::calis(QString *e)
{
    QString &hata = *e;
    if (yazildi && !geriYukle(&hata))
        return basarisiz(QStringLiteral("Aktarım dosyaları önceki hallerine getirilemedi"));
    Calisma c;
    if (!dosyalariYukle(c, hata) || !hareketleriOku(c, hata))
        return false;
    KillPoint::pass("okundu");
    // In the order read (time order), a few thousand ids a statement.
    for (qsizetype i = 0; i < c.idler.size(); i += kIdParcasi)
        c.kosullar << Db::idConditions(QStringLiteral("id"), c.idler.mid(i, kIdParcasi), kIdParcasi);
    c.yedekListesi << t.m_hataliYedek;
    if ((!t.ayarlar.DosyaModu && !tabloyaYaz(c, hata)) || !aktarilanlariSil(c, hata) || !dosyalaraYaz(c, hata))
        return false;
    KillPoint::pass("aktarim");
    return true;
}

// The previous transfer file back into cihaz_hareket, the day's backup as it is, and in text mode
// the safety copy an earlier version left.
bool Tamamlama::Teslim::dosyalariYukle(Calisma &c, QString &hata)
{
    QStringList artan;
    if (!t.dosyadanAl(dosya, format, &c.yuklendi, &artan, &c.eskiHareketler, &hata))
        return basarisiz(QStringLiteral("Önceki aktarım dosyası yüklenemedi"));
    c.dosyaListesi = artan;

    if (QFileInfo::exists(yedek)) {
        QByteArray veri;
        if (!readFile(yedek, &veri, &hata))
            return basarisiz(QStringLiteral("Yedek dosyası okunamadı"));
        c.yedekListesi = satirlar(veri);
    }
    c.eskiYedek = c.yedekListesi.size();

    t.panel(QStringLiteral("Hareketler Kaydediliyor..."));
    if (t.ayarlar.DosyaModu &&
        (!t.tabloKopyala(QStringLiteral("cihaz_hareket"), QStringLiteral("cihaz_hareket_yedek"), &hata) ||
         !Db::exec(t.m_db, QStringLiteral("delete from cihaz_hareket_yedek"), {}, &hata)))
        return basarisiz(QStringLiteral("Güvenlik kopyası geri alınamadı"));
    return true;
}

// The run hands over exactly the rows it reads here, named by their ids; rows that arrive
// meanwhile (another Rosterlink) wait for the next run. No watermark such as max(id): on a Galera
// cluster each node counts ids in its own steps, so a row another node commits meanwhile can carry
// a lower id than rows already here. The read locks the rows (another completion on this server
// waits, then finds them gone); across nodes, where such locks do not reach, the delete of the rows
// is the claim: of two completions that took the same rows one fails to certify, is rolled back
// and runs again.
bool Tamamlama::Teslim::hareketleriOku(Calisma &c, QString &hata)
{
    uzunlar.clear();
    // On a cluster node, punches another Rosterlink stored through another node are read.
    if (!Db::awaitCluster(t.m_db, &hata))
        return basarisiz(QStringLiteral("Hareketler okunamadı"));
    QSqlQuery q(t.m_db);
    if (!Db::exec(t.m_db, kHareketSecimi + QStringLiteral("order by Tarih, Saat, ID, PersonelID for update"), {},
                  &hata, &q))
        return basarisiz(QStringLiteral("Hareketler okunamadı"));
    const qint64 satirSayisi = q.size() > 0 ? q.size() : 1;
    while (q.next()) {
        const HareketKaydi h = hareketOku(q);
        c.idler << h.id;
        t.yuzdeBildir(int(c.idler.size() * 100 / satirSayisi));
        if (!t.ayarlar.DosyaModu && h.Yeni != 1)
            continue;
        bool kisa = false;
        const QString satir = HareketSatiriOlustur(format, h, YonMetni(h, ayar.GirisSTR, ayar.CikisSTR), &kisa);
        // A run that died between writing the file and committing left its punches here and its
        // lines in the file: they are handed over once.
        if (t.ayarlar.DosyaModu && h.Yeni == 1 && c.eskiHareketler.value(satir) > 0) {
            --c.eskiHareketler[satir];
            continue;
        }
        if (kisa)
            uzunlar.insert(h.PersonelID.trimmed());
        if (t.ayarlar.DosyaModu)
            c.dosyaListesi << satir;
        if (h.Yeni == 1)
            c.yedekListesi << satir;
    }
    return true;
}

// Table mode: every row goes to exactly one statement: downloaded entries, downloaded exits, and
// reloaded rows with the code they had in the file.
bool Tamamlama::Teslim::tabloyaYaz(const Calisma &c, QString &hata)
{
    const QString bas = QStringLiteral("insert into TransferTable (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, "
                                       "HataNo) select PersonelID, "
                                       "DATE_FORMAT(Tarih,'%Y/%m/%d'), TIME_FORMAT(Saat,'%H:%i:%s'), CihazNo, ");
    const QString cikis =
        QStringLiteral("(ifnull(CihazGCDurum,0)=2 or (ifnull(CihazGCDurum,0)=0 and ifnull(GirisCikis,0) in (1,3,5)))");
    const QString son = QStringLiteral(", NedenKodu, '0' from cihaz_hareket where %1 and ");
    // In time order, so that the main program's pass over the next row by id sees it so.
    const QString sira = QStringLiteral(" order by Tarih, Saat, id");
    const struct {
        QString sql;
        QVariantList degerler;
    } komutlar[] = {
        {bas + QStringLiteral("?") + son + QStringLiteral("ifnull(Yeni,0)<>0 and not ") + cikis + sira,
         {ayar.GirisSTR}},
        {bas + QStringLiteral("?") + son + QStringLiteral("ifnull(Yeni,0)<>0 and ") + cikis + sira, {ayar.CikisSTR}},
        {bas + QStringLiteral("case GirisCikis when ? then ? when ? then ? else cast(GirisCikis as char) end") + son +
             QStringLiteral("ifnull(Yeni,0)=0") + sira,
         {int(GirisKoduIsareti), ayar.GirisSTR, int(CikisKoduIsareti), ayar.CikisSTR}},
    };
    qint64 eklenen = 0;
    for (const QString &kosul : std::as_const(c.kosullar))
        for (const auto &k : komutlar) {
            QSqlQuery q(t.m_db);
            if (!Db::exec(t.m_db, k.sql.arg(kosul), k.degerler, &hata, &q))
                return basarisiz(QStringLiteral("Hareketler transfer tablosuna yazılamadı"));
            eklenen += q.numRowsAffected();
        }
    if (eklenen != c.idler.size())
        return basarisiz(
            QStringLiteral("Transfer tablosuna %1 hareketten %2 tanesi yazıldı").arg(c.idler.size()).arg(eklenen));
    return true;
}

bool Tamamlama::Teslim::aktarilanlariSil(const Calisma &c, QString &hata)
{
    qint64 silinen = 0;
    for (const QString &kosul : std::as_const(c.kosullar)) {
        QSqlQuery q(t.m_db);
        if (!Db::exec(t.m_db, Db::keyedDelete(QStringLiteral("cihaz_hareket"), kosul), {}, &hata, &q))
            return basarisiz(QStringLiteral("Aktarılan hareketler silinemedi"));
        silinen += q.numRowsAffected();
    }
    if (silinen != c.idler.size())
        return basarisiz(
            QStringLiteral("Aktarılan %1 hareketten %2 tanesi silinebildi").arg(c.idler.size()).arg(silinen));
    return true;
}

// Before the commit: the day's backup, in text mode the transfer file, in table mode the note of
// the file's punches.
bool Tamamlama::Teslim::dosyalaraYaz(Calisma &c, QString &hata)
{
    // The backup first: a punch must be in the day's backup before it leaves cihaz_hareket.
    yazildi = true;
    if (c.yedekListesi.size() > c.eskiYedek && !saveFileAtomically(yedek, dosyaMetni(c.yedekListesi), &hata))
        return basarisiz(QStringLiteral("Günlük yedek dosyası kaydedilemedi"));
    dosyayaYazilacak = c.yuklendi || !c.dosyaListesi.isEmpty();
    sonDosyaListesi = c.dosyaListesi;
    // In text mode the file is the hand-over: written before the commit (a run that dies in
    // between leaves its lines there, and the next run does not write them again).
    if (t.ayarlar.DosyaModu && dosyayaYazilacak && !dosyalariYaz(c.dosyaListesi, &hata))
        return basarisiz(dosyaHatasi);
    // In table mode the file's punches are in the table from the commit on, and still in the
    // file until its rewrite after the commit: a note names them, its token commits with them.
    if (!t.ayarlar.DosyaModu && !c.eskiHareketler.isEmpty()) {
        QStringList verilen;
        for (auto it = c.eskiHareketler.cbegin(); it != c.eskiHareketler.cend(); ++it)
            for (int i = 0; i < it.value(); ++i)
                verilen << it.key();
        if (!teslimNotu.write(t.m_db, verilen, &hata))
            return basarisiz(QStringLiteral("Teslim notu yazılamadı"));
    }
    return true;
}

// After the commit, or once it is given up: the files given back, or in table mode rewritten; what
// went wrong and the warnings.
bool Tamamlama::Teslim::bitir(bool aktarildi)
{
    if (!aktarildi && !Db::lastCommitOutcomeUnknown(t.m_db))
        teslimNotu.drop();
    if (aktarildi)
        KillPoint::pass("aktarildi");
    if (!aktarildi && yazildi && !Db::lastCommitOutcomeUnknown(t.m_db)) {
        QString e;
        if (!geriYukle(&e))
            hatalar << QStringLiteral("Aktarım dosyaları önceki hallerine getirilemedi: %1; dosyalardaki hareketleri "
                                      "denetleyin")
                           .arg(e);
    }
    // In table mode the file keeps only what is no punch once the punches it held are in the
    // table: rewritten after the commit, so that a run that dies in between leaves them in the file.
    if (aktarildi && !t.ayarlar.DosyaModu && dosyayaYazilacak && !dosyalariYaz(sonDosyaListesi, &ayrinti)) {
        hatalar << dosyaHatasi + QStringLiteral(": ") + ayrinti +
                       QStringLiteral("; dosyadaki hareketler transfer tablosuna yazıldı, sonraki aktarımda "
                                      "dosyadan çıkarılacak");
        return false;
    }
    if (aktarildi)
        teslimNotu.finish(t.m_db);
    if (!aktarildi) {
        hatalar << (neden.isEmpty() ? QStringLiteral("Hareketler kaydedilemedi") : neden) +
                       (ayrinti.isEmpty() ? QString() : QStringLiteral(": ") + ayrinti) +
                       QStringLiteral("; hareketler sonraki aktarıma kaldı");
        return false;
    }
    for (const QString &no : std::as_const(uzunlar))
        t.uyar(QStringLiteral("Personel numarası %1 dosyadaki %2 haneli alana sığmıyor; son %2 hanesi yazıldı")
                   .arg(no)
                   .arg(format.genislik[PersonelAlani]));
    return true;
}

bool Tamamlama::oncekiTeslimiBitir(const QString &notYolu, const QString &dosya, QStringList &hatalar)
{
    HandOverNote::Left l;
    QString e;
    if (!HandOverNote::read(notYolu, m_db, &l, &e)) {
        hatalar << QStringLiteral("Önceki aktarımın teslim notu okunamadı: %1; hareketler sonraki aktarıma kaldı").arg(e);
        return false;
    }
    if (!l.exists)
        return true;
    // Committed: the punches the note names went into the table; the file loses them now, as the
    // rewrite after that commit would have done. Not committed: the file is as that run found it.
    if (l.committed && QFileInfo::exists(dosya)) {
        QByteArray veri;
        if (!readFile(dosya, &veri, &e)) {
            hatalar << QStringLiteral("Dosya okunamadı: %1; hareketler sonraki aktarıma kaldı").arg(e);
            return false;
        }
        QHash<QString, int> verilen;
        for (const QString &s : std::as_const(l.items))
            ++verilen[s];
        QStringList kalan;
        bool degisti = false;
        for (const QString &s : satirlar(veri)) {
            if (verilen.value(s) > 0) {
                --verilen[s];
                degisti = true;
                continue;
            }
            kalan << s;
        }
        if (degisti && !saveFileAtomically(dosya, dosyaMetni(kalan), &e)) {
            hatalar << QStringLiteral("Aktarım dosyası kaydedilemedi: %1; hareketler sonraki aktarıma kaldı").arg(e);
            return false;
        }
    }
    if (!HandOverNote::forget(notYolu, m_db, l, &e)) {
        hatalar << QStringLiteral("Önceki aktarımın teslim notu silinemedi: %1; hareketler sonraki aktarıma kaldı")
                       .arg(e);
        return false;
    }
    return true;
}

} // namespace rl
