/*
 * Decides when scheduled transfers and report mailings run, and carries out the mailing.
 * TransferAdimi picks due fixed times or the period; the caller starts the transfer, reports how
 * the start went to TransferBaslatildi, and calls TransferBitti when the transfer ends. For
 * reports, Denenecekler filters due rows by the RaporDenemeleri retry state. RaporlariGonder
 * re-reads each row and calls MailGonderBaslat, which runs the script for each recipient through
 * GenelRaporal and mails it. SonucuIsle folds each outcome back into the retry state, and the stop
 * flag in GonderimOrtami is checked between reports, between recipients and after failures.
 */
#include "attendance/ZamanlanmisGorevMotoru.h"

#include "attendance/RaporDeposu.h"
#include "attendance/RaporMotoru.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace ZamanlanmisGorev {

// ---- Transfers --------------------------------------------------------------------------------

TransferKarari TransferAdimi(const QDateTime &simdi, const TransferAyarlari &ayarlar, const TransferDurumu &durum)
{
    TransferKarari k;
    // While a transfer is pending nothing is decided, so a slow transfer is not started a second
    // time.
    if (!ayarlar.otoTransfer || durum.transferBekleniyor)
        return k;
    const QDate bugun = simdi.date();
    const QTime saat = simdi.time();
    for (int n = 0; n < TransferAyarlari::SaatSayisi; ++n) {
        const QTime z = ayarlar.zamanlar[n];
        const QDate son = durum.sonAktarimTarihleri[n];
        // Example: zamanlar[1] is 14:00, the time is 14:05 and the last date is yesterday, so
        // index 1 is due. Once today's date is stored, it stays done until tomorrow.
        if (z.isValid() && z != QTime(0, 0) && saat >= z && (!son.isValid() || son < bugun))
            k.saatler << n;
    }
    // Fixed times come first: when any is due, the period is not looked at in this pass.
    if (!k.saatler.isEmpty()) {
        k.baslat = true;
        return k;
    }
    // With no previous transfer time, the period starts one at once. Otherwise it waits periyot
    // minutes, so a period of 30 needs more than 1800 seconds since sonTransferZamani.
    if (ayarlar.aktarimPeriyot && ayarlar.periyot > 0 &&
        (!durum.sonTransferZamani.isValid() || simdi > durum.sonTransferZamani.addSecs(qint64(ayarlar.periyot) * 60))) {
        k.baslat = true;
        k.periyodik = true;
    }
    return k;
}

QList<int> TransferBaslatildi(TransferDurumu &durum, const TransferKarari &karar, TransferBaslangici sonuc,
                              const QDateTime &simdi)
{
    QList<int> yazilacak;
    switch (sonuc) {
    case TransferBaslangici::Mesgul:
        // Mesgul leaves the state untouched, so the same times fall due again at the next pass.
        return yazilacak;
    case TransferBaslangici::Basladi:
        durum.transferBekleniyor = true;
        break;
    case TransferBaslangici::Yapilamadi:
        // A start that was not possible restarts the period from now, so it is not retried on
        // every pass.
        durum.sonTransferZamani = simdi;
        break;
    }
    for (int n : karar.saatler) {
        durum.sonAktarimTarihleri[n] = simdi.date();
        // Indexes become 1-based for the settings file: index 0 is reported as 1.
        yazilacak << n + 1;
    }
    return yazilacak;
}

void TransferBitti(TransferDurumu &durum, const QDateTime &simdi)
{
    durum.transferBekleniyor = false;
    // The period is counted from the end of a transfer, not from its start.
    durum.sonTransferZamani = simdi;
}

// ---- Reports ----------------------------------------------------------------------------------

QDateTime SonrakiDeneme(const QDateTime &simdi, int basarisiz)
{
    // Failures 1 to 5 wait 5, 10, 20, 40 and 60 minutes. The loop stops doubling once it reaches
    // 60, and min caps its 80 at 60; zero or fewer failures also wait 5.
    int dakika = 5;
    for (int i = 1; i < basarisiz && dakika < 60; ++i)
        dakika *= 2;
    return simdi.addSecs(qint64(std::min(dakika, 60)) * 60);
}

QList<ZamanlanmisRapor> Denenecekler(const QList<ZamanlanmisRapor> &bekleyenler, RaporDenemeleri &denemeler,
                                     const QDateTime &simdi)
{
    const QDate bugun = simdi.date();
    for (auto it = denemeler.begin(); it != denemeler.end();)
        it = it->gun != bugun ? denemeler.erase(it) : std::next(it);
    QList<ZamanlanmisRapor> l;
    for (const ZamanlanmisRapor &r : bekleyenler) {
        const auto d = denemeler.constFind(r.id);
        // Rows with no entry, or with an entry that has no wait, are tried at once.
        if (d == denemeler.cend() || !d->sonrakiDeneme.isValid() || simdi >= d->sonrakiDeneme)
            l << r;
    }
    return l;
}

void SonucuIsle(RaporDenemeleri &denemeler, const RaporGonderimi &sonuc, const QDate &bugun, const QDateTime &simdi)
{
    if (sonuc.tamam || sonuc.atlandi) {
        denemeler.remove(sonuc.raporId);
        return;
    }
    RaporDenemesi &d = denemeler[sonuc.raporId];
    // An entry from an earlier day is replaced by a fresh one; recipients of this try are added to
    // those of earlier tries today.
    if (d.gun != bugun)
        d = RaporDenemesi{bugun, {}, 0, {}};
    d.gonderilenler += sonuc.gonderilenler;
    // A try that was stopped without errors keeps its recipients but neither counts as a failure
    // nor waits, so the next pass tries it again.
    if (sonuc.durduruldu && sonuc.hatalar.isEmpty())
        return;
    ++d.basarisiz;
    d.sonrakiDeneme = SonrakiDeneme(simdi, d.basarisiz);
}

void BeklemeleriKaldir(RaporDenemeleri &denemeler)
{
    for (RaporDenemesi &d : denemeler)
        d.sonrakiDeneme = QDateTime();
}

namespace {

PhpRunResult varsayilanBetik(const QString &dosya, const PhpEngine::Variables &degiskenler,
                             const std::atomic<bool> *dur)
{
    return PhpRunner::instance().runAndWait(dosya, degiskenler, &IlerlemeSatiriMi, dur);
}

} // namespace

bool GenelRaporal(const ZamanlanmisRapor &rapor, const RaporAlicisi &alici, const QDate &bugun,
                  const GonderimOrtami &ortam, QString *html, QString *hata)
{
    // A fresh collection for every recipient: all the scheduled variables are set for each run,
    // and nothing another caller left can reach the script.
    TRaporDegiskenleri d;
    ZamanlanmisRaporGirdisi g;
    g.alici = {alici.id, alici.gruplaraTamYetkili, alici.yetkiGruplamaTipi};
    g.baglanti = ortam.baglanti;
    // With BaslaGun 7 and BitisGun 1, the period runs from 7 days before bugun to 1 day before it.
    g.baslangic = bugun.addDays(-rapor.baslaGun);
    g.bitis = bugun.addDays(-rapor.bitisGun);
    ZamanlanmisRaporDegiskenleri(d, g);
    const QString dosya = ZamanlanmisGorevDeposu::RaporDosyasi(ortam.programKlasoru, rapor.raporDosyaAdi);
    // A caller can supply betik; otherwise the shared PhpRunner runs the script and waits for it.
    const PhpRunResult r =
        ortam.betik ? ortam.betik(dosya, d.liste(), ortam.dur) : varsayilanBetik(dosya, d.liste(), ortam.dur);
    // A cancelled script is reported as Durduruldu rather than through RaporHatasi.
    if (r.cancelled) {
        *hata = QStringLiteral("Durduruldu.");
        return false;
    }
    if (!r.ok) {
        *hata = RaporHatasi(r, d.liste());
        return false;
    }
    *html = RaporCiktisiMetni(r.output);
    return true;
}

QString Konu(const MailAyarlari &mail, const ZamanlanmisRapor &rapor)
{
    return mail.baslik + QStringLiteral(" : [") + rapor.raporAdi + QLatin1Char(']');
}

RaporGonderimi MailGonderBaslat(QSqlDatabase db, const ZamanlanmisRapor &rapor, const QDate &bugun,
                                const QSet<int> &atla, const GonderimOrtami &ortam)
{
    RaporGonderimi s;
    s.raporId = rapor.id;
    s.raporAdi = rapor.raporAdi;
    const auto hata = [&s](const QString &metin) {
        s.hatalar << metin;
        return s;
    };
    // What would fail for every recipient is found before any report runs.
    if (!OtoMailDeposu::SunucuVar(ortam.mail))
        return hata(QStringLiteral("Posta sunucusu tanımlı değil (Mail Sunucusu)."));
    if (!Net::isMailAddress(ortam.mail.kimden.trimmed()))
        return hata(QStringLiteral("Gönderen adresi (Kimden) geçersiz: \"%1\".").arg(ortam.mail.kimden.trimmed()));
    if (!ZamanlanmisGorevDeposu::RaporDosyaAdiGecerli(rapor.raporDosyaAdi))
        return hata(QStringLiteral("Rapor dosyasının adı geçersiz: \"%1\".").arg(rapor.raporDosyaAdi));
    const QString dosya = ZamanlanmisGorevDeposu::RaporDosyasi(ortam.programKlasoru, rapor.raporDosyaAdi);
    if (!QFileInfo(dosya).isFile())
        return hata(QStringLiteral("Rapor dosyası bulunamadı: %1").arg(QDir::toNativeSeparators(dosya)));

    QList<RaporAlicisi> alicilar;
    QString neden;
    if (!ZamanlanmisGorevDeposu::Alicilar(db, rapor.kullanicilar, &alicilar, &neden))
        return hata(neden);
    // aliciSayisi is set before the empty check, so a result with no recipients still says zero.
    s.aliciSayisi = int(alicilar.size());
    if (alicilar.isEmpty())
        return hata(QStringLiteral("Raporun gönderileceği, posta adresi olan bir kullanıcı yok."));

    // One mailer serves every recipient of this report and watches the same stop flag.
    Net::SmtpMailer mailer(OtoMailDeposu::SmtpAyarlari(ortam.mail));
    mailer.setStopFlag(ortam.dur);
    const QString konu = Konu(ortam.mail, rapor);
    int ulasan = 0;
    for (const RaporAlicisi &a : alicilar) {
        // Recipients who got the report in an earlier try today count as reached, but they are not
        // mailed again.
        if (atla.contains(a.id)) {
            ++ulasan;
            continue;
        }
        if (ortam.dur && ortam.dur->load()) {
            s.durduruldu = true;
            break;
        }
        QString html;
        if (!GenelRaporal(rapor, a, bugun, ortam, &html, &neden)) {
            // A failure caused by stopping ends the try without an error entry for this recipient.
            if (ortam.dur && ortam.dur->load()) {
                s.durduruldu = true;
                break;
            }
            s.hatalar << QStringLiteral("%1: %2").arg(a.adres, neden);
            continue;
        }
        // MailGonder: one message to the one address.
        if (!mailer.send(RaporDeposu::Ileti(ortam.mail, a.adres, {konu, html}), &neden)) {
            if (ortam.dur && ortam.dur->load()) {
                s.durduruldu = true;
                break;
            }
            if (mailer.serverFailed()) {
                s.hatalar << neden; // the next recipients would fail the same way
                break;
            }
            s.hatalar << QStringLiteral("%1: %2").arg(a.adres, neden);
            continue;
        }
        s.gonderilenler.insert(a.id);
        ++ulasan;
    }
    // Example: with 3 recipients, 1 reached in an earlier try and 2 mailed now, ulasan is 3 and
    // the report is done. Any recipient who was passed over keeps tamam false.
    s.tamam = !s.durduruldu && ulasan == alicilar.size();
    return s;
}

bool RaporlariGonder(QSqlDatabase db, const QList<ZamanlanmisRapor> &raporlar, const RaporDenemeleri &denemeler,
                     const QDate &bugun, const GonderimOrtami &ortam, const std::function<void(int, int)> &ilerleme,
                     QList<RaporGonderimi> *sonuclar, QString *hata)
{
    sonuclar->clear();
    for (int i = 0; i < raporlar.size(); ++i) {
        if (ortam.dur && ortam.dur->load())
            break;
        if (ilerleme)
            ilerleme(i, int(raporlar.size()));
        // Another copy of the program may have sent it meanwhile, or the row was deleted.
        ZamanlanmisRapor r;
        bool bulundu = false;
        // Each row is re-read just before its turn, and a database error ends the whole pass.
        if (!ZamanlanmisGorevDeposu::RaporOku(db, raporlar[i].id, &r, &bulundu, hata))
            return false;
        // A row already stamped today, or one that is gone, is recorded as skipped without any
        // mail.
        if (!bulundu || (r.gonderimTarihi.isValid() && r.gonderimTarihi >= bugun)) {
            RaporGonderimi s;
            s.raporId = raporlar[i].id;
            s.raporAdi = raporlar[i].raporAdi;
            s.atlandi = true;
            sonuclar->append(s);
            continue;
        }
        const auto d = denemeler.constFind(r.id);
        // Recipients are only passed over when the retry entry belongs to today.
        const QSet<int> atla = d != denemeler.cend() && d->gun == bugun ? d->gonderilenler : QSet<int>();
        RaporGonderimi s = MailGonderBaslat(db, r, bugun, atla, ortam);
        if (s.tamam && !ZamanlanmisGorevDeposu::GonderildiYaz(db, r.id, bugun, hata)) {
            // Sent but not recorded: who got it is remembered, so a later try sends nothing twice.
            s.tamam = false;
            s.hatalar << *hata;
            sonuclar->append(s);
            return false;
        }
        sonuclar->append(s);
    }
    // This final call is also reached when a stop breaks the loop, but not after an early return
    // on a database error.
    if (ilerleme)
        ilerleme(int(raporlar.size()), int(raporlar.size()));
    return true;
}

} // namespace ZamanlanmisGorev
