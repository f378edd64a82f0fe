/*
 * Runs the timesheet calculation over the selected persons and dates in blocks of persons. Each
 * block's data is read in one go and every person-day is calculated. The block's rows are then
 * handed to a SonucYazici that writes them on its own thread while later blocks are calculated.
 * HesapBaslat resets the state, picks the persons, loads the rules and drives blokHesapla, which
 * calls kisiyiHesapla per person and Hesapla per day. The writer reports the persons it wrote
 * through a callback into m_yazilanlar, guarded by m_kilit, and kisiler() and ozetMetni() read
 * that list after the run to tell which persons got new results.
 */
#include "attendance/PuantajHesapMotoru.h"

#include "attendance/PuantajHesap.h"
#include "attendance/PuantajUcret.h"
#include "attendance/PuantajVeritabani.h"

#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <cmath>

using namespace Puantaj;

void PuantajHesapMotoru::ilerle()
{
    // No callback or an empty run (m_toplamGun is 0 until persons are chosen) reports nothing,
    // which also keeps the division below from dividing by zero.
    if (!ilerleme || m_toplamGun <= 0)
        return;
    const qint64 yapilan = m_hesaplananGun.load() + m_yazilanGun.load();
    // Calculated and written days each fill half the bar: with 10 persons over 5 days (total 50),
    // 50 calculated and 25 written give 75 * 100 / 100 = 75 percent.
    const int yuzde = int(std::min<qint64>(100, yapilan * 100 / (2 * m_toplamGun)));
    std::lock_guard l(m_kilit);
    // Two threads report: the share only grows.
    if (yuzde > m_sonYuzde) {
        m_sonYuzde = yuzde;
        ilerleme(yuzde);
    }
}

bool PuantajHesapMotoru::HesapBaslat(QSqlDatabase db, QString *hata)
{
    // Everything from an earlier run is cleared, including a set `durdur` and the written list, so
    // one engine can be started again.
    sifirla();
    const QDate bas = baslangicTarihi, son = bitisTarihi;
    if (!bas.isValid() || !son.isValid() || son < bas) {
        if (hata)
            *hata = QStringLiteral("Başlangıç tarihi bitiş tarihinden büyük. Lütfen tarih seçimini tekrar yapın...");
        return false;
    }
    QVector<PersonelKayit> kisiler;
    if (!kisileriSec(db, &kisiler, hata))
        return false;
    // With nobody in the period the run succeeds without touching the results or the bar.
    if (kisiler.isEmpty())
        return true;
    const int n = int(kisiler.size());
    // Inclusive day count: 1 to 31 January gives 30 + 1 = 31 days.
    m_gunSayisi = int(bas.daysTo(son)) + 1;
    m_toplamGun = qint64(n) * m_gunSayisi;
    if (ilerleme) {
        m_sonYuzde = 0;
        ilerleme(0);
    }
    PuantajKurallari k;
    if (!KurallariYukle(db, k, hata))
        return false;

    // The results of a block are written while the next blocks are read and calculated. Nothing
    // is deleted ahead of them: each block's old rows go in the transaction that writes its new.
    SonucYazici yazici(db, bas, son);
    yaziciyiKur(yazici);
    // Persons go in blocks: their data in one statement per table, their results in one
    // transaction. A stop is seen after each person; the block's results are written then, so a
    // block holds at most some twenty thousand person-days and a stop ends the run at once even
    // over years.
    const int blok = blokBoyu > 0       ? blokBoyu
                     : testBlokBoyu > 0 ? testBlokBoyu
                                        : std::clamp(20000 / m_gunSayisi, 1, 50);
    bool durduruldu = false;
    bool ok = true;
    // Without a set size, 20000 / days is kept within 1..50: a 365-day period gives 54, cut to 50
    // persons; 1000 days give 20; over 20000 days give 0, raised to 1. The last block may be
    // shorter (n = 120, blok = 50: 0..50, 50..100, 100..120), and the loop ends at the first stop
    // or failed block.
    for (int b = 0; b < n && !durduruldu && ok; b += blok)
        ok = blokHesapla(db, k, kisiler, b, std::min(n, b + blok), yazici, &durduruldu, hata);
    QString yazmaHatasi;
    // bitir is called even after a failure so the writer finishes; its error only replaces `hata`
    // when the calculation had none, so the first error is kept.
    if (!yazici.bitir(&yazmaHatasi) && ok) {
        ok = false;
        if (hata)
            *hata = yazmaHatasi;
    }
    m_sayac.yazmaNs = yazici.yazmaNs();
    m_sayac.beklemeNs = yazici.beklemeNs();
    // This sets the bar directly, outside ilerle's only-grows rule, so it can go back: 30 of 120
    // persons written shows 25.
    if (!ok || durduruldu) {
        // The bar shows how far the results got: the share of persons written anew.
        std::lock_guard l(m_kilit);
        if (ilerleme)
            ilerleme(int(qint64(m_yazilanlar.size()) * 100 / n));
    }
    return ok;
}

void PuantajHesapMotoru::sifirla()
{
    durdur = false;
    m_sayac = Sayac();
    m_sonYuzde = -1;
    m_kisiler.clear();
    {
        std::lock_guard l(m_kilit);
        m_yazilanlar.clear();
    }
    m_hesaplananGun = 0;
    m_yazilanGun = 0;
    m_toplamGun = 0;
}

bool PuantajHesapMotoru::kisileriSec(QSqlDatabase db, QVector<PersonelKayit> *kisiler, QString *hata)
{
    QVector<PersonelKayit> tumu;
    if (!PersonelleriYukle(db, personelListesi, tumu, hata))
        return false;
    for (const auto &p : tumu) {
        // Persons who left before the period or joined after it are dropped; an invalid date sets
        // no bound on that side.
        if ((p.cikisTarihi.isValid() && p.cikisTarihi < baslangicTarihi) ||
            (p.girisTarihi.isValid() && p.girisTarihi > bitisTarihi))
            continue;
        kisiler->append(p);
        // m_kisiler keeps the order of `kisiler`, which the summary lists follow.
        m_kisiler.append({p.id, p.kartNo, p.adi, p.soyadi});
    }
    return true;
}

void PuantajHesapMotoru::yaziciyiKur(SonucYazici &yazici)
{
    // Runs on the writer's thread after a block is written: the ids join the written list under
    // the lock, and each counts every day of the period toward the written half, whether or not
    // all of them were calculated.
    yazici.setYazildi([this](const QList<qint64> &ids) {
        {
            std::lock_guard l(m_kilit);
            m_yazilanlar += ids;
        }
        m_yazilanGun += qint64(ids.size()) * m_gunSayisi;
        ilerle();
    });
    if (blokArasi || testBlokArasi)
        yazici.setBlokArasi(blokArasi ? blokArasi : testBlokArasi);
}

bool PuantajHesapMotoru::blokHesapla(QSqlDatabase db, const PuantajKurallari &k, QVector<PersonelKayit> &kisiler,
                                     int bas, int son, SonucYazici &yazici, bool *durduruldu, QString *hata)
{
    QList<qint64> blokIds;
    for (int i = bas; i < son; ++i)
        blokIds.append(kisiler[i].id);
    QHash<int, PersonelVerisi> veriler;
    QElapsedTimer sure;
    sure.start();
    // One read fills `veriler` for the whole block; on failure nothing of the block reaches the
    // writer.
    if (!PersonelVerisiYukle(db, blokIds, baslangicTarihi, bitisTarihi, veriler, hata))
        return false;
    m_sayac.yuklemeNs += sure.nsecsElapsed();
    sure.restart();
    QVector<SonucSatiri> satirlar;
    QList<qint64> yazilacak;
    for (int i = bas; i < son; ++i) {
        PersonelKayit &p = kisiler[i];
        HesapCiktisi cikti;
        // QHash::operator[] gives a person with no loaded data an empty PersonelVerisi, so they
        // are still calculated.
        kisiyiHesapla(k, p, veriler[p.id], cikti);
        // Sets the exact count after each person over the per-day increments of kisiyiHesapla, so
        // a person whose group was missing still counts in full: index 2 in a 5-day run leaves 15.
        m_hesaplananGun = qint64(i + 1) * m_gunSayisi;
        ilerle();
        if (logYaz)
            for (const auto &satir : cikti.log)
                logYaz(satir);
        satirlar += cikti.satirlar;
        yazilacak.append(p.id);
        ++m_sayac.kisi;
        // A stop is checked only once a person is whole, and that person still goes to the writer
        // with the block.
        if (durdurIstegi && *durdurIstegi)
            durdur = true;
        if (durdur) {
            *durduruldu = true;
            break;
        }
    }
    m_sayac.hesapNs += sure.nsecsElapsed();
    m_sayac.satir += satirlar.size();
    // Even after a stop, the persons calculated so far are handed to the writer.
    return yazici.yaz(yazilacak, satirlar, hata);
}

void PuantajHesapMotoru::kisiyiHesapla(const PuantajKurallari &k, PersonelKayit &p, const PersonelVerisi &v,
                                       HesapCiktisi &cikti)
{
    const QDate bas = baslangicTarihi, son = bitisTarihi;
    // Wage rows come first; the day rows of Hesapla are appended after them in the same output.
    cikti.satirlar = UcretleriHesapla(p.id, v, bas, son);
    const CalismaGrubu *grup = degerBul(k.gruplar, p.grupId);
    // Without its work group a person keeps only the wage rows and gets one log line.
    if (!grup) {
        cikti.log.append(QStringLiteral("%1 - %2 %3 --- Çalışma grubu bulunamadı").arg(p.kartNo, p.adi, p.soyadi));
        return;
    }
    GrupAyarlariniUygula(p, *grup);
    for (QDate d = bas; d <= son; d = d.addDays(1)) {
        // Counted for every day of the period, also those outside employment, so the calculated
        // half reaches the person's full share.
        ++m_hesaplananGun;
        if ((p.cikisTarihi.isValid() && p.cikisTarihi < d) || (p.girisTarihi.isValid() && p.girisTarihi > d))
            continue;
        UcretleriAl(p, v, d);
        Hesapla(k, p, v, d, ilkGirisSonCikis, cikti, an);
        // Only days actually calculated count here.
        ++m_sayac.gun;
        ilerle();
    }
}

QList<PuantajHesapMotoru::Kisi> PuantajHesapMotoru::kisiler(bool yazilanlar) const
{
    std::lock_guard l(m_kilit);
    // A set makes each lookup constant; every person of the period lands in exactly one of the two
    // lists.
    const QSet<qint64> yazilan(m_yazilanlar.begin(), m_yazilanlar.end());
    QList<Kisi> secilen;
    for (const Kisi &k : m_kisiler)
        if (yazilan.contains(k.id) == yazilanlar)
            secilen.append(k);
    return secilen;
}

namespace {
// "001 Ali Kaya, 002 Ayşe Demir ve 12 kişi daha": a long list is cut short.
QString kisiListesi(const QList<PuantajHesapMotoru::Kisi> &kisiler)
{
    // At most 15 names: 20 persons show 15 and " ve 5 kişi daha"; simplified() closes the gap an
    // empty name part leaves.
    constexpr int enFazla = 15;
    QStringList adlar;
    for (int i = 0; i < kisiler.size() && i < enFazla; ++i) {
        const auto &k = kisiler[i];
        adlar << QStringLiteral("%1 %2 %3").arg(k.kartNo, k.adi, k.soyadi).simplified();
    }
    QString s = adlar.join(QStringLiteral(", "));
    if (kisiler.size() > enFazla)
        s += QStringLiteral(" ve %1 kişi daha").arg(kisiler.size() - enFazla);
    return s;
}
} // namespace

QString PuantajHesapMotoru::ozetMetni(bool basarili) const
{
    const QList<Kisi> yeni = yeniSonuclular(), eski = eskiSonucluKalanlar();
    // A stop also returns true, so true with some persons left on old results means a stop; true
    // with none left needs no message.
    if (basarili && eski.isEmpty())
        return QString();
    QString s = basarili ? QStringLiteral("Puantaj hesaplama durduruldu.")
                         : QStringLiteral("Puantaj hesaplama bir hata yüzünden yarıda kaldı.");
    if (yeni.isEmpty())
        s += QStringLiteral("\n\nHiçbir personelin sonuçları değişmedi.");
    else
        s += QStringLiteral("\n\nYeni sonuçları yazılan personel (%1): %2.")
                 .arg(yeni.size())
                 .arg(kisiListesi(yeni));
    if (!eski.isEmpty()) {
        s += QStringLiteral("\n\nÖnceki sonuçlarını koruyan personel (%1): %2.").arg(eski.size()).arg(kisiListesi(eski));
        s += basarili ? QStringLiteral("\n\nBu personelin puantajını güncellemek için hesaplamayı yeniden başlatın.")
                      : QStringLiteral("\n\nSorunu giderdikten sonra bu personel için hesaplamayı yeniden başlatın.");
    }
    return s;
}
