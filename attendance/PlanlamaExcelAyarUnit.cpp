/*
 * Builds a dialog with four boxes for where the shift-plan sheet keeps its dates (row, starting
 * column) and its card numbers (starting row, column). setKonumlar writes stored settings into the
 * boxes as plain numbers, and konumlar hands the four texts to ExceldenAlDeposu::KonumlariCoz
 * together with the previous settings, which does all the parsing. The dialog stores nothing
 * itself: Save accepts it and Cancel rejects it.
 */
#include "attendance/PlanlamaExcelAyarUnit.h"

#include "core/FormParcalari.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPlanlamaExcelAyarForm::TPlanlamaExcelAyarForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("PlanlamaExcelAyarForm"));
    setWindowTitle(QStringLiteral("Excel Sütun Satır Ayarları"));
    TarihSatirEdit = Adli(new QLineEdit(this), "TarihSatirEdit");
    TarihSutunEdit = Adli(new QLineEdit(this), "TarihSutunEdit");
    KartNoSatirEdit = Adli(new QLineEdit(this), "KartNoSatirEdit");
    KartNoSutunEdit = Adli(new QLineEdit(this), "KartNoSutunEdit");
    auto *form = new QFormLayout;
    TarihSatirLabel = EtiketliSatir(form, TarihSatirEdit, QStringLiteral("Tarihlerin Bulunduğu Satır :"));
    TarihSutunLabel = EtiketliSatir(form, TarihSutunEdit, QStringLiteral("Tarihlerin Başladığı Sütun :"));
    KartNoSatirLabel = EtiketliSatir(form, KartNoSatirEdit, QStringLiteral("Kart Numaralarının Başladığı Satır :"));
    KartNoSutunLabel = EtiketliSatir(form, KartNoSutunEdit, QStringLiteral("Kart Numaralarının Sütunu :"));
    // This call sets KaydetButon and IptalButon, so neither may be used above it.
    auto *dugmeler = TamamIptalSatiri(this, KaydetButon, IptalButon);
    KaydetButon->setText(QStringLiteral("Kaydet ve Kapat"));
    KaydetButon->setObjectName(QStringLiteral("KaydetButon"));
    // Pressing Return in any box triggers Save.
    KaydetButon->setDefault(true);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(form);
    duzen->addLayout(dugmeler);
    connect(KaydetButon, &QPushButton::clicked, this, &TPlanlamaExcelAyarForm::accept);
    connect(IptalButon, &QPushButton::clicked, this, &TPlanlamaExcelAyarForm::reject);
}

void TPlanlamaExcelAyarForm::setKonumlar(const ExceldenAlDeposu::Ayarlar &a)
{
    TarihSatirEdit->setText(QString::number(a.TarihSatir));
    TarihSutunEdit->setText(QString::number(a.TarihSutun));
    KartNoSatirEdit->setText(QString::number(a.KartNoSatir));
    KartNoSutunEdit->setText(QString::number(a.KartNoSutun));
}

// A box that cannot be read keeps its value from eski, so passing the settings last given to
// setKonumlar leaves unchanged anything that was mistyped.
ExceldenAlDeposu::Ayarlar TPlanlamaExcelAyarForm::konumlar(const ExceldenAlDeposu::Ayarlar &eski) const
{
    return ExceldenAlDeposu::KonumlariCoz(eski, TarihSatirEdit->text(), TarihSutunEdit->text(), KartNoSatirEdit->text(),
                                          KartNoSutunEdit->text());
}
