/*
 * The card and fingerprint terminal screen: it adds a backup checkbox with a date window to the
 * general tab and terminal commands to the settings tab. A transfer copies the program settings
 * and form values into a CihazAktarimAyarlari and runs CihazAktarimMotoru on the worker with the
 * runner's database, stop flag and log. Single-terminal commands go through cihazIsi, which
 * connects on the worker, runs a lambda and hands its message string back to the UI thread; the
 * clock command instead keeps its connection open for TZamanAyarForm. Device objects come from
 * kontrolYapici when it is set, otherwise SbxpcClient.
 */
#include "terminals/CihazAktarimUnit.h"

#include "core/FormParcalari.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/devices/Sbxpc.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/LogView.h"
#include "platform/ui/MessageBox.h"
#include "terminals/CihazAktarimMotoru.h"
#include "terminals/CihazPersonelUnit.h"
#include "terminals/TransferUnit.h"
#include "terminals/ZamanAyarUnit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <memory>

namespace {

const QString kBaglantiYok = QStringLiteral("Bağlantı Kurulamadı ! ! !");

} // namespace

// Empty by default, and then every connection is made with SbxpcClient.
std::function<std::unique_ptr<ISbxpc>()> TCihazAktarimForm::kontrolYapici;

TCihazAktarimForm::TCihazAktarimForm(QWidget *parent) : CihazAktarimTemeli(parent)
{
    setObjectName(QStringLiteral("CihazAktarimForm"));
    setWindowTitle(QStringLiteral("Kart / Parmak izi cihazı - Rosterlink"));
    YedekAlBox = Adli(new QCheckBox(QStringLiteral("Cihazlardan yedekleri al"), GenelSayfa), "YedekAlBox");
    TarihindenLabel = Adli(new QLabel(QStringLiteral("Tarihinden :"), GenelSayfa), "TarihindenLabel");
    TarihineLabel = Adli(new QLabel(QStringLiteral("Tarihine :"), GenelSayfa), "TarihineLabel");
    TarihindenEdit = Adli(new DateEdit(GenelSayfa), "TarihindenEdit");
    TarihineEdit = Adli(new DateEdit(GenelSayfa), "TarihineEdit");
    TarihindenEdit->setValue(QDate());
    TarihineEdit->setValue(QDate());
    // Called once this screen's own controls exist; genelDuzen is null until this returns.
    sayfalariKur();

    auto *yedek = new QHBoxLayout;
    yedek->addWidget(YedekAlBox);
    yedek->addWidget(TarihindenLabel);
    yedek->addWidget(TarihindenEdit);
    yedek->addWidget(TarihineLabel);
    yedek->addWidget(TarihineEdit);
    yedek->addStretch(1);
    // Index 0 puts the backup row at the top of the general tab, above TabloKayitBox.
    genelDuzen->insertLayout(0, yedek);
    // The date window is shown only while backups are ticked; it starts hidden.
    const auto pencere = [this](bool acik) {
        for (QWidget *w : {static_cast<QWidget *>(TarihindenLabel), static_cast<QWidget *>(TarihineLabel),
                           static_cast<QWidget *>(TarihindenEdit), static_cast<QWidget *>(TarihineEdit)})
            w->setVisible(acik);
    };
    pencere(false);
    connect(YedekAlBox, &QCheckBox::toggled, this, pencere);

    connect(BaglantiTestButon, &QPushButton::clicked, this, &TCihazAktarimForm::BaglantiTestButonClick);
    connect(TarihSaatButon, &QPushButton::clicked, this, &TCihazAktarimForm::TarihSaatButonClick);
    connect(YetkiliSilButon, &QPushButton::clicked, this, &TCihazAktarimForm::YetkiliSilButonClick);
    connect(HareketSilButon, &QPushButton::clicked, this, &TCihazAktarimForm::HareketSilButonClick);
    CihazPersonelButon->setEnabled(true);
    connect(CihazPersonelButon, &QPushButton::clicked, this, &TCihazAktarimForm::CihazPersonelButonClick);
}

void TCihazAktarimForm::CihazPersonelButonClick()
{
    TCihazPersonelForm f(this);
    f.baglantiAdi = baglantiAdi;
    f.exec();
}

std::unique_ptr<ISbxpc> TCihazAktarimForm::kontrol() const
{
    return kontrolYapici ? kontrolYapici() : std::make_unique<SbxpcClient>();
}

// Settings and form values are copied into a, which the work lambda captures by value, so the
// worker reads neither ProgramAyarlari nor widgets. The date window is set only when backups are
// ticked.
void TCihazAktarimForm::aktarimiBaslat()
{
    CihazAktarimAyarlari a;
    a.TabloKayit = ProgramAyarlari.TabloKayit;
    a.KartNoUzunluk = ProgramAyarlari.KartNoUzunluk;
    a.GirisSTR = ProgramAyarlari.GirisSTR;
    a.CikisSTR = ProgramAyarlari.CikisSTR;
    a.Cikislar = ProgramAyarlari.Cikislar;
    a.AktarimDosyasi = AyarYolu(aktarimDosyasi());
    a.AktarimDosyasi2 = AyarYolu(ProgramAyarlari.AktarimDosyasi2);
    a.YedekDosyasi = CihazDeposu::GunlukYedekDosyasi(QDate::currentDate());
    a.TransferTablosu = TTransferForm::transferTablosu();
    a.YedekleriAl = YedekAlBox->isChecked();
    if (a.YedekleriAl)
        a.Pencere = {TarihindenEdit->value(), TarihineEdit->value()};
    // Copied when the run starts, so the worker keeps that maker even if the static changes
    // meanwhile.
    const auto yapici = kontrolYapici;
    isBaslat(
        [this, a, yapici](RunContext &c) {
            CihazAktarimMotoru m(c.db(), a,
                                 yapici ? CihazAktarimMotoru::CihazYapici(yapici) : CihazAktarimMotoru::CihazYapici());
            m.durdur = c.stopFlag();
            m.gunluk = [&c](const QString &s) { c.log(s); };
            // Status changes come from the worker and are handed to the UI thread, where
            // durumYenile merges them into one refresh.
            m.durumDegisti = [&c, this] { c.onUi([this] { durumYenile(); }); };
            CihazAktarimSonucu s;
            const bool ok = m.Aktar(&s);
            c.log(QStringLiteral("Okunan: %1, kaydedilen: %2, aktarılan: %3")
                      .arg(s.okunan)
                      .arg(s.kaydedilen)
                      .arg(s.aktarilan));
            // On failure the engine's errors are joined with newlines into the run's error, which
            // the finished callback writes to the log.
            return ok ? true : c.fail(s.hatalar.join(QLatin1Char('\n')));
        },
        [this](const BackgroundRunner::Result &r) {
            if (!r.ok && !r.error.isEmpty())
                LogMemo->append(r.error, LogView::Hata);
            aktarimSonu(r.ok);
        });
}

// Nothing runs without a current terminal, or when isBaslat refuses because a run is active; then
// bitis is never called. The work always reports success: its outcome travels in cevap, shared
// between the worker and the UI callback.
void TCihazAktarimForm::cihazIsi(std::function<QString(ISbxpc &, const CihazKaydi &)> is,
                                 std::function<void(const QString &)> bitis)
{
    CihazKaydi c;
    if (!guncelCihaz(&c))
        return;
    auto cevap = std::make_shared<QString>();
    const auto yapici = kontrolYapici;
    isBaslat(
        [c, is, cevap, yapici](RunContext &) {
            std::unique_ptr<ISbxpc> k = yapici ? yapici() : std::make_unique<SbxpcClient>();
            // Without a connection the command is skipped and the answer is kBaglantiYok;
            // BaglantiyiKes runs only after a successful connection.
            if (!CihazDeposu::KartCihazinaBaglan(*k, c, true)) {
                *cevap = kBaglantiYok;
                return true;
            }
            *cevap = is(*k, c);
            k->BaglantiyiKes();
            return true;
        },
        [cevap, bitis](const BackgroundRunner::Result &) { bitis(*cevap); });
}

void TCihazAktarimForm::BaglantiTestButonClick()
{
    // The command does nothing, so an empty answer just means the connection was made.
    cihazIsi([](ISbxpc &, const CihazKaydi &) { return QString(); },
             [this](const QString &cevap) {
                 if (cevap.isEmpty())
                     Mesaj::bilgi(QStringLiteral("Bağlantı Kuruldu"), QString(), this);
                 else
                     Mesaj::hata(cevap, QString(), this);
             });
}

void TCihazAktarimForm::YetkiliSilButonClick()
{
    cihazIsi(
        [](ISbxpc &k, const CihazKaydi &c) {
            // The terminal is disabled (0) for the work and enabled again (1) at the end.
            k.CihaziEtkinlestir(c.MakineNo, 0);
            int enrol = 0, terminal = 0, yedek = 0, yetki = 0, etkin = 0;
            // The list is read whole first: the terminal's listing must end before other calls.
            QList<std::array<int, 3>> kullanicilar;
            if (k.TumKullanicilariOku(c.MakineNo))
                while (k.SiradakiKullaniciAl(c.MakineNo, enrol, terminal, yedek, yetki, etkin))
                    kullanicilar.append({enrol, terminal, yedek});
            // Each listed user's privilege is set to 0 after the listing has finished.
            for (const auto &u : kullanicilar)
                k.YetkiAyarla(c.MakineNo, u[0], u[1], u[2], 0);
            k.CihaziEtkinlestir(c.MakineNo, 1);
            return QString();
        },
        [this](const QString &cevap) {
            if (cevap.isEmpty())
                Mesaj::bilgi(QStringLiteral("Yetki silme işlemi tamamlandı."), QString(), this);
            else
                Mesaj::hata(cevap, QString(), this);
        });
}

void TCihazAktarimForm::HareketSilButonClick()
{
    // The work starts only after the user confirms the warning.
    if (!Mesaj::soru(
            QStringLiteral("Silme işlemini yapmadan önce cihazdaki tüm kayıtların bilgisayara aktarıldığından "
                           "emin olun. \rBu işlem sonucunda cihazdaki hareket kayıtları geri dönülemez şekilde "
                           "silinecektir. Cihazdaki tüm hareket kayıtlarını silmek istediğinize emin misiniz?"),
            QStringLiteral("UYARI"), true, this, Mesaj::Uyari))
        return;
    cihazIsi(
        [](ISbxpc &k, const CihazKaydi &c) {
            k.CihaziEtkinlestir(c.MakineNo, 0);
            // The terminal is enabled again whether the clear succeeded or not; only a failure
            // gives a message.
            const bool ok = k.HareketleriTemizle(c.MakineNo);
            k.CihaziEtkinlestir(c.MakineNo, 1);
            return ok ? QString() : QStringLiteral("Cihazdaki kayıtlar silinemedi.");
        },
        [this](const QString &cevap) {
            if (cevap.isEmpty())
                Mesaj::bilgi(QStringLiteral("Silme işlemi tamamlandı."), QString(), this);
            else
                Mesaj::hata(cevap, QString(), this);
        });
}

// The connection is made on the worker, and both lambdas hold the shared pointer, so it lives
// until the UI callback has passed it to the clock form and disconnected it. After a failed
// connection the form is not opened.
void TCihazAktarimForm::TarihSaatButonClick()
{
    CihazKaydi c;
    if (!guncelCihaz(&c))
        return;
    // The connection is made on the worker and handed to the clock screen, which uses it on
    // this thread; it is closed when that screen closes.
    std::shared_ptr<ISbxpc> k(kontrol().release());
    auto baglandi = std::make_shared<bool>(false);
    isBaslat(
        [k, c, baglandi](RunContext &) {
            *baglandi = CihazDeposu::KartCihazinaBaglan(*k, c, true);
            return true;
        },
        [this, k, c, baglandi](const BackgroundRunner::Result &) {
            if (!*baglandi) {
                Mesaj::hata(kBaglantiYok, QString(), this);
                return;
            }
            TZamanAyarForm f(k.get(), c.MakineNo, this);
            f.exec();
            k->BaglantiyiKes();
        });
}
