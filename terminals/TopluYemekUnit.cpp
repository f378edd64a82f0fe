/*
 * Builds the bulk meal-right form on top of TTopluYemekTabani. The constructor lays out the date
 * range, meal, amount and delete box. Each show reloads the meal list from the database. The start
 * button packs the fields into a TopluHakIstegi, checks it with YemekhaneDeposu::TopluHakKontrol
 * and hands the chosen persons to the base's calistir with a callback that applies the request.
 * When a run ends, bitti refreshes the shared meal-rights table if it is open.
 */
#include "terminals/TopluYemekUnit.h"

#include "core/DatalarUnit.h"
#include "core/FormParcalari.h"
#include "platform/db/Database.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

TTopluYemekForm::TTopluYemekForm(QWidget *parent, const QString &baglanti)
    : TTopluYemekTabani(parent, "TopluYemekForm", QStringLiteral("Toplu Yemek Hakkı Atama"), baglanti)
{
    BaslangicTarihEdit = Adli(new DateEdit(this), "BaslangicTarihEdit");
    BitisTarihEdit = Adli(new DateEdit(this), "BitisTarihEdit");
    OgunEdit = Adli(new QComboBox(this), "OgunEdit");
    OgunEdit->setMinimumContentsLength(20);
    MiktarEdit = Adli(new QLineEdit(QStringLiteral("1"), this), "MiktarEdit");
    // Allows at most nine digits and no sign or letters. Empty text is still accepted here, and
    // the text goes into the request unchanged.
    MiktarEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), MiktarEdit));
    HaklariSilBox = Adli(new QCheckBox(QStringLiteral("Atanan yemek haklarını sil"), this), "HaklariSilBox");
    auto *f = new QFormLayout;
    EtiketliSatir(f, BaslangicTarihEdit, QStringLiteral("Tarihinden : "));
    EtiketliSatir(f, BitisTarihEdit, QStringLiteral("Tarihine : "));
    EtiketliSatir(f, OgunEdit, QStringLiteral("Öğün : "));
    EtiketliSatir(f, MiktarEdit, QStringLiteral("Miktar : "));
    f->addRow(QString(), HaklariSilBox);
    yerlestir(f, {BaslangicTarihEdit, BitisTarihEdit, OgunEdit, MiktarEdit, HaklariSilBox});
    // Both dates start at today, so an untouched form covers a single day.
    const QDate bugun = QDate::currentDate();
    BaslangicTarihEdit->setValue(bugun);
    BitisTarihEdit->setValue(bugun);
    resize(480, 300);
}

void TTopluYemekForm::showEvent(QShowEvent *event)
{
    // The list is rebuilt on every show, so meals added since the last opening appear. Clearing
    // first keeps entries from doubling.
    OgunEdit->clear();
    QList<QPair<qint64, QString>> ogunler;
    QString e;
    // A load failure is reported, but the form still opens with only the blank entry.
    if (!YemekhaneDeposu::Ogunler(Db::connection(baglanti()), &ogunler, &e))
        Mesaj::hata(e, QString(), this);
    // The blank first entry carries id 0, so leaving it selected sends ogunId 0.
    OgunEdit->addItem(QString(), 0);
    for (const auto &[id, ad] : ogunler)
        OgunEdit->addItem(ad, id);
    TTopluYemekTabani::showEvent(event);
}

void TTopluYemekForm::BaslatButonClick()
{
    YemekhaneDeposu::TopluHakIstegi i;
    i.tarihinden = BaslangicTarihEdit->value();
    i.tarihine = BitisTarihEdit->value();
    i.ogunId = OgunEdit->currentData().toLongLong();
    i.miktar = MiktarEdit->text();
    i.haklariSil = HaklariSilBox->isChecked();
    i.kisiler = kisiSecimi();
    // A non-empty text from TopluHakKontrol is the reason for refusing, and nothing runs then.
    if (const QString red = YemekhaneDeposu::TopluHakKontrol(i); !red.isEmpty()) {
        Mesaj::uyari(red, QStringLiteral("UYARI"), this);
        return;
    }
    // The request is captured by value, so edits made to the form during the run do not reach it.
    // calistir supplies the connection, the person list, the progress callback and the
    // out-parameters.
    calistir(i.kisiler, [i](QSqlDatabase db, const QList<qint64> &kisiler, int *yapilan, QString *hata,
                            const YemekhaneDeposu::Ilerleme &ilerleme) {
        return YemekhaneDeposu::TopluHakUygula(db, i, kisiler, yapilan, hata, ilerleme);
    });
}

void TTopluYemekForm::bitti()
{
    // Datalar may be null or its table closed, so the refresh happens only when both are usable.
    if (Datalar && Datalar->YemekHaklariTable.isOpen())
        Datalar->YemekHaklariTable.refresh();
}
