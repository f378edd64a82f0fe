/*
 * Builds the bulk meal price form: a date and five amount fields, one labelled row each, all
 * handed to the base with `yerlestir`. BaslatButonClick turns the fields into one `UcretIstegi`.
 * It stops at the first refused amount and focuses it. It then checks the request with
 * `UcretKontrol` and passes `UcretUygula` to the base's `calistir` for the chosen persons. A
 * double click on the background fills in defaults first.
 */
#include "terminals/YemekhaneUcretUnit.h"

#include "core/FormParcalari.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberText.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

TYemekhaneUcretForm::TYemekhaneUcretForm(QWidget *parent, const QString &baglanti)
    : TTopluYemekTabani(parent, "YemekhaneUcretForm", QStringLiteral("Yemekhane Toplu Ücret Atama"), baglanti)
{
    TarihEdit = Adli(new DateEdit(this), "TarihEdit");
    auto *f = new QFormLayout;
    EtiketliSatir(f, TarihEdit, QStringLiteral("Tarih : "));
    // An amount with up to five decimals, typed with a comma or a point.
    QList<QWidget *> girdiler{TarihEdit};
    for (int n = 0; n < 5; ++n) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Ucret%1Edit").arg(n + 1));
        e->setAlignment(Qt::AlignRight); // typed as NumberText reads it
        UcretEditleri[n] = e;
        girdiler << e;
        EtiketliSatir(f, e, QStringLiteral("Ücret - %1 :").arg(n + 1));
    }
    yerlestir(f, girdiler);
    resize(420, 340);
}

// The defaults are set before the base class handles the double click.
void TYemekhaneUcretForm::mouseDoubleClickEvent(QMouseEvent *event)
{
    FormDblClick();
    TTopluYemekTabani::mouseDoubleClickEvent(event);
}

void TYemekhaneUcretForm::FormDblClick()
{
    TumPersonelBox->setChecked(true);
    TarihEdit->setValue(QDate::currentDate());
}

void TYemekhaneUcretForm::BaslatButonClick()
{
    YemekhaneDeposu::UcretIstegi i;
    i.tarih = TarihEdit->value();
    for (int n = 0; n < 5; ++n) {
        // "36.500,50" or "36500.50"; a text that is no amount is refused, never taken as another.
        const NumberText::Reading r = NumberText::read(UcretEditleri[n]->text(), 5);
        if (r.refused()) {
            Mesaj::uyari(r.message, QStringLiteral("UYARI"), this);
            UcretEditleri[n]->setFocus();
            return;
        }
        // A text that is neither refused nor a number leaves that slot at `UcretIstegi`'s default.
        if (r.isNumber())
            i.ucretler[n] = Tutar::metinden(r.value);
    }
    i.kisiler = kisiSecimi();
    // A non-empty text from `UcretKontrol` is a refusal, shown as a warning; nothing runs.
    if (const QString red = YemekhaneDeposu::UcretKontrol(i); !red.isEmpty()) {
        Mesaj::uyari(red, QStringLiteral("UYARI"), this);
        return;
    }
    // Without persons nothing happens.
    if (!i.kisiler.secildi())
        return;
    // The lambda captures the request by value, so it stays valid for as long as `calistir` keeps
    // the job.
    calistir(i.kisiler, [i](QSqlDatabase db, const QList<qint64> &kisiler, int *yapilan, QString *hata,
                            const YemekhaneDeposu::Ilerleme &ilerleme) {
        return YemekhaneDeposu::UcretUygula(db, i, kisiler, yapilan, hata, ilerleme);
    });
}
