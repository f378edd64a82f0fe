/*
 * Builds the one-day movement editor and prepares its day on demand: each day change, new
 * selection or deletion saves pending edits, waits for the worker, reads the day's persons through
 * TopluHareketDeposu, deletes the empty rows of the previous and current day and inserts new ones,
 * then lists the day in the grid. When there are more persons than ilkParca, only the first part
 * is prepared and listed here; m_hazirlayici prepares the rest and reads the whole list's keys,
 * and kalanBitti switches the grid to the whole list. m_kalan is the state shared by the two
 * halves. Closing the form deletes every empty movement.
 */
#include "attendance/TopluHareketDuzenleUnit.h"

#include "attendance/HareketSilUnit.h"
#include "attendance/TopluHareketDeposu.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/GrupYetkisi.h"
#include "platform/db/Database.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractItemView>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TTopluHareketDuzenleForm::TTopluHareketDuzenleForm(QWidget *parent, const QString &baglanti)
    : FormBase(parent), m_baglanti(baglanti)
{
    setObjectName(QStringLiteral("TopluHareketDuzenleForm"));
    setWindowTitle(QStringLiteral("Hareketleri Düzenle"));
    silDialogunuAc = [](THareketSilForm &f) { return f.exec(); };

    // No day is prepared in the constructor: the editor starts on m_gun, and dateChanged is
    // connected only afterwards.
    m_gun = QDate::currentDate();
    TarihEdit = new QDateEdit(m_gun, this);
    TarihEdit->setObjectName(QStringLiteral("TarihEdit"));
    TarihEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    TarihEdit->setCalendarPopup(true);
    auto *tarihLabel = new QLabel(QStringLiteral("Tarih : "), this);
    tarihLabel->setObjectName(QStringLiteral("TarihLabel"));
    tarihLabel->setBuddy(TarihEdit);
    PersonelSecimButon = new QPushButton(QStringLiteral("Personel Seçim"), this);
    PersonelSecimButon->setObjectName(QStringLiteral("PersonelSecimButon"));
    SecimLabel = new QLabel(this);
    SecimLabel->setObjectName(QStringLiteral("SecimLabel"));
    HareketSilButon = new QPushButton(QStringLiteral("Hareketleri Sil"), this);
    HareketSilButon->setObjectName(QStringLiteral("HareketSilButon"));
    KapatButon = new QPushButton(QStringLiteral("Kapat"), this);
    KapatButon->setObjectName(QStringLiteral("KapatButon"));
    for (QPushButton *b : {PersonelSecimButon, HareketSilButon, KapatButon})
        b->setAutoDefault(false);

    // Created without SQL; each preparation sets the day's listing before opening it.
    GunHareketTable = new DatasetModel(QStringLiteral("GunHareketTable"), baglanti, QString(), 0, this);
    GunHareketTable->setTableName(QStringLiteral("hareketler"));
    GunHareketTable->setPrimaryKey(QStringLiteral("id"));
    // The data module's statements, with the logged-in user's stamps.
    if (Datalar)
        GunHareketTable->setUpdateSql(Datalar->HareketIslem());
    // A movement added under a person's row is that person's, on the screen's day.
    connect(GunHareketTable, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int ilk, int) {
        // Still the row the user was on while the new one comes in.
        const int kaynak = GunHareketTable->currentRow();
        // Copies values only into a new unposted row, and only when the cursor is still on another
        // row. Example: the user on row 5 inserts at 6, so kaynak 5 and ilk 6, and row 6 gets row
        // 5's person and the screen's day.
        if (!GunHareketTable->isInserted(ilk) || kaynak < 0 || kaynak == ilk)
            return;
        for (const char *alan : {"PersonelID", "KartNo", "Adi", "Soyadi"})
            GunHareketTable->setValue(ilk, QLatin1String(alan), GunHareketTable->value(kaynak, QLatin1String(alan)));
        // The date is written as ISO text, not as a QDate.
        GunHareketTable->setValue(ilk, QStringLiteral("Tarih"), m_gun.toString(Qt::ISODate));
    });
    // A row whose PersonelID is not positive, such as one inserted with no current row, is refused
    // with this reason.
    GunHareketTable->beforePost = [](DatasetModel &t, int satir, QString *neden) {
        if (t.value(satir, QStringLiteral("PersonelID")).toLongLong() > 0)
            return true;
        *neden = QStringLiteral("Hareketin personeli yok: yeni hareketi bir personelin satırındayken ekleyiniz.");
        return false;
    };

    HareketGrid = new DataGrid(this);
    HareketGrid->setObjectName(QStringLiteral("HareketGrid"));
    GridColumn giris(QStringLiteral("GirisCihazID"), QStringLiteral("G.Cihaz"));
    GridColumn cikis(QStringLiteral("CikisCihazID"), QStringLiteral("Ç.Cihaz"));
    // Without the data module the device columns get no lookup.
    if (Datalar) {
        giris.lookup(&Datalar->CihazTable, QStringLiteral("CihazNo"), QStringLiteral("Adi"));
        cikis.lookup(&Datalar->CihazTable, QStringLiteral("CihazNo"), QStringLiteral("Adi"));
    }
    HareketGrid->setColumns({
        GridColumn(QStringLiteral("KartNo"), QStringLiteral("KartNo")).readOnly().width(80),
        GridColumn(QStringLiteral("Adi"), QStringLiteral("Adı")).readOnly().width(110),
        GridColumn(QStringLiteral("Soyadi"), QStringLiteral("Soyadı")).readOnly().width(110),
        GridColumn(QStringLiteral("Tarih"), QStringLiteral("Tarih")).formatted(ColumnFormat::Date).width(90),
        GridColumn(QStringLiteral("GirisSaat"), QStringLiteral("Giriş Saati")).formatted(ColumnFormat::Time).width(80),
        GridColumn(QStringLiteral("CikisSaat"), QStringLiteral("Çıkış Saati")).formatted(ColumnFormat::Time).width(80),
        giris.width(120),
        cikis.width(120),
    });
    HareketGrid->setModel(GunHareketTable);
    HareketGrid->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    HareketGrid->view()->horizontalHeader()->setStretchLastSection(true);
    Navigator = new DatasetNavigator(this);
    Navigator->setObjectName(QStringLiteral("Navigator"));
    Navigator->setDataset(GunHareketTable);

    auto *ust = new QHBoxLayout;
    ust->addWidget(tarihLabel);
    ust->addWidget(TarihEdit);
    ust->addWidget(PersonelSecimButon);
    ust->addWidget(SecimLabel, 1);
    ust->addWidget(HareketSilButon);
    auto *alt = new QHBoxLayout;
    alt->addWidget(Navigator, 1);
    alt->addWidget(KapatButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(ust);
    duzen->addWidget(HareketGrid, 1);
    duzen->addLayout(alt);
    resize(920, 600);

    connect(TarihEdit, &QDateEdit::dateChanged, this, &TTopluHareketDuzenleForm::TarihEditChange);
    connect(PersonelSecimButon, &QPushButton::clicked, this, &TTopluHareketDuzenleForm::PersonelSecimButonClick);
    connect(HareketSilButon, &QPushButton::clicked, this, &TTopluHareketDuzenleForm::HareketSilButonClick);
    connect(KapatButon, &QPushButton::clicked, this, &TTopluHareketDuzenleForm::accept);
    connect(GunHareketTable, &DatasetModel::postFailed, this, [this](int, const QString &e) { hata(e); });

    // The worker has its own connection name, and its result comes back through kalanBitti.
    m_hazirlayici = new BackgroundRunner(this);
    m_hazirlayici->setConnection(baglanti);
    connect(m_hazirlayici, &BackgroundRunner::finished, this,
            [this](const BackgroundRunner::Result &r) { kalanBitti(r.ok, r.stopped, r.error); });
}

// The persons of a day after its first screenful, prepared on the worker.
struct TTopluHareketDuzenleForm::Kalan {
    QDate gun, oncekiGun;
    // ilk is the part prepared on the GUI thread, kalan the persons after it, prepared on the
    // worker.
    QList<qint64> ilk, kalan;
    int kullaniciId = 0;
    DatasetModel::Keys anahtarlar; // the whole list's, when read
    QString sql;                   // their statement
    // The bound values of sql.
    QVariantList degerler;
};

TTopluHareketDuzenleForm::~TTopluHareketDuzenleForm() = default;

// The movement-intervention right as a condition on alias p, the alias Kapsam::yetkiKosulu
// expects.
QString TTopluHareketDuzenleForm::yetkiKosulu() const
{
    return GrupYetkisi::sqlKosulu(GrupYetkisi::HareketMudahale, QStringLiteral("p"));
}

void TTopluHareketDuzenleForm::TarihEditChange()
{
    m_gun = TarihEdit->date();
    GunHareketleriniHazirla();
}

void TTopluHareketDuzenleForm::PersonelSecimButonClick()
{
    // The previous selection is cleared first, and the day is prepared again whatever the choice
    // returns.
    m_secim.temizle(SecimLabel);
    m_secim.sec(this, SecimLabel);
    m_gun = TarihEdit->date();
    GunHareketleriniHazirla();
}

void TTopluHareketDuzenleForm::GunHareketleriniHazirla()
{
    // What is typed is written before the rows are prepared again.
    if (!Navigator->bekleyeniKaydet())
        return;
    // The day listed before is left: its rest is written, and no longer listed.
    m_kalan.reset();
    // Blocks while a previous rest is still running, so that this thread and the worker never
    // prepare rows together.
    hazirlamayiBekle();
    TopluHareketDeposu::Kapsam k;
    k.secimVar = m_secim.var;
    k.secim = m_secim.idler;
    k.yetkiKosulu = yetkiKosulu();
    k.kullaniciId = AktifKullanici.AktifKullaniciID;
    QSqlDatabase db = Db::connection(m_baglanti);
    QString e;
    // On failure the grid keeps its previous listing and m_hazirlananGun is unchanged.
    if (!TopluHareketDeposu::GunKisileri(db, m_gun, k, &m_kisiler, &e)) {
        hata(e);
        return;
    }
    // The first screenful's persons here, the rest on the worker: the empty rows of the two days
    // are deleted once for every person, and the new ones written in card order as one statement
    // would write them.
    auto kalan = std::make_shared<Kalan>();
    kalan->gun = m_gun;
    kalan->oncekiGun = m_hazirlananGun;
    kalan->kullaniciId = k.kullaniciId;
    // At least one person goes in the first part. Example: 250 persons and ilkParca 100 give ilk
    // 100 and kalan 150; with 80 persons, ilk holds all 80, kalan is empty and nothing runs on the
    // worker.
    kalan->ilk = m_kisiler.mid(0, qMax(1, ilkParca));
    kalan->kalan = m_kisiler.mid(kalan->ilk.size());
    const bool parcali = !kalan->kalan.isEmpty();
    const QList<qint64> &burada = parcali ? kalan->ilk : m_kisiler;
    // When split, only the first part's empty rows are deleted here, and the worker deletes
    // everyone else's; otherwise every person's are deleted. An invalid m_hazirlananGun on the
    // first preparation is left out.
    if (!TopluHareketDeposu::GunlerinBosHareketleriniSil(db, {m_hazirlananGun, m_gun}, &e, parcali ? &burada : nullptr) ||
        !TopluHareketDeposu::BosSatirlariEkle(db, m_gun, burada, k.kullaniciId, &e)) {
        hata(e);
        return;
    }
    // Updated only after both steps succeed, so a failed preparation still leaves the earlier day
    // to be cleaned next time.
    m_hazirlananGun = m_gun;
    QVariantList baglar;
    GunHareketTable->close();
    GunHareketTable->setSql(TopluHareketDeposu::GunSorgusu(m_gun, m_kisiler, &baglar));
    GunHareketTable->setBindValues(baglar);
    // The key statement is taken from the whole list's SQL before it is swapped for the first
    // part's; the worker runs it after the rest's rows exist, so the keys include them.
    if (parcali) {
        // The whole list's keys as the grid will read them, then its first part.
        kalan->sql = GunHareketTable->keyStatement(&kalan->degerler);
        GunHareketTable->setSql(TopluHareketDeposu::GunSorgusu(m_gun, kalan->ilk, &baglar));
    }
    if (!GunHareketTable->open(&e)) {
        hata(e);
        return;
    }
    // The navigator gets the grid together with the GirisSaat field index.
    Navigator->setGrid(HareketGrid, GunHareketTable->fieldIndex(QStringLiteral("GirisSaat")));
    // Nothing left for the worker: the day is complete now.
    if (!parcali) {
        emit hazirlandi(true);
        return;
    }
    m_kalan = kalan;
    // The lambda holds its own shared_ptr, so the Kalan outlives a reset of m_kalan.
    m_hazirlayici->start([kalan](RunContext &c) {
        QString hata;
        // With haric set, every person's empty rows except the first part's are deleted; deleting
        // theirs would remove the rows just added here.
        if (!TopluHareketDeposu::GunlerinBosHareketleriniSil(c.db(), {kalan->oncekiGun, kalan->gun}, &hata,
                                                            &kalan->ilk, true) ||
            !TopluHareketDeposu::BosSatirlariEkle(c.db(), kalan->gun, kalan->kalan, kalan->kullaniciId, &hata))
            return c.fail(hata);
        // Keys that cannot be read here are read by the grid itself.
        if (!kalan->sql.isEmpty() && !DatasetModel::readKeys(c.db(), kalan->sql, kalan->degerler, &kalan->anahtarlar))
            kalan->sql.clear();
        // A failed key read is not an error: the empty sql tells kalanBitti to let the grid read
        // the keys.
        return true;
    });
}

void TTopluHareketDuzenleForm::kalanBitti(bool ok, bool durdu, const QString &hataMetni)
{
    // Taking and clearing m_kalan means one finish is applied at most once.
    const std::shared_ptr<Kalan> kalan = std::exchange(m_kalan, nullptr);
    if (!kalan)
        return; // the day was left before its rest was listed
    // A stopped run reports no error but still signals the day as incomplete.
    if (!ok) {
        if (!durdu)
            hata(hataMetni);
        emit hazirlandi(false);
        return;
    }
    QVariantList baglar;
    // The grid moves from the first part's listing to the whole list's.
    GunHareketTable->setSql(TopluHareketDeposu::GunSorgusu(kalan->gun, m_kisiler, &baglar));
    GunHareketTable->setBindValues(baglar);
    // The keys read on the worker are used only when their read succeeded.
    if (!kalan->sql.isEmpty())
        GunHareketTable->useKeys(std::move(kalan->anahtarlar));
    QString e;
    // The refresh's outcome is what hazirlandi reports.
    const bool tamam = GunHareketTable->refresh(&e);
    if (!tamam)
        hata(e);
    emit hazirlandi(tamam);
}

void TTopluHareketDuzenleForm::hazirlamayiBekle()
{
    if (!m_hazirlayici->isRunning())
        return;
    m_hazirlayici->wait();
}

void TTopluHareketDuzenleForm::HareketSilButonClick()
{
    if (!Navigator->bekleyeniKaydet())
        return;
    // The worker must be done before the deletion changes rows it may still be writing.
    hazirlamayiBekle();
    THareketSilForm dialog(this);
    dialog.setTarih(m_gun);
    if (silDialogunuAc(dialog) == QDialog::Accepted) {
        const TopluHareketDeposu::SilIstegi istek = dialog.istek();
        // Without a selection every person the user may edit is affected: asked first.
        const bool sor = !m_secim.var && (istek.giris || istek.cikis);
        if (!sor || Mesaj::soru(QStringLiteral("Personel seçimi yapılmadı. Seçilen tarih aralığında tüm personelin "
                                               "işaretlenen hareketleri silinecek. Devam edilsin mi?"),
                                QStringLiteral("UYARI"), true, this)) {
            // No kullaniciId is set here; only the persons and the right condition are given.
            TopluHareketDeposu::Kapsam k;
            k.secimVar = m_secim.var;
            k.secim = m_secim.idler;
            k.yetkiKosulu = yetkiKosulu();
            QString e;
            if (!TopluHareketDeposu::HareketleriSil(Db::connection(m_baglanti), istek, k, nullptr, &e))
                hata(e);
            else if (Datalar && Datalar->HareketTable.isOpen())
                Datalar->HareketTable.refresh();
        }
    }
    // Runs whether the dialog was accepted or not, so the day is listed again after any deletion.
    GunHareketleriniHazirla();
}

void TTopluHareketDuzenleForm::done(int sonuc)
{
    // Pending edits that cannot be saved keep the form open.
    if (!Navigator->bekleyeniKaydet())
        return;
    // The rest of the day written before its empty rows go.
    m_kalan.reset();
    hazirlamayiBekle();
    QString e;
    // Deletes the empty movements of every day, not only the screen's, and only while the
    // connection is open.
    if (Db::connection(m_baglanti).isOpen() && !TopluHareketDeposu::BosHareketleriSil(Db::connection(m_baglanti), &e))
        hata(e);
    if (Datalar && Datalar->HareketTable.isOpen())
        Datalar->HareketTable.refresh();
    FormBase::done(sonuc);
}

void TTopluHareketDuzenleForm::hata(const QString &metin)
{
    Mesaj::hata(metin, QString(), this);
}
