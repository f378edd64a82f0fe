/*
 * Installs a hook that builds the message-plan form from the data module's connection name and SMS
 * switch. A QPointer makes the hook and the form's signal handler do nothing once the data module
 * is destroyed.
 */
#include "core/app/MesajPlanBaglantisi.h"

#include "attendance/MesajPlanUnit.h"
#include "core/DatalarUnit.h"
#include "core/app/AnaFormUnit.h"

#include <QPointer>

void MesajPlanlariniBagla(TAnaForm &anaForm, TDatalar &datalar)
{
    QPointer<TDatalar> d(&datalar);
    anaForm.setMesajPlanKancasi([d](TAnaForm &f) -> QWidget * {
        if (!d)
            return nullptr;
        auto *form = new TMesajPlanForm(&f, d->Baglanti.ad);
        form->setSmsGonderimAcik(d->SMSGonderimAcik);
        QObject::connect(form, &TMesajPlanForm::smsGonderimDegisti, form, [d](bool acik) {
            if (d)
                d->SMSGonderimAcik = acik;
        });
        form->ZamanlayiciAc();
        return form;
    });
}
