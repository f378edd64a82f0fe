/*
 * Finishes a run that downloads punches from terminals. For each terminal job it stores the
 * collected SQL batches and error records, notes what terminals that keep their records hand over,
 * applies reason codes, and hands the punches over; it then clears terminals and closes their
 * connections. Izle is the polling side: it writes each terminal's progress percentage to
 * cihaz_liste while the workers run. Tamamla is called once when the workers end and empties the
 * job list. A terminal's records are stored either in one transaction of everything (terminals
 * that keep their records, or jobs with a journal) or in one transaction per batch.
 */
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

// The length is compared after trimming: a 10-character statement is dropped and an 11-character
// one runs.
constexpr int kKisaKomut = 10; // a statement this short holds no row

QString komutHatasi(const QString &komut, const QString &hata)
{
    // The text is a marker line, then the failing statement, then the database's error.
    return QStringLiteral("1--------------------------\n%1\n%2").arg(komut, hata);
}

} // namespace

Tamamlama::Tamamlama(QSqlDatabase db, QObject *parent) : QObject(parent), m_db(std::move(db)) {}

void Tamamlama::FormaBagla(Tmainform &form)
{
    connect(this, &Tamamlama::uyari, &form, &Tmainform::UyariGoster);
    connect(this, &Tamamlama::asama, &form, &Tmainform::KayitPaneliGoster);
    connect(this, &Tamamlama::ilerleme, &form, &Tmainform::KayitIlerleme);
    connect(this, &Tamamlama::cihazSonucu, &form, &Tmainform::CihazSonucuGoster);
}

QString Tamamlama::YedekDosyasi(const QDate &gun)
{
    // One file per day under Yedekler in the program folder, named year-month-day, with a
    // backslash as the separator.
    return ProgramFolder::file(QStringLiteral("Yedekler\\%1.txt").arg(gun.toString(QStringLiteral("yyyy-MM-dd"))));
}

QString Tamamlama::AktarimDosyasiYolu()
{
    return DosyaYolu(ayar.Dosya, ProgramFolder::path());
}

void Tamamlama::uyar(const QString &metin)
{
    // Every warning is also kept in m_uyarilar before it is signalled.
    m_uyarilar << metin;
    emit uyari(metin);
}

void Tamamlama::panel(const QString &yazi)
{
    // Resets the last percentage so that the first percentage of a new stage is always emitted,
    // even when it equals the previous stage's last one.
    m_sonYuzde = -1;
    emit asama(yazi);
}

void Tamamlama::yuzdeBildir(int yuzde)
{
    // Equal percentages in a row are dropped, so the window gets one signal per change.
    if (yuzde == m_sonYuzde)
        return;
    m_sonYuzde = yuzde;
    emit ilerleme(yuzde);
}

bool Tamamlama::Izle(CihazIsListesi &liste)
{
    bool hepsiBitti = true;
    for (const auto &slot : liste) {
        const int toplam = slot->BeklenenToplam.load();
        if (toplam > 0) {
            // Computes (Ilerleme+1)*100/BeklenenToplam, rounded: Ilerleme 49 of 200 gives 25. When
            // the total is 0 or less, nothing is written.
            const int yuzde = int(std::nearbyint((slot->Ilerleme.load() + 1) * 100.0 / toplam));
            // Only rises over the slot's own YazilanYuzde are written, and the where clause also
            // keeps any higher value already in cihaz_liste.
            if (yuzde > slot->YazilanYuzde) {
                Db::exec(m_db, QStringLiteral("update cihaz_liste set TransferDurum=? where id=? and TransferDurum<?"),
                         {qMax(yuzde, 0), slot->CihazID, qMax(yuzde, 0)});
                slot->YazilanYuzde = yuzde;
            }
        }
        // Answers true only when every slot reports Bitti; an empty list answers true.
        if (!slot->Bitti.load())
            hepsiBitti = false;
    }
    return hepsiBitti;
}

AktarimSonucu Tamamlama::Tamamla(CihazIsListesi &liste)
{
    AktarimSonucu sonuc;

    // The error-record lines are collected anew for each run.
    m_hataliYedek.clear();
    for (const auto &slot : liste)
        for (const QString &not_ : slot->Notlar)
            uyar(not_);
    // kaydedildi[i] tells whether terminal i's records were stored; it gates both the hand-over
    // note and the clearing below.
    std::vector<bool> kaydedildi(liste.size(), false);
    for (size_t i = 0; i < liste.size(); ++i)
        kaydedildi[i] = komutlariCalistir(*liste[i], sonuc.hatalar);
    for (size_t i = 0; i < liste.size(); ++i)
        if (!liste[i]->Tekrar) // a journal of an earlier run brought nothing new
            emit cihazSonucu(liste[i]->CihazNo, liste[i]->Okunan.load(), kaydedildi[i]);
    KillPoint::pass("saklandi");

    // Terminals that keep their records until cleared: what goes over now is noted first, until
    // the terminal is cleared, so that a run that dies in between does not hand it over again
    // (and one whose hand-over fails finds the punches still waiting here).
    for (size_t i = 0; i < liste.size(); ++i) {
        const CihazIsKaydi &slot = *liste[i];
        // Writes a note only when memory clearing is on, the terminal kind keeps its records, this
        // is not a repeat, storage succeeded, the terminal may be cleared, and something was
        // received.
        if (!ayarlar.HafizaBosalt || !KayitlarCihazdaKalir(slot.CihazTipi) || slot.Tekrar || !kaydedildi[i] ||
            !temizlenebilir(slot) || slot.Alinanlar.isEmpty())
            continue;
        const QString yol = VerilenDefteri(slot.CihazID);
        RecordCounts defter = readRecordCounts(yol);
        // Adds the counts to what the note already holds, so a note left by a run that died keeps
        // its counts and gains the new ones.
        for (auto it = slot.Alinanlar.cbegin(); it != slot.Alinanlar.cend(); ++it)
            defter[it.key()] += it.value();
        QString neden;
        // A failure to write the note only warns; the run goes on.
        if (!writeRecordCounts(yol, defter, &neden))
            uyar(QStringLiteral("Cihaz %1: aktarılan kayıtların listesi yazılamadı (%2)").arg(slot.CihazNo).arg(neden));
    }

    QString hata;
    bool aktarildi = false;
    // Reason codes come first: the hand-over only runs when they were applied, and otherwise the
    // punches wait for the next transfer.
    if (!NedenKodlariniUygula(&hata))
        sonuc.hatalar << QStringLiteral("Neden kodları işlenemedi; hareketler sonraki aktarıma kaldı: ") + hata;
    else
        aktarildi = aktar(sonuc.hatalar);

    // Only now is every punch of a stored terminal somewhere else than on the terminal.
    KillPoint::pass("temizleme");
    // Clearing needs a successful hand-over, and for each terminal its own stored records and a
    // temizlenebilir check that still holds.
    if (ayarlar.HafizaBosalt && aktarildi) {
        for (size_t i = 0; i < liste.size(); ++i) {
            CihazIsKaydi &slot = *liste[i];
            if (!kaydedildi[i] || !temizlenebilir(slot))
                continue;
            bool temizlendi = false;
            // An exception from the clearing callback counts as a failed clear.
            try {
                temizlendi = slot.HafizaTemizle(slot);
            } catch (...) {
            }
            if (!temizlendi)
                qWarning().noquote() << "Rosterlink: cihaz" << slot.CihazNo << "hafızası boşaltılamadı";
            else if (!removeJournalFile(VerilenDefteri(slot.CihazID)))
                qWarning().noquote() << "Rosterlink: cihaz" << slot.CihazNo << "aktarılan kayıt listesi silinemedi";
        }
    }

    for (const auto &slot : liste) {
        // Slots without a close callback are skipped.
        if (!slot->BaglantiyiKapat)
            continue;
        try {
            slot->BaglantiyiKapat(*slot);
        } catch (...) {
            sonuc.hatalar << QStringLiteral("Cihaz %1 bağlantısı kapatılamadı").arg(slot->CihazNo);
        }
    }
    // Emptied so the jobs are not finished twice; Izle on the empty list answers true.
    liste.clear();
    return sonuc;
}

bool Tamamlama::temizlenebilir(const CihazIsKaydi &slot) const
{
    // A record that came garbled is read again before the terminal forgets it.
    if (!slot.HafizaTemizle || !slot.Baglandi.load() || !slot.IndirmeTamam.load() || slot.BozukVar.load())
        return false;
    // Records the terminal reported but that were never read would go with the memory.
    const int toplam = slot.BeklenenToplam.load();
    // With SilmeyeZorla, or with no reported total, the read count is not checked; otherwise 180
    // read of 200 reported keeps the terminal's memory.
    return ayar.SilmeyeZorla || toplam <= 0 || slot.Okunan.load() >= toplam;
}

bool Tamamlama::komutlariCalistir(CihazIsKaydi &slot, QStringList &hatalar)
{
    QStringList komutlar;
    for (const QString &k : slot.Komutlar())
        if (k.trimmed().size() > kKisaKomut)
            komutlar << k;
    const QList<HataliKayit> hatalilar = slot.Hatalilar();
    // Kinds that keep every record until cleared: a new download replaces what waits.
    const bool cihazdaKalir = KayitlarCihazdaKalir(slot.CihazTipi) && !slot.Tekrar;

    // Neither a kind that keeps its records nor a journal: the batches are stored one by one.
    if (!cihazdaKalir && !slot.Gunce)
        return tekTekSakla(slot, komutlar, hatalilar, hatalar);

    // An incomplete download of a kind that keeps its records stores nothing, because those
    // records stay on the terminal and come again whole. The message is only given when there was
    // something to store.
    if (cihazdaKalir && !slot.IndirmeTamam.load()) {
        if (!komutlar.isEmpty() || !hatalilar.isEmpty())
            hatalar << QStringLiteral(
                           "Cihaz %1: kayıtların tamamı okunamadı; kayıtlar cihazda kaldı, sonraki aktarımda "
                           "alınacak")
                           .arg(slot.CihazNo);
        return false;
    }
    // All of the terminal's records or none, in one transaction (run again when another
    // program's transaction met it).
    QString hata;
    bool saklanmisti = false;
    const bool ok = Db::transaction(
        m_db,
        [&](QString *e) {
            // Reset on each attempt, because the transaction may run this lambda again.
            saklanmisti = false;
            // A repeat with journal lines first checks whether an earlier run already stored them.
            if (slot.Tekrar && !slot.GunceSatirlari.isEmpty()) {
                if (!gunceSaklanmis(slot, &saklanmisti, e))
                    return false;
                // Already stored: nothing is written, the journal is still removed below, and the
                // error records are not reported again.
                if (saklanmisti)
                    return true;
            }
            return hepsiniYaz(slot, komutlar, hatalilar, cihazdaKalir, e);
        },
        &hata);
    if (!ok) {
        if (slot.Gunce)
            hatalar << QStringLiteral("Cihaz %1: kayıtlar veritabanına yazılamadı; kayıtlar %2 dosyasında saklı, "
                                      "sonraki aktarımda yazılacak. Neden: %3")
                           .arg(slot.CihazNo)
                           .arg(QDir::toNativeSeparators(slot.Gunce->path()), hata);
        else
            hatalar << QStringLiteral("Cihaz %1: hiçbir kaydı saklanmadı; kayıtlar cihazda kaldı. Neden: %2")
                           .arg(slot.CihazNo)
                           .arg(hata);
        return false;
    }
    if (slot.Gunce) {
        // Stored: the journal has done its work.
        QString silinemedi;
        // A damaged journal is kept aside for a look; its records are stored.
        if (!(slot.GunceBozuk ? slot.Gunce->setAside(&silinemedi) : slot.Gunce->remove(&silinemedi)))
            hatalar << QStringLiteral("Cihaz %1: %2; kayıtları sonraki aktarımda yeniden yazılabilir")
                           .arg(slot.CihazNo)
                           .arg(silinemedi);
        // The journal object is dropped even when its file could not be removed.
        slot.Gunce.reset();
    }
    // Error records are reported only when this call wrote them.
    if (!saklanmisti)
        hatalilariBildir(slot, hatalilar, hatalar);
    return true;
}

// Records marked as read with no journal (it could not be made): each batch is stored on its own,
// and a failed one is listed whole so that its punches can be recovered.
bool Tamamlama::tekTekSakla(const CihazIsKaydi &slot, const QStringList &komutlar, const QList<HataliKayit> &hatalilar,
                            QStringList &hatalar)
{
    bool hepsi = true;
    for (const QString &k : komutlar) {
        QString hata;
        // Each batch commits alone, so one failing batch leaves the others stored.
        if (!Db::transaction(
                m_db, [&](QString *e) { return Db::exec(m_db, k, {}, e); }, &hata)) {
            hatalar << komutHatasi(k, hata);
            hepsi = false;
        }
    }
    QString hata;
    // All error records go in one transaction of their own.
    if (!hatalilar.isEmpty() &&
        !Db::transaction(
            m_db, [&](QString *e) { return hataliKayitlariYaz(slot, hatalilar, e); }, &hata)) {
        hatalar << QStringLiteral("Cihaz %1: hatalı kayıtlar yazılamadı: %2").arg(slot.CihazNo).arg(hata);
        hepsi = false;
    }
    // Error records are only reported when every batch and every error record was stored.
    if (hepsi)
        hatalilariBildir(slot, hatalilar, hatalar);
    return hepsi;
}

// A run that died between storing this journal and deleting it left it behind: its punches wait
// here already when every line of it has its row.
bool Tamamlama::gunceSaklanmis(const CihazIsKaydi &slot, bool *saklanmisti, QString *e)
{
    QSqlQuery q(m_db);
    if (!Db::exec(m_db,
                  QStringLiteral("select DATE_FORMAT(Tarih,'%Y-%m-%d'), TIME_FORMAT(Saat,'%H:%i:%s'), "
                                 "PersonelID, GirisCikis from cihaz_hareket where CihazID=? and Yeni=1"),
                  {slot.CihazID}, e, &q))
        return false;
    // Counts the terminal's waiting rows per key "date|time|person|direction"; the same punch
    // twice gives a count of 2.
    QHash<QString, int> bekleyen;
    while (q.next())
        ++bekleyen[QStringLiteral("%1|%2|%3|%4")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString())];
    *saklanmisti = true;
    // Each journal line uses up one waiting row with its key, and the first line with no row left
    // means not stored. Two identical lines need two rows: with only one row, the second line
    // finds a count of 0.
    for (const QString &s : slot.GunceSatirlari)
        if (bekleyen[s]-- <= 0) {
            *saklanmisti = false;
            break;
        }
    // Answers true even when the journal is not yet stored; the flag carries that answer.
    return true;
}

// The terminal's batches and its error records, in the caller's transaction.
bool Tamamlama::hepsiniYaz(const CihazIsKaydi &slot, const QStringList &komutlar, const QList<HataliKayit> &hatalilar,
                           bool cihazdaKalir, QString *e)
{
    // Rows with an id above oncekiSon are this download's.
    const qint64 oncekiSon =
        Db::scalar(m_db, QStringLiteral("select ifnull(max(id),0) from cihaz_hareket"), {}, e).toLongLong();
    // Db::scalar's failure is read from *e, so *e has to be empty when this starts.
    if (!e->isEmpty())
        return false;
    for (const QString &k : komutlar)
        if (!Db::exec(m_db, k, {}, e)) {
            *e = komutHatasi(k, *e);
            return false;
        }
    // Punches of an earlier run that were stored but never handed over came again in
    // this download: keep only the new copy.
    if (cihazdaKalir &&
        !Db::exec(m_db,
                  QStringLiteral("delete o from cihaz_hareket o join cihaz_hareket n on n.CihazID=o.CihazID "
                                 "and n.Tarih=o.Tarih and n.Saat=o.Saat and n.PersonelID=o.PersonelID "
                                 "and n.GirisCikis<=>o.GirisCikis and n.id>? "
                                 "where o.CihazID=? and o.id<=? and o.Yeni=1"),
                  {oncekiSon, slot.CihazID, oncekiSon}, e))
        return false;
    return hataliKayitlariYaz(slot, hatalilar, e);
}

bool Tamamlama::hataliKayitlariYaz(const CihazIsKaydi &slot, const QList<HataliKayit> &kayitlar, QString *hata)
{
    for (const HataliKayit &k : kayitlar) {
        HareketKaydi h;
        h.Yeni = 1;
        h.CihazGCDurum = slot.GirisCikis;
        h.GirisCikis = k.GirisCikis;
        // An empty person text becomes "?"; person, date and time are cut to 20, 10 and 10
        // characters.
        const QVariantList satir{k.PersonelMetni.isEmpty() ? QStringLiteral("?") : k.PersonelMetni.left(20),
                                 k.Tarih.left(10), k.Saat.left(10), QString::number(slot.CihazNo)};
        // A record the terminal hands again (it was not cleared) while its first row still waits is
        // not written twice; garbled ones are all kept, each stands for a punch read again later.
        if (k.tur != HataliKayit::Bozuk) {
            const QVariant var = Db::scalar(
                m_db,
                QStringLiteral(
                    "select count(*) from TransferTable where KartNo=? and Tarih=? and Saat=? and CihazNo=?"),
                satir, hata);
            // An invalid value means the count query failed.
            if (!var.isValid())
                return false;
            if (var.toInt() > 0)
                continue;
        }
        if (!Db::exec(m_db,
                      QStringLiteral("insert into TransferTable (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, "
                                     "HataNo) values (?, ?, ?, ?, ?, '0', ?)"),
                      satir + QVariantList{YonMetni(h, ayar.GirisSTR, ayar.CikisSTR).left(5), k.HataNo()}, hata))
            return false;
    }
    return true;
}

void Tamamlama::hatalilariBildir(const CihazIsKaydi &slot, const QList<HataliKayit> &kayitlar, QStringList &hatalar)
{
    int bozuk = 0, tarih = 0;
    QStringList kisiler;
    int sayiDegil = 0;
    for (const HataliKayit &k : kayitlar) {
        // Keeps every record's raw text, of any kind, in m_hataliYedek.
        m_hataliYedek << QStringLiteral("HATALI KAYIT: cihaz %1, %2").arg(slot.CihazNo).arg(k.Ham);
        switch (k.tur) {
        case HataliKayit::Bozuk:
            ++bozuk;
            break;
        case HataliKayit::TarihGecersiz:
            ++tarih;
            break;
        case HataliKayit::KisiNoSayiDegil:
            ++sayiDegil;
            // Lists up to five distinct person texts, while sayiDegil counts every such record.
            if (!kisiler.contains(k.PersonelMetni) && kisiler.size() < 5)
                kisiler << k.PersonelMetni;
            break;
        }
    }
    const int no = slot.CihazNo;
    if (bozuk > 0)
        hatalar << QStringLiteral(
                       "Cihaz %1: %2 kayıt bozuk geldi ve hatalı kayıt olarak transfer tablosuna yazıldı; %3")
                       .arg(no)
                       .arg(bozuk)
                       .arg(KayitlarCihazdaKalir(slot.CihazTipi)
                                ? QStringLiteral("cihaz bu aktarımda boşaltılmadı, kayıtlar sonraki aktarımda yeniden "
                                                 "okunacak")
                                : QStringLiteral("bozuk gelen kayıtlar sonraki aktarımda cihazın hareket "
                                                 "yedeklerinden yeniden okunacak"));
    if (sayiDegil > 0)
        hatalar << QStringLiteral("Cihaz %1: personel numarası sayı olmayan %2 kayıt hatalı kayıt olarak transfer "
                                  "tablosuna yazıldı: %3")
                       .arg(no)
                       .arg(sayiDegil)
                       .arg(kisiler.join(QStringLiteral(", ")));
    if (tarih > 0)
        hatalar << QStringLiteral("Cihaz %1: tarihi ya da saati geçersiz %2 kayıt hatalı kayıt olarak transfer "
                                  "tablosuna yazıldı")
                       .arg(no)
                       .arg(tarih);
}

bool Tamamlama::NedenKodlariniUygula(QString *hata)
{
    // Covers every terminal in cihaz_liste in one transaction.
    return Db::transaction(
        m_db,
        [&](QString *e) { return nedenKodlari(QStringLiteral("CihazID in (select ID from cihaz_liste)"), {}, e); },
        hata);
}

bool Tamamlama::NedenKodlariniUygula(qint64 cihazId, QString *hata)
{
    // Covers one terminal and has no transaction of its own, so it runs in the caller's.
    return nedenKodlari(QStringLiteral("CihazID=?"), {cihazId}, hata);
}

bool Tamamlama::nedenKodlari(const QString &kosul, const QVariantList &degerler, QString *hata)
{
    QHash<qint64, qint64> nedenler; // reason code -> value given to the next punch
    {
        QSqlQuery q(m_db);
        if (!Db::exec(m_db, QStringLiteral("select NedenKodu, GidecekDeger from cihaz_nedenliste order by id"), {},
                      hata, &q))
            return false;
        while (q.next()) {
            const qint64 kod = q.value(0).toLongLong();
            // For a code given twice, the row with the lowest id wins; a null value becomes 0.
            if (!nedenler.contains(kod))
                nedenler.insert(kod, q.value(1).isNull() ? 0 : q.value(1).toLongLong());
        }
    }
    // With no reason codes, no punch is touched.
    if (nedenler.isEmpty())
        return true;

    // One pass over every terminal's punches in their download order; a reason only ever
    // reaches the next punch of its own terminal.
    QList<qint64> nedenSatirlari;
    QList<QPair<qint64, qint64>> alanlar; // (row id, reason value)
    {
        QSqlQuery q(m_db);
        if (!Db::exec(m_db,
                      QStringLiteral("select id, Tarih, Saat, PersonelID, CihazID from cihaz_hareket where %1 "
                                     "order by CihazID, id")
                          .arg(kosul),
                      degerler, hata, &q))
            return false;
        qint64 bekleyen = 0;
        qint64 cihaz = -1;
        int dakika = 0;
        QDate gun;
        while (q.next()) {
            // The pending reason is dropped when the rows move on to another terminal.
            if (q.value(4).toLongLong() != cihaz) {
                cihaz = q.value(4).toLongLong();
                bekleyen = 0;
            }
            bool sayiMi = false;
            // A reason punch is one whose person number, parsed as an integer, equals a reason
            // code.
            const qint64 no = q.value(3).toString().trimmed().toLongLong(&sayiMi);
            const QDate tarih = q.value(1).toDate();
            const int dk = DakikaSayisi(q.value(2).toTime());
            if (sayiMi && nedenler.contains(no)) {
                bekleyen = nedenler.value(no);
                dakika = dk;
                gun = tarih;
                // The reason punch itself is deleted below, after the values are applied.
                nedenSatirlari << q.value(0).toLongLong();
                continue;
            }
            if (bekleyen > 0) {
                const int sonraki = dakika + 1;
                // The next punch takes the value only in the same minute or the following one,
                // across midnight too: minute 1439 of day D is followed by minute 0 of D+1.
                if ((dk == dakika && tarih == gun) || (dk == sonraki % 1440 && tarih == gun.addDays(sonraki / 1440)))
                    alanlar.append({q.value(0).toLongLong(), bekleyen});
            }
            // The very next punch uses up the pending reason whether or not it matched; a value of
            // 0 never applies.
            bekleyen = 0;
        }
    }
    for (const auto &[id, deger] : std::as_const(alanlar))
        if (!Db::exec(m_db, QStringLiteral("Update Cihaz_Hareket set NedenKodu=? where id=?"), {deger, id}, hata))
            return false;
    // The reason punches are removed after the updates, in one statement for all of them.
    if (!nedenSatirlari.isEmpty() &&
        !Db::exec(m_db, QStringLiteral("Delete from Cihaz_Hareket where id in (%1)").arg(Db::idList(nedenSatirlari)),
                  {}, hata))
        return false;
    return true;
}

bool HareketAktarimIsi::poll(Tmainform &form)
{
    // A short-lived Tamamlama on the main connection; Izle emits no signals, so nothing is
    // connected.
    return Tamamlama(form.datalar().Baglanti()).Izle(m_liste);
}

AktarimSonucu HareketAktarimIsi::finish(Tmainform &form, QSqlDatabase db)
{
    Tamamlama t(db);
    t.FormaBagla(form);
    // The run's own settings, taken when the run is prepared, override the copy the new object
    // starts with.
    t.ayarlar = m_ayarlar;
    return t.Tamamla(m_liste);
}

void HareketAktarimIsi::AktarimiHazirla()
{
    // File mode when recording to a table is off, and memory clearing follows SilKontrol; the job
    // list is emptied for the new run.
    m_ayarlar.DosyaModu = !ayar.TabloKayit;
    m_ayarlar.HafizaBosalt = SilKontrol;
    m_liste.clear();
}

} // namespace rl
