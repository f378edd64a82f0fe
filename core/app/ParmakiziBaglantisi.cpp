/*
 * Sets the personnel card's fingerprint hook, which opens the enrolment form modally for the given
 * card number.
 */
#include "core/app/ParmakiziBaglantisi.h"

#include "core/PersonelUnit.h"
#include "core/app/KomutlarUnit.h"
#include "platform/devices/TerminalLink.h"
#include "platform/files/ProgramFolder.h"
#include "terminals/ParmakiziKayitUnit.h"

void KartParmakiziBagla(TPersonelForm &kart)
{
    kart.ParmakiziKayitAc = [](QWidget *parent, int kayitKartNo) {
        // The device endpoints are reloaded from Ayarlar.ini on every click, so edits to the file
        // apply without a restart.
        DeviceEndpoints::loadIni(ProgramFolder::file(QStringLiteral("Ayarlar.ini")));
        FormModalAc<TParmakiziKayitForm>(parent,
                                         [kayitKartNo](TParmakiziKayitForm &f) { f.KayitKartNo = kayitKartNo; });
    };
}
