/*
 * Runs a modal dialog for picking persons and hands back their IDs, or their card numbers, as a
 * list text. The search box, the two card-range combos and seven code lists each rebuild one named
 * set of SQL filters on the grid's dataset. OK reads the rows the grid shows, or the persons
 * holding the picked card numbers when more than one row is selected. `TPersonelSecimForm::sec`
 * creates the dialog, runs it, copies the results and deletes it. `PersonelSecimi::sec` goes
 * through the dialog unless an interceptor is set, in which case the interceptor's answer is
 * formatted the same way.
 */
#include "core/PersonelSecimUnit.h"

#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/FormParcalari.h"
#include "core/GrupYetkisi.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/db/KisiFiltresi.h"
#include "platform/db/SqlScript.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// Points at the dialog only while `TPersonelSecimForm::sec` runs it; it is null before and after.
TPersonelSecimForm *PersonelSecimForm = nullptr;

namespace {

// A card number as the integer handed to callers; 0 when it is not a whole number.
qint64 kartSayisi(const QString &kart)
{
    // The text is trimmed, so " 00457" gives 457. "12A" gives 0, so such persons appear as 0 in
    // `KartNolari`.
    bool ok = false;
    const qint64 n = kart.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
TPersonelSecimForm::TPersonelSecimForm(QWidget *parent, TDatalar *datalar)
    : FormBase(parent), m_d(datalar ? datalar : Datalar)
{
    setObjectName(QStringLiteral("PersonelSecimForm"));
    setWindowTitle(QStringLiteral("Personel Seçimi"));
    auto *duzen = new QVBoxLayout(this);
    auto *ust = new QGridLayout;
    duzen->addLayout(ust);

    AraEdit = new QLineEdit(this);
    AraEdit->setObjectName(QStringLiteral("AraEdit"));
    auto *araEtiket = new QLabel(QStringLiteral("Personel Ara :"), this);
    araEtiket->setObjectName(QStringLiteral("AraEtiket"));
    ust->addWidget(araEtiket, 0, 0);
    ust->addWidget(AraEdit, 0, 1, 1, 3);

    // The persons the logged-in user may see, with the columns the dialog uses. The card pickers
    // list the same persons, unfiltered.
    const QString sql = Db::addCondition(
        QStringLiteral("select ID, KartNo, Adi, Soyadi, KartNo2, SicilNo, HesapGrupKodu, Kurum, Departman, Bolum, "
                       "AltBolum1, AltBolum2, AltBolum3 from personel order by KartNo, ID"),
        GrupYetkisi::sqlKosulu(GrupYetkisi::PersonelGor));
    // Without a `TDatalar` the models take a default `TBaglanti`'s connection name and stay
    // closed, since the open below needs a connected `m_d`.
    const QString baglanti = m_d ? m_d->Baglanti.ad : TBaglanti().ad;
    m_personel = new DatasetModel(QStringLiteral("PerSec"), baglanti, sql, 0, this);
    m_personel->setReadOnly(true);
    // A second model on the same SQL is never filtered, so the card combos keep listing every
    // visible person while the grid narrows.
    m_kartlar = new DatasetModel(QStringLiteral("PerSecKart"), baglanti, sql, 0, this);
    m_kartlar->setReadOnly(true);
    if (m_d && m_d->Baglanti.bagliMi()) {
        m_personel->open();
        m_kartlar->open();
    }
    // The pointer is taken by reference so that the lambda sets the member combo itself.
    auto kartSecici = [this](QComboBox *&c, const char *ad) {
        c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(ad));
        c->setEditable(true);
        c->setModel(m_kartlar);
        auto *v = new QTableView(c);
        v->horizontalHeader()->hide();
        v->verticalHeader()->hide();
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        c->setView(v);
        for (int k = 0; k < m_kartlar->columnCount(); ++k) {
            const QString alan = m_kartlar->fieldNames().value(k);
            // Columns are matched by name, ignoring case; only card number, name and surname stay
            // visible in the popup.
            v->setColumnHidden(k, !QStringList{"KartNo", "Adi", "Soyadi"}.contains(alan, Qt::CaseInsensitive));
        }
        // The edit text shows the card number column, or column 0 when there is no `KartNo`.
        c->setModelColumn(qMax(0, m_kartlar->fieldIndex(QStringLiteral("KartNo"))));
        // Both combos start blank, so no card range applies until both are filled.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    };
    kartSecici(KartindanEdit, "KartindanEdit");
    kartSecici(KartinaEdit, "KartinaEdit");
    auto *kartindanEtiket = new QLabel(QStringLiteral("Kartından :"), this);
    kartindanEtiket->setObjectName(QStringLiteral("KartindanEtiket"));
    auto *kartinaEtiket = new QLabel(QStringLiteral("Kartına :"), this);
    kartinaEtiket->setObjectName(QStringLiteral("KartinaEtiket"));
    ust->addWidget(kartindanEtiket, 1, 0);
    ust->addWidget(KartindanEdit, 1, 1);
    ust->addWidget(kartinaEtiket, 1, 2);
    ust->addWidget(KartinaEdit, 1, 3);

    struct Liste {
        // A reference to the member pointer, so that the loop creates the form's own boxes.
        TKodSecimListesi *&kutu;
        const char *ad;
        QString baslik;
        DatasetModel *tablo;
        const char *adAlani;
    };
    Liste listeler[] = {
        {GrupBox, "GrupBox", QStringLiteral("Hesap Grubu"), m_d ? &m_d->GrupTable : nullptr, "GrupAdi"},
        {SirketBox, "SirketBox", QStringLiteral("Şirket/Kurum"), m_d ? &m_d->SirketTable : nullptr, "Adi"},
        {DepartmanBox, "DepartmanBox", QStringLiteral("Departman"), m_d ? &m_d->DepartmanTable : nullptr, "Adi"},
        {BolumBox, "BolumBox", QStringLiteral("Bölüm"), m_d ? &m_d->BolumTable : nullptr, "Adi"},
        {DigerKod1Box, "DigerKod1Box", QStringLiteral("Diğer Kod-1"), m_d ? &m_d->DigerKod1Table : nullptr, "Adi"},
        {DigerKod2Box, "DigerKod2Box", QStringLiteral("Diğer Kod-2"), m_d ? &m_d->DigerKod2Table : nullptr, "Adi"},
        {DigerKod3Box, "DigerKod3Box", QStringLiteral("Diğer Kod-3"), m_d ? &m_d->DigerKod3Table : nullptr, "Adi"},
    };
    for (int i = 0; i < int(std::size(listeler)); ++i) {
        Liste &l = listeler[i];
        l.kutu = new TKodSecimListesi(this);
        l.kutu->setObjectName(QString::fromLatin1(l.ad));
        QList<QPair<qint64, QString>> kodlar;
        if (l.tablo) {
            // Every row is fetched so that `recordCount` covers the whole code table before the
            // (id, name) pairs are read.
            l.tablo->fetchAll();
            for (int r = 0; r < l.tablo->recordCount(); ++r)
                kodlar.append({l.tablo->value(r, QStringLiteral("id")).toLongLong(),
                               l.tablo->value(r, QString::fromLatin1(l.adAlani)).toString()});
        }
        l.kutu->doldur(kodlar);
        QString baslik = l.baslik;
        // Entries 4 to 6 are the three "Diğer Kod" lists, which take `DigerKodBasliklari[0..2]` as
        // their titles when those are not blank.
        if (i >= 4 && m_d && !m_d->DigerKodBasliklari[i - 4].trimmed().isEmpty())
            baslik = m_d->DigerKodBasliklari[i - 4];
        auto *etiket = new QLabel(baslik, this);
        etiket->setObjectName(QString::fromLatin1(l.ad).replace(QLatin1String("Box"), QLatin1String("Etiket")));
        // Two lists per grid row, starting at row 2. For example, i = 0 goes to row 2, columns
        // 0–1; i = 1 to row 2, columns 2–3; i = 6 to row 5, columns 0–1.
        ust->addWidget(etiket, 2 + i / 2, (i % 2) * 2);
        ust->addWidget(l.kutu, 2 + i / 2, (i % 2) * 2 + 1);
        connect(l.kutu, &TKodSecimListesi::degisti, this, &TPersonelSecimForm::Filtrele);
    }

    tv_Personel = new DataGrid(this);
    tv_Personel->setObjectName(QStringLiteral("tv_Personel"));
    // ID stays in the grid, hidden, and is read back by row when the list is prepared.
    tv_Personel->setColumns({GridColumn(QStringLiteral("ID")).hide(),
                             GridColumn(QStringLiteral("KartNo"), QStringLiteral("Kart No")),
                             GridColumn(QStringLiteral("Adi"), QStringLiteral("Adı")),
                             GridColumn(QStringLiteral("Soyadi"), QStringLiteral("Soyadı")),
                             GridColumn(QStringLiteral("KartNo2"), QStringLiteral("Diğer Kart No")).hide(),
                             GridColumn(QStringLiteral("SicilNo"), QStringLiteral("Sicil No")).hide()});
    tv_Personel->setModel(m_personel);
    tv_Personel->setFilterRowVisible(false);
    QTableView *v = tv_Personel->view();
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Extended selection allows several rows to be picked; `ListeyiHazirla` treats more than one
    // picked row as an exact pick.
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->horizontalHeader()->setStretchLastSection(true);
    duzen->addWidget(tv_Personel, 1);

    duzen->addLayout(TamamIptalSatiri(this, TamamButon, IptalButon));

    connect(AraEdit, &QLineEdit::textChanged, this, &TPersonelSecimForm::Filtrele);
    connect(KartindanEdit, &QComboBox::editTextChanged, this, &TPersonelSecimForm::Filtrele);
    connect(KartinaEdit, &QComboBox::editTextChanged, this, &TPersonelSecimForm::Filtrele);
    connect(v, &QTableView::doubleClicked, this, &TPersonelSecimForm::SatirCiftTiklandi);
    connect(TamamButon, &QPushButton::clicked, this, &TPersonelSecimForm::TamamButonClick);
    connect(IptalButon, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 520);
}

namespace {

// All filters of this dialog go under this one name, so each call replaces the whole previous set.
const QString kSecimFiltresi = QStringLiteral("secim");

// One bound of the card range: card numbers compare as numbers when both are numbers, else as
// texts (without regard to case, as the column's collation does).
DatasetModel::SqlFilter kartSiniri(const QString &sinir, const char *karsilastir)
{
    const QString op = QString::fromLatin1(karsilastir);
    bool sayi = false;
    // A bound that is not a number compares as text only. A numeric bound is bound twice, as a
    // number and as text, so rows with all-digit cards compare numerically and the rest compare as
    // text.
    const qint64 n = sinir.toLongLong(&sayi);
    if (!sayi)
        return KisiFiltresi::Kosul(QStringLiteral("`KartNo` %1 ?").arg(op), {sinir});
    // This is why numeric comparison matters: with lower bound "100", the card "99" is below it as
    // a number, although as text "99" >= "100".
    return KisiFiltresi::Kosul(
        QStringLiteral("(CASE WHEN TRIM(`KartNo`) REGEXP '^[0-9]+$' THEN CAST(`KartNo` AS DECIMAL(30, 0)) "
                       "%1 ? ELSE `KartNo` %1 ? END)")
            .arg(op),
        {n, sinir});
}

} // namespace

void TPersonelSecimForm::Filtrele()
{
    QList<DatasetModel::SqlFilter> filtreler;
    const QString kartindan = KartindanEdit->currentText().trimmed();
    const QString kartina = KartinaEdit->currentText().trimmed();
    // One bound alone gives no range filter.
    if (!kartindan.isEmpty() && !kartina.isEmpty())
        filtreler << kartSiniri(kartindan, ">=") << kartSiniri(kartina, "<=");
    const QPair<TKodSecimListesi *, const char *> listeler[] = {
        {GrupBox, "HesapGrupKodu"},  {SirketBox, "Kurum"},        {DepartmanBox, "Departman"}, {BolumBox, "Bolum"},
        {DigerKod1Box, "AltBolum1"}, {DigerKod2Box, "AltBolum2"}, {DigerKod3Box, "AltBolum3"}};
    for (const auto &[kutu, sutun] : listeler)
        filtreler << KisiFiltresi::Kodlar(QString::fromLatin1(sutun), kutu->isaretliler());
    // The search text as typed, in the card number, the name or the surname.
    filtreler << KisiFiltresi::Arama(AraEdit->text());
    QString hata;
    // A failed filter is reported in a message box; the grid keeps whatever state `setSqlFilters`
    // leaves it in.
    if (!m_personel->setSqlFilters(kSecimFiltresi, filtreler, &hata))
        Mesaj::hata(hata, QString(), this);
}

void TPersonelSecimForm::SatirCiftTiklandi()
{
    // The focused cell is used, not the selection.
    const QModelIndex odak = tv_Personel->view()->currentIndex();
    if (!odak.isValid())
        return;
    // The view's row may differ from the model's, so it is mapped back before reading the card
    // number.
    const int satir = tv_Personel->sourceRow(odak.row());
    KisiFiltresi::KartAraligi aralik{KartindanEdit->currentText(), KartinaEdit->currentText()};
    // `ciftTik` moves the range bounds according to the clicked card number.
    aralik.ciftTik(m_personel->value(satir, QStringLiteral("KartNo")).toString());
    {
        // Signals are blocked so that setting the two texts does not filter twice with half a
        // range; one explicit `Filtrele` follows.
        const QSignalBlocker b1(KartindanEdit), b2(KartinaEdit);
        KartindanEdit->setEditText(aralik.kartindan);
        KartinaEdit->setEditText(aralik.kartina);
    }
    Filtrele();
}

QList<qint64> TPersonelSecimForm::gorunenIdler()
{
    QList<qint64> idler;
    // All rows are loaded before the shown rows are counted, so that rows not yet fetched are
    // included.
    m_personel->fetchAll();
    for (int r = 0; r < tv_Personel->shownRowCount(); ++r)
        idler << m_personel->value(tv_Personel->sourceRow(r), QStringLiteral("ID")).toLongLong();
    return idler;
}

void TPersonelSecimForm::ListeyiHazirla()
{
    // Cleared so that a second call does not append to the first call's results.
    PersonelIdleri.clear();
    KartNolari.clear();
    const QModelIndexList secili = tv_Personel->view()->selectionModel()->selectedRows();
    // With zero or one selected row, the selection is ignored and every shown row counts.
    if (secili.size() > 1) {
        // Several picked rows: exactly the persons holding one of the picked card numbers (the
        // other filters no longer apply).
        QVariantList kartlar;
        for (const QModelIndex &i : secili)
            kartlar << m_personel->value(tv_Personel->sourceRow(i.row()), QStringLiteral("KartNo"));
        // Any person sharing a picked card number is also included. The return value is not
        // checked here.
        m_personel->setSqlFilters(kSecimFiltresi, {KisiFiltresi::BirindenBiri(QStringLiteral("`KartNo`"), kartlar)});
    }
    m_personel->fetchAll();
    for (int r = 0; r < tv_Personel->shownRowCount(); ++r) {
        const int satir = tv_Personel->sourceRow(r);
        PersonelIdleri << m_personel->value(satir, QStringLiteral("ID")).toLongLong();
        KartNolari << kartSayisi(m_personel->value(satir, QStringLiteral("KartNo")).toString());
    }
    // List type 1 gives the card numbers; any other value gives the IDs.
    PersonelListesi = ListeTipi == 1 ? KartListesi(KartNolari) : IdListesi(PersonelIdleri);
}

void TPersonelSecimForm::TamamButonClick()
{
    // The results are prepared before `accept` so that `sec` can read them after `exec` returns.
    ListeyiHazirla();
    accept();
}

QString TPersonelSecimForm::IdListesi(const QList<qint64> &idler)
{
    return TirnakliIdListesi(idler);
}

QString TPersonelSecimForm::KartListesi(const QList<qint64> &kartlar)
{
    // For example, {457, 12} gives "457,12": no quotes and no spaces, and an empty text for no
    // cards.
    QStringList l;
    for (qint64 k : kartlar)
        l << QString::number(k);
    return l.join(QLatin1Char(','));
}

bool TPersonelSecimForm::sec(QWidget *parent, int listeTipi, QString *liste, QList<qint64> *idler)
{
    // Outputs are cleared first, so a cancelled dialog leaves them empty.
    if (liste)
        liste->clear();
    if (idler)
        idler->clear();
    PersonelSecimForm = new TPersonelSecimForm(parent);
    PersonelSecimForm->ListeTipi = listeTipi;
    const bool tamam = PersonelSecimForm->exec() == QDialog::Accepted;
    if (tamam) {
        if (liste)
            *liste = PersonelSecimForm->PersonelListesi;
        if (idler)
            *idler = PersonelSecimForm->PersonelIdleri;
    }
    // The dialog is deleted and the global is reset, so nothing reads a dialog after `sec`
    // returns.
    delete PersonelSecimForm;
    PersonelSecimForm = nullptr;
    return tamam;
}

namespace PersonelSecimi {

namespace {
Interceptor &interceptor()
{
    // One interceptor per program, empty until set.
    static Interceptor i;
    return i;
}
} // namespace

void setInterceptor(Interceptor i)
{
    // Setting an empty interceptor brings back the real dialog.
    interceptor() = std::move(i);
}

bool sec(QWidget *parent, int listeTipi, QString *liste, QList<qint64> *idler)
{
    if (!interceptor())
        return TPersonelSecimForm::sec(parent, listeTipi, liste, idler);
    if (liste)
        liste->clear();
    if (idler)
        idler->clear();
    // The interceptor gets the list type and returns the answer. On refusal, the outputs stay
    // cleared and false is returned.
    const Sonuc s = interceptor()({listeTipi});
    if (!s.tamam)
        return false;
    if (liste)
        *liste = listeTipi == 1 ? TPersonelSecimForm::KartListesi(s.kartlar) : TPersonelSecimForm::IdListesi(s.idler);
    if (idler)
        *idler = s.idler;
    return true;
}

} // namespace PersonelSecimi
