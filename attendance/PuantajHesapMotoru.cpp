#include "attendance/PuantajHesapMotoru.h"

#include "attendance/PuantajHesap.h"
#include "attendance/PuantajUcret.h"
#include "attendance/PuantajVeritabani.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

using namespace Puantaj;

void PuantajHesapMotoru::ilerle(double oran)
{
    const int yuzde = int(std::lround(oran * 100));
    if (yuzde != m_sonYuzde && ilerleme) {
        m_sonYuzde = yuzde;
        ilerleme(yuzde);
    }
}

bool PuantajHesapMotoru::HesapBaslat(QSqlDatabase db, QString *hata)
{
    durdur = false;
    m_sayac = Sayac();
    m_sonYuzde = -1;
    const QDate bas = baslangicTarihi, son = bitisTarihi;
    if (!bas.isValid() || !son.isValid() || son < bas) {
        if (hata)
            *hata = QStringLiteral("Başlangıç tarihi bitiş tarihinden büyük. Lütfen tarih seçimini tekrar yapın...");
        return false;
    }
    QVector<PersonelKayit> tumu;
    if (!PersonelleriYukle(db, personelListesi, tumu, hata))
        return false;
    QVector<PersonelKayit> kisiler;
    QList<qint64> silinecek;
    for (const auto &p : tumu) {
        if ((p.cikisTarihi.isValid() && p.cikisTarihi < bas) || (p.girisTarihi.isValid() && p.girisTarihi > son))
            continue;
        kisiler.append(p);
        silinecek.append(p.id);
    }
    if (kisiler.isEmpty())
        return true;
    PuantajKurallari k;
    if (!KurallariYukle(db, k, hata) || !SonuclariSil(db, silinecek, bas, son, hata))
        return false;

    // The results of a block are written while the next blocks are read and calculated.
    SonucYazici yazici(db, bas, son);
    const int n = int(kisiler.size());
    const int gunSayisi = int(bas.daysTo(son)) + 1;
    // Persons go in blocks: their data in one statement per table, their results in one
    // transaction. A stop is seen after each person; the block's results are written then, so a
    // block holds at most some twenty thousand person-days and a stop ends the run at once even
    // over years.
    const int blok = std::clamp(20000 / gunSayisi, 1, 50);
    bool durduruldu = false;
    for (int b = 0; b < n && !durduruldu; b += blok) {
        QList<qint64> blokIds;
        for (int i = b; i < std::min(n, b + blok); ++i)
            blokIds.append(kisiler[i].id);
        QHash<int, PersonelVerisi> veriler;
        QElapsedTimer sure;
        sure.start();
        if (!PersonelVerisiYukle(db, blokIds, bas, son, veriler, hata))
            return false;
        m_sayac.yuklemeNs += sure.nsecsElapsed();
        sure.restart();
        QVector<SonucSatiri> satirlar;
        QList<qint64> yazilacak;
        for (int i = b; i < std::min(n, b + blok); ++i) {
            ilerle(double(i) / n);
            PersonelKayit &p = kisiler[i];
            const PersonelVerisi &v = veriler[p.id];
            HesapCiktisi cikti;
            cikti.satirlar = UcretleriHesapla(p.id, v, bas, son);
            if (const CalismaGrubu *grup = degerBul(k.gruplar, p.grupId)) {
                GrupAyarlariniUygula(p, *grup);
                for (QDate d = bas; d <= son; d = d.addDays(1)) {
                    if ((p.cikisTarihi.isValid() && p.cikisTarihi < d) ||
                        (p.girisTarihi.isValid() && p.girisTarihi > d))
                        continue;
                    UcretleriAl(p, v, d);
                    Hesapla(k, p, v, d, ilkGirisSonCikis, cikti);
                    ++m_sayac.gun;
                    ilerle((double(bas.daysTo(d) + 1) / gunSayisi + i) / n);
                }
            } else {
                cikti.log.append(
                    QStringLiteral("%1 - %2 %3 --- Çalışma grubu bulunamadı").arg(p.kartNo, p.adi, p.soyadi));
            }
            if (logYaz)
                for (const auto &satir : cikti.log)
                    logYaz(satir);
            satirlar += cikti.satirlar;
            yazilacak.append(p.id);
            ++m_sayac.kisi;
            ilerle(double(i + 1) / n);
            if (durdurIstegi && *durdurIstegi)
                durdur = true;
            if (durdur) {
                durduruldu = true;
                break;
            }
        }
        m_sayac.hesapNs += sure.nsecsElapsed();
        m_sayac.satir += satirlar.size();
        if (!yazici.yaz(yazilacak, satirlar, hata))
            break;
    }
    const bool ok = yazici.bitir(hata);
    m_sayac.yazmaNs = yazici.yazmaNs();
    m_sayac.beklemeNs = yazici.beklemeNs();
    return ok;
}
