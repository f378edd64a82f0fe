/*
 * Lists the archived persons from the shared SilinenPersonelTable of the data module, using
 * SilinenPersonelDeposu::ListeSql, and restores or purges the current one through
 * SilinenPersonelDeposu. The logged-in user's rights are taken per row from the archived person's
 * group, and satirDegisti uses them to enable the restore button and menu item and to set the
 * navigator's permissions. The table belongs to the data module, so each show (hazirla) installs a
 * beforePost check and reopens the list. Each hide or destruction (birak) puts back the previous
 * check and clears read-only, so other users of the table see it unchanged.
 */
#include "core/SilinenPersonelUnit.h"

#include "core/DatalarUnit.h"
#include "core/GrupYetkisi.h"
#include "core/PersonelDeposu.h"
#include "core/SilinenPersonelDeposu.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The rights of the logged-in user over an archived person, by the person's group as archived.
PersonelDeposu::PersonelYetkileri satirYetkileri(const DatasetModel &arsiv, int satir)
{
    // With no current row, a default-constructed set of rights is returned and the group field is
    // never read.
    if (satir < 0)
        return {};
    const QString grupAlani = GrupYetkisi::gruplamaAlani();
    // When no grouping field is configured, a null group value is passed to PersonelYetkileriAl.
    return PersonelDeposu::PersonelYetkileriAl(grupAlani.isEmpty() ? QVariant() : arsiv.value(satir, grupAlani));
}

} // namespace

// Falls back to the global Datalar; that can still be null, so every method below checks m_d
// before touching the tables.
TSilinenPersonelForm::TSilinenPersonelForm(QWidget *parent, TDatalar *datalar)
    : FormBase(parent), m_d(datalar ? datalar : Datalar)
{
    setObjectName(QStringLiteral("SilinenPersonelForm"));
    setWindowTitle(QStringLiteral("Silinen Personeller"));

    SilinenGrid = new DataGrid(this);
    SilinenGrid->setObjectName(QStringLiteral("SilinenGrid"));
    QTableView *v = SilinenGrid->view();
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click restores; a card number is typed over or opened with F2.
    v->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    const auto sabit = [](const char *alan, const char *baslik) {
        return GridColumn(QLatin1String(alan), QString::fromUtf8(baslik)).readOnly();
    };
    GridColumns sutunlar = {
        sabit("EskiID", "ID").width(60),
        // Only the two card numbers are typed into.
        GridColumn(QStringLiteral("KartNo"), QStringLiteral("Kart No")).width(90),
        sabit("SicilNo", "Sicil No"),
        sabit("Adi", "Adı"),
        sabit("Soyadi", "Soyadı"),
        GridColumn(QStringLiteral("KartNo2"), QStringLiteral("Diğer Kart No")).width(90),
        sabit("GirisTarihi", "Giriş Tarihi").formatted(ColumnFormat::Date),
        sabit("CikisTarihi", "Çıkış Tarihi").formatted(ColumnFormat::Date),
        sabit("TCKimlikNo", "TC Kimlik No"),
        sabit("Kurum", "Şirket/Kurum"),
        sabit("Departman", "Departman"),
        sabit("Bolum", "Bölüm"),
        sabit("BabaAdi", "Baba Adı"),
        sabit("AnaAdi", "Ana Adı"),
    };
    // The indexes 9, 10 and 11 are the positions of Kurum, Departman and Bolum in the list above;
    // reordering the list requires changing them.
    if (m_d) {
        // The organisation codes by name from their code lists.
        sutunlar[9].lookup(&m_d->SirketTable, QStringLiteral("id"), QStringLiteral("Adi"));
        sutunlar[10].lookup(&m_d->DepartmanTable, QStringLiteral("id"), QStringLiteral("Adi"));
        sutunlar[11].lookup(&m_d->BolumTable, QStringLiteral("id"), QStringLiteral("Adi"));
    }
    SilinenGrid->setColumns(sutunlar);
    v->horizontalHeader()->setStretchLastSection(true);

    SilinenNav = new DatasetNavigator(this);
    SilinenNav->setObjectName(QStringLiteral("SilinenNav"));
    SilinenNav->setGorunenDugmeler(DatasetNavigator::Sil | DatasetNavigator::Duzenle | DatasetNavigator::Kaydet |
                                   DatasetNavigator::Vazgec | DatasetNavigator::Yenile);
    // The delete purges the archived person, after asking; the navigator's own delete never runs.
    SilinenNav->setIslem(DatasetNavigator::Sil, [this] { KaliciSil(); });
    GeriYukleButon = new QPushButton(QStringLiteral("Personeli Geri Yükle"), this);
    GeriYukleButon->setObjectName(QStringLiteral("GeriYukleButon"));
    GeriYukleButon->setAutoDefault(false);
    KapatButon = new QPushButton(QStringLiteral("Kapat"), this);
    KapatButon->setObjectName(QStringLiteral("KapatButon"));
    KapatButon->setAutoDefault(false);
    GeriYukleMenu = new QMenu(this);
    GeriYukleMenu->setObjectName(QStringLiteral("GeriYukleMenu"));
    GeriYukleItem = GeriYukleMenu->addAction(QStringLiteral("Personeli Geri Yükle"));
    GeriYukleItem->setObjectName(QStringLiteral("GeriYukleItem"));

    auto *alt = new QHBoxLayout;
    alt->addWidget(SilinenNav);
    alt->addStretch(1);
    alt->addWidget(GeriYukleButon);
    alt->addWidget(KapatButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(SilinenGrid, 1);
    duzen->addLayout(alt);

    // The button and the context menu item run the same GeriAl, which checks the current row and
    // the rights itself.
    connect(GeriYukleButon, &QPushButton::clicked, this, &TSilinenPersonelForm::GeriAl);
    connect(GeriYukleItem, &QAction::triggered, this, &TSilinenPersonelForm::GeriAl);
    connect(KapatButon, &QPushButton::clicked, this, &TSilinenPersonelForm::accept);
    connect(v, &QTableView::doubleClicked, this, &TSilinenPersonelForm::SilinenGridDblClick);
    connect(v, &QWidget::customContextMenuRequested, this,
            [this, v](const QPoint &p) { GeriYukleMenu->popup(v->viewport()->mapToGlobal(p)); });
    // Connected once for the form's lifetime; satirDegisti returns early while m_hazir is false,
    // so row changes made by others while the form is hidden do nothing here.
    if (m_d)
        connect(&m_d->SilinenPersonelTable, &DatasetModel::currentChanged, this, &TSilinenPersonelForm::satirDegisti);
    resize(980, 560);
}

TSilinenPersonelForm::~TSilinenPersonelForm()
{
    // Restores the table's previous beforePost hook if the form is destroyed while shown.
    birak();
}

void TSilinenPersonelForm::showEvent(QShowEvent *event)
{
    hazirla();
    FormBase::showEvent(event);
}

void TSilinenPersonelForm::hideEvent(QHideEvent *event)
{
    FormBase::hideEvent(event);
    birak();
}

void TSilinenPersonelForm::hazirla()
{
    if (!m_d || !m_d->Baglandi)
        return;
    DatasetModel &s = m_d->SilinenPersonelTable;
    // Guarded so that a second show without a hide does not save this form's own check as the
    // "previous" one, which birak would then leave installed.
    if (!m_hazir) {
        // A card number is changed only by a user who may restore the person.
        m_eskiKontrol = s.beforePost;
        s.beforePost = [](DatasetModel &d, int satir, QString *neden) {
            if (satirYetkileri(d, satir)[PersonelDeposu::PersonelGerial])
                return true;
            if (neden)
                *neden = QStringLiteral("Bu personelin kart numarasını değiştirme yetkiniz yok.");
            return false;
        };
        m_hazir = true;
    }
    // Read again at every show: the card may have archived someone meanwhile.
    s.setSql(SilinenPersonelDeposu::ListeSql());
    QString hata;
    // The first show opens the table; later shows refresh it with the new SQL.
    if (!(s.isOpen() ? s.refresh(&hata) : s.open(&hata)))
        Mesaj::hata(hata, QString(), this);
    // The grid and navigator are bound once and stay bound after a hide. If the model has no
    // KartNo field, fieldIndex gives -1 and qMax makes the navigator use column 0.
    if (!m_bagli && s.isOpen()) {
        m_bagli = true;
        SilinenGrid->setModel(&s);
        SilinenNav->setDataset(&s);
        SilinenNav->setGrid(SilinenGrid, qMax(0, s.fieldIndex(QStringLiteral("KartNo"))));
    }
    satirDegisti();
}

void TSilinenPersonelForm::birak()
{
    if (!m_d || !m_hazir)
        return;
    m_hazir = false;
    m_d->SilinenPersonelTable.beforePost = m_eskiKontrol;
    m_eskiKontrol = nullptr;
    // Clears the read-only flag that satirDegisti may have set on the shared table.
    m_d->SilinenPersonelTable.setReadOnly(false);
}

bool TSilinenPersonelForm::hakVar(int bayrak) const
{
    if (!m_d)
        return false;
    const DatasetModel &s = m_d->SilinenPersonelTable;
    return satirYetkileri(s, s.currentRow()).bayrak[bayrak];
}

void TSilinenPersonelForm::satirDegisti()
{
    if (!m_d || !m_hazir)
        return;
    DatasetModel &s = m_d->SilinenPersonelTable;
    const bool satirVar = s.isOpen() && s.currentRow() >= 0;
    const bool gerial = satirVar && hakVar(PersonelDeposu::PersonelGerial);
    const bool sil = satirVar && hakVar(PersonelDeposu::SilinenSil);
    // A row the user may neither restore nor purge is only looked at.
    if (satirVar)
        s.setReadOnly(!gerial && !sil);
    SilinenNav->setIzinler(false, sil, gerial);
    GeriYukleButon->setEnabled(gerial);
    GeriYukleItem->setEnabled(gerial);
}

void TSilinenPersonelForm::GeriAl()
{
    if (!m_d)
        return;
    DatasetModel &s = m_d->SilinenPersonelTable;
    if (!s.isOpen() || s.currentRow() < 0)
        return;
    // A card number typed just now is what the restore checks.
    if (!SilinenNav->bekleyeniKaydet())
        return;
    if (!hakVar(PersonelDeposu::PersonelGerial)) {
        Mesaj::uyari(QStringLiteral("Bu personeli geri yükleme yetkiniz yok."), QStringLiteral("Uyarı"), this);
        return;
    }
    // The archive entry's own ID is used here, not EskiID, which holds the person's former live
    // id.
    const qint64 arsivId = s.value(s.currentRow(), QStringLiteral("ID")).toLongLong();
    SilinenPersonelDeposu::Sonuc sonuc;
    switch (SilinenPersonelDeposu::GeriAl(m_d->Baglanti.db(), arsivId, &sonuc)) {
    case SilinenPersonelDeposu::GeriAlma::Tamam:
        break;
    case SilinenPersonelDeposu::GeriAlma::KartNoKullaniliyor:
        Mesaj::uyari(QStringLiteral("Personel kartlarında aynı Kart No'ya sahip başka bir personel bulunmaktadır. \n"
                                    "Lütfen Kart No'yu değiştirip Personel Geri Yükleme işlemini yeniden yapınız."),
                     QStringLiteral("Uyarı"), this);
        // Returns without refreshing so the row stays in place for the user to change its card
        // number and try again.
        return;
    case SilinenPersonelDeposu::GeriAlma::Bulunamadi:
        Mesaj::uyari(QStringLiteral("Bu personel arşivde artık yok."), QStringLiteral("Uyarı"), this);
        // The entry is gone, so the code falls through to the refresh, which drops the row from
        // the list.
        break;
    case SilinenPersonelDeposu::GeriAlma::Hata: {
        // hataKodu starts with a comma, so the first line reads, for example, "Hata =,0,0,0,4,0"
        // when step 4 failed; the server texts of the failed steps follow on their own lines.
        QStringList satirlar = {QStringLiteral("Personel geri yüklenemedi. Hata =") + sonuc.hataKodu};
        if (!sonuc.hata.isEmpty())
            satirlar << sonuc.hata;
        for (const SilinenPersonelDeposu::AdimHatasi &h : std::as_const(sonuc.hatalar))
            satirlar << h.hata;
        Mesaj::hata(satirlar.join(QLatin1Char('\n')), QString(), this);
        return;
    }
    }
    QString hata;
    if (!s.refresh(&hata))
        Mesaj::hata(hata, QString(), this);
    // The live personnel table is refreshed only after a successful restore or a vanished entry.
    kartVerileriniYenile();
    satirDegisti();
}

void TSilinenPersonelForm::KaliciSil()
{
    if (!m_d)
        return;
    DatasetModel &s = m_d->SilinenPersonelTable;
    if (!s.isOpen() || s.currentRow() < 0 || !hakVar(PersonelDeposu::SilinenSil))
        return;
    if (!Mesaj::soru(QStringLiteral("Bu personelin bilgilerini kalıcı olarak silmek üzeresiniz.\n"
                                    "Bu işlem sonucu seçili personel'e ait tüm kayıtlar geri alınamayacak "
                                    "şekilde silinecektir.  \n\n"
                                    "Personelin kaydını silmek istediğinize emin misiniz?"),
                     QStringLiteral("UYARI"), true, this, Mesaj::Uyari))
        return;
    // A card number typed and not saved goes with the row.
    s.cancel(s.currentRow());
    QString hata;
    if (!SilinenPersonelDeposu::KaliciSil(m_d->Baglanti.db(),
                                          s.value(s.currentRow(), QStringLiteral("ID")).toLongLong(), &hata))
        Mesaj::hata(QStringLiteral("Personelin kaydı silinemedi.\n") + hata, QString(), this);
    if (!s.refresh(&hata))
        Mesaj::hata(hata, QString(), this);
    satirDegisti();
}

void TSilinenPersonelForm::SilinenGridDblClick()
{
    // Without the restore right, a double click does nothing.
    if (hakVar(PersonelDeposu::PersonelGerial))
        GeriAl();
}

void TSilinenPersonelForm::kartVerileriniYenile()
{
    // The card behind shows the restored person at once.
    QString hata;
    // A personnel table that is not open is left closed.
    if (m_d->PersonelTable.isOpen() && !m_d->PersonelTable.refresh(&hata))
        Mesaj::hata(hata, QString(), this);
}

void TSilinenPersonelForm::done(int sonuc)
{
    // Before the grid is bound there can be no pending edit. After binding, an edit that fails to
    // save keeps the dialog open.
    if (m_bagli && !SilinenNav->bekleyeniKaydet())
        return;
    FormBase::done(sonuc);
}
