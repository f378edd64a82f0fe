/*
 * Builds and runs the overtime plan screen: request controls at the top, an editable grid over
 * fazla_mesai_planlari below, and a navigator to move through and post its rows. "Listele" first
 * posts any pending grid edit, then hands the request to MesaiPlanDeposu::Listele, and on success
 * reopens the grid's model with MesaiPlanDeposu::ListeSorgusu, so the grid shows the day as
 * written. Closing goes through done, which posts pending edits and removes placeholders before
 * the dialog may close. The radio choice enables the time controls, which only a new window uses.
 */
#include "attendance/MesaiPlanUnit.h"

#include "attendance/MesaiPlanDeposu.h"
#include "core/FormParcalari.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

TMesaiPlanForm::TMesaiPlanForm(QWidget *parent, const QString &baglanti)
    : FormBase(parent, FormBase::Secenekler()), m_baglanti(baglanti)
{
    setObjectName(QStringLiteral("MesaiPlanForm"));
    setWindowTitle(QStringLiteral("Fazla Mesai Planları"));

    PersonelSecimButon = Adli(new QPushButton(QStringLiteral("Personel Seçimi"), this), "PersonelSecimButon");
    SecimLabel = Adli(new QLabel(QStringLiteral("Tüm personel"), this), "SecimLabel");
    TarihEdit = Adli(new QDateEdit(QDate::currentDate(), this), "TarihEdit");
    TarihEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    TarihEdit->setCalendarPopup(true);
    AciklamaEdit = Adli(new QLineEdit(this), "AciklamaEdit");
    AciklamaEdit->setMaxLength(50);
    IslemSecimBox = Adli(new QGroupBox(this), "IslemSecimBox");
    ListeleSecim = Adli(new QRadioButton(QStringLiteral(" Mevcut Kayıtları Listele"), IslemSecimBox), "ListeleSecim");
    YeniKayitSecim = Adli(new QRadioButton(QStringLiteral(" Yeni Kayıt Oluştur"), IslemSecimBox), "YeniKayitSecim");
    // The group's ids are the Islem values, so ListeleButonClick turns checkedId straight into an
    // Islem.
    m_islemler = new QButtonGroup(this);
    m_islemler->addButton(ListeleSecim, MesaiPlanDeposu::MevcutKayitlar);
    m_islemler->addButton(YeniKayitSecim, MesaiPlanDeposu::YeniKayit);
    ListeleSecim->setChecked(true);
    BaslaSaatEdit = Adli(new QTimeEdit(QTime(0, 0), this), "BaslaSaatEdit");
    BitisSaatEdit = Adli(new QTimeEdit(QTime(0, 0), this), "BitisSaatEdit");
    for (QTimeEdit *e : {BaslaSaatEdit, BitisSaatEdit})
        e->setDisplayFormat(QStringLiteral("HH:mm"));
    KayitVarsaSilBox = Adli(new QCheckBox(QStringLiteral("Kayıt varsa sil"), this), "KayitVarsaSilBox");
    ListeleButon = Adli(new QPushButton(QStringLiteral("Listele"), this), "ListeleButon");
    KapatButon = Adli(new QPushButton(QStringLiteral("Kapat"), this), "KapatButon");
    // These buttons are not auto-default, so focusing one of them does not make Enter press it.
    for (QPushButton *b : {PersonelSecimButon, ListeleButon, KapatButon})
        b->setAutoDefault(false);

    // The model is given its SQL only in ListeleButonClick; the table name and key name where
    // edited rows belong.
    MesaiTable = new DatasetModel(QStringLiteral("MesaiTable"), baglanti, QString(), 0, this);
    MesaiTable->setTableName(QStringLiteral("fazla_mesai_planlari"));
    MesaiTable->setPrimaryKey(QStringLiteral("id"));
    MesaiGrid = Adli(new DataGrid(this), "MesaiGrid");
    // Only Basla, Bitis and Aciklama can be edited; the card, the name and the day come from the
    // listing.
    MesaiGrid->setColumns({
        GridColumn(QStringLiteral("KartNo"), QStringLiteral("Kart No")).readOnly().width(80),
        GridColumn(QStringLiteral("Adi"), QStringLiteral("Adı")).readOnly().width(110),
        GridColumn(QStringLiteral("Soyadi"), QStringLiteral("Soyadı")).readOnly().width(110),
        GridColumn(QStringLiteral("Tarih"), QStringLiteral("Tarih")).readOnly().formatted(ColumnFormat::Date),
        GridColumn(QStringLiteral("Basla"), QStringLiteral("Başlangıç")).formatted(ColumnFormat::Time).width(80),
        GridColumn(QStringLiteral("Bitis"), QStringLiteral("Bitiş")).formatted(ColumnFormat::Time).width(80),
        GridColumn(QStringLiteral("Aciklama"), QStringLiteral("Açıklama")).width(220),
    });
    MesaiGrid->setModel(MesaiTable);
    MesaiGrid->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    MesaiGrid->view()->horizontalHeader()->setStretchLastSection(true);
    Navigator = Adli(new DatasetNavigator(this), "Navigator");
    // A plan belongs to a person: new ones come from "Listele", not from an empty row.
    Navigator->setGorunenDugmeler(DatasetNavigator::Dugmeler(DatasetNavigator::Hepsi) &
                                  ~DatasetNavigator::Dugmeler(DatasetNavigator::Ekle));
    Navigator->setDataset(MesaiTable);

    auto *ust = new QFormLayout;
    auto *secim = new QHBoxLayout;
    secim->addWidget(PersonelSecimButon);
    secim->addWidget(SecimLabel, 1);
    ust->addRow(secim);
    TarihLabel = EtiketliSatir(ust, TarihEdit, QStringLiteral("Tarih :"));
    AciklamaLabel = EtiketliSatir(ust, AciklamaEdit, QStringLiteral("Açıklama :"));
    auto *islemDuzen = new QVBoxLayout(IslemSecimBox);
    islemDuzen->addWidget(ListeleSecim);
    islemDuzen->addWidget(YeniKayitSecim);
    auto *saatler = new QFormLayout;
    BaslaSaatLabel = EtiketliSatir(saatler, BaslaSaatEdit, QStringLiteral("FM Başlangıç Saati :"));
    BitisSaatLabel = EtiketliSatir(saatler, BitisSaatEdit, QStringLiteral("FM Bitiş Saati :"));
    saatler->addRow(QString(), KayitVarsaSilBox);
    auto *secenekler = new QHBoxLayout;
    secenekler->addLayout(ust, 1);
    secenekler->addWidget(IslemSecimBox);
    secenekler->addLayout(saatler);
    auto *dugmeler = new QVBoxLayout;
    dugmeler->addWidget(ListeleButon);
    dugmeler->addStretch(1);
    secenekler->addLayout(dugmeler);
    auto *alt = new QHBoxLayout;
    alt->addWidget(Navigator, 1);
    alt->addWidget(KapatButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(secenekler);
    duzen->addWidget(MesaiGrid, 1);
    duzen->addLayout(alt);
    resize(900, 560);

    connect(PersonelSecimButon, &QPushButton::clicked, this, &TMesaiPlanForm::PersonelSecimButonClick);
    connect(m_islemler, &QButtonGroup::idClicked, this, [this] { IslemSecimBoxClick(); });
    connect(ListeleButon, &QPushButton::clicked, this, &TMesaiPlanForm::ListeleButonClick);
    connect(KapatButon, &QPushButton::clicked, this, &TMesaiPlanForm::accept);
    // A failed post of an edited row is shown as an error carrying the model's text.
    connect(MesaiTable, &DatasetModel::postFailed, this, [this](int, const QString &e) { hata(e); });
    // setChecked above emits no click, so the first enabling is done here: with a listing chosen,
    // the time controls start disabled.
    IslemSecimBoxClick();
}

TMesaiPlanForm::~TMesaiPlanForm() = default;

void TMesaiPlanForm::PersonelSecimButonClick()
{
    // A cancelled personnel dialog leaves the earlier selection and its label as they were.
    m_secim.sec(this, SecimLabel);
}

void TMesaiPlanForm::IslemSecimBoxClick()
{
    const bool yeni = m_islemler->checkedId() == MesaiPlanDeposu::YeniKayit;
    for (QWidget *w : {static_cast<QWidget *>(BaslaSaatEdit), static_cast<QWidget *>(BitisSaatEdit),
                       static_cast<QWidget *>(KayitVarsaSilBox), static_cast<QWidget *>(BaslaSaatLabel),
                       static_cast<QWidget *>(BitisSaatLabel)})
        w->setEnabled(yeni);
    // The isVisible check keeps the constructor's call from moving focus; a user who switches to a
    // new window lands in the start time.
    if (yeni && isVisible())
        BaslaSaatEdit->setFocus();
}

void TMesaiPlanForm::ListeleButonClick()
{
    // What is typed into the grid is written before the day is listed again.
    if (!Navigator->bekleyeniKaydet())
        return;
    // The request copies every control as it stands; for a listing, Listele does not use the times
    // or the deletion box.
    MesaiPlanDeposu::Istek istek;
    istek.tarih = TarihEdit->date();
    istek.secimVar = m_secim.var;
    istek.secim = m_secim.idler;
    istek.islem = MesaiPlanDeposu::Islem(m_islemler->checkedId());
    istek.aciklama = AciklamaEdit->text();
    istek.basla = BaslaSaatEdit->time();
    istek.bitis = BitisSaatEdit->time();
    istek.kayitVarsaSil = KayitVarsaSilBox->isChecked();
    MesaiPlanDeposu::Red red = MesaiPlanDeposu::RedYok;
    QString e;
    // False means a database error. A refusal comes back as true with red set, and nothing has
    // been written in that case.
    if (!MesaiPlanDeposu::Listele(Db::connection(m_baglanti), istek, &red, &e)) {
        hata(e);
        return;
    }
    if (red != MesaiPlanDeposu::RedYok) {
        Mesaj::uyari(MesaiPlanDeposu::RedMetni(red), QStringLiteral("UYARI"), this);
        // The missing-time refusal puts the cursor where the start time is typed.
        if (red == MesaiPlanDeposu::SaatYok)
            BaslaSaatEdit->setFocus();
        return;
    }
    QVariantList baglar;
    // The model is closed, given the day's query and its bound date, and opened again, so the grid
    // shows the rows Listele just wrote.
    MesaiTable->close();
    MesaiTable->setSql(MesaiPlanDeposu::ListeSorgusu(istek, &baglar));
    MesaiTable->setBindValues(baglar);
    if (!MesaiTable->open(&e)) {
        hata(e);
        return;
    }
    // The navigator is bound to the grid after every open, with Basla's index looked up in the
    // freshly opened model.
    Navigator->setGrid(MesaiGrid, MesaiTable->fieldIndex(QStringLiteral("Basla")));
}

void TMesaiPlanForm::done(int sonuc)
{
    // If a pending edit cannot be posted, the close is dropped and the screen stays open.
    if (!Navigator->bekleyeniKaydet())
        return;
    QString e;
    // Placeholders are removed only while the connection is open; a failure is reported, but the
    // screen still closes.
    if (Db::connection(m_baglanti).isOpen() && !MesaiPlanDeposu::YerTutuculariSil(Db::connection(m_baglanti), &e))
        hata(e);
    FormBase::done(sonuc);
}

void TMesaiPlanForm::hata(const QString &metin)
{
    Mesaj::hata(metin, QString(), this);
}
