/*
 * Edits the current work group's extra calculations in a grid bound to the data module's
 * EkHesapTable, with a navigator for moving between and saving rows. Each row names three payroll
 * items: the item, where it is taken from and where it is added. Each item has a multiplier and a
 * wage code. Kopyala saves pending edits, asks for a source group, copies that group's rows into
 * the current one through PlanDeposu and refreshes the table. Closing also saves pending edits
 * first and keeps the form open if that fails.
 */
#include "attendance/EkHesapUnit.h"

#include "attendance/EkHesapKopyalaUnit.h"
#include "attendance/PlanDeposu.h"
#include "core/DatalarUnit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// When no data module is passed, the global Datalar is used.
TEkHesapForm::TEkHesapForm(QWidget *parent, TDatalar *datalar) : FormBase(parent), m_d(datalar ? datalar : Datalar)
{
    setObjectName(QStringLiteral("EkHesapForm"));
    setWindowTitle(QStringLiteral("Ek Hesaplar"));
    // By default the group choice is shown modally. Tests can replace this function to answer
    // without a window.
    kopyalaDialogunuAc = [](TEkHesapKopyalaForm &f) { return f.exec(); };
    BaslikLabel =
        new QLabel(QStringLiteral("Eksik çalışmaların Fazla mesailerden düşülmesi için gereken hesaplar"), this);
    BaslikLabel->setObjectName(QStringLiteral("BaslikLabel"));
    auto bordro = [this](const char *alan, const char *baslik) {
        // Each payroll column stores an id and shows that item's BordroAdi, looked up in
        // BordroAlanTable.
        return GridColumn(QLatin1String(alan), QString::fromUtf8(baslik))
            .lookup(&m_d->BordroAlanTable, QStringLiteral("id"), QStringLiteral("BordroAdi"))
            .width(150);
    };
    // Multipliers are shown with two decimals; a typed one keeps up to five.
    auto carpan = [](const char *alan) {
        return GridColumn(QLatin1String(alan), QStringLiteral("Çarpan"))
            .formatted(ColumnFormat::Number, 2)
            .typedWith(5)
            .width(70);
    };
    auto ucret = [](const char *alan) {
        // Wage columns show names from PlanDeposu's wage code list instead of the stored code.
        return GridColumn(QLatin1String(alan), QStringLiteral("Ücret")).lookup(PlanDeposu::UcretKodlari()).width(110);
    };
    EkHesapGrid = new DataGrid(this);
    EkHesapGrid->setObjectName(QStringLiteral("EkHesapGrid"));
    EkHesapGrid->setColumns({GridColumn(QStringLiteral("SiraNo"), QStringLiteral("S.No")).width(50),
                             bordro("BordroID", "Bordro Alanı"), carpan("BordroCarpan"), ucret("BordroUcret"),
                             bordro("NeredenID", "Nereden Kesilecek"), carpan("NeredenCarpan"), ucret("NeredenUcret"),
                             bordro("NereyeID", "Nereye Eklenecek"), carpan("NereyeCarpan"), ucret("NereyeUcret")});
    EkHesapGrid->setModel(&m_d->EkHesapTable);
    EkHesapNavigator = new DatasetNavigator(this);
    EkHesapNavigator->setObjectName(QStringLiteral("EkHesapNavigator"));
    EkHesapNavigator->setDataset(&m_d->EkHesapTable);
    // qMax keeps the column index passed to the navigator at 0 or above.
    EkHesapNavigator->setGrid(EkHesapGrid, qMax(0, m_d->EkHesapTable.fieldIndex(QStringLiteral("SiraNo"))));
    KopyalaButon = new QPushButton(QStringLiteral("Kopyala"), this);
    KopyalaButon->setObjectName(QStringLiteral("KopyalaButon"));
    KapatButon = new QPushButton(QStringLiteral("Kapat"), this);
    KapatButon->setObjectName(QStringLiteral("KapatButon"));
    // With autoDefault off, Enter while editing the grid does not press Kopyala or Kapat.
    for (QPushButton *b : {KopyalaButon, KapatButon})
        b->setAutoDefault(false);
    auto *alt = new QHBoxLayout;
    alt->addWidget(EkHesapNavigator, 1);
    alt->addWidget(KopyalaButon);
    alt->addWidget(KapatButon);
    auto *l = new QVBoxLayout(this);
    l->addWidget(BaslikLabel);
    l->addWidget(EkHesapGrid, 1);
    l->addLayout(alt);
    resize(1100, 420);
    connect(KopyalaButon, &QPushButton::clicked, this, &TEkHesapForm::KopyalaButonClick);
    connect(KapatButon, &QPushButton::clicked, this, &TEkHesapForm::accept);
    // Save failures of the table are shown over this form. The connection ends when the form is
    // destroyed.
    connect(&m_d->EkHesapTable, &DatasetModel::postFailed, this,
            [this](int, const QString &e) { Mesaj::hata(e, QString(), this); });
}

void TEkHesapForm::KopyalaButonClick()
{
    // Unsaved rows are saved first, so the copy and the refresh that follows cannot lose them.
    if (!EkHesapNavigator->bekleyeniKaydet())
        return;
    // The target is the group that is current in the data module's GrupTable. A value of 0 or
    // below counts as no group, and nothing is copied.
    const int hedef = m_d->GrupTable.fieldValue(QStringLiteral("ID")).toInt();
    TEkHesapKopyalaForm secim(this, m_d->Baglanti.ad);
    if (kopyalaDialogunuAc(secim) != QDialog::Accepted || secim.secilenGrup() <= 0 || hedef <= 0)
        return;
    QString e;
    if (!PlanDeposu::EkHesapKopyala(m_d->Baglanti.db(), hedef, secim.secilenGrup(), &e))
        Mesaj::hata(e, QString(), this);
    // The table is refreshed even after a failed copy, so the grid shows what the database holds.
    m_d->EkHesapTable.refresh();
}

void TEkHesapForm::done(int sonuc)
{
    // This covers Kapat and every other close that goes through done. A failed save returns early
    // and keeps the form open.
    if (!EkHesapNavigator->bekleyeniKaydet())
        return;
    FormBase::done(sonuc);
}
