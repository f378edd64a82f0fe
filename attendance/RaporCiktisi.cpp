/*
 * Gives report screens their output actions: a viewer with a context menu, showing a run's result,
 * saving it, copying the selection and mailing it. Mail goes through the configured server on a
 * BackgroundRunner with a status dialog; without a server, it is written as message files handed
 * to the desktop. RaporMesgulDialogu ties a running RaporMotoru to the shared IslemDurumForm
 * status dialog. It opens the dialog at once or after a second, feeds it progress, lets its close
 * button cancel the run, and closes it at the end.
 */
#include "attendance/RaporCiktisi.h"

#include "attendance/MailAdresSecimUnit.h"
#include "attendance/RaporDeposu.h"
#include "attendance/RaporGoruntuleyici.h"
#include "attendance/RaporMotoru.h"
#include "core/IslemDurumUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace RaporCiktisi {

namespace {

const QString PostaBasligi = QStringLiteral("E-Posta Gönder");

// The folder of the last report saved while the program runs.
QString &sonKayitKlasoru()
{
    // Lives for the program run only, and stays empty until a save succeeds.
    static QString klasor;
    return klasor;
}

bool kapaniyor(QWidget *form)
{
    // A form that is not a FormBase is never treated as closing.
    const auto *f = qobject_cast<const FormBase *>(form);
    return f && f->kapanisBekliyor();
}

void sunucuylaGonder(QWidget *form, const MailAyarlari &ayarlar, const QStringList &adresler,
                     const RaporDeposu::RaporPostasi &posta, BackgroundRunner *runner, const QList<QWidget *> &girdiler,
                     std::function<void(bool)> bitti)
{
    auto *d = new TIslemDurumForm(form);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->DurumLabel->setText(QStringLiteral("Rapor gönderiliyor..."));
    // Set globally so that the finished handler closes whichever status dialog is current.
    IslemDurumForm = d;
    runner->setProgressBar(d->DurumBar);
    runner->setStopButton(d->KapatButon);
    runner->setInputs(girdiler);
    // Every earlier finished connection from this runner to the form is dropped first. A runner
    // used for another send then calls only this send's callback.
    QObject::disconnect(runner, &BackgroundRunner::finished, form, nullptr);
    QObject::connect(runner, &BackgroundRunner::finished, form, [form, bitti](const BackgroundRunner::Result &r) {
        if (IslemDurumForm)
            IslemDurumForm->close();
        // No error box appears for a stop or while the form is closing, but `bitti` still receives
        // false in both cases.
        if (!r.ok && !r.stopped && !kapaniyor(form))
            Mesaj::hata(r.error, PostaBasligi, form);
        bitti(r.ok && !r.stopped);
    });
    d->show();
    // Runs on the runner's thread with copies of the settings, addresses and mail, and reports
    // progress as messages sent out of the total.
    runner->start([ayarlar, adresler, posta](RunContext &c) {
        QString hata;
        if (RaporDeposu::PostaGonder(
                ayarlar, adresler, posta, c.stopFlag(),
                [&c](int gonderilen, int toplam) { c.progress(gonderilen, toplam); }, &hata))
            return true;
        // A failure while a stop was requested ends as a stop; any other failure hands its message
        // to c.fail.
        return c.stopRequested() || c.fail(hata);
    });
}

void masaustuPostasi(QWidget *form, const MailAyarlari &ayarlar, const QStringList &adresler,
                     const RaporDeposu::RaporPostasi &posta, const std::function<void(bool)> &bitti)
{
    const QString klasor = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                               .filePath(QStringLiteral("Rostervale-posta"));
    QStringList dosyalar;
    QString hata;
    // `hepsi` is false when some messages could not be written. The code below takes dosyalar[i]
    // to belong to adresler[i], and the addresses after the last file to be the ones left without
    // a message.
    const bool hepsi = RaporDeposu::HazirIletiYaz(klasor, ayarlar, adresler, posta, &dosyalar, &hata);
    if (dosyalar.isEmpty()) {
        // Nothing to send from: the one failure of this road.
        Mesaj::hata(hata, PostaBasligi, form);
        bitti(false);
        return;
    }
    bool acildi = true;
    // Every file is opened even after one fails; `acildi` ends false if any open failed.
    for (const QString &d : dosyalar)
        acildi = QDesktopServices::openUrl(QUrl::fromLocalFile(d)) && acildi;
    // Every prepared message by its address. The desktop may take a file and open nothing (no
    // mail program behind it), so the clerk is always told where the messages are.
    QStringList satirlar;
    for (int i = 0; i < dosyalar.size(); ++i)
        satirlar << QStringLiteral("%1: %2").arg(adresler[i], QDir::toNativeSeparators(dosyalar[i]));
    // The wording depends only on whether every file was handed to the desktop, and both texts
    // give the count of prepared messages.
    QString metin = acildi ? QStringLiteral("Rapor %1 alıcı için posta iletisi olarak hazırlandı ve posta programına "
                                            "verildi. Posta programı açılmadıysa bu dosyaları posta programınızla "
                                            "açıp gönderin:")
                                 .arg(dosyalar.size())
                           : QStringLiteral("E-posta programı açılamadı. Rapor %1 alıcı için posta iletisi olarak "
                                            "hazırlandı; bu dosyaları posta programınızla açıp gönderin:")
                                 .arg(dosyalar.size());
    metin += QStringLiteral("\n\n") + satirlar.join(u'\n');
    if (!hepsi) {
        // With three addresses and two files, the third address is listed here with the error, and
        // the box becomes a warning.
        metin += QStringLiteral("\n\nŞu alıcılar için ileti hazırlanamadı: %1\n%2")
                     .arg(adresler.mid(dosyalar.size()).join(QStringLiteral(", ")), hata);
        Mesaj::uyari(metin, PostaBasligi, form);
    } else {
        Mesaj::bilgi(metin, PostaBasligi, form);
    }
    // Partial preparation is reported to the caller as failure.
    bitti(hepsi);
}

} // namespace

Goruntuleyici GoruntuleyiciKur(QWidget *form)
{
    // Names a new widget or action and hands it back, so each creation stays one expression.
    const auto adli = [](auto *w, const char *ad) {
        w->setObjectName(QLatin1String(ad));
        return w;
    };
    Goruntuleyici g;
    g.html = adli(new RaporGoruntuleyici(form), "html");
    g.html->setContextMenuPolicy(Qt::CustomContextMenu);
    g.html->hide();
    g.menu = adli(new QMenu(form), "HtmlMenu");
    g.kopyala = adli(g.menu->addAction(QStringLiteral("Kopyala")), "Kopyala1");
    g.eposta = adli(g.menu->addAction(QStringLiteral("E-Posta Gönder")), "EPostaGnder1");
    g.anaSayfa = adli(g.menu->addAction(QStringLiteral("Ana Sayfaya Kopyala")), "AnaSayfayaKopyala1");
    RaporGoruntuleyici *html = g.html;
    QMenu *menu = g.menu;
    QAction *kopyala = g.kopyala;
    // Copy is enabled or disabled each time the menu opens, by whether the viewer has a selection
    // then.
    QObject::connect(html, &QWidget::customContextMenuRequested, menu, [html, menu, kopyala](const QPoint &p) {
        kopyala->setEnabled(html->secimVar());
        menu->popup(html->viewport()->mapToGlobal(p));
    });
    return g;
}

bool SonucuGoster(QWidget *form, RaporGoruntuleyici *html, const RaporSonucu &sonuc, QString *gorunenHtml)
{
    switch (sonuc.durum) {
    case RaporSonucu::Tamam:
        *gorunenHtml = sonuc.metin;
        html->setHtml(sonuc.metin);
        return true;
    case RaporSonucu::Iptal:
        break; // the viewer keeps what it showed
    case RaporSonucu::Hata:
        Mesaj::hata(sonuc.hata, form->windowTitle(), form);
        break;
    }
    return false;
}

QString KayitKlasoru()
{
    // The last save folder is used while it still exists. Otherwise the documents folder is used,
    // then the home folder.
    if (!sonKayitKlasoru().isEmpty() && QFileInfo(sonKayitKlasoru()).isDir())
        return sonKayitKlasoru();
    // Not the folder the program was started from: a clerk's files go to the documents folder.
    const QString belgeler = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !belgeler.isEmpty() && QFileInfo(belgeler).isDir() ? belgeler : QDir::homePath();
}

void Kaydet(QWidget *form, const QString &html)
{
    QString filtre;
    const QString yol =
        DosyaSecimi::kaydet(form, QStringLiteral("Kaydet"), KayitKlasoru(), RaporDeposu::KayitFiltresi(), &filtre);
    if (yol.isEmpty())
        return;
    const QString dosya = RaporDeposu::KayitDosyaAdi(yol, filtre);
    QString hata;
    if (!RaporDeposu::HtmlKaydet(dosya, html, &hata)) {
        Mesaj::hata(hata, form->windowTitle(), form);
        return;
    }
    // Remembered only after the file was written.
    sonKayitKlasoru() = QFileInfo(dosya).absolutePath();
}

void Kopyala(RaporGoruntuleyici *html)
{
    html->kopyala();
}

void EPostaGonder(QWidget *form, const QString &baglanti, const QString &otoMailIni, const QString &html,
                  BackgroundRunner *runner, const QList<QWidget *> &girdiler,
                  const std::function<bool(TMailAdresSecimForm &)> &adresSecimi, std::function<void(bool)> bitti)
{
    QSqlDatabase db = Db::connection(baglanti);
    TMailAdresSecimForm secim(form);
    QList<RaporDeposu::Kullanici> kullanicilar;
    RaporDeposu::Kullanicilar(db, &kullanicilar, nullptr); // unreadable users: only the free address
    secim.KullanicilariDoldur(kullanicilar);
    // When the address choice is cancelled, this returns without calling `bitti`.
    if (!adresSecimi(secim))
        return;
    const QStringList adresler = RaporDeposu::MailAdresleri(db, secim.KullaniciListesi(), secim.AdresEdit->text());
    // With no address chosen, nothing is sent and the caller is told the send is done.
    if (adresler.isEmpty()) {
        bitti(true);
        return;
    }
    const RaporDeposu::RaporPostasi posta{RaporDeposu::PostaKonusu(ProgramAyarlari.ProgramAciklamasi), html};
    const MailAyarlari ayarlar = OtoMailDeposu::Oku(otoMailIni);
    // With a server set up, the send runs in the background and `bitti` is called when it ends.
    // Without one, the messages are prepared and `bitti` is called before returning.
    if (OtoMailDeposu::SunucuVar(ayarlar))
        sunucuylaGonder(form, ayarlar, adresler, posta, runner, girdiler, std::move(bitti));
    else
        masaustuPostasi(form, ayarlar, adresler, posta, bitti);
}

} // namespace RaporCiktisi

RaporMesgulDialogu::RaporMesgulDialogu(QWidget *form, RaporMotoru *motor)
    : QObject(form), m_form(form), m_motor(motor), m_zamanlayici(new QTimer(this))
{
    // Single-shot, so the delayed dialog is tried at most once per start.
    m_zamanlayici->setSingleShot(true);
    m_zamanlayici->setInterval(1000);
    connect(m_motor, &RaporMotoru::ilerleme, this, [](int konum) {
        // Progress reaches only a dialog opened in report mode, and an unchanged value is skipped.
        // The first value also turns a busy bar into a 0-100 bar.
        if (IslemDurumForm && IslemDurumForm->RaporModu == 1 && konum != IslemDurumForm->DurumBar->value()) {
            IslemDurumForm->DurumBar->setRange(0, 100);
            IslemDurumForm->DurumBar->setVisible(true);
            IslemDurumForm->DurumBar->setValue(konum);
        }
    });
    // A run without its own progress that lasts: the busy dialog all the same, so it can be stopped.
    connect(m_zamanlayici, &QTimer::timeout, this, [this] {
        // The delayed dialog opens only if the run is still going and no other status dialog is
        // open.
        if (m_motor->calisiyor() && !IslemDurumForm)
            goster(false);
    });
}

void RaporMesgulDialogu::basladi(bool durumGoster)
{
    // With progress of its own, the dialog opens at once. Otherwise it opens only after the
    // timer's second, so a short run shows no dialog.
    if (durumGoster)
        goster(true);
    else
        m_zamanlayici->start();
}

void RaporMesgulDialogu::goster(bool ilerlemeli)
{
    auto *d = new TIslemDurumForm(m_form);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->RaporModu = 1;
    if (!ilerlemeli)
        d->DurumBar->setRange(0, 0); // the script tells nothing: a bar that only shows work
    // Clicking the dialog's close button reaches RaporMotoru::iptalEt, so the run can be stopped
    // from the dialog.
    connect(d->KapatButon, &QPushButton::clicked, m_motor, &RaporMotoru::iptalEt);
    IslemDurumForm = d;
    d->show();
}

void RaporMesgulDialogu::bitti()
{
    // The timer is stopped first, so a run that ends within its first second never opens the
    // delayed dialog.
    m_zamanlayici->stop();
    // Closes whichever status dialog is current, which WA_DeleteOnClose then frees.
    if (IslemDurumForm)
        IslemDurumForm->close();
}
