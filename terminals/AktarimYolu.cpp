#include "terminals/AktarimYolu.h"

#include "terminals/NedenKodlari.h"
#include "terminals/YemekhaneAktarimDeposu.h"

#include <QDir>
#include <QFileInfo>

namespace {

void bildir(const std::function<void(const QString &)> &f, const QString &metin)
{
    if (f)
        f(metin);
}

// 1. The transfer text file into the table. A missing file or an unknown format is told and
// the road goes on with the rows already in the table; a file another program holds stops it.
bool dosyadanAl(QSqlDatabase db, const DosyaAlmaAyarlari &dosya,
                const AktarimYoluBildirimi &b, AktarimYoluSonucu *s)
{
    if (dosya.dosya.isEmpty() || !QFileInfo(dosya.dosya).isFile()) {
        // Which file was looked for, so that the user can tell a wrong path from a missing download.
        const QString aranan = dosya.dosya.isEmpty()
                                   ? QStringLiteral("transfer ayarlarında aktarım dosyası seçilmemiş")
                                   : QStringLiteral("aranan dosya %1").arg(QDir::toNativeSeparators(dosya.dosya));
        bildir(b.uyari, QStringLiteral("Aktarım yapılacak veri dosyası bulunamadı. Lütfen transfer ayarlarından "
                                       "aktarım dosyasını seçiniz") +
                            QStringLiteral("\r\r(%1)").arg(aranan));
        bildir(b.log, QStringLiteral("Aktarım dosyası bulunamadı: %1").arg(aranan));
        return true;
    }
    bildir(b.log, QStringLiteral("Aktarım dosyası okunuyor: %1").arg(dosya.dosya));
    const DosyaAlmaSonucu d = KayitlariDosyadanAl(db, dosya, [&b](int satir, int toplam) {
        if (toplam > 0 && b.ilerleme)
            b.ilerleme(satir, toplam);
    });
    s->alinan = d.alinan;
    if (b.sayaclar)
        b.sayaclar(s->alinan, s->sayaclar);
    if (!d.reddedilenler.isEmpty()) {
        // Each refused line in the log, the count once in a message.
        for (const QString &r : d.reddedilenler)
            bildir(b.log, QStringLiteral("Aktarım dosyasının satırı alınmadı, %1").arg(r));
        bildir(b.uyari, QStringLiteral("Aktarım dosyasının %1 satırı, bir alanı aktarım tablosuna sığmadığı için "
                                       "alınmadı ve dosyada bırakıldı:\r\r%2%3")
                            .arg(d.reddedilenler.size())
                            .arg(QStringList(d.reddedilenler.mid(0, 5)).join(QStringLiteral("\r")),
                                 d.reddedilenler.size() > 5 ? QStringLiteral("\r...") : QString()));
    }
    switch (d.durum) {
    case DosyaAlmaDurumu::Tamam:
        bildir(b.log, QStringLiteral("Aktarım dosyasından %1 kayıt alındı").arg(d.alinan));
        return true;
    case DosyaAlmaDurumu::DosyaYok:
        bildir(b.log, d.hata);
        return true;
    case DosyaAlmaDurumu::Kilitli:
        // Another program held the file the whole wait: its lines wait there for the next run, and
        // this run says so rather than end as one that found nothing to do.
        s->hata = d.hata + QStringLiteral("; dosyadaki kayıtlar sonraki aktarımda alınacak");
        return false;
    case DosyaAlmaDurumu::FormatYok:
        bildir(b.log, d.hata);
        bildir(b.uyari, d.hata + QStringLiteral(". Lütfen transfer ayarlarından dosya formatını seçiniz"));
        return true;
    case DosyaAlmaDurumu::Hata:
        s->hata = d.hata;
        return false;
    }
    return true;
}

// The waiting rows (`idler`, read by the store) through the store of the mode.
template <class Depo>
bool bekleyenleriIsle(Depo &depo, const QList<qint64> &idler, const AktarimYoluBildirimi &b, AktarimYoluSonucu *s)
{
    if (idler.isEmpty()) {
        bildir(b.log, QStringLiteral("Aktarılacak kayıt yok"));
        return true;
    }
    depo.tekBaglantiyaDonuldu = [&b](const QString &neden) { bildir(b.log, neden); };
    depo.ilerleme = [&](int islenen, int toplam) {
        if (b.ilerleme)
            b.ilerleme(islenen, toplam);
        if (b.sayaclar)
            b.sayaclar(s->alinan, s->sayaclar);
        return !(b.durdur && b.durdur());
    };
    const bool ok = depo.Isle(idler, s->sayaclar, &s->hata);
    if (b.sayaclar)
        b.sayaclar(s->alinan, s->sayaclar);
    return ok;
}

} // namespace

bool AktarimYolunuCalistir(QSqlDatabase db, const AktarimYoluGirdisi &g, const AktarimYoluBildirimi &b,
                           AktarimYoluSonucu *s)
{
    *s = AktarimYoluSonucu();
    // The transfer table first: one that cannot be used stops the road before the file is
    // emptied into anything else. (The reason-code pass reads it in cafeteria mode too.)
    QString transferTablosu;
    if (!TransferTablosunuBul(db, g.transferVeritabani, &transferTablosu, &s->hata))
        return false;
    DosyaAlmaAyarlari dosya = g.dosya;
    dosya.tablo = g.yemekhane ? QStringLiteral("yemekhane_transfer") : transferTablosu;
    if (!dosyadanAl(db, dosya, b, s))
        return false;
    // 2. Reason-code punches into the punch that follows them, and 3. every waiting row through
    // the engine of the mode.
    NedenKoduSonucu n;
    const auto nedenBildir = [&] {
        s->sayaclar.IslenenKayitSayisi += n.islenen;
        if (b.sayaclar)
            b.sayaclar(s->alinan, s->sayaclar);
        if (n.islenen)
            bildir(b.log, QStringLiteral("%1 neden kodu işlendi, %2 tanesi sonraki harekete yazıldı")
                              .arg(n.islenen)
                              .arg(n.birlesen));
    };
    if (g.yemekhane) {
        if (!NedenKodlariniIsle(db, transferTablosu, &n, &s->hata, b.ilerleme))
            return false;
        nedenBildir();
        YemekhaneAktarimDeposu depo(db);
        QList<qint64> idler;
        return depo.BekleyenSatirlar(&idler, &s->hata) && bekleyenleriIsle(depo, idler, b, s);
    }
    AktarimAyarlari a = g.aktarim;
    const QString vt = TransferVeritabaniAdi(g.transferVeritabani);
    a.TransferTabloOnEki = vt.isEmpty() ? QString() : vt + QLatin1Char('.');
    TransferDeposu depo(db, a);
    // The pass and the read of the waiting rows side by side (the rows as the pass leaves them).
    QList<qint64> idler;
    if (!depo.NedenKodlariVeBekleyenler(&n, &idler, &s->hata, b.ilerleme))
        return false;
    nedenBildir();
    return bekleyenleriIsle(depo, idler, b, s);
}
