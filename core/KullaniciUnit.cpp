/*
 * Runs the user screen. Four datasets share one connection: users, two read-only profile lists
 * (the program-profile combo and the group grid's lookup), and the focused user's groups. Moving
 * to another user, or a reload, goes through kullaniciDegisti. It sets the grouping list and then
 * refills the group grid through grupGridiDoldur. A grouping picked in the list is written to the
 * saved user before the grid is reopened on it. A profile picked in the grid is posted as soon as
 * the cell changes. Vazgeç and closing clean up or save what is pending.
 */
#include "core/KullaniciUnit.h"

#include "core/DatalarUnit.h"
#include "core/DilUnit.h"
#include "core/FormParcalari.h"
#include "core/KullaniciDeposu.h"
#include "core/PersonelYetkiUnit.h"
#include "core/ProgramYetkiUnit.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace KullaniciDeposu;

namespace {

const QString Id = QStringLiteral("id");
const QString GruplamaSutunu = QStringLiteral("YetkiGruplamaTipi");
const QString TamYetkiAlani = QStringLiteral("GruplaraTamYetkili");

} // namespace

TKullaniciForm::TKullaniciForm(QWidget *parent, const QString &baglanti) : FormBase(parent), m_baglanti(baglanti)
{
    setObjectName(QStringLiteral("KullaniciForm"));
    setWindowTitle(QStringLiteral("Kullanıcı Ayarları"));
    if (Datalar)
        DigerKodBasliklari = Datalar->DigerKodBasliklari;

    // The two profile lists are read-only here: their rows are changed only in the editors opened
    // by the buttons below. GrupTable stays closed until grupGridiDoldur opens it for a saved
    // user.
    KullaniciTable = new DatasetModel(QStringLiteral("KullaniciTable"), baglanti, QString(), 0, this);
    KullaniciTablosuHazirla(*KullaniciTable);
    ProgramYetkiTable = new DatasetModel(QStringLiteral("ProgramYetkiTable"), baglanti, QString(), 0, this);
    ProfilTablosuHazirla(*ProgramYetkiTable, ProfilTuru::Program);
    ProgramYetkiTable->setReadOnly(true);
    GrupYetkiTable = new DatasetModel(QStringLiteral("GrupYetkiTable"), baglanti, QString(), 0, this);
    ProfilTablosuHazirla(*GrupYetkiTable, ProfilTuru::Personel);
    GrupYetkiTable->setReadOnly(true);
    GrupTable = new DatasetModel(QStringLiteral("GrupTable"), baglanti, QString(), 0, this);

    // The users.
    KullaniciGrid = new DataGrid(this);
    KullaniciGrid->setObjectName(QStringLiteral("KullaniciGrid"));
    KullaniciGrid->setColumns({GridColumn(Id, QStringLiteral("ID")).readOnly().width(50),
                               GridColumn(QStringLiteral("Adi"), QStringLiteral("Kullanıcı ")).readOnly()});
    KullaniciGrid->view()->horizontalHeader()->setStretchLastSection(true);
    KullaniciGrid->setModel(KullaniciTable);
    KullaniciNavigator = new DatasetNavigator(this);
    KullaniciNavigator->setObjectName(QStringLiteral("KullaniciNavigator"));
    // Every navigator button except Düzenle is shown for users.
    KullaniciNavigator->setGorunenDugmeler(
        DatasetNavigator::Dugmeler(DatasetNavigator::Hepsi).setFlag(DatasetNavigator::Duzenle, false));
    KullaniciNavigator->setDataset(KullaniciTable);
    KullaniciNavigator->setGrid(KullaniciGrid);

    // The focused user.
    KullaniciGrup = new QGroupBox(this);
    KullaniciGrup->setObjectName(QStringLiteral("KullaniciGrup"));
    auto edit = [this](const char *ad, int uzunluk) {
        auto *e = new QLineEdit(KullaniciGrup);
        e->setObjectName(QLatin1String(ad));
        e->setMaxLength(uzunluk);
        return e;
    };
    KullaniciAdiEdit = edit("KullaniciAdiEdit", 20);
    // A new password only: what is stored is never shown.
    ParolaEdit = edit("ParolaEdit", 64);
    ParolaEdit->setEchoMode(QLineEdit::Password);
    ParolaEdit->setPlaceholderText(QStringLiteral("(değiştirmek için yeni parola)"));
    MailAdresEdit = edit("MailAdresEdit", 50);
    ProgramYetkisiEdit = new QComboBox(KullaniciGrup);
    ProgramYetkisiEdit->setObjectName(QStringLiteral("ProgramYetkisiEdit"));
    GruplaraTamYetkiliBox = new QCheckBox(QStringLiteral("Tüm Personel İçin Tam Yetkili"), KullaniciGrup);
    GruplaraTamYetkiliBox->setObjectName(QStringLiteral("GruplaraTamYetkiliBox"));
    YetkiGruplamaTipiEdit = new QComboBox(KullaniciGrup);
    YetkiGruplamaTipiEdit->setObjectName(QStringLiteral("YetkiGruplamaTipiEdit"));
    // The items are added with their default texts so each one carries its grouping number as
    // data. gruplamaListesiniDoldur later renames items 4-6 by position.
    for (const auto &[kod, metin] : GruplamaSecenekleri({}))
        YetkiGruplamaTipiEdit->addItem(metin, kod);

    Baglayici = new FieldBinder(this);
    Baglayici->setObjectName(QStringLiteral("Baglayici"));
    Baglayici->setDataset(KullaniciTable);
    Baglayici->bind(KullaniciAdiEdit, QStringLiteral("Adi"));
    Baglayici->bind(ParolaEdit, QStringLiteral("Parola"));
    Baglayici->bind(MailAdresEdit, QStringLiteral("MailAdres"));
    Baglayici->bind(ProgramYetkisiEdit, QStringLiteral("ProgramYetkisi"));
    Baglayici->bind(GruplaraTamYetkiliBox, TamYetkiAlani);

    // The focused user's groups, each with its profile.
    GrupGrid = new DataGrid(KullaniciGrup);
    GrupGrid->setObjectName(QStringLiteral("GrupGrid"));
    GrupGrid->setColumns({GridColumn(QStringLiteral("Aciklama"), QStringLiteral("Grup Adı")).readOnly().width(220),
                          GridColumn(QStringLiteral("YetkiID"), QStringLiteral("Yetkisi"))
                              .lookup(GrupYetkiTable, Id, QStringLiteral("YetkiAdi"))});
    GrupGrid->view()->horizontalHeader()->setStretchLastSection(true);
    GrupGrid->setModel(GrupTable);
    GrupNavigator = new DatasetNavigator(KullaniciGrup);
    GrupNavigator->setObjectName(QStringLiteral("GrupNavigator"));
    // The rows are the groups of a code table: a profile is chosen, nothing added or removed.
    GrupNavigator->setGorunenDugmeler(DatasetNavigator::Dugmeler(DatasetNavigator::Hepsi)
                                          .setFlag(DatasetNavigator::Ekle, false)
                                          .setFlag(DatasetNavigator::Sil, false));
    GrupNavigator->setIzinler(false, false, true);
    GrupNavigator->setDataset(GrupTable);

    auto dugme = [this](const char *ad, const QString &metin) {
        auto *b = new QPushButton(metin, this);
        b->setObjectName(QLatin1String(ad));
        b->setAutoDefault(false);
        return b;
    };
    ProgramYetkiButon = dugme("ProgramYetkiButon", QStringLiteral("Program Yetki Düzeyleri"));
    GrupYetkiButon = dugme("GrupYetkiButon", QStringLiteral("Grup Yetki Düzeyleri"));

    auto *bilgiler = new QFormLayout;
    KullaniciAdiLabel = EtiketliSatir(bilgiler, KullaniciAdiEdit, QStringLiteral("Kullanıcı Adı : "));
    ParolaLabel = EtiketliSatir(bilgiler, ParolaEdit, QStringLiteral("Parola : "));
    MailAdresLabel = EtiketliSatir(bilgiler, MailAdresEdit, QStringLiteral("Mail Adresi : "));
    ProgramYetkisiLabel = EtiketliSatir(bilgiler, ProgramYetkisiEdit, QStringLiteral("Program Kullanım Yetkisi : "));
    bilgiler->addRow(QString(), GruplaraTamYetkiliBox);
    YetkiGruplamaTipiLabel =
        EtiketliSatir(bilgiler, YetkiGruplamaTipiEdit, QStringLiteral("Personel Bazında Gruplama Alanı : "));
    auto *sag = new QVBoxLayout(KullaniciGrup);
    sag->addLayout(bilgiler);
    sag->addWidget(GrupGrid, 1);
    sag->addWidget(GrupNavigator);
    GrupGrid->view()->setMinimumHeight(200);
    GrupNavigator->setGrid(GrupGrid);

    auto *sol = new QVBoxLayout;
    sol->addWidget(KullaniciGrid, 1);
    sol->addWidget(KullaniciNavigator);
    auto *ust = new QHBoxLayout;
    ust->addLayout(sol, 2);
    ust->addWidget(KullaniciGrup, 3);
    auto *alt = new QHBoxLayout;
    alt->addWidget(ProgramYetkiButon);
    alt->addWidget(GrupYetkiButon);
    alt->addStretch(1);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(ust, 1);
    duzen->addLayout(alt);
    resize(900, 600);

    connect(KullaniciTable, &DatasetModel::currentChanged, this, &TKullaniciForm::kullaniciDegisti);
    connect(KullaniciTable, &QAbstractItemModel::modelReset, this, &TKullaniciForm::kullaniciDegisti);
    connect(KullaniciTable, &QAbstractItemModel::dataChanged, this, &TKullaniciForm::etkinlestir);
    // Unticking full rights (value 0) with a stored grouping outside 1..7 stores the one the list
    // shows. For example, stored 0 gives EtkinGruplama(0) = 1, which differs, so 1 is written to
    // the row.
    connect(Baglayici, &FieldBinder::edited, this, [this](const QString &alan, const QVariant &deger) {
        // Group rights go by the grouping the grid shows: a user given them with no valid
        // grouping gets that one, so the login can read them.
        const int r = KullaniciTable->currentRow();
        if (alan == TamYetkiAlani && deger.toInt() == 0 && r >= 0) {
            const int n = KullaniciTable->value(r, GruplamaSutunu).toInt();
            if (EtkinGruplama(n) != n)
                KullaniciTable->setValue(r, GruplamaSutunu, EtkinGruplama(n));
        }
    });
    connect(YetkiGruplamaTipiEdit, &QComboBox::activated, this, &TKullaniciForm::YetkiGruplamaTipiClick);
    // Any cell change in the group grid, which in practice is a profile picked in the YetkiID
    // column, ends in grupSecildi and is posted there.
    connect(GrupTable, &QAbstractItemModel::dataChanged, this, &TKullaniciForm::grupSecildi);
    // A new user: the name is typed first.
    KullaniciNavigator->setIslem(DatasetNavigator::Ekle, [this] {
        // canAppend is checked first, so a refused append leaves the focus where it was.
        if (KullaniciTable->canAppend() && KullaniciTable->appendRow() >= 0)
            KullaniciAdiEdit->setFocus();
    });
    // Vazgeç also cleans the group rights up (one assignment per user and group).
    KullaniciNavigator->setIslem(DatasetNavigator::Vazgec, [this] {
        // The navigator's own cancel runs first. The clean-up then reloads the users, and with
        // true the group grid is rebuilt as well.
        KullaniciNavigator->vazgec();
        MukerrerleriTemizle(true);
    });
    GrupNavigator->setIslem(DatasetNavigator::Vazgec, [this] {
        // Only the user table is reloaded here; the grid is left as it is after the cancel.
        GrupNavigator->vazgec();
        MukerrerleriTemizle(false);
    });
    connect(ProgramYetkiButon, &QPushButton::clicked, this, &TKullaniciForm::ProgramYetkiButonClick);
    connect(GrupYetkiButon, &QPushButton::clicked, this, &TKullaniciForm::GrupYetkiButonClick);
    // With no current row yet, this disables the group controls until a user is focused.
    etkinlestir();
}

TKullaniciForm::~TKullaniciForm() = default;

// Returns -1 both when there is no row and when the row is an unsaved insert, because group rights
// need a stored user id.
int TKullaniciForm::kullaniciId() const
{
    const int r = KullaniciTable->currentRow();
    if (r < 0 || KullaniciTable->isInserted(r))
        return -1;
    return KullaniciTable->value(r, Id).toInt();
}

void TKullaniciForm::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    QString hata;
    // Each of the three datasets is opened on first show and refreshed on later shows. The loop
    // stops at the first failure and shows that error only.
    for (DatasetModel *v : {KullaniciTable, ProgramYetkiTable, GrupYetkiTable})
        if (v->isOpen() ? !v->refresh(&hata) : !v->open(&hata)) {
            hataGoster(hata);
            break;
        }
    gruplamaListesiniDoldur();
    programYetkileriniDoldur();
    // kullaniciDegisti runs with the flag down, so it does not fill the grid. The call after it
    // fills the grid with yaz = true. For example, a user stored with grouping 0 shows item 1 and
    // gets 1 written.
    m_gosterildi = false;
    kullaniciDegisti();
    m_gosterildi = true;
    grupGridiDoldur(true);
}

void TKullaniciForm::gruplamaListesiniDoldur()
{
    // The free code lists go by their titles where they have one.
    const auto secenekler = GruplamaSecenekleri(DigerKodBasliklari);
    // Indices 3..5 are items 4..6. A blank title keeps the default text set in the constructor.
    for (int i = 3; i < 6; ++i)
        if (!DigerKodBasliklari[i - 3].trimmed().isEmpty())
            YetkiGruplamaTipiEdit->setItemText(i, secenekler[i].second);
}

void TKullaniciForm::programYetkileriniDoldur()
{
    ProgramYetkisiEdit->clear();
    // All rows are fetched first so recordCount covers every profile before the combo is built.
    ProgramYetkiTable->fetchAll();
    for (int r = 0; r < ProgramYetkiTable->recordCount(); ++r)
        ProgramYetkisiEdit->addItem(ProgramYetkiTable->value(r, QStringLiteral("YetkiAdi")).toString(),
                                    ProgramYetkiTable->value(r, Id));
    // The combo was cleared, so the binder puts the current user's profile back into it.
    Baglayici->refresh();
}

void TKullaniciForm::kullaniciDegisti()
{
    const int r = KullaniciTable->currentRow();
    // An out-of-range stored grouping selects item 1, matching what EtkinGruplama gives the login.
    // With no row, the list shows nothing (index -1).
    YetkiGruplamaTipiEdit->setCurrentIndex(
        r < 0 ? -1 : YetkiGruplamaTipiEdit->findData(EtkinGruplama(KullaniciTable->value(r, GruplamaSutunu).toInt())));
    // No profile chosen, or one that is gone: the list says what the login will make of it.
    ProgramYetkisiEdit->setPlaceholderText(
        r < 0 ? QString() : ProgramYetkisiYokMetni(KullaniciTable->value(r, QStringLiteral("ProgramYetkisi"))));
    // The grid is only rebuilt after the first show, and only when the focus moved to a different
    // user than the one it already shows.
    if (m_gosterildi && kullaniciId() != m_grupKullanici)
        grupGridiDoldur(false);
    etkinlestir();
}

void TKullaniciForm::grupGridiDoldur(bool yaz)
{
    // The grouping comes from the list, not from the row, so a new choice is used before it is
    // stored.
    const int n = EtkinGruplama(YetkiGruplamaTipiEdit->currentData().toInt());
    if (yaz && KullaniciTable->currentRow() >= 0) {
        // The grouping belongs to a saved user: a new one is written first.
        if (!KullaniciNavigator->bekleyeniKaydet()) {
            kullaniciDegisti();
            return;
        }
        const int id = kullaniciId();
        QString hata;
        if (id >= 0 && KullaniciTable->fieldValue(GruplamaSutunu).toInt() != n) {
            m_grupKullanici = id; // the re-read below does not fill the grid again
            // Refreshing the users resets the model, which calls kullaniciDegisti. m_grupKullanici
            // already equals id, so that call does not refill the grid a second time. On failure
            // the list is set back to the stored value.
            if (!GruplamaYaz(KullaniciTable->database(), id, n, &hata) || !KullaniciTable->refresh(&hata)) {
                hataGoster(hata);
                kullaniciDegisti();
                return;
            }
        }
    }
    const int id = kullaniciId();
    m_grupKullanici = id;
    GrupGrid->setColumnCaption(0, GrupBasligi(n, DigerKodBasliklari, DilDosyasi()));
    // A new or absent user has no group rights to show, so the grid is emptied by closing its
    // dataset.
    if (id < 0) {
        GrupTable->close();
        return;
    }
    QString hata;
    if (!GrupTablosuAc(*GrupTable, id, n, &hata)) {
        hataGoster(hata);
        return;
    }
    // Düzenle opens the profile's cell.
    GrupNavigator->setGrid(GrupGrid, GrupTable->fieldIndex(QStringLiteral("YetkiID")));
}

void TKullaniciForm::YetkiGruplamaTipiClick()
{
    // yaz = true: a grouping picked by the user is stored before its groups are listed.
    grupGridiDoldur(true);
    etkinlestir();
}

void TKullaniciForm::grupSecildi(const QModelIndex &ilk, const QModelIndex &son)
{
    // A profile chosen for a group is written at once.
    for (int r = ilk.row(); r <= son.row(); ++r) {
        QString hata;
        // Only rows with a pending change are posted. Each failed row reports its own error and
        // the loop goes on.
        if (GrupTable->isPending(r) && !GrupTable->post(r, &hata))
            hataGoster(hata);
    }
}

void TKullaniciForm::MukerrerleriTemizle(bool grupGridiDe)
{
    QString hata;
    // The user table is reloaded whether or not any rows were removed. The first failing step
    // stops the grid refill.
    if (!MukerrerGrupYetkileriniSil(KullaniciTable->database(), nullptr, &hata) || !KullaniciTable->refresh(&hata)) {
        hataGoster(hata);
        return;
    }
    if (grupGridiDe)
        grupGridiDoldur(false);
}

void TKullaniciForm::etkinlestir()
{
    const int r = KullaniciTable->currentRow();
    // With rights on all personnel, nothing is given by group.
    const bool gruplar = r >= 0 && KullaniciTable->value(r, TamYetkiAlani).toInt() == 0;
    for (QWidget *w : std::initializer_list<QWidget *>{YetkiGruplamaTipiEdit, GrupGrid, GrupNavigator, GrupYetkiButon})
        w->setEnabled(gruplar);
}

void TKullaniciForm::profilleriDuzenle(TYetkiProfilForm &editor, DatasetModel *profiller)
{
    // The editor runs modally, so the refresh below sees everything it saved.
    editor.exec();
    QString hata;
    if (!profiller->refresh(&hata))
        hataGoster(hata);
}

void TKullaniciForm::ProgramYetkiButonClick()
{
    TProgramYetkiForm f(this, m_baglanti);
    profilleriDuzenle(f, ProgramYetkiTable);
    // The combo is rebuilt because profile names or the set of profiles may have changed.
    programYetkileriniDoldur();
}

void TKullaniciForm::GrupYetkiButonClick()
{
    TPersonelYetkiForm f(this, m_baglanti);
    profilleriDuzenle(f, GrupYetkiTable);
    // Only a repaint is needed: the YetkiID lookup reads names from GrupYetkiTable, which was just
    // refreshed.
    GrupGrid->view()->viewport()->update();
}

void TKullaniciForm::done(int sonuc)
{
    // The group rights are saved before the users. Either save being refused returns without
    // closing.
    if (!GrupNavigator->bekleyeniKaydet() || !KullaniciNavigator->bekleyeniKaydet())
        return;
    // The data module's copies of the users and profiles show what was changed here.
    if (Datalar)
        for (DatasetModel *v : {&Datalar->ProgramYetkiTable, &Datalar->KullaniciTable, &Datalar->GrupYetkiTable,
                                &Datalar->KullaniciGrupYetkiTable})
            v->refresh();
    FormBase::done(sonuc);
}

void TKullaniciForm::hataGoster(const QString &hata)
{
    Mesaj::hata(hata, QString(), this);
}
