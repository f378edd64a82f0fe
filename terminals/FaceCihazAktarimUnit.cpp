/*
 * The face-terminal transfer form builds on the common transfer form. Its constructor adds the
 * "clear after transfer" checkbox, hides the buttons for commands face terminals lack, and
 * connects the two library commands. aktarimiBaslat gathers the settings on the UI thread and runs
 * FaceCihazAktarimMotoru::Aktar as a background job through isBaslat; the finish callback logs any
 * error and calls aktarimSonu. komut runs one library command for the current terminal in the
 * background and reports the outcome in a message box.
 */
#include "terminals/FaceCihazAktarimUnit.h"

#include "core/FormParcalari.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/LogView.h"
#include "platform/ui/MessageBox.h"
#include "terminals/FaceCihazAktarimMotoru.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

TFaceCihazAktarimForm::TFaceCihazAktarimForm(QWidget *parent) : CihazAktarimTemeli(parent)
{
    setObjectName(QStringLiteral("FaceCihazAktarimForm"));
    setWindowTitle(QStringLiteral("Yüz Tanıma Cihazı - Rosterlink"));
    AktarimdanSonraSilBox =
        Adli(new QCheckBox(QStringLiteral("Aktarımdan sonra cihazdaki kayıtlar silinsin"), GenelSayfa),
             "AktarimdanSonraSilBox");
    sayfalariKur();
    genelDuzen->insertWidget(1, AktarimdanSonraSilBox);
    // The box starts from the stored setting; each click writes it back through
    // AktarimdanSonraSilBoxClick.
    AktarimdanSonraSilBox->setChecked(ProgramAyarlari.AktarimdanSonraSil);
    // Commands the face terminals do not have.
    for (QPushButton *b : {TarihSaatButon, HareketSilButon, CihazPersonelButon})
        b->hide();

    connect(BaglantiTestButon, &QPushButton::clicked, this, &TFaceCihazAktarimForm::BaglantiTestButonClick);
    connect(YetkiliSilButon, &QPushButton::clicked, this, &TFaceCihazAktarimForm::YetkiliSilButonClick);
    connect(AktarimdanSonraSilBox, &QCheckBox::clicked, this, &TFaceCihazAktarimForm::AktarimdanSonraSilBoxClick);
}

void TFaceCihazAktarimForm::AktarimdanSonraSilBoxClick()
{
    // The in-memory setting changes before it is stored, so it holds for this session even when
    // storing fails; that failure is only shown as an error.
    ProgramAyarlari.AktarimdanSonraSil = AktarimdanSonraSilBox->isChecked();
    QString hata;
    if (!CihazDeposu::AyarBoolYaz(QStringLiteral("Ayarlar"), QStringLiteral("AktarimdanSonraSil"),
                                  ProgramAyarlari.AktarimdanSonraSil, &hata))
        Mesaj::hata(hata, QString(), this);
}

void TFaceCihazAktarimForm::aktarimiBaslat()
{
    // The settings, including the checkbox state, are read here and captured by value, so the
    // background job touches no widget.
    FaceAktarimAyarlari a;
    a.DLLKlasoru = DLLKlasoru;
    a.AktarimDosyasi = AyarYolu(aktarimDosyasi());
    a.YedekDosyasi = CihazDeposu::GunlukYedekDosyasi(QDate::currentDate());
    a.FaceDurumTip = ProgramAyarlari.FaceDurumTip;
    a.AktarimdanSonraSil = AktarimdanSonraSilBox->isChecked();
    // With no transfer file, no job starts: the error is logged and the transfer is ended as
    // failed at once.
    if (a.AktarimDosyasi.isEmpty()) {
        LogMemo->append(QStringLiteral("Aktarım dosyası seçilmemiş"), LogView::Hata);
        aktarimSonu(false);
        return;
    }
    isBaslat(
        [this, a](RunContext &c) {
            // The engine lives only inside the job and uses the job's own database connection.
            FaceCihazAktarimMotoru m(c.db(), a);
            m.durdur = c.stopFlag();
            m.gunluk = [&c](const QString &s) { c.log(s); };
            // Status changes are posted to the UI thread, where durumYenile redraws the list.
            m.durumDegisti = [&c, this] { c.onUi([this] { durumYenile(); }); };
            FaceAktarimSonucu s;
            const bool ok = m.Aktar(&s);
            // The count is logged even when Aktar fails, since lines may have been written before
            // the failure.
            c.log(QStringLiteral("Aktarım dosyasına yazılan: %1").arg(s.satir));
            return ok ? true : c.fail(s.hatalar.join(QLatin1Char('\n')));
        },
        [this](const BackgroundRunner::Result &r) {
            // A failure with an empty error text logs nothing but still ends the transfer as
            // failed.
            if (!r.ok && !r.error.isEmpty())
                LogMemo->append(r.error, LogView::Hata);
            aktarimSonu(r.ok);
        });
}

void TFaceCihazAktarimForm::komut(const QString &komut, const QString &basarili)
{
    CihazKaydi c;
    // Without a current terminal nothing runs and nothing is shown.
    if (!guncelCihaz(&c))
        return;
    FaceAktarimAyarlari a;
    a.DLLKlasoru = DLLKlasoru;
    // The job always reports success, so the command's outcome reaches the finish callback only
    // through this shared flag.
    auto tamam = std::make_shared<bool>(false);
    isBaslat(
        [a, c, komut, tamam](RunContext &r) {
            *tamam = FaceCihazAktarimMotoru(r.db(), a).Komut(c, komut);
            return true;
        },
        [this, tamam, basarili](const BackgroundRunner::Result &) {
            // Any false from Komut, for either command, shows the same "connection failed"
            // message.
            if (*tamam)
                Mesaj::bilgi(basarili, QString(), this);
            else
                Mesaj::hata(QStringLiteral("Bağlantı Kurulamadı!!!"), QString(), this);
        });
}

void TFaceCihazAktarimForm::BaglantiTestButonClick()
{
    komut(QStringLiteral("GetDeviceInfo()"), QStringLiteral("Bağlantı Kuruldu"));
}

void TFaceCihazAktarimForm::YetkiliSilButonClick()
{
    komut(QStringLiteral("InitDeviceAdmin()"), QStringLiteral("Yönetici yetkileri kaldırıldı"));
}
