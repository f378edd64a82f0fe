#include "core/app/RaporBaglantisi.h"

#include "attendance/HareketRaporUnit.h"
#include "attendance/RaporGoruntuleyici.h"
#include "attendance/RaporUnit.h"
#include "core/DatalarUnit.h"
#include "core/app/AnaFormUnit.h"
#include "core/app/KomutlarUnit.h"

#include <QPointer>

void RaporEkraniniBagla(TAnaForm &anaForm, TDatalar &datalar)
{
    QPointer<TAnaForm> ana(&anaForm);
    auto *form = new TRaporForm(&anaForm, datalar.Baglanti.ad);
    TRaporForm::anaSayfaAlani = [ana]() -> QRect {
        if (!ana)
            return {};
        const QWidget *h = ana->html();
        return {h->mapToGlobal(QPoint(0, 0)), h->size()};
    };
    TRaporForm::anaSayfayaKopyala = [ana](const QString &metin) {
        if (!ana)
            return;
        // A long report shows its beginning at once and is laid out whole on the layout thread.
        ana->html()->setHtml(metin);
        ana->html()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    };
    anaForm.islemBagla(QStringLiteral("RaporAC"), [form] { form->exec(); });
    // "Hareketler": a new movement report screen for every click (no permission check).
    anaForm.islemBagla(QStringLiteral("OzelHareketRaporButon"), [ana] {
        if (ana)
            FormModalAc<THareketRaporForm>(ana);
    });
}
