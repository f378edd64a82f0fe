#include "core/PersonelSecimUnit.h"

#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/FormParcalari.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/DataGrid.h"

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
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TPersonelSecimForm *PersonelSecimForm = nullptr;

namespace {

const QString Tumu = QStringLiteral("Tümü");

// Grid captions of the personnel columns.
const QList<QPair<QString, QString>> &basliklar()
{
    static const QList<QPair<QString, QString>> b = {
        {QStringLiteral("KartNo"), QStringLiteral("Kart No")},
        {QStringLiteral("Adi"), QStringLiteral("Adı")},
        {QStringLiteral("Soyadi"), QStringLiteral("Soyadı")},
        {QStringLiteral("KartNo2"), QStringLiteral("Diğer Kart No")},
        {QStringLiteral("SicilNo"), QStringLiteral("Sicil No")},
    };
    return b;
}

// A card number as the integer handed to callers; 0 when it is not a whole number.
qint64 kartSayisi(const QString &kart)
{
    bool ok = false;
    const qint64 n = kart.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// Card numbers compare as numbers when both are numbers, else as texts without regard to case.
int kartKarsilastir(const QString &a, const QString &b)
{
    bool okA = false, okB = false;
    const qint64 na = a.trimmed().toLongLong(&okA), nb = b.trimmed().toLongLong(&okB);
    if (okA && okB)
        return na < nb ? -1 : (na > nb ? 1 : 0);
    return ColumnFilterProxy::fold(a).compare(ColumnFilterProxy::fold(b));
}

} // namespace

// ---------------------------------------------------------------------------------------------
TKodSecimListesi::TKodSecimListesi(QWidget *parent) : QWidget(parent)
{
    auto *duzen = new QHBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    m_dugme = new QToolButton(this);
    m_dugme->setPopupMode(QToolButton::InstantPopup);
    m_dugme->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_dugme->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_menu = new QMenu(this);
    m_dugme->setMenu(m_menu);
    duzen->addWidget(m_dugme);
    yaz();
}

void TKodSecimListesi::doldur(const QList<QPair<qint64, QString>> &kodlar)
{
    m_menu->clear();
    for (const auto &[id, ad] : kodlar)
        ekle(id, ad);
    yaz();
}

void TKodSecimListesi::doldur(const QList<QPair<QString, QString>> &kodlar)
{
    m_menu->clear();
    for (const auto &[kod, ad] : kodlar)
        ekle(kod, ad);
    yaz();
}

void TKodSecimListesi::ekle(const QVariant &kod, const QString &ad)
{
    QAction *a = m_menu->addAction(ad);
    a->setCheckable(true);
    a->setData(kod);
    connect(a, &QAction::toggled, this, [this] {
        yaz();
        emit degisti();
    });
}

void TKodSecimListesi::setIsaretli(const QList<qint64> &idler)
{
    for (QAction *a : m_menu->actions()) {
        const QSignalBlocker b(a);
        a->setChecked(idler.contains(a->data().toLongLong()));
    }
    yaz();
    emit degisti();
}

QList<qint64> TKodSecimListesi::isaretliler() const
{
    QList<qint64> l;
    for (QAction *a : m_menu->actions())
        if (a->isChecked())
            l << a->data().toLongLong();
    return l;
}

QString TKodSecimListesi::metin() const
{
    QStringList l;
    for (QAction *a : m_menu->actions())
        if (a->isChecked())
            l << a->data().toString();
    return l.isEmpty() ? Tumu : l.join(QLatin1Char(','));
}

void TKodSecimListesi::yaz()
{
    QStringList adlar;
    for (QAction *a : m_menu->actions())
        if (a->isChecked())
            adlar << a->text();
    m_dugme->setText(adlar.isEmpty() ? Tumu : adlar.join(QLatin1Char(',')));
}

// ---------------------------------------------------------------------------------------------
void PersonelSecimFiltresi::setKosullar(const Kosullar &k)
{
    m_k = k;
    invalidateFilter();
}

QString PersonelSecimFiltresi::alan(int sourceRow, const QString &ad) const
{
    auto *m = qobject_cast<DatasetModel *>(sourceModel());
    return m ? m->value(sourceRow, ad).toString() : QString();
}

bool PersonelSecimFiltresi::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const QString kart = alan(sourceRow, QStringLiteral("KartNo"));
    if (m_k.kartSecimi)
        return m_k.kartlar.contains(kart);
    if (!m_k.kartindan.isEmpty() && !m_k.kartina.isEmpty() &&
        (kartKarsilastir(kart, m_k.kartindan) < 0 || kartKarsilastir(kart, m_k.kartina) > 0))
        return false;
    for (const auto &[sutun, idler] : m_k.kodlar) {
        bool ok = false;
        const qint64 deger = alan(sourceRow, sutun).trimmed().toLongLong(&ok);
        if (!ok || !idler.contains(deger))
            return false;
    }
    if (!m_k.arama.trimmed().isEmpty()) {
        const QString aranan = ColumnFilterProxy::fold(m_k.arama);
        bool bulundu = false;
        for (const char *s : {"KartNo", "Adi", "Soyadi"})
            bulundu = bulundu || ColumnFilterProxy::fold(alan(sourceRow, QString::fromLatin1(s))).contains(aranan);
        if (!bulundu)
            return false;
    }
    return true;
}

QVariant PersonelSecimFiltresi::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const QString ad = QSortFilterProxyModel::headerData(section, orientation, role).toString();
        for (const auto &[alanAdi, baslik] : basliklar())
            if (ad.compare(alanAdi, Qt::CaseInsensitive) == 0)
                return baslik;
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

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
    ust->addWidget(new QLabel(QStringLiteral("Personel Ara :"), this), 0, 0);
    ust->addWidget(AraEdit, 0, 1, 1, 3);

    m_personel = m_d ? &m_d->PersonelTable : nullptr;
    if (m_personel)
        m_personel->fetchAll();
    // The card pickers list the persons with card number, name and surname; their text is the
    // chosen person's card number.
    auto *kartModeli = new QStandardItemModel(this);
    if (m_personel)
        for (int r = 0; r < m_personel->recordCount(); ++r)
            kartModeli->appendRow({new QStandardItem(m_personel->value(r, QStringLiteral("KartNo")).toString()),
                                   new QStandardItem(m_personel->value(r, QStringLiteral("Adi")).toString()),
                                   new QStandardItem(m_personel->value(r, QStringLiteral("Soyadi")).toString())});
    auto kartSecici = [this, kartModeli](QComboBox *&c, const char *ad) {
        c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(ad));
        c->setEditable(true);
        c->setModel(kartModeli);
        auto *v = new QTableView(c);
        v->horizontalHeader()->hide();
        v->verticalHeader()->hide();
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        c->setView(v);
        c->setModelColumn(0);
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    };
    kartSecici(KartindanEdit, "KartindanEdit");
    kartSecici(KartinaEdit, "KartinaEdit");
    ust->addWidget(new QLabel(QStringLiteral("Kartından :"), this), 1, 0);
    ust->addWidget(KartindanEdit, 1, 1);
    ust->addWidget(new QLabel(QStringLiteral("Kartına :"), this), 1, 2);
    ust->addWidget(KartinaEdit, 1, 3);

    struct Liste {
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
        if (l.tablo)
            for (int r = 0; r < l.tablo->recordCount(); ++r)
                kodlar.append({l.tablo->value(r, QStringLiteral("id")).toLongLong(),
                               l.tablo->value(r, QString::fromLatin1(l.adAlani)).toString()});
        l.kutu->doldur(kodlar);
        QString baslik = l.baslik;
        if (i >= 4 && m_d && !m_d->DigerKodBasliklari[i - 4].trimmed().isEmpty())
            baslik = m_d->DigerKodBasliklari[i - 4];
        auto *etiket = new QLabel(baslik, this);
        etiket->setObjectName(QString::fromLatin1(l.ad).replace(QLatin1String("Box"), QLatin1String("Etiket")));
        ust->addWidget(etiket, 2 + i / 2, (i % 2) * 2);
        ust->addWidget(l.kutu, 2 + i / 2, (i % 2) * 2 + 1);
        connect(l.kutu, &TKodSecimListesi::degisti, this, &TPersonelSecimForm::Filtrele);
    }

    m_filtre = new PersonelSecimFiltresi(this);
    m_filtre->setSourceModel(m_personel);
    tv_Personel = new DataGrid(this);
    tv_Personel->setObjectName(QStringLiteral("tv_Personel"));
    tv_Personel->setModel(m_filtre);
    tv_Personel->setFilterRowVisible(false);
    QTableView *v = tv_Personel->view();
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (m_personel)
        for (int c = 0; c < m_personel->columnCount(); ++c) {
            const QString ad = m_personel->fieldNames().value(c);
            const bool gorunur = ad.compare(QLatin1String("KartNo"), Qt::CaseInsensitive) == 0 ||
                                 ad.compare(QLatin1String("Adi"), Qt::CaseInsensitive) == 0 ||
                                 ad.compare(QLatin1String("Soyadi"), Qt::CaseInsensitive) == 0;
            v->setColumnHidden(c, !gorunur);
        }
    duzen->addWidget(tv_Personel, 1);

    duzen->addLayout(TamamIptalSatiri(this, TamamButon, IptalButon));

    connect(AraEdit, &QLineEdit::textChanged, this, &TPersonelSecimForm::Filtrele);
    connect(KartindanEdit, &QComboBox::editTextChanged, this, &TPersonelSecimForm::Filtrele);
    connect(KartinaEdit, &QComboBox::editTextChanged, this, &TPersonelSecimForm::Filtrele);
    connect(v, &QTableView::doubleClicked, this, &TPersonelSecimForm::SatirCiftTiklandi);
    connect(TamamButon, &QPushButton::clicked, this, &TPersonelSecimForm::TamamButonClick);
    connect(IptalButon, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 520);
    formHazirla();
}

void TPersonelSecimForm::Filtrele()
{
    PersonelSecimFiltresi::Kosullar k;
    k.kartindan = KartindanEdit->currentText().trimmed();
    k.kartina = KartinaEdit->currentText().trimmed();
    const QPair<TKodSecimListesi *, const char *> listeler[] = {
        {GrupBox, "HesapGrupKodu"},  {SirketBox, "Kurum"},        {DepartmanBox, "Departman"}, {BolumBox, "Bolum"},
        {DigerKod1Box, "AltBolum1"}, {DigerKod2Box, "AltBolum2"}, {DigerKod3Box, "AltBolum3"}};
    for (const auto &[kutu, sutun] : listeler)
        if (!kutu->isaretliler().isEmpty())
            k.kodlar.append({QString::fromLatin1(sutun), kutu->isaretliler()});
    k.arama = AraEdit->text();
    m_filtre->setKosullar(k);
}

void TPersonelSecimForm::SatirCiftTiklandi()
{
    const QModelIndex odak = tv_Personel->view()->currentIndex();
    if (!odak.isValid() || !m_personel)
        return;
    const int satir = m_filtre->mapToSource(m_filtre->index(tv_Personel->sourceRow(odak.row()), 0)).row();
    const QString kart = m_personel->value(satir, QStringLiteral("KartNo")).toString().left(20);
    const bool ayni = KartindanEdit->currentText() == kart && KartinaEdit->currentText() == kart;
    {
        const QSignalBlocker b1(KartindanEdit), b2(KartinaEdit);
        KartindanEdit->setEditText(ayni ? QString() : kart);
        KartinaEdit->setEditText(ayni ? QString() : kart);
    }
    Filtrele();
}

QList<qint64> TPersonelSecimForm::gorunenIdler() const
{
    QList<qint64> idler;
    if (!m_personel)
        return idler;
    for (int r = 0; r < tv_Personel->shownRowCount(); ++r) {
        const int satir = m_filtre->mapToSource(m_filtre->index(tv_Personel->sourceRow(r), 0)).row();
        idler << m_personel->value(satir, QStringLiteral("ID")).toLongLong();
    }
    return idler;
}

void TPersonelSecimForm::ListeyiHazirla()
{
    PersonelIdleri.clear();
    KartNolari.clear();
    if (!m_personel) {
        PersonelListesi = ListeTipi == 1 ? QString() : IdListesi({});
        return;
    }
    const QModelIndexList secili = tv_Personel->view()->selectionModel()->selectedRows();
    if (secili.size() > 1) {
        // Several picked rows: exactly the persons holding one of the picked card numbers.
        PersonelSecimFiltresi::Kosullar k;
        k.kartSecimi = true;
        for (const QModelIndex &i : secili) {
            const int satir = m_filtre->mapToSource(m_filtre->index(tv_Personel->sourceRow(i.row()), 0)).row();
            k.kartlar << m_personel->value(satir, QStringLiteral("KartNo")).toString();
        }
        m_filtre->setKosullar(k);
    }
    for (int r = 0; r < tv_Personel->shownRowCount(); ++r) {
        const int satir = m_filtre->mapToSource(m_filtre->index(tv_Personel->sourceRow(r), 0)).row();
        PersonelIdleri << m_personel->value(satir, QStringLiteral("ID")).toLongLong();
        KartNolari << kartSayisi(m_personel->value(satir, QStringLiteral("KartNo")).toString());
    }
    PersonelListesi = ListeTipi == 1 ? KartListesi(KartNolari) : IdListesi(PersonelIdleri);
}

void TPersonelSecimForm::TamamButonClick()
{
    ListeyiHazirla();
    accept();
}

QString TPersonelSecimForm::IdListesi(const QList<qint64> &idler)
{
    return TirnakliIdListesi(idler);
}

QString TPersonelSecimForm::KartListesi(const QList<qint64> &kartlar)
{
    QStringList l;
    for (qint64 k : kartlar)
        l << QString::number(k);
    return l.join(QLatin1Char(','));
}

bool TPersonelSecimForm::sec(QWidget *parent, int listeTipi, QString *liste, QList<qint64> *idler)
{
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
    delete PersonelSecimForm;
    PersonelSecimForm = nullptr;
    return tamam;
}

namespace PersonelSecimi {

namespace {
Interceptor &interceptor()
{
    static Interceptor i;
    return i;
}
} // namespace

void setInterceptor(Interceptor i)
{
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
