/*
 * Builds and drives the bulk money-entry screen for one Tur. istek() gathers the header fields and
 * mode buttons into a request. Listele passes that request to Calistir and then reloads the grid
 * through ListeSql. The grid edits the same table through a DatasetModel whose post and delete
 * hooks refuse rows not marked Yetkili. The ids of blank rows a run made are kept in m_bosSatirlar
 * from one run to the next and go to BoslariTemizle when the form closes. The Excel button opens a
 * separate import form with the same date, payroll item and permission field.
 */
#include "core/TopluAvansListeUnit.h"

#include "core/DatalarUnit.h"
#include "core/ExcelAvansUnit.h"
#include "core/GrupYetkisi.h"
#include "core/PersonelSecimUnit.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

using namespace TopluAvansListeDeposu;

namespace {

QLabel *etiket(QWidget *sahip, const char *ad, const QString &metin, QWidget *kontrol)
{
    // The label gets an object name and becomes its control's buddy, so a mnemonic in its text
    // moves focus to that control.
    auto *l = new QLabel(metin, sahip);
    l->setObjectName(QLatin1String(ad));
    l->setBuddy(kontrol);
    return l;
}

} // namespace

// The one-argument form opens the deductions variant.
TTopluAvansListeForm::TTopluAvansListeForm(QWidget *parent, const QString &baglanti)
    : TTopluAvansListeForm(Kesinti, parent, baglanti)
{}

TTopluAvansListeForm::TTopluAvansListeForm(Tur tur, QWidget *parent, const QString &baglanti)
    : FormBase(parent), m_tur(tur), m_baglanti(baglanti)
{
    kur();
}

TTopluAvansListeForm::~TTopluAvansListeForm() = default;

void TTopluAvansListeForm::kur()
{
    const bool ekGelir = m_tur == EkGelir;
    setObjectName(ekGelir ? QStringLiteral("TopluPrimListeForm") : QStringLiteral("TopluAvansListeForm"));
    setWindowTitle(ekGelir ? QStringLiteral("Prim ve Ek Kazançlar") : QStringLiteral("Avans ve Kesintiler"));
    // ExcelButonClick shows the import form only through this member, so replacing it changes how
    // that form is shown without touching the click handler. By default it runs the form modally.
    excelFormunuAc = [](TExcelAvansForm &f) { return f.exec(); };

    PersonelSecimButon = new QPushButton(QStringLiteral("Personel Seçimi"), this);
    PersonelSecimButon->setObjectName(QStringLiteral("PersonelSecimButon"));
    SecimLabel = new QLabel(QStringLiteral("Tüm personel"), this);
    SecimLabel->setObjectName(QStringLiteral("SecimLabel"));
    TarihEdit = new DateEdit(this);
    TarihEdit->setObjectName(QStringLiteral("TarihEdit"));
    // The screen starts with an invalid date, so Dogrula refuses a run until the user picks one.
    TarihEdit->setValue(QDate());
    AciklamaEdit = new QLineEdit(this);
    AciklamaEdit->setObjectName(QStringLiteral("AciklamaEdit"));
    AciklamaEdit->setMaxLength(100);
    BordroBox = new QComboBox(this);
    BordroBox->setObjectName(QStringLiteral("BordroBox"));
    BordroBox->setMinimumContentsLength(20);

    ModGrup = new QGroupBox(this);
    ModGrup->setObjectName(QStringLiteral("ModGrup"));
    ListeleRadio = new QRadioButton(QStringLiteral(" Mevcut Kayıtları Listele"), ModGrup);
    ListeleRadio->setObjectName(QStringLiteral("ListeleRadio"));
    OranRadio = new QRadioButton(QStringLiteral(" Oran Gir : %"), ModGrup);
    OranRadio->setObjectName(QStringLiteral("OranRadio"));
    MiktarRadio = new QRadioButton(QStringLiteral(" Miktar Gir :"), ModGrup);
    MiktarRadio->setObjectName(QStringLiteral("MiktarRadio"));
    UcretRadio = new QRadioButton(ekGelir ? QStringLiteral(" Ücret  Seç :") : QStringLiteral(" Ücret Seç :"), ModGrup);
    UcretRadio->setObjectName(QStringLiteral("UcretRadio"));
    ListeleRadio->setChecked(true);
    OranEdit = new QLineEdit(ModGrup);
    OranEdit->setObjectName(QStringLiteral("OranEdit"));
    OranEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter); // typed as NumberText reads it
    MiktarEdit = new QLineEdit(ModGrup);
    MiktarEdit->setObjectName(QStringLiteral("MiktarEdit"));
    MiktarEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter); // typed as NumberText reads it
    UcretBox = new QComboBox(ModGrup);
    UcretBox->setObjectName(QStringLiteral("UcretBox"));
    for (int i = 1; i <= 5; ++i)
        UcretBox->addItem(QStringLiteral("Diğer Ücret - %1").arg(i), i);
    UcretBox->setCurrentIndex(0);
    // ModDegisti shows this box only in UcretSec mode.
    SilBox = new QCheckBox(QStringLiteral("Kayıt varsa sil"), ModGrup);
    SilBox->setObjectName(QStringLiteral("SilBox"));
    auto *mod = new QGridLayout(ModGrup);
    mod->addWidget(ListeleRadio, 0, 0, 1, 2);
    mod->addWidget(OranRadio, 1, 0);
    mod->addWidget(OranEdit, 1, 1);
    mod->addWidget(MiktarRadio, 2, 0);
    mod->addWidget(MiktarEdit, 2, 1);
    mod->addWidget(UcretRadio, 3, 0);
    mod->addWidget(UcretBox, 3, 1);
    mod->addWidget(SilBox, 4, 1);

    ListeleButon = new QPushButton(QStringLiteral("Listele"), this);
    ListeleButon->setObjectName(QStringLiteral("ListeleButon"));
    ExcelButon = new QPushButton(QStringLiteral("Excel'den Al"), this);
    ExcelButon->setObjectName(QStringLiteral("ExcelButon"));
    DurumLabel = new QLabel(this);
    DurumLabel->setObjectName(QStringLiteral("DurumLabel"));
    for (QPushButton *b : {PersonelSecimButon, ListeleButon, ExcelButon})
        b->setAutoDefault(false);

    ParaTable = new DatasetModel(QStringLiteral("ParaTable"), m_baglanti, QString(), 0, this);
    // Lower case matches the table names the server runs with, and edits post back by the Id key.
    // The rows themselves come from the SQL that listele sets.
    ParaTable->setTableName(tablo(m_tur).toLower());
    ParaTable->setPrimaryKey(QStringLiteral("Id"));
    // A row of a person whose money rows the user may not change stays as it is.
    auto yetkili = [](DatasetModel &t, int satir, QString *neden) {
        // The flag is ListeSql's Yetkili column, which is 1 only when the change-permission
        // condition holds for the row's person.
        if (t.value(satir, QStringLiteral("Yetkili")).toInt() == 1)
            return true;
        *neden = QStringLiteral("Bu personelin kayıtlarını değiştirme yetkiniz yok.");
        return false;
    };
    // The same check guards both saving an edited row and deleting one.
    ParaTable->beforePost = yetkili;
    ParaTable->beforeDelete = yetkili;

    ParaGrid = new DataGrid(this);
    ParaGrid->setObjectName(QStringLiteral("ParaGrid"));
    GridColumn bordro(QStringLiteral("BordroId"), QStringLiteral("Bordro Alanı"));
    QList<BordroAlani> alanlar;
    QString hata;
    // If the payroll items cannot be read, the combo box and the grid's lookup both stay empty and
    // the screen still opens.
    if (BordroAlanlari(Db::connection(m_baglanti), &alanlar, &hata)) {
        QList<QPair<QVariant, QString>> l;
        for (const BordroAlani &a : alanlar) {
            BordroBox->addItem(a.ad, a.id);
            l.append({a.id, a.ad});
        }
        bordro.lookup(l);
    }
    // With no item selected, istek() gives bordroId -1, and Dogrula and ExcelButonClick ask the
    // user to choose one.
    BordroBox->setCurrentIndex(-1);
    // Only the amount, payroll item and description columns can be edited; the person and date
    // columns come from the run.
    ParaGrid->setColumns({
        GridColumn(QStringLiteral("Id"), QStringLiteral("K.No")).readOnly().width(60),
        GridColumn(QStringLiteral("KartNo"), QStringLiteral("Kart No")).readOnly().width(80),
        GridColumn(QStringLiteral("Adi"), QStringLiteral("Adı")).readOnly().width(110),
        GridColumn(QStringLiteral("Soyadi"), QStringLiteral("Soyadı")).readOnly().width(110),
        GridColumn(QStringLiteral("Tarih"), QStringLiteral("Tarih")).readOnly().formatted(ColumnFormat::Date).width(90),
        GridColumn(QStringLiteral("Ucret"), QStringLiteral("Miktar"))
            .formatted(ColumnFormat::Number, 2)
            .negativeAllowed()
            .width(90),
        bordro.width(140),
        GridColumn(QStringLiteral("Aciklama"), QStringLiteral("Açıklama")),
    });
    ParaGrid->setModel(ParaTable);
    ParaGrid->view()->horizontalHeader()->setStretchLastSection(true);
    Navigator = new DatasetNavigator(this);
    Navigator->setObjectName(QStringLiteral("Navigator"));
    // Rows come from the modes; a row typed here would have no person.
    Navigator->setGorunenDugmeler(DatasetNavigator::Ilk | DatasetNavigator::Onceki | DatasetNavigator::Sonraki |
                                  DatasetNavigator::Son | DatasetNavigator::Sil | DatasetNavigator::Duzenle |
                                  DatasetNavigator::Kaydet | DatasetNavigator::Vazgec | DatasetNavigator::Yenile);
    Navigator->setDataset(ParaTable);
    Navigator->setIzinler(false, true, true);

    auto *ust = new QGridLayout;
    ust->addWidget(PersonelSecimButon, 0, 0);
    ust->addWidget(SecimLabel, 0, 1);
    ust->addWidget(etiket(this, "TarihLabel", QStringLiteral("Tarih :"), TarihEdit), 1, 0);
    ust->addWidget(TarihEdit, 1, 1);
    ust->addWidget(etiket(this, "AciklamaLabel", QStringLiteral("Açıklama :"), AciklamaEdit), 2, 0);
    ust->addWidget(AciklamaEdit, 2, 1);
    ust->addWidget(etiket(this, "BordroLabel", QStringLiteral("Bordro Alanı :"), BordroBox), 3, 0);
    ust->addWidget(BordroBox, 3, 1);
    ust->setColumnStretch(1, 1);
    auto *dugmeler = new QVBoxLayout;
    dugmeler->addWidget(ListeleButon);
    dugmeler->addWidget(ExcelButon);
    dugmeler->addStretch();
    auto *bas = new QHBoxLayout;
    bas->addLayout(ust, 1);
    bas->addWidget(ModGrup);
    bas->addLayout(dugmeler);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(bas);
    duzen->addWidget(ParaGrid, 1);
    auto *alt = new QHBoxLayout;
    alt->addWidget(Navigator);
    alt->addWidget(DurumLabel, 1);
    duzen->addLayout(alt);
    resize(940, 600);

    connect(PersonelSecimButon, &QPushButton::clicked, this, &TTopluAvansListeForm::PersonelSecimButonClick);
    connect(ListeleButon, &QPushButton::clicked, this, &TTopluAvansListeForm::ListeleButonClick);
    connect(ExcelButon, &QPushButton::clicked, this, &TTopluAvansListeForm::ExcelButonClick);
    // Only the button being switched on reacts, so one mode change calls ModDegisti once instead
    // of twice.
    for (QRadioButton *r : {ListeleRadio, OranRadio, MiktarRadio, UcretRadio})
        connect(r, &QRadioButton::toggled, this, [this](bool acik) {
            if (acik)
                ModDegisti();
        });
    connect(ParaTable, &DatasetModel::postFailed, this,
            [this](int, const QString &e) { Mesaj::hata(e, QString(), this); });
    // Applies the starting mode, MevcutKayitlar, so the rate, amount and wage inputs start
    // disabled.
    ModDegisti();
}

Istek TTopluAvansListeForm::istek() const
{
    Istek i;
    i.tur = m_tur;
    i.tarih = TarihEdit->value();
    // With no selection this gives -1, which Istek treats as none chosen.
    i.bordroId = BordroBox->currentIndex() < 0 ? -1 : BordroBox->currentData().toLongLong();
    i.aciklama = AciklamaEdit->text();
    i.secim = m_secim;
    // When no radio button is checked, the mode falls back to MevcutKayitlar.
    i.mod = OranRadio->isChecked()     ? Oran
            : MiktarRadio->isChecked() ? Miktar
            : UcretRadio->isChecked()  ? UcretSec
                                       : MevcutKayitlar;
    i.oran = OranEdit->text();
    i.miktar = MiktarEdit->text();
    i.digerUcret = UcretBox->currentData().toInt();
    i.kayitVarsaSil = SilBox->isChecked();
    i.yetkiKosulu = GrupYetkisi::sqlKosulu(m_tur == EkGelir ? GrupYetkisi::PrimMudahale : GrupYetkisi::AvansMudahale,
                                           QStringLiteral("p"));
    return i;
}

void TTopluAvansListeForm::ModDegisti()
{
    // The mode is read through istek(), so it follows the same radio-button priority the run uses.
    const Mod m = istek().mod;
    OranEdit->setEnabled(m == Oran);
    MiktarEdit->setEnabled(m == Miktar);
    UcretBox->setEnabled(m == UcretSec);
    // The box matters only in UcretSec mode, so it is hidden rather than just disabled in the
    // other modes.
    SilBox->setVisible(m == UcretSec);
    QWidget *odak = m == Oran       ? static_cast<QWidget *>(OranEdit)
                    : m == Miktar   ? static_cast<QWidget *>(MiktarEdit)
                    : m == UcretSec ? static_cast<QWidget *>(UcretBox)
                                    : nullptr;
    // In MevcutKayitlar mode focus stays where it was.
    if (odak)
        odak->setFocus();
}

void TTopluAvansListeForm::PersonelSecimButonClick()
{
    // The choice is cleared before each pick.
    m_secim.clear();
    SecimLabel->setText(QStringLiteral("Tüm personel"));
    QString liste;
    QList<qint64> idler;
    // A cancelled pick leaves the choice cleared, which means all personnel.
    if (!PersonelSecimi::sec(this, 0, &liste, &idler))
        return;
    m_secim = idler;
    // An empty result also shows as all personnel, since an empty secim selects everyone.
    SecimLabel->setText(idler.isEmpty() ? QStringLiteral("Tüm personel")
                                        : QStringLiteral("%1 personel seçildi").arg(idler.size()));
}

void TTopluAvansListeForm::uyar(const QString &metin)
{
    Mesaj::uyari(metin, QStringLiteral("UYARI"), this);
}

void TTopluAvansListeForm::ListeleButonClick()
{
    const Istek i = istek();
    QString mesaj;
    if (!Dogrula(i, &mesaj))
        return uyar(mesaj);
    // A pending grid edit is written first, and a refused one stops the run. The run therefore
    // never starts while an edit is unsaved.
    if (!Navigator->bekleyeniKaydet())
        return;
    Sonuc s;
    QString hata;
    // m_bosSatirlar goes in and out: the earlier blanks are cleaned inside the transaction and
    // replaced by those of this run.
    if (!Calistir(Db::connection(m_baglanti), i, &m_bosSatirlar, &s, &hata)) {
        Mesaj::hata(hata, QString(), this);
        return;
    }
    // Only non-zero counts are added. For example, 12 written and 3 without a wage row gives "12
    // kayıt yazıldı, 3 personelin o tarihte ücret kaydı yok."
    QStringList durum{QStringLiteral("%1 kayıt yazıldı").arg(s.yazilan)};
    if (s.kayitliOlan)
        durum << QStringLiteral("%1 personelin o gün kaydı vardı").arg(s.kayitliOlan);
    if (s.ucretsiz)
        durum << QStringLiteral("%1 personelin o tarihte ücret kaydı yok").arg(s.ucretsiz);
    if (s.yetkisiz)
        durum << QStringLiteral("%1 personel için yetkiniz yok").arg(s.yetkisiz);
    DurumLabel->setText(durum.join(QStringLiteral(", ")) + u'.');
    // The grid is reloaded even when no rows were written, so it shows the date now on screen.
    listele();
}

void TTopluAvansListeForm::listele()
{
    const bool ekGelir = m_tur == EkGelir;
    const Istek i = istek();
    // Visibility uses the Gor permission, and changeability uses the Mudahale condition from
    // istek(). The bound date is the one currently on screen.
    ParaTable->setSql(
        ListeSql(m_tur, m_secim,
                 GrupYetkisi::sqlKosulu(ekGelir ? GrupYetkisi::PrimGor : GrupYetkisi::AvansGor, QStringLiteral("p")),
                 i.yetkiKosulu));
    ParaTable->setBindValues(ListeBaglari(i.tarih));
    QString hata;
    // The first listing opens the dataset; later ones refresh it.
    if (!(ParaTable->isOpen() ? ParaTable->refresh(&hata) : ParaTable->open(&hata)))
        Mesaj::hata(hata, QString(), this);
    // The navigator focuses the amount column, or column 0 when that column is missing.
    Navigator->setGrid(ParaGrid, std::max(0, ParaTable->fieldIndex(QStringLiteral("Ucret"))));
}

void TTopluAvansListeForm::ExcelButonClick()
{
    const Istek i = istek();
    // Only the payroll item is required here. The date is passed only when it is valid; otherwise
    // the import form keeps its own.
    if (i.bordroId < 0)
        return uyar(QStringLiteral("Lütfen işlem yapılacak bordro alanını seçiniz."));
    const bool ekGelir = m_tur == EkGelir;
    TExcelAvansForm f(this, m_baglanti);
    if (i.tarih.isValid())
        f.AktarimTarihi = i.tarih;
    f.BordroAlaniID = i.bordroId;
    f.AciklamaMetni = i.aciklama;
    f.YetkiAlani = ekGelir ? QStringLiteral("PrimMudahale") : QStringLiteral("AvansMudahale");
    f.TabloAdi = tablo(m_tur);
    f.setWindowTitle(ekGelir ? QStringLiteral("Excelden Prim-Ek Kazanç Aktarma")
                             : QStringLiteral("Excelden Avans-Kesinti Aktarma"));
    // 2 and 1 are the values of EkGelir and Kesinti in Tur.
    f.Tur = ekGelir ? 2 : 1;
    excelFormunuAc(f);
    // The grid reloads only if it was already listed, so an import never opens it on its own.
    if (ParaTable->isOpen())
        listele();
}

void TTopluAvansListeForm::done(int sonuc)
{
    // A pending edit is written before closing, and a refused one keeps the form open.
    if (!Navigator->bekleyeniKaydet())
        return;
    QString hata;
    // A failed clean-up is reported but does not stop the form closing. In that case m_bosSatirlar
    // keeps the ids, since BoslariTemizle clears them only on success.
    if (!BoslariTemizle(Db::connection(m_baglanti), m_tur, &m_bosSatirlar, &hata))
        Mesaj::hata(hata, QString(), this);
    // The personnel card shows the same rows.
    if (Datalar) {
        // Only a card dataset that is already open is refreshed; a closed one is not opened here.
        DatasetModel &kart = m_tur == EkGelir ? Datalar->PrimTable : Datalar->AvansTable;
        if (kart.isOpen())
            kart.refresh();
    }
    FormBase::done(sonuc);
}
