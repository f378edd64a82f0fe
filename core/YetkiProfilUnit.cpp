/*
 * Builds the shared permission-profile editor: the profile list and its navigator on the left, and
 * on the right the name field and one check box per right column of the profile kind, all bound
 * through one field binder to the same dataset. The constructor creates the boxes, but they are
 * laid out only when a subclass calls kutulariYerlestir. KutulariEtkinlestir applies the enable
 * rules again whenever the current row, a reset or any data of the model changes, and on each show
 * after the dataset is opened or refreshed. Closing first writes a pending edit through the
 * navigator.
 */
#include "core/YetkiProfilUnit.h"

#include "core/FormParcalari.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

using namespace KullaniciDeposu;

TYetkiProfilForm::TYetkiProfilForm(ProfilTuru tur, const QString &baglanti, QWidget *parent)
    : FormBase(parent), m_tur(tur)
{
    ProfilTable = new DatasetModel(QStringLiteral("ProfilTable"), baglanti, QString(), 0, this);
    // ProfilTablosuHazirla prepares the dataset for this profile kind before any grid, navigator
    // or binder is attached to it.
    ProfilTablosuHazirla(*ProfilTable, tur);

    ProfilGrid = new DataGrid(this);
    ProfilGrid->setObjectName(QStringLiteral("ProfilGrid"));
    ProfilGrid->setColumns({GridColumn(QStringLiteral("id"), QStringLiteral("ID")).readOnly().width(50),
                            GridColumn(QStringLiteral("YetkiAdi"), QStringLiteral("Yetki Adı")).readOnly()});
    ProfilGrid->view()->horizontalHeader()->setStretchLastSection(true);
    ProfilGrid->setModel(ProfilTable);
    Navigator = new DatasetNavigator(this);
    Navigator->setObjectName(QStringLiteral("Navigator"));
    Navigator->setDataset(ProfilTable);
    Navigator->setGrid(ProfilGrid);

    YetkiAdiEdit = new QLineEdit(this);
    YetkiAdiEdit->setObjectName(QStringLiteral("YetkiAdiEdit"));
    // Program profiles allow a 30-character name; the other kind allows 20.
    YetkiAdiEdit->setMaxLength(tur == ProfilTuru::Program ? 30 : 20);
    Baglayici = new FieldBinder(this);
    Baglayici->setObjectName(QStringLiteral("Baglayici"));
    Baglayici->setDataset(ProfilTable);
    Baglayici->bind(YetkiAdiEdit, QStringLiteral("YetkiAdi"));

    // Boxes are kept by column name, so kutu(), the placement and the enable rules all find the
    // same box; each box's object name is the column followed by "Box".
    for (const YetkiKutusu &k : YetkiKutulari(tur)) {
        const QString sutun = QString::fromLatin1(k.sutun);
        auto *kutu = new QCheckBox(QString::fromUtf8(k.baslik), this);
        kutu->setObjectName(sutun + QStringLiteral("Box"));
        Baglayici->bind(kutu, sutun);
        m_kutular.insert(sutun, kutu);
    }

    auto *ad = new QFormLayout;
    YetkiAdiLabel = EtiketliSatir(ad, YetkiAdiEdit, QStringLiteral("Yetki Adı :"));
    m_kutuDuzeni = new QGridLayout;
    m_kutuDuzeni->setHorizontalSpacing(24);
    auto *sag = new QVBoxLayout;
    sag->addLayout(ad);
    sag->addLayout(m_kutuDuzeni);
    sag->addStretch(1);
    auto *sol = new QVBoxLayout;
    sol->addWidget(ProfilGrid, 1);
    sol->addWidget(Navigator);
    auto *duzen = new QHBoxLayout(this);
    duzen->addLayout(sol, 1);
    duzen->addLayout(sag, 3);

    // The rules follow the profile shown and every tick of a box.
    connect(ProfilTable, &DatasetModel::currentChanged, this, &TYetkiProfilForm::KutulariEtkinlestir);
    connect(ProfilTable, &QAbstractItemModel::modelReset, this, &TYetkiProfilForm::KutulariEtkinlestir);
    connect(ProfilTable, &QAbstractItemModel::dataChanged, this, &TYetkiProfilForm::KutulariEtkinlestir);
    // The boxes beside the list are where a profile is edited: a new one starts with its name.
    Navigator->setIslem(DatasetNavigator::Ekle, [this] {
        // The focus moves to the name only when appending is allowed and appendRow gives a row
        // index of 0 or more.
        if (ProfilTable->canAppend() && ProfilTable->appendRow() >= 0)
            YetkiAdiEdit->setFocus();
    });
    Navigator->setIslem(DatasetNavigator::Duzenle, [this] { YetkiAdiEdit->setFocus(); });
}

TYetkiProfilForm::~TYetkiProfilForm() = default;

void TYetkiProfilForm::kutulariYerlestir(const QStringList &sutunBaslari)
{
    // sutun starts at -1, so the first box always opens column 0; each box named in sutunBaslari
    // moves to the next column and back to row 0. With headers {B, D} and boxes A, B, C, D, E, A
    // goes to column 0, B and C to column 1, and D and E to column 2.
    int sutun = -1, satir = 0;
    for (const YetkiKutusu &k : YetkiKutulari(m_tur)) {
        const QString ad = QString::fromLatin1(k.sutun);
        if (sutun < 0 || sutunBaslari.contains(ad)) {
            ++sutun;
            satir = 0;
        }
        // A box that needs a parent box stands indented under it.
        auto *yer = new QHBoxLayout;
        if (!EtiketEbeveyni(m_tur, k.etiket).isEmpty())
            yer->addSpacing(20);
        yer->addWidget(m_kutular.value(ad), 1);
        m_kutuDuzeni->addLayout(yer, satir++, sutun);
    }
}

void TYetkiProfilForm::KutulariEtkinlestir()
{
    const int r = ProfilTable->currentRow();
    // With no current row (r below 0) every column counts as unticked. A box with a parent takes
    // its parent's column value; a box without one passes false.
    auto isaretli = [this, r](const QString &sutun) { return r >= 0 && ProfilTable->value(r, sutun).toInt() != 0; };
    const bool tam = isaretli(QStringLiteral("TamYetkili"));
    for (const YetkiKutusu &k : YetkiKutulari(m_tur)) {
        const QString ebeveyn = EtiketEbeveyni(m_tur, k.etiket);
        Baglayici->setEditable(m_kutular.value(QString::fromLatin1(k.sutun)),
                               KutuKullanilabilir(k.etiket, tam, !ebeveyn.isEmpty() && isaretli(ebeveyn)));
    }
}

void TYetkiProfilForm::showEvent(QShowEvent *event)
{
    QString hata;
    // An open dataset is refreshed so that profiles written elsewhere show up, and a closed one is
    // opened. Either failure is reported, and the form still shows with the rules applied.
    if (ProfilTable->isOpen() ? !ProfilTable->refresh(&hata) : !ProfilTable->open(&hata))
        Mesaj::hata(hata, QString(), this);
    KutulariEtkinlestir();
    FormBase::showEvent(event);
}

void TYetkiProfilForm::done(int sonuc)
{
    // bekleyeniKaydet answers false when a pending edit could not be written, and the editor then
    // stays open.
    if (!Navigator->bekleyeniKaydet())
        return;
    FormBase::done(sonuc);
}
