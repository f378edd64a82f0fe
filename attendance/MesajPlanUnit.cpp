/*
 * Builds the message-plan screen: a read-only list of Mesaj_Planlari rows with a navigator, a
 * detail box that edits the current row, and the SMS switch, settings and close buttons. bagla
 * ties each detail box to a column: it stores a show function and hooks the box's change signal to
 * alanDegisti. kaydiGoster pushes the current row into every box, and m_gosteriliyor keeps the two
 * directions from feeding each other. While the form is hidden, a one-second timer looks for due
 * plans and hands them to MesajPlanMotoru on a BackgroundRunner. Showing the form stops the timer,
 * and closing it starts the timer again.
 */
#include "attendance/MesajPlanUnit.h"

#include "attendance/MesajAyarUnit.h"
#include "attendance/MesajPlanDeposu.h"
#include "attendance/PuantajYardimci.h"
#include "core/FormParcalari.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A time or date box shows an empty value (NULL in the table) as a blank at its minimum.
const QDate BosTarih(1900, 1, 1);
// Because 00:00 doubles as the empty check time, a check time of 00:00 typed into the box is
// written as NULL.
const QTime BosSaat(0, 0);

// A null value typed as a string; alanDegisti compares by isNull, so it counts as equal to an
// empty column.
QVariant Bos()
{
    return QVariant(QMetaType::fromType<QString>());
}

// Each item's data is its code, which KoduSec and Kod look up.
void SecenekleriDoldur(QComboBox *kutu, const QList<QPair<int, QString>> &secenekler)
{
    for (const auto &[kod, metin] : secenekler)
        kutu->addItem(metin, kod);
}

// The item whose code is the value, or the given default when the value is empty.
void KoduSec(QComboBox *kutu, const QVariant &deger, int varsayilan)
{
    // The code is read from its text, so an int, a numeric string or a NULL column all work. A
    // code without an item leaves the combo at index -1.
    bool ok = false;
    const int kod = deger.toString().trimmed().toInt(&ok);
    kutu->setCurrentIndex(kutu->findData(ok ? kod : varsayilan));
}

// No selection reads as NULL rather than 0.
QVariant Kod(const QComboBox *kutu)
{
    return kutu->currentIndex() < 0 ? Bos() : kutu->currentData();
}

// Parses like KoduSec: NULL or non-numeric text gives the default.
int Bayrak(const QVariant &deger, int varsayilan)
{
    bool ok = false;
    const int v = deger.toString().trimmed().toInt(&ok);
    return ok ? v : varsayilan;
}

} // namespace

TMesajPlanForm::TMesajPlanForm(QWidget *parent, const QString &baglanti) : FormBase(parent), m_baglanti(baglanti)
{
    setObjectName(QStringLiteral("MesajPlanForm"));
    setWindowTitle(QStringLiteral("Mesaj Planlari"));

    // The model runs PlanSorgusu and writes changes back to mesaj_planlari by ID.
    MesajPlanTable =
        new DatasetModel(QStringLiteral("MesajPlanTable"), baglanti, MesajPlanDeposu::PlanSorgusu, 0, this);
    MesajPlanTable->setTableName(QStringLiteral("mesaj_planlari"));
    MesajPlanTable->setPrimaryKey(QStringLiteral("ID"));
    MesajPlanGrid = new DataGrid(this);
    MesajPlanGrid->setObjectName(QStringLiteral("MesajPlanGrid"));
    // The plans are edited in the boxes beside the list.
    MesajPlanGrid->setColumns({
        GridColumn(QStringLiteral("PlanAdi"), QStringLiteral("Plan Adi")).readOnly().width(170),
        GridColumn(QStringLiteral("SonGonderimTarihi"), QStringLiteral("Son Gön.Tarihi"))
            .readOnly()
            .formatted(ColumnFormat::Date),
        GridColumn(QStringLiteral("KontrolSaati"), QStringLiteral("Gön. Saati"))
            .readOnly()
            .formatted(ColumnFormat::Time),
        GridColumn(QStringLiteral("KontrolTipi"), QStringLiteral("Mesaj Sekli"))
            .readOnly()
            .lookup({{MesajPlan::GecGelme, QStringLiteral("Geç Gelme")},
                     {MesajPlan::ErkenCikma, QStringLiteral("Erken Çikma")},
                     {MesajPlan::Devamsizlik, QStringLiteral("Devamsizlik")}}),
    });
    MesajPlanGrid->setModel(MesajPlanTable);
    Navigator = new DatasetNavigator(this);
    Navigator->setObjectName(QStringLiteral("Navigator"));
    Navigator->setGorunenDugmeler(DatasetNavigator::Ekle | DatasetNavigator::Sil | DatasetNavigator::Duzenle |
                                  DatasetNavigator::Kaydet | DatasetNavigator::Vazgec | DatasetNavigator::Yenile);
    Navigator->setDataset(MesajPlanTable);
    Navigator->setGrid(MesajPlanGrid);
    // Düzenle leads to the boxes, where a plan is edited.
    connect(Navigator->dugme(DatasetNavigator::Duzenle), &QToolButton::clicked, this,
            [this] { PlanAdiEdit->setFocus(); });

    DetayGrup = new QGroupBox(this);
    DetayGrup->setObjectName(QStringLiteral("DetayGrup"));
    auto ad = [](QWidget *w, const char *isim) {
        w->setObjectName(QLatin1String(isim));
        return w;
    };
    PlanAdiEdit = new QLineEdit(DetayGrup);
    ad(PlanAdiEdit, "PlanAdiEdit");
    PlanAdiEdit->setMaxLength(50);
    MesajTipEdit = new QComboBox(DetayGrup);
    ad(MesajTipEdit, "MesajTipEdit");
    SecenekleriDoldur(MesajTipEdit, {{MesajPlan::GecGelme, QStringLiteral("Geç Gelme")},
                                     {MesajPlan::ErkenCikma, QStringLiteral("Erken Çikma")},
                                     {MesajPlan::Devamsizlik, QStringLiteral("Devamsizlik")}});
    KontrolSaatEdit = new QTimeEdit(DetayGrup);
    ad(KontrolSaatEdit, "KontrolSaatEdit");
    KontrolSaatEdit->setDisplayFormat(QStringLiteral("HH:mm"));
    // The minimum doubles as the empty value: with a special value text set, the box shows a blank
    // at its minimum.
    KontrolSaatEdit->setMinimumTime(BosSaat);
    KontrolSaatEdit->setSpecialValueText(QStringLiteral(" "));
    BaslaTarihEdit = new QDateEdit(DetayGrup);
    ad(BaslaTarihEdit, "BaslaTarihEdit");
    BitisTarihEdit = new QDateEdit(DetayGrup);
    ad(BitisTarihEdit, "BitisTarihEdit");
    for (QDateEdit *e : {BaslaTarihEdit, BitisTarihEdit}) {
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setCalendarPopup(true);
        e->setMinimumDate(BosTarih);
        e->setSpecialValueText(QStringLiteral(" "));
        e->setToolTip(QStringLiteral("Delete: tarihi boşalt"));
    }
    // Delete in these three boxes is handled in eventFilter.
    for (QWidget *e : {static_cast<QWidget *>(KontrolSaatEdit), static_cast<QWidget *>(BaslaTarihEdit),
                       static_cast<QWidget *>(BitisTarihEdit)})
        e->installEventFilter(this);
    TumPersonelBox = new QCheckBox(QStringLiteral("Tüm Personel"), DetayGrup);
    ad(TumPersonelBox, "TumPersonelBox");
    GrupTipEdit = new QComboBox(DetayGrup);
    ad(GrupTipEdit, "GrupTipEdit");
    SecenekleriDoldur(GrupTipEdit, {{0, QStringLiteral("Hesap Grubu")},
                                    {1, QStringLiteral("Sirket")},
                                    {2, QStringLiteral("Departman")},
                                    {3, QStringLiteral("Bölüm")},
                                    {4, QStringLiteral("Diger Kod-1")},
                                    {5, QStringLiteral("Diger Kod-2")},
                                    {6, QStringLiteral("Diger Kod-3")}});
    GrupAdEdit = new QComboBox(DetayGrup);
    ad(GrupAdEdit, "GrupAdEdit");
    GrupAdEdit->setMinimumContentsLength(20);
    TelefonAlanEdit = new QComboBox(DetayGrup);
    ad(TelefonAlanEdit, "TelefonAlanEdit");
    SecenekleriDoldur(
        TelefonAlanEdit,
        {{0, QStringLiteral("Telefon No")}, {1, QStringLiteral("Cep Telefon No")}, {2, QStringLiteral("Faks No")}});
    YetkiliyeGonderBox = new QCheckBox(QStringLiteral("Mesaji Yetkili Amirine Gönder"), DetayGrup);
    ad(YetkiliyeGonderBox, "YetkiliyeGonderBox");
    YetkiliTelefonEdit = new QLineEdit(DetayGrup);
    ad(YetkiliTelefonEdit, "YetkiliTelefonEdit");
    YetkiliTelefonEdit->setMaxLength(20);
    MesajKalipEdit = new QPlainTextEdit(DetayGrup);
    ad(MesajKalipEdit, "MesajKalipEdit");
    MesajKalipEdit->setTabChangesFocus(true);
    // Room for four lines of text plus a small margin.
    MesajKalipEdit->setFixedHeight(fontMetrics().lineSpacing() * 4 + 12);
    // autoDefault is off, so these buttons do not become the dialog's default button when they
    // take focus.
    auto dugme = [this](QWidget *sahip, const char *isim, const QString &metin) {
        auto *b = new QPushButton(metin, sahip);
        b->setObjectName(QLatin1String(isim));
        b->setAutoDefault(false);
        return b;
    };
    AdEkleButon = dugme(DetayGrup, "AdEkleButon", QStringLiteral("Ad Ekle"));
    TarihEkleButon = dugme(DetayGrup, "TarihEkleButon", QStringLiteral("Tarih Ekle"));
    SaatEkleButon = dugme(DetayGrup, "SaatEkleButon", QStringLiteral("Saat Ekle"));
    SureEkleButon = dugme(DetayGrup, "SureEkleButon", QStringLiteral("Süre Ekle"));
    SmsGonderBox = new QCheckBox(this);
    ad(SmsGonderBox, "SmsGonderBox");
    AyarlarButon = dugme(this, "AyarlarButon", QStringLiteral("Ayarlar"));
    KapatButon = dugme(this, "KapatButon", QStringLiteral("Kapat"));

    auto *detay = new QFormLayout(DetayGrup);
    PlanAdiLabel = EtiketliSatir(detay, PlanAdiEdit, QStringLiteral("Plan Adi : "));
    MesajTipLabel = EtiketliSatir(detay, MesajTipEdit, QStringLiteral("Mesaj Sekli : "));
    KontrolSaatLabel = EtiketliSatir(detay, KontrolSaatEdit, QStringLiteral("Kontrol Saati : "));
    BaslaTarihLabel = EtiketliSatir(detay, BaslaTarihEdit, QStringLiteral("Baslangiç Tarihi : "));
    BitisTarihLabel = EtiketliSatir(detay, BitisTarihEdit, QStringLiteral("Bitis Tarihi : "));
    detay->addRow(QString(), TumPersonelBox);
    GrupTipLabel = EtiketliSatir(detay, GrupTipEdit, QStringLiteral("Gruplama Tipi : "));
    GrupAdLabel = EtiketliSatir(detay, GrupAdEdit, QStringLiteral("Grup Adi : "));
    TelefonAlanLabel = EtiketliSatir(detay, TelefonAlanEdit, QStringLiteral("Telefon Alani : "));
    detay->addRow(QString(), YetkiliyeGonderBox);
    YetkiliTelefonLabel = EtiketliSatir(detay, YetkiliTelefonEdit, QStringLiteral("Yetkili Telefonu : "));
    MesajKalipLabel = EtiketliSatir(detay, MesajKalipEdit, QStringLiteral("Mesaj Kalibi : "));
    auto *yerTutucular = new QHBoxLayout;
    for (QPushButton *b : {AdEkleButon, TarihEkleButon, SaatEkleButon, SureEkleButon})
        yerTutucular->addWidget(b);
    yerTutucular->addStretch(1);
    detay->addRow(QString(), yerTutucular);

    auto *liste = new QVBoxLayout;
    liste->addWidget(MesajPlanGrid, 1);
    liste->addWidget(Navigator);
    auto *ust = new QHBoxLayout;
    ust->addLayout(liste, 1);
    ust->addWidget(DetayGrup, 0);
    auto *alt = new QHBoxLayout;
    alt->addWidget(SmsGonderBox);
    alt->addStretch(1);
    alt->addWidget(AyarlarButon);
    alt->addWidget(KapatButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(ust, 1);
    duzen->addLayout(alt);
    resize(1000, 540);

    // The detail boxes show the current plan; what the user changes goes into its row, which
    // the navigator's Kaydet (or leaving the row) writes.
    for (const auto &[k, alan] :
         {std::pair{PlanAdiEdit, "PlanAdi"}, std::pair{YetkiliTelefonEdit, "YetkiliTelefonu"}}) {
        // The show function sets only differing text, so a value already shown leaves the cursor
        // where the user has it.
        QLineEdit *kutu = k;
        bagla(
            kutu, &QLineEdit::textChanged, QLatin1String(alan),
            [kutu](const QVariant &v) {
                if (kutu->text() != v.toString())
                    kutu->setText(v.toString());
            },
            [kutu]() -> QVariant { return kutu->text(); });
    }
    // Each combo carries the default used when the column is empty: Geç Gelme for the kind, and 1
    // (Cep Telefon No) for the phone field.
    for (const auto &[k, alan, v] : {std::tuple{MesajTipEdit, "KontrolTipi", int(MesajPlan::GecGelme)},
                                     std::tuple{TelefonAlanEdit, "TelefonAlani", 1}}) {
        QComboBox *kutu = k;
        const int varsayilan = v;
        bagla(
            kutu, &QComboBox::currentIndexChanged, QLatin1String(alan),
            [kutu, varsayilan](const QVariant &d) { KoduSec(kutu, d, varsayilan); }, [kutu] { return Kod(kutu); });
    }
    bagla(
        KontrolSaatEdit, &QTimeEdit::timeChanged, QStringLiteral("KontrolSaati"),
        [this](const QVariant &v) {
            // A check time is shown from its seconds since midnight; an unreadable value shows the
            // blank minimum.
            const int saniye = Puantaj::detail::SaniyeDegeri(v);
            KontrolSaatEdit->setTime(saniye < 0 ? BosSaat : QTime(0, 0).addSecs(saniye));
        },
        [this]() -> QVariant {
            const QTime t = KontrolSaatEdit->time();
            // Written as text with zero seconds, so 08:30 becomes "08:30:00"; the blank minimum is
            // written as NULL.
            return t == BosSaat ? Bos() : QVariant(t.toString(QStringLiteral("HH:mm:00")));
        });
    for (const auto &[k, alan] : {std::pair{BaslaTarihEdit, "BaslaTarih"}, std::pair{BitisTarihEdit, "BitisTarih"}}) {
        QDateEdit *kutu = k;
        bagla(
            kutu, &QDateEdit::dateChanged, QLatin1String(alan),
            [kutu](const QVariant &v) {
                const QDate d = Puantaj::detail::TarihDegeri(v);
                kutu->setDate(d.isValid() ? d : BosTarih);
            },
            [kutu]() -> QVariant {
                const QDate d = kutu->date();
                // Dates go into the row as yyyy-MM-dd text, and the blank minimum 1900-01-01 goes
                // in as NULL.
                return d == BosTarih ? Bos() : QVariant(d.toString(QStringLiteral("yyyy-MM-dd")));
            });
    }
    for (const auto &[k, alan, v] :
         {std::tuple{TumPersonelBox, "TumPersonel", 1}, std::tuple{YetkiliyeGonderBox, "YetkiliyeGonder", 0}}) {
        QCheckBox *kutu = k;
        const int varsayilan = v;
        bagla(
            kutu, &QCheckBox::toggled, QLatin1String(alan),
            [kutu, varsayilan](const QVariant &d) { kutu->setChecked(Bayrak(d, varsayilan) == 1); },
            [kutu]() -> QVariant { return kutu->isChecked() ? 1 : 0; });
    }
    bagla(
        GrupTipEdit, &QComboBox::currentIndexChanged, QStringLiteral("GruplamaTipi"),
        [this](const QVariant &v) {
            // Showing a kind refills the group list before GrupID is shown, because GruplamaTipi
            // is registered ahead of GrupID and kaydiGoster follows that order.
            KoduSec(GrupTipEdit, v, 0);
            gruplariDoldur();
        },
        [this] { return Kod(GrupTipEdit); });
    bagla(
        GrupAdEdit, &QComboBox::currentIndexChanged, QStringLiteral("GrupID"),
        [this](const QVariant &v) { GrupAdEdit->setCurrentIndex(GrupAdEdit->findData(Bayrak(v, 0))); },
        [this] { return Kod(GrupAdEdit); });
    bagla(
        MesajKalipEdit, &QPlainTextEdit::textChanged, QStringLiteral("MesajKalip"),
        [this](const QVariant &v) {
            if (MesajKalipEdit->toPlainText() != v.toString())
                MesajKalipEdit->setPlainText(v.toString());
        },
        [this]() -> QVariant { return MesajKalipEdit->toPlainText().left(255); });
    // A new group kind lists its groups.
    connect(GrupTipEdit, &QComboBox::currentIndexChanged, this, [this] {
        // During kaydiGoster the show function has already refilled the list, so this handler acts
        // only on a change the user makes.
        if (!m_gosteriliyor)
            gruplariDoldur();
    });
    // Moving to another row or reloading the table refills every box.
    connect(MesajPlanTable, &DatasetModel::currentChanged, this, [this] { kaydiGoster(); });
    connect(MesajPlanTable, &QAbstractItemModel::modelReset, this, [this] { kaydiGoster(); });
    // A new plan: the name is typed first.
    connect(MesajPlanTable, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int ilk, int) {
        // A new unsaved row gets the focus in its name box, deferred by a zero timer so it happens
        // after the current signal has been handled.
        if (MesajPlanTable->isInserted(ilk))
            QTimer::singleShot(0, this, [this] { PlanAdiEdit->setFocus(); });
    });

    connect(AdEkleButon, &QPushButton::clicked, this, [this] { YerTutucuEkle(QStringLiteral("[ADI]")); });
    connect(TarihEkleButon, &QPushButton::clicked, this, [this] { YerTutucuEkle(QStringLiteral("[TARİH]")); });
    connect(SaatEkleButon, &QPushButton::clicked, this, [this] { YerTutucuEkle(QStringLiteral("[SAAT]")); });
    connect(SureEkleButon, &QPushButton::clicked, this, [this] { YerTutucuEkle(QStringLiteral("[SÜRE]")); });
    connect(SmsGonderBox, &QCheckBox::clicked, this, &TMesajPlanForm::SmsGonderBoxClick);
    connect(AyarlarButon, &QPushButton::clicked, this, &TMesajPlanForm::AyarlarButonClick);
    connect(KapatButon, &QPushButton::clicked, this, &TMesajPlanForm::accept);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Ticks every second; Sayac decides which ticks do work.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TMesajPlanForm::Timer1Timer);
    PlanRunner = new BackgroundRunner(this);
    PlanRunner->setObjectName(QStringLiteral("PlanRunner"));
    // The runner gets the form's connection name, and the work reaches its database through
    // RunContext::db.
    PlanRunner->setConnection(baglanti);
    // A finished or stopped pass starts the timer again. A failed pass leaves it stopped and shows
    // the error, so no plan runs until the form is closed again.
    connect(PlanRunner, &BackgroundRunner::finished, this, [this](const BackgroundRunner::Result &r) {
        if (r.ok || r.stopped)
            ZamanlayiciAc();
        else
            hataGoster(r.error);
    });
    // The switch and the boxes are shown once before the table opens; showEvent repeats both after
    // loading.
    smsKutusunuGoster();
    kaydiGoster();
}

TMesajPlanForm::~TMesajPlanForm() = default;

template <class Kontrol, class Sinyal>
void TMesajPlanForm::bagla(Kontrol *kontrol, Sinyal sinyal, const QString &alan,
                           std::function<void(const QVariant &)> goster, std::function<QVariant()> oku)
{
    // Show functions are kept in registration order, which kaydiGoster follows.
    m_alanlar.append({alan, std::move(goster)});
    // The reader runs when the signal fires, so the value written is what the box holds at that
    // moment.
    connect(kontrol, sinyal, this, [this, alan, oku = std::move(oku)] { alanDegisti(alan, oku()); });
}

void TMesajPlanForm::alanDegisti(const QString &alan, const QVariant &deger)
{
    const int satir = MesajPlanTable->currentRow();
    // Nothing is written while the boxes are being filled or when no row is current.
    if (m_gosteriliyor || satir < 0)
        return;
    const QVariant eski = MesajPlanTable->value(satir, alan);
    // A value equal in NULL-ness and text is not written again, so 1 and "1" count as the same
    // value.
    if (eski.isNull() == deger.isNull() && eski.toString() == deger.toString())
        return;
    m_gosteriliyor = true; // the row's own signals must not refill the box being typed into
    // A new plan gets what its boxes show with the first value typed (a new row left empty is
    // dropped).
    if (MesajPlanTable->isInserted(satir))
        for (const auto &[ad, varsayilan] : yeniPlanDegerleri())
            if (ad != alan && MesajPlanTable->value(satir, ad).isNull())
                MesajPlanTable->setValue(satir, ad, varsayilan);
    MesajPlanTable->setValue(satir, alan, deger);
    m_gosteriliyor = false;
}

void TMesajPlanForm::kaydiGoster()
{
    if (m_gosteriliyor)
        return;
    m_gosteriliyor = true;
    const int satir = MesajPlanTable->currentRow();
    // For a new row, empty columns show the new-plan defaults, which are the same values
    // alanDegisti writes on the first edit.
    const bool yeni = MesajPlanTable->isInserted(satir);
    for (const Alan &a : std::as_const(m_alanlar)) {
        QVariant deger = satir < 0 ? QVariant() : MesajPlanTable->value(satir, a.ad);
        if (yeni && deger.isNull())
            for (const auto &[ad, varsayilan] : yeniPlanDegerleri())
                if (ad == a.ad)
                    deger = varsayilan;
        a.goster(deger);
    }
    // The boxes are editable only when there is a current row and the table is writable.
    DetayGrup->setEnabled(satir >= 0 && !MesajPlanTable->isReadOnly());
    m_gosteriliyor = false;
}

// These names must match the column names given to bagla, since kaydiGoster and alanDegisti
// compare the two by name.
QList<QPair<QString, QVariant>> TMesajPlanForm::yeniPlanDegerleri()
{
    // The group kind is the work group, and the plan starts today; the rest are the table's defaults.
    return {{QStringLiteral("GruplamaTipi"), 0},
            {QStringLiteral("KontrolTipi"), int(MesajPlan::GecGelme)},
            {QStringLiteral("TumPersonel"), 1},
            {QStringLiteral("TelefonAlani"), 1},
            {QStringLiteral("YetkiliyeGonder"), 0},
            {QStringLiteral("BaslaTarih"), QDate::currentDate().toString(Qt::ISODate)}};
}

void TMesajPlanForm::gruplariDoldur()
{
    // The flag is saved and restored because this runs both on its own and from inside
    // kaydiGoster, which already holds it.
    const bool gosteriliyor = m_gosteriliyor;
    m_gosteriliyor = true;
    // Clearing and refilling fire currentIndexChanged, and the raised flag keeps alanDegisti from
    // writing GrupID meanwhile.
    GrupAdEdit->clear();
    QVector<MesajPlanDeposu::Grup> gruplar;
    QString hata;
    const int tip = GrupTipEdit->currentData().toInt();
    // A closed connection or a failed read leaves the list empty and shows no message.
    if (Db::connection(m_baglanti).isOpen() &&
        MesajPlanDeposu::GrupListesi(Db::connection(m_baglanti), tip, gruplar, &hata))
        for (const auto &[id, ad] : gruplar)
            GrupAdEdit->addItem(ad, id);
    const int satir = MesajPlanTable->currentRow();
    // The current plan's GrupID is selected again in the new list, or nothing is selected when it
    // is not there.
    GrupAdEdit->setCurrentIndex(
        satir < 0 ? -1 : GrupAdEdit->findData(Bayrak(MesajPlanTable->value(satir, QStringLiteral("GrupID")), 0)));
    m_gosteriliyor = gosteriliyor;
}

void TMesajPlanForm::showEvent(QShowEvent *event)
{
    // The timer rests while the plans are edited.
    Timer1->stop();
    QString hata;
    // The first show opens the model and later shows refresh it, so the SonGonderimTarihi values
    // the engine writes appear in the list.
    if (MesajPlanTable->isOpen() ? !MesajPlanTable->refresh(&hata) : !MesajPlanTable->open(&hata))
        hataGoster(hata);
    gruplariDoldur();
    kaydiGoster();
    smsKutusunuGoster();
    FormBase::showEvent(event);
}

void TMesajPlanForm::done(int sonuc)
{
    // A plan being edited is written first; a refusal keeps the form open with its reason shown.
    if (!Navigator->bekleyeniKaydet())
        return;
    FormBase::done(sonuc);
    // The timer starts again only after the dialog is hidden, because ZamanlayiciAc starts it only
    // while the form is not visible.
    ZamanlayiciAc();
}

bool TMesajPlanForm::eventFilter(QObject *nesne, QEvent *olay)
{
    // Delete empties a time or date box (no end date, no check time).
    if (olay->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(olay)->key() == Qt::Key_Delete) {
        if (nesne == KontrolSaatEdit) {
            KontrolSaatEdit->setTime(BosSaat);
            return true;
        }
        if (auto *tarih = qobject_cast<QDateEdit *>(nesne)) {
            tarih->setDate(BosTarih);
            return true;
        }
    }
    return FormBase::eventFilter(nesne, olay);
}

void TMesajPlanForm::YerTutucuEkle(const QString &yerTutucu)
{
    // Inserts at the cursor; the textChanged that follows writes the template into the row.
    MesajKalipEdit->insertPlainText(yerTutucu);
    MesajKalipEdit->setFocus();
}

void TMesajPlanForm::setSmsGonderimAcik(bool acik)
{
    // Sets the switch without writing Genel_Ayarlar and without touching the timer.
    m_smsGonderimAcik = acik;
    smsKutusunuGoster();
}

void TMesajPlanForm::smsKutusunuGoster()
{
    // setChecked does not emit clicked, so showing the state never writes it back.
    SmsGonderBox->setChecked(m_smsGonderimAcik);
    SmsGonderBox->setText(m_smsGonderimAcik ? QStringLiteral(" SMS Gönderim - Açık")
                                            : QStringLiteral(" SMS Gönderim - Kapalı"));
}

void TMesajPlanForm::SmsGonderBoxClick()
{
    // clicked has already flipped the box; after a failed write, smsKutusunuGoster restores the
    // stored state.
    const bool acik = SmsGonderBox->isChecked();
    QString hata;
    if (!MesajPlanDeposu::SmsGonderYaz(Db::connection(m_baglanti), acik, &hata)) {
        smsKutusunuGoster();
        hataGoster(hata);
        return;
    }
    // The timer follows when the form closes.
    m_smsGonderimAcik = acik;
    smsKutusunuGoster();
    // Listeners are told only after the database write has succeeded.
    emit smsGonderimDegisti(acik);
}

void TMesajPlanForm::AyarlarButonClick()
{
    // An empty m_ayarDosyasi makes the dialog fall back to its own default file.
    TMesajAyarForm ayarlar(this, m_ayarDosyasi);
    ayarlar.exec();
}

void TMesajPlanForm::ZamanlayiciAc()
{
    // The timer runs only while sending is on, the form is hidden and no pass is under way. With
    // sending on and the form visible, the timer is left as it is.
    if (m_smsGonderimAcik && !isVisible() && !PlanRunner->isRunning())
        Timer1->start();
    else if (!m_smsGonderimAcik)
        Timer1->stop();
}

void TMesajPlanForm::Timer1Timer()
{
    // tik runs on every tick, so the count keeps going even while sending is off.
    if (m_sayac.tik() && m_smsGonderimAcik)
        PlanlariCalistir(simdi());
}

bool TMesajPlanForm::PlanlariCalistir(const QDateTime &an)
{
    // While a pass is still running, nothing starts and the result is false.
    if (PlanRunner->isRunning())
        return false;
    QVector<MesajPlan::MesajPlani> planlar;
    QString hata;
    // Due plans are looked up on the UI thread first, so no worker starts when nothing is due. A
    // lookup error stops the timer until the form closes again.
    if (!MesajPlan::MesajPlanMotoru::BekleyenPlanlar(Db::connection(m_baglanti), an, planlar, &hata)) {
        Timer1->stop();
        hataGoster(hata);
        return false;
    }
    if (planlar.isEmpty())
        return false;
    // The timer stops for the run, and the runner's finished handler starts it again.
    Timer1->stop();
    // Only the moment is captured. The worker builds its own engine and reads the database through
    // the run context, and the stop flag lets a stop request end the pass between plans.
    return PlanRunner->start([an](RunContext &c) {
        MesajPlan::MesajPlanMotoru motor;
        motor.durdurIstegi = c.stopFlag();
        QString hata;
        // A failed pass hands its error text to c.fail, and c.fail's result is what the worker
        // returns.
        return motor.PlanlariIsle(c.db(), an, &hata) || c.fail(hata);
    });
}

void TMesajPlanForm::hataGoster(const QString &hata)
{
    // The message box gets the form as parent only while the form is visible; a hidden form's
    // errors appear without a parent.
    Mesaj::hata(hata, QString(), isVisible() ? this : nullptr);
}
