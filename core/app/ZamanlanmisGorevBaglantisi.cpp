/*
 * Creates the scheduled-task form on the data module's connection and keeps it in the global
 * ZamanlanmisGorevForm for the whole run. It also gives the form a static transfer starter, which
 * reports whether a scheduled transfer started, was refused as busy, or could not start and why.
 * The window's timer hook opens the form's scheduler, and the ZamanlanmisGorevAC command shows the
 * same form after its permission check.
 */
#include "core/app/ZamanlanmisGorevBaglantisi.h"

#include "attendance/ZamanlanmisGorevUnit.h"
#include "core/DatalarUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "core/YetkiKontrol.h"
#include "core/app/AnaFormUnit.h"
#include "core/app/KomutlarUnit.h"
#include "terminals/TransferUnit.h"

// Busy is checked first, and a failed start is explained from the configured device kind. For
// example, TransferCihazTip 2 with no program path found and AktarimProgrami empty gives the
// not-found text with the built-in default name.
ZamanlanmisGorev::TransferBaslangici ZamanlanmisTransferiBaslat(const QString &parametre, QWidget *ebeveyn,
                                                                std::function<void()> bitti, QString *neden)
{
    using ZamanlanmisGorev::TransferBaslangici;
    if (VeriTransferiSuruyor())
        return TransferBaslangici::Mesgul;
    // The completion callback drops the transfer's boolean result and calls bitti only when it is
    // set.
    if (ZamanlanmisTransferBaslat(parametre, ebeveyn, [bitti](bool) {
            if (bitti)
                bitti();
        }))
        return TransferBaslangici::Basladi;
    switch (ProgramAyarlari.TransferCihazTip) {
    case 1:
        *neden = QStringLiteral("HwDevComm.dll dosyası program klasöründe bulunamadı.");
        break;
    case 2:
        *neden = AktarimProgramiYolu().isEmpty()
                     ? QStringLiteral("Aktarım programı bulunamadı: %1")
                           .arg(ProgramAyarlari.AktarimProgrami.isEmpty() ? QStringLiteral("Rosterlink")
                                                                          : ProgramAyarlari.AktarimProgrami)
                     : QStringLiteral("Aktarım programı başlatılamadı.");
        break;
    default:
        *neden = QStringLiteral("Transfer ayarlarındaki cihaz türünde (%1) zamanlanmış transfer yapılmaz.")
                     .arg(ProgramAyarlari.TransferCihazTip);
        break;
    }
    return TransferBaslangici::Yapilamadi;
}

void ZamanlanmisGorevleriBagla(TAnaForm &anaForm, TDatalar &datalar)
{
    auto *form = new TZamanlanmisGorevForm(&anaForm, datalar.Baglanti.ad);
    ZamanlanmisGorevForm = form;
    // The starter holds a QPointer, so once the window is destroyed the transfer gets a null
    // parent instead of a dangling one.
    QPointer<TAnaForm> ana(&anaForm);
    TZamanlanmisGorevForm::transferBaslatici = [ana](const QString &parametre, std::function<void()> bitti,
                                                     QString *neden) {
        return ZamanlanmisTransferiBaslat(parametre, ana, std::move(bitti), neden);
    };
    anaForm.setZamanlayiciKancasi([form](TAnaForm &) { form->ZamanlayiciAc(); });
    // The flags are looked up once, at binding, in the same table the other commands use, so this
    // command checks that table's entry (29).
    const QList<int> bayraklar = KomutYetkileri(QStringLiteral("ZamanlanmisGorevAC"));
    anaForm.islemBagla(QStringLiteral("ZamanlanmisGorevAC"), [&anaForm, form, bayraklar] {
        if (YetkiKontrol(bayraklar, &anaForm))
            BaslangicFormuAc(form);
    });
}
