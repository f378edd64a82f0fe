/*
 * Builds and drives the "Personel Seçimi" dialog over a read-only DatasetModel of the personnel
 * query. Each edit of the search box, the card range or a code list calls Filtrele, which sets the
 * dataset's filters under one name from the current controls. The first showing fills the code
 * lists and opens the dataset. Tamam can narrow that filter set further to the selected rows'
 * cards, then reads the answer from every row the dataset holds. sec() runs the dialog modally, or
 * hands the request to the interceptor when one is set.
 */
#include "transfer/PersonelVeritabaniSecimUnit.h"

#include "platform/db/KisiFiltresi.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/KodSecimListesi.h"
#include "platform/ui/MessageBox.h"
#include "transfer/DataUnit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace rl {

namespace {
// Both Filtrele and TamamButonClick set their filters under this one name.
const QString kSecimFiltresi = QStringLiteral("secim");
}

TPersonelVeritabaniSecimForm::TPersonelVeritabaniSecimForm(QWidget *parent)
    : FormBase(parent),
      m_personel(QStringLiteral("PersonelTable"), Tdatalar::BaglantiAdi, PersonelVeritabaniSecimDeposu::PersonelSql())
{
    setObjectName(QStringLiteral("PersonelVeritabaniSecimForm"));
    setWindowTitle(QStringLiteral("Personel Seçimi"));
    m_personel.setParent(this);
    m_personel.setReadOnly(true);

    auto *ust = new QGridLayout;
    auto *araEtiketi = Adli(new QLabel(QStringLiteral("    Personel Ara :"), this), "AraLabel");
    AraEdit = Adli(new QLineEdit(this), "AraEdit");
    araEtiketi->setBuddy(AraEdit);
    ust->addWidget(araEtiketi, 0, 0);
    ust->addWidget(AraEdit, 0, 1);
    auto *kartEtiketi = Adli(new QLabel(QStringLiteral("Kart No :"), this), "KartAraligiLabel");
    KartindanEdit = Adli(new QLineEdit(this), "KartindanEdit");
    KartinaEdit = Adli(new QLineEdit(this), "KartinaEdit");
    kartEtiketi->setBuddy(KartindanEdit);
    auto *kartSatiri = new QHBoxLayout;
    kartSatiri->addWidget(KartindanEdit);
    kartSatiri->addWidget(Adli(new QLabel(QStringLiteral("-"), this), "KartAraligiAyrac"));
    kartSatiri->addWidget(KartinaEdit);
    ust->addWidget(kartEtiketi, 0, 2);
    ust->addLayout(kartSatiri, 0, 3);

    // Holds a reference to each code-box member, so the loop below creates all seven boxes
    // straight into their members.
    struct Liste {
        TKodSecimListesi *&kutu;
        const char *ad;
        const char *etiketAdi;
        QString baslik;
    };
    // The order follows PersonelKodListesi, so box i filters kKodSutunlari[i] and is filled with
    // code list i.
    Liste listeler[KodListesiSayisi] = {
        {GrupBox, "GrupBox", "GrupLabel", QStringLiteral("  Hesap Grubu")},
        {SirketBox, "SirketBox", "SirketLabel", QStringLiteral("  Şirket/Kurum")},
        {DepartmanBox, "DepartmanBox", "DepartmanLabel", QStringLiteral("  Departman")},
        {BolumBox, "BolumBox", "BolumLabel", QStringLiteral("  Bölüm")},
        {DigerKod1Box, "DigerKod1Box", "DigerKod1Label", QStringLiteral("  Diğer Kod-1")},
        {DigerKod2Box, "DigerKod2Box", "DigerKod2Label", QStringLiteral("  Diğer Kod-2")},
        {DigerKod3Box, "DigerKod3Box", "DigerKod3Label", QStringLiteral("  Diğer Kod-3")},
    };
    for (int i = 0; i < KodListesiSayisi; ++i) {
        Liste &l = listeler[i];
        l.kutu = Adli(new TKodSecimListesi(this), l.ad);
        auto *etiket = Adli(new QLabel(l.baslik, this), l.etiketAdi);
        etiket->setBuddy(l.kutu);
        // Places two lists per grid row, starting at row 1: i=0 goes to cells (1,0)/(1,1), i=1 to
        // (1,2)/(1,3), and i=6 to (4,0)/(4,1).
        ust->addWidget(etiket, 1 + i / 2, (i % 2) * 2);
        ust->addWidget(l.kutu, 1 + i / 2, (i % 2) * 2 + 1);
        connect(l.kutu, &TKodSecimListesi::degisti, this, &TPersonelVeritabaniSecimForm::Filtrele);
    }
    ust->setColumnStretch(1, 1);
    ust->setColumnStretch(3, 1);

    PersonelGrid = Adli(new DataGrid(this), "PersonelGrid");
    // ID, KartNo2 and SicilNo are hidden in the view but remain in the model; SecilenListe reads
    // ID from the model in mode 0.
    PersonelGrid->setColumns({
        GridColumn(QStringLiteral("ID")).hide(),
        GridColumn(QStringLiteral("KartNo"), QStringLiteral("Kart No")).width(110),
        GridColumn(QStringLiteral("Adi"), QStringLiteral("Adı")).width(160),
        GridColumn(QStringLiteral("Soyadi"), QStringLiteral("Soyadı")).width(160),
        GridColumn(QStringLiteral("KartNo2"), QStringLiteral("Diğer Kart No")).hide(),
        GridColumn(QStringLiteral("SicilNo"), QStringLiteral("Sicil No")).hide(),
    });
    PersonelGrid->setModel(&m_personel);
    PersonelGrid->setFilterRowVisible(false);
    QTableView *v = PersonelGrid->view();
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows can be selected; TamamButonClick treats more than one selected row as a
    // narrowing of the answer.
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->horizontalHeader()->setStretchLastSection(true);

    TamamButon = Adli(new QPushButton(QStringLiteral("Tamam"), this), "TamamButon");
    IptalButon = Adli(new QPushButton(QStringLiteral("İptal"), this), "IptalButon");
    TamamButon->setDefault(true);
    auto *altSatir = new QHBoxLayout;
    altSatir->addStretch(1);
    altSatir->addWidget(TamamButon);
    altSatir->addWidget(IptalButon);

    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(ust);
    duzen->addWidget(PersonelGrid, 1);
    duzen->addLayout(altSatir);
    resize(640, 560);

    connect(AraEdit, &QLineEdit::textChanged, this, &TPersonelVeritabaniSecimForm::Filtrele);
    connect(KartindanEdit, &QLineEdit::textChanged, this, &TPersonelVeritabaniSecimForm::Filtrele);
    connect(KartinaEdit, &QLineEdit::textChanged, this, &TPersonelVeritabaniSecimForm::Filtrele);
    connect(v, &QTableView::doubleClicked, this, &TPersonelVeritabaniSecimForm::SatirCiftTiklandi);
    connect(TamamButon, &QPushButton::clicked, this, &TPersonelVeritabaniSecimForm::TamamButonClick);
    // Cancelling rejects the dialog, so sec() answers false.
    connect(IptalButon, &QPushButton::clicked, this, &QDialog::reject);
}

void TPersonelVeritabaniSecimForm::showEvent(QShowEvent *event)
{
    // FormShow runs before the base class handles the show; m_acildi limits its work to the first
    // showing.
    FormShow();
    FormBase::showEvent(event);
}

TKodSecimListesi *TPersonelVeritabaniSecimForm::kodKutusu(int i) const
{
    TKodSecimListesi *const kutular[KodListesiSayisi] = {GrupBox,      SirketBox,    DepartmanBox, BolumBox,
                                                         DigerKod1Box, DigerKod2Box, DigerKod3Box};
    // Expects i in 0..KodListesiSayisi-1; the array is built from the current member pointers on
    // each call.
    return kutular[i];
}

void TPersonelVeritabaniSecimForm::FormShow()
{
    if (m_acildi)
        return;
    m_acildi = true;
    KodListeleri listeler;
    QString hata;
    // If reading the code lists fails, the boxes stay empty, but the persons are still opened
    // below.
    if (!PersonelVeritabaniSecimDeposu(m_personel.database()).KodListeleriniOku(&listeler, &hata))
        Mesaj::hata(hata, QStringLiteral("UYARI"), this);
    else
        for (int i = 0; i < KodListesiSayisi; ++i) {
            // Blocks signals so that filling a box does not emit degisti and run Filtrele before
            // the dataset is open.
            const QSignalBlocker b(kodKutusu(i));
            kodKutusu(i)->doldur(listeler[i]);
        }
    if (!m_personel.open(&hata))
        Mesaj::hata(hata, QStringLiteral("UYARI"), this);
}

PersonelSecimFiltresi TPersonelVeritabaniSecimForm::filtre() const
{
    PersonelSecimFiltresi f;
    f.ara = AraEdit->text();
    f.kartindan = KartindanEdit->text();
    f.kartina = KartinaEdit->text();
    for (int i = 0; i < KodListesiSayisi; ++i)
        f.kodlar[i] = kodKutusu(i)->isaretliler();
    return f;
}

void TPersonelVeritabaniSecimForm::Filtrele()
{
    QString hata;
    // On failure the error is only shown; the dialog stays as it is.
    if (!m_personel.setSqlFilters(kSecimFiltresi, PersonelVeritabaniSecimDeposu::Filtreler(filtre()), &hata))
        Mesaj::hata(hata, QStringLiteral("UYARI"), this);
}

void TPersonelVeritabaniSecimForm::SatirCiftTiklandi()
{
    // Uses the focused cell, not the selection, so a double click acts on the row under the
    // cursor.
    const QModelIndex odak = PersonelGrid->view()->currentIndex();
    if (!odak.isValid())
        return;
    KisiFiltresi::KartAraligi aralik{KartindanEdit->text(), KartinaEdit->text()};
    // sourceRow maps the view's row to the model's row before kartno is read; ciftTik then sets
    // both ends to that card or clears them.
    aralik.ciftTik(m_personel.value(PersonelGrid->sourceRow(odak.row()), QStringLiteral("kartno")).toString());
    {
        // Blocks both edits so their textChanged signals do not run Filtrele twice with a
        // half-changed range; a single Filtrele follows.
        const QSignalBlocker b1(KartindanEdit), b2(KartinaEdit);
        KartindanEdit->setText(aralik.kartindan);
        KartinaEdit->setText(aralik.kartina);
    }
    Filtrele();
}

void TPersonelVeritabaniSecimForm::TamamButonClick()
{
    const QModelIndexList secili = PersonelGrid->view()->selectionModel()->selectedRows();
    // With zero or one row selected, the answer is every row shown. Only with two or more selected
    // rows are their cards added, on top of the current filters.
    if (secili.size() > 1) {
        PersonelSecimFiltresi f = filtre();
        for (const QModelIndex &i : secili)
            f.seciliKartlar << m_personel.value(PersonelGrid->sourceRow(i.row()), QStringLiteral("kartno")).toString();
        QString hata;
        if (!m_personel.setSqlFilters(kSecimFiltresi, PersonelVeritabaniSecimDeposu::Filtreler(f), &hata)) {
            Mesaj::hata(hata, QStringLiteral("UYARI"), this);
            // If the narrowing fails, the dialog stays open and SecilenListe is not set.
            return;
        }
    }
    // Reads ID or KartNo from every row left in the dataset, according to SecimTipi.
    SecilenListe = PersonelVeritabaniSecimDeposu::SecilenListe(SecimTipi, m_personel);
    accept();
}

} // namespace rl

namespace PersonelVeritabaniSecimi {

namespace {
Interceptor &interceptor()
{
    // A function-local static, so the interceptor exists at its first use and setInterceptor and
    // sec share it.
    static Interceptor i;
    return i;
}
} // namespace

void setInterceptor(Interceptor i)
{
    interceptor() = std::move(i);
}

bool sec(QWidget *parent, int secimTipi, QString *liste)
{
    // Clears the list first, so a cancel, or an interceptor that writes nothing, leaves it empty.
    liste->clear();
    // An empty std::function tests false; a set interceptor answers in place of the dialog.
    if (interceptor())
        return interceptor()(secimTipi, liste);
    rl::TPersonelVeritabaniSecimForm form(parent);
    form.SecimTipi = secimTipi;
    if (form.exec() != QDialog::Accepted)
        return false;
    *liste = form.SecilenListe;
    return true;
}

} // namespace PersonelVeritabaniSecimi
