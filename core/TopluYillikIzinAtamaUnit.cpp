/*
 * Lets the user pick a date range and a set of persons, then lists their annual-leave entitlement
 * rows, or first writes new rows and then lists them. The top panel's widgets and the selection
 * state (m_secimVar, m_tumu, m_secim) feed ListeleButonClick. It builds a
 * YillikIzinDeposu::TopluHakIstegi, lets YillikIzinDeposu refuse or accept it, writes the rights
 * when asked, and reopens HakTable on the listing query. HakGrid shows HakTable and HakNav edits
 * its rows in place. Pending edits are saved before each relist and before the dialog closes.
 */
#include "core/TopluYillikIzinAtamaUnit.h"

#include "core/DatalarUnit.h"
#include "core/FormParcalari.h"
#include "core/PersonelSecimUnit.h"
#include "core/YillikIzinDeposu.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

TTopluYillikIzinAtamaForm::TTopluYillikIzinAtamaForm(QWidget *parent, const QString &baglanti)
    : FormBase(parent), m_baglanti(baglanti)
{
    setObjectName(QStringLiteral("TopluYillikIzinAtamaForm"));
    setWindowTitle(QStringLiteral("Yillik İzin Hakları"));
    UstPanel = Adli(new QFrame(this), "UstPanel");
    UstPanel->setFrameShape(QFrame::StyledPanel);
    BaslangicTarihEdit = Adli(new DateEdit(UstPanel), "BaslangicTarihEdit");
    BitisTarihEdit = Adli(new DateEdit(UstPanel), "BitisTarihEdit");
    PersonelSecimButon = Adli(new QPushButton(QStringLiteral("Personel Seçimi"), UstPanel), "PersonelSecimButon");
    SecimLabel = Adli(new QLabel(UstPanel), "SecimLabel");
    HaklariAtaRadio = Adli(new QRadioButton(QStringLiteral(" Hakları Ata"), UstPanel), "HaklariAtaRadio");
    ListeleRadio = Adli(new QRadioButton(QStringLiteral(" Listele"), UstPanel), "ListeleRadio");
    // Listing is the starting mode, so nothing is written until the user chooses " Hakları Ata".
    ListeleRadio->setChecked(true);
    KayitVarsaSilBox = Adli(new QCheckBox(QStringLiteral("Kayıt varsa sil"), UstPanel), "KayitVarsaSilBox");
    MevcutIzinleriDusBox =
        Adli(new QCheckBox(QStringLiteral("Mevcut izinleri haktan düş"), UstPanel), "MevcutIzinleriDusBox");
    ListeleButon = Adli(new QPushButton(QStringLiteral("Listele"), UstPanel), "ListeleButon");
    KapatButon = Adli(new QPushButton(QStringLiteral("Kapat"), this), "KapatButon");
    // None of these buttons takes Enter as the dialog's default button.
    for (QPushButton *b : {PersonelSecimButon, ListeleButon, KapatButon})
        b->setAutoDefault(false);

    // HakTable starts with no SQL; ListeleButonClick gives it the listing query and its bind
    // values on each run.
    HakTable = new DatasetModel(QStringLiteral("HakTable"), baglanti, QString(), 0, this);
    HakTable->setTableName(QStringLiteral("personel_izin_haklari"));
    HakTable->setPrimaryKey(QStringLiteral("id"));
    HakGrid = Adli(new DataGrid(this), "HakGrid");
    // The person fields are sub-selects: sorted by a header click, not filtered.
    HakGrid->setFilterRowVisible(false);
    // Key, card number and names are read-only; the person, date and day-count columns stay
    // editable through HakNav.
    HakGrid->setColumns({
        GridColumn(QStringLiteral("id"), QStringLiteral("K.No")).readOnly().width(60),
        GridColumn(QStringLiteral("PersonelID"), QStringLiteral("Personel")).width(70),
        GridColumn(QStringLiteral("KartNo"), QStringLiteral("Kart No")).readOnly().width(80),
        GridColumn(QStringLiteral("Adi"), QStringLiteral("Adı")).readOnly().width(110),
        GridColumn(QStringLiteral("Soyadi"), QStringLiteral("Soyadı")).readOnly().width(110),
        GridColumn(QStringLiteral("Tarih"), QStringLiteral("Tarih")).formatted(ColumnFormat::Date).width(90),
        GridColumn(QStringLiteral("Miktar"), QStringLiteral("Miktar")).width(70),
        GridColumn(QStringLiteral("Devir"), QStringLiteral("Devir")).width(70),
        GridColumn(QStringLiteral("Toplam"), QStringLiteral("Toplam")).width(70),
        GridColumn(QStringLiteral("Kullanilan"), QStringLiteral("Kullanılan")).width(80),
        GridColumn(QStringLiteral("Kalan"), QStringLiteral("Kalan")).width(70),
    });
    HakGrid->view()->horizontalHeader()->setStretchLastSection(true);
    HakGrid->setModel(HakTable);
    HakNav = Adli(new DatasetNavigator(this), "HakNav");
    HakNav->setGorunenDugmeler(DatasetNavigator::Ilk | DatasetNavigator::Onceki | DatasetNavigator::Sonraki |
                               DatasetNavigator::Son | DatasetNavigator::Ekle | DatasetNavigator::Sil |
                               DatasetNavigator::Duzenle | DatasetNavigator::Kaydet | DatasetNavigator::Vazgec);
    HakNav->setDataset(HakTable);

    auto *ust = new QGridLayout(UstPanel);
    ust->addWidget(new QLabel(QStringLiteral("Başlangıç Tarihi :"), UstPanel), 0, 0);
    ust->addWidget(BaslangicTarihEdit, 0, 1);
    ust->addWidget(new QLabel(QStringLiteral("Bitiş Tarihi :"), UstPanel), 1, 0);
    ust->addWidget(BitisTarihEdit, 1, 1);
    ust->addWidget(PersonelSecimButon, 0, 2);
    ust->addWidget(SecimLabel, 1, 2);
    ust->addWidget(HaklariAtaRadio, 0, 3);
    ust->addWidget(ListeleRadio, 1, 3);
    ust->addWidget(KayitVarsaSilBox, 0, 4);
    ust->addWidget(MevcutIzinleriDusBox, 1, 4);
    // ListeleButon spans both rows of its column, and column 6 takes the spare width.
    ust->addWidget(ListeleButon, 0, 5, 2, 1);
    ust->setColumnStretch(6, 1);
    auto *alt = new QHBoxLayout;
    alt->addWidget(HakNav, 1);
    alt->addWidget(KapatButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(UstPanel);
    duzen->addWidget(HakGrid, 1);
    duzen->addLayout(alt);
    resize(980, 560);

    // The filter passes double-clicks on the panel to UstPanelDblClick.
    UstPanel->installEventFilter(this);
    // Any change of mode or of the delete box re-runs secenekleriGoster, so the option boxes
    // follow.
    for (QAbstractButton *b : QList<QAbstractButton *>{HaklariAtaRadio, ListeleRadio, KayitVarsaSilBox})
        connect(b, &QAbstractButton::toggled, this, &TTopluYillikIzinAtamaForm::secenekleriGoster);
    connect(PersonelSecimButon, &QPushButton::clicked, this, &TTopluYillikIzinAtamaForm::PersonelSecimButonClick);
    connect(ListeleButon, &QPushButton::clicked, this, &TTopluYillikIzinAtamaForm::ListeleButonClick);
    connect(KapatButon, &QPushButton::clicked, this, &TTopluYillikIzinAtamaForm::accept);
    // Runs once so that the option boxes start hidden, matching the checked Listele radio.
    secenekleriGoster();
}

TTopluYillikIzinAtamaForm::~TTopluYillikIzinAtamaForm() = default;

void TTopluYillikIzinAtamaForm::secenekleriGoster()
{
    // The delete box shows only in assign mode, and the deduct box only when the delete box is
    // also ticked. Hidden boxes keep their check state; ListeleButonClick ignores that state by
    // gating on the same conditions.
    const bool ata = HaklariAtaRadio->isChecked();
    KayitVarsaSilBox->setVisible(ata);
    MevcutIzinleriDusBox->setVisible(ata && KayitVarsaSilBox->isChecked());
}

bool TTopluYillikIzinAtamaForm::eventFilter(QObject *nesne, QEvent *olay)
{
    // The event goes on to FormBase either way, so the double-click is not consumed here.
    if (nesne == UstPanel && olay->type() == QEvent::MouseButtonDblClick)
        UstPanelDblClick();
    return FormBase::eventFilter(nesne, olay);
}

void TTopluYillikIzinAtamaForm::UstPanelDblClick()
{
    // Shortcut for the whole current year and every person: for year Y the range becomes Y-01-01
    // to Y-12-31, and m_secimVar is set so the request counts as having a selection.
    const int yil = QDate::currentDate().year();
    BaslangicTarihEdit->setValue(QDate(yil, 1, 1));
    BitisTarihEdit->setValue(QDate(yil, 12, 31));
    m_secimVar = m_tumu = true;
    m_secim.clear();
    SecimLabel->setText(QStringLiteral("Tümü"));
}

void TTopluYillikIzinAtamaForm::PersonelSecimButonClick()
{
    QString liste;
    QList<qint64> idler;
    // A cancelled pick leaves m_secimVar false and the list empty. Either way the all-persons
    // shortcut is dropped, and the label shows the chosen count or nothing.
    m_secimVar = PersonelSecimi::sec(this, 0, &liste, &idler);
    m_tumu = false;
    m_secim = m_secimVar ? idler : QList<qint64>();
    SecimLabel->setText(m_secimVar ? QStringLiteral("%1 personel seçildi").arg(m_secim.size()) : QString());
}

void TTopluYillikIzinAtamaForm::ListeleButonClick()
{
    // Pending grid edits are saved first; if that fails, nothing is checked, written or relisted.
    if (!HakNav->bekleyeniKaydet())
        return;
    YillikIzinDeposu::TopluHakIstegi i;
    i.baslangic = BaslangicTarihEdit->value();
    i.bitis = BitisTarihEdit->value();
    i.tumu = m_tumu;
    i.secim = m_secim;
    i.haklariAta = HaklariAtaRadio->isChecked();
    // These flags are gated the same way the boxes are shown, so a ticked but hidden box has no
    // effect: deducting needs deleting, and deleting needs assign mode.
    i.kayitVarsaSil = i.haklariAta && KayitVarsaSilBox->isChecked();
    i.kullanilanlariDus = i.kayitVarsaSil && MevcutIzinleriDusBox->isChecked();
    // A non-empty result is the reason for refusing the request; it is shown as a warning and
    // nothing is written.
    const QString red = YillikIzinDeposu::TopluHakKontrolu(i, m_secimVar);
    if (!red.isEmpty()) {
        Mesaj::uyari(red, QStringLiteral("UYARI"), this);
        return;
    }
    QString e;
    if (i.haklariAta) {
        int yazilan = 0;
        // Rights are written before the listing so the new rows appear in it. On failure the error
        // is shown and the old list stays.
        if (!YillikIzinDeposu::TopluHakAta(Db::connection(m_baglanti), i, &yazilan, &e)) {
            Mesaj::hata(e, QString(), this);
            return;
        }
        // The shared annual-leave table in Datalar is refreshed only when it is open, so other
        // views see the rows just written.
        if (Datalar && Datalar->YillikIzinTable.isOpen())
            Datalar->YillikIzinTable.refresh();
    }
    QVariantList baglar;
    // The model is closed before its SQL and bind values change; the listing query fills baglar
    // with the values its placeholders need.
    HakTable->close();
    HakTable->setSql(YillikIzinDeposu::TopluHakListeSorgusu(i, &baglar));
    HakTable->setBindValues(baglar);
    // An open failure is reported, but the navigator is still attached to the grid below.
    if (!HakTable->open(&e))
        Mesaj::hata(e, QString(), this);
    // fieldIndex gives -1 when the result has no Miktar column, so qMax falls back to column 0.
    HakNav->setGrid(HakGrid, qMax(0, HakTable->fieldIndex(QStringLiteral("Miktar"))));
}

void TTopluYillikIzinAtamaForm::done(int sonuc)
{
    // Every way of closing passes here; a refused save keeps the dialog open.
    if (!HakNav->bekleyeniKaydet())
        return;
    FormBase::done(sonuc);
}
