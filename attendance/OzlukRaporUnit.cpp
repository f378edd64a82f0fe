#include "attendance/OzlukRaporUnit.h"

#include "attendance/OzlukRaporDeposu.h"
#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/FormParcalari.h"
#include "core/PersonelSecimUnit.h"
#include "platform/db/DatasetModel.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

const QString Baslik = QStringLiteral("Personel Özlük Raporu");

// The rows read before the form closes: the beginning a viewer shows of a long report.
constexpr int IlkSatirlar = 60;
// A turn of reading rows: short enough for the screen to follow the mouse meanwhile.
constexpr qint64 ParcaSuresiMs = 15;
constexpr int IlerlemeAdimi = 5;
// The next turn on a timer, not a posted call: a chain of posted calls holds back the
// screen's other timers.
constexpr int SiraMs = 1;

// The code list whose names a coded column shows.
GridColumn &kodlariGoster(GridColumn &c, const QString &alan)
{
    if (!Datalar)
        return c;
    const std::pair<const char *, DatasetModel TDatalar::*> tablolar[] = {
        {"HesapGrupKodu", &TDatalar::GrupTable},  {"Kurum", &TDatalar::SirketTable},
        {"Departman", &TDatalar::DepartmanTable}, {"Bolum", &TDatalar::BolumTable},
        {"AltBolum1", &TDatalar::DigerKod1Table}, {"AltBolum2", &TDatalar::DigerKod2Table},
        {"AltBolum3", &TDatalar::DigerKod3Table},
    };
    for (const auto &[ad, tablo] : tablolar)
        if (alan == QLatin1String(ad))
            return c.lookup(&(Datalar->*tablo), QStringLiteral("ID"),
                            tablo == &TDatalar::GrupTable ? QStringLiteral("GrupAdi") : QStringLiteral("Adi"));
    return c;
}

GridColumn sutunTanimi(const OzlukRaporDeposu::Sutun &s, bool gorunur)
{
    using OzlukRaporDeposu::Sutun;
    GridColumn c(s.alan, s.baslik);
    c.hide(!gorunur);
    if (s.tur == Sutun::Tarih)
        c.formatted(ColumnFormat::Date);
    if (s.tur == Sutun::Sayi)
        c.aligned(Qt::AlignRight | Qt::AlignVCenter);
    if (s.etiket == OzlukRaporDeposu::Ucret)
        c.formatted(ColumnFormat::Number, 2); // "29.650,00", as the report prints it
    if (!s.degerler.isEmpty())
        c.lookup(s.degerler);
    if (s.tur == Sutun::Kod)
        kodlariGoster(c, s.alan);
    return c;
}

} // namespace

TOzlukRaporForm::TOzlukRaporForm(QWidget *parent, const QString &baglanti)
    : FormBase(parent), YerlesimDosyasi(ProgramFolder::file(QStringLiteral("Dosyalar\\OzlukRapor.dt")))
{
    setObjectName(QStringLiteral("OzlukRaporForm"));
    setWindowTitle(Baslik);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    m_personel = new DatasetModel(QStringLiteral("PersonelKaynak"), baglanti, OzlukRaporDeposu::PersonelSql(), 0, this);
    m_personel->setBindValues({QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))});
    m_personel->setReadOnly(true);

    auto *sol = new QWidget;
    auto *solDuzen = new QVBoxLayout(sol);
    solDuzen->setContentsMargins(0, 0, 0, 0);
    auto *sutunEtiketi = Adli(new QLabel(QStringLiteral("Sütunlar"), sol), "SutunLabel");
    SutunListesi = Adli(new QListWidget(sol), "SutunListesi");
    SutunListesi->setDragDropMode(QAbstractItemView::InternalMove);
    SutunListesi->setDefaultDropAction(Qt::MoveAction);
    SutunListesi->setToolTip(QStringLiteral("İşaretli sütunlar raporda yer alır; sırayı sürükleyerek değiştirin."));
    solDuzen->addWidget(sutunEtiketi);
    solDuzen->addWidget(SutunListesi, 1);

    auto *sag = new QWidget;
    auto *sagDuzen = new QVBoxLayout(sag);
    sagDuzen->setContentsMargins(0, 0, 0, 0);
    auto *dugmeler = new QHBoxLayout;
    PersonelSecButon = Adli(new QPushButton(QStringLiteral("Personel Seçimi"), sag), "PersonelSecButon");
    RaporCikarButon = Adli(new QPushButton(QStringLiteral("Rapor Çıkar"), sag), "RaporCikarButon");
    for (QPushButton *b : {PersonelSecButon, RaporCikarButon}) {
        b->setAutoDefault(false);
        dugmeler->addWidget(b);
    }
    dugmeler->addStretch();
    v_Personel = Adli(new DataGrid(sag), "v_Personel");
    v_Personel->setFilterRowVisible(false);
    v_Personel->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v_Personel->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    v_Personel->view()->setSelectionMode(QAbstractItemView::SingleSelection);
    sagDuzen->addLayout(dugmeler);
    sagDuzen->addWidget(v_Personel, 1);

    auto *bolucu = new QSplitter(Qt::Horizontal, this);
    bolucu->addWidget(sol);
    bolucu->addWidget(sag);
    bolucu->setStretchFactor(1, 1);
    bolucu->setChildrenCollapsible(false);
    bolucu->setSizes({220, 780});
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(bolucu);
    resize(1000, 620);

    setGorunenAlanlar(OzlukRaporDeposu::YerlesimOku(YerlesimDosyasi));
    v_Personel->setModel(m_personel);
    QString hata;
    if (m_personel->database().isOpen() && !m_personel->open(&hata))
        Mesaj::hata(hata, Baslik, this);

    connect(SutunListesi, &QListWidget::itemChanged, this, &TOzlukRaporForm::sutunlariUygula);
    connect(SutunListesi->model(), &QAbstractItemModel::rowsMoved, this, &TOzlukRaporForm::sutunlariUygula);
    connect(PersonelSecButon, &QPushButton::clicked, this, &TOzlukRaporForm::PersonelSecButonClick);
    connect(RaporCikarButon, &QPushButton::clicked, this, &TOzlukRaporForm::RaporCikarButonClick);
}

TOzlukRaporForm::~TOzlukRaporForm() = default;

QStringList TOzlukRaporForm::gorunenAlanlar() const
{
    QStringList l;
    for (int i = 0; i < SutunListesi->count(); ++i)
        if (SutunListesi->item(i)->checkState() == Qt::Checked)
            l << SutunListesi->item(i)->data(Qt::UserRole).toString();
    return l;
}

void TOzlukRaporForm::setGorunenAlanlar(const QStringList &alanlar)
{
    using namespace OzlukRaporDeposu;
    const QSignalBlocker sessiz(SutunListesi);
    SutunListesi->clear();
    const auto ekle = [this](const Sutun &s, bool gorunur) {
        auto *oge = new QListWidgetItem(s.baslik, SutunListesi);
        oge->setData(Qt::UserRole, s.alan);
        oge->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        oge->setCheckState(gorunur ? Qt::Checked : Qt::Unchecked);
    };
    QStringList eklenen;
    for (const QString &a : alanlar)
        if (const Sutun *s = SutunBul(a); s && s->etiket != Anahtar && !eklenen.contains(s->alan)) {
            ekle(*s, true);
            eklenen << s->alan;
        }
    for (const Sutun &s : Sutunlar())
        if (s.etiket != Anahtar && !eklenen.contains(s.alan))
            ekle(s, false);
    sutunlariUygula();
}

void TOzlukRaporForm::sutunlariUygula()
{
    using namespace OzlukRaporDeposu;
    GridColumns sutunlar = {GridColumn(QStringLiteral("ID")).hide()};
    for (int i = 0; i < SutunListesi->count(); ++i) {
        const QListWidgetItem *oge = SutunListesi->item(i);
        if (const Sutun *s = SutunBul(oge->data(Qt::UserRole).toString()))
            sutunlar << sutunTanimi(*s, oge->checkState() == Qt::Checked);
    }
    v_Personel->setColumns(sutunlar);
}

void TOzlukRaporForm::PersonelSecButonClick()
{
    QString liste;
    QList<qint64> idler;
    PersonelSecimi::sec(this, 0, &liste, &idler);
    // Nobody chosen (or the dialog cancelled): every person again.
    QList<DatasetModel::SqlFilter> filtre;
    if (!idler.isEmpty()) {
        DatasetModel::SqlFilter f;
        f.expression = QStringLiteral("`ID`");
        f.kind = DatasetModel::SqlFilter::OneOf;
        for (qint64 id : std::as_const(idler))
            f.values << id;
        filtre << f;
    }
    QString hata;
    if (!m_personel->setSqlFilters(QStringLiteral("secim"), filtre, &hata))
        Mesaj::hata(hata, Baslik, this);
}

// The report being made: its columns and rights as the grid showed them at "Rapor Çıkar", the
// rows read so far and their HTML.
struct TOzlukRaporForm::Toplama {
    OzlukRaporDeposu::HtmlGirdisi girdi; // columns, rights and time; its rows one at a time
    QList<int> sutunlar;                 // the grid's columns shown, in order
    int ozluk = -1, ucret = -1;          // the rights' fields
    int n = 0, k = 0;                    // rows shown, rows read
    int yuzde = 0;                       // the progress told last
    QString metin;
};

void TOzlukRaporForm::RaporCikarButonClick()
{
    using namespace OzlukRaporDeposu;
    if (m_toplama)
        return;
    if (m_personel->isOpen() && !m_personel->fetchAll()) {
        Mesaj::hata(m_personel->lastError(), Baslik, this);
        return;
    }
    // What the grid shows, as it shows it.
    auto t = std::make_unique<Toplama>();
    HtmlGirdisi &g = t->girdi;
    g.tumGruplar = AktifKullanici.AktifGruplaraTamYetkili != 0;
    g.an = QDateTime::currentDateTime();
    t->sutunlar = v_Personel->shownColumns();
    const QAbstractItemModel *gorunum = v_Personel->proxy();
    for (int c : std::as_const(t->sutunlar)) {
        const Sutun *s = SutunBul(m_personel->fieldNames().value(c));
        HtmlSutunu h;
        h.baslik = gorunum->headerData(c, Qt::Horizontal).toString();
        h.etiket = s ? s->etiket : TemelBilgi;
        h.hiza = s && s->tur == Sutun::Sayi ? Qt::AlignRight : Qt::AlignLeft;
        g.sutunlar << h;
    }
    t->ozluk = m_personel->fieldIndex(OzlukHakkiAlani);
    t->ucret = m_personel->fieldIndex(UcretHakkiAlani);
    t->n = v_Personel->shownRowCount();
    t->metin = HtmlBasi(g);
    m_toplama = std::move(t);
    // The viewer's first screen of a long report: its first rows at once.
    satirlariTopla(IlkSatirlar);
    if (m_toplama->k < m_toplama->n) {
        emit ilkSatirlar(m_toplama->metin);
        m_toplama->yuzde = int(qint64(m_toplama->k) * 100 / m_toplama->n);
        emit ilerleme(m_toplama->yuzde);
    }
    // The rest in turns of the event loop; the end is always told from one of them.
    QTimer::singleShot(SiraMs, this, &TOzlukRaporForm::sonrakiParca);
    accept();
}

void TOzlukRaporForm::satirlariTopla(int sinir)
{
    using namespace OzlukRaporDeposu;
    Toplama &t = *m_toplama;
    const QAbstractItemModel *gorunum = v_Personel->proxy();
    QElapsedTimer sure;
    sure.start();
    HtmlSatiri satir;
    while (t.k < t.n && (sinir >= 0 ? t.k < sinir : sure.elapsed() < ParcaSuresiMs)) {
        const int r = t.k++;
        satir.hucreler.clear();
        for (int c : std::as_const(t.sutunlar)) {
            // An empty cell is empty in the report as on the grid (an empty number would read
            // "0", an empty TINYINT as the character 0).
            const QVariant v = gorunum->index(r, c).data();
            satir.hucreler << (v.isNull() ? QString() : v.toString());
        }
        const int kaynak = v_Personel->sourceRow(r);
        satir.ozlukGor = m_personel->value(kaynak, t.ozluk).toInt() == 1;
        satir.ucretGor = m_personel->value(kaynak, t.ucret).toInt() == 1;
        HtmlSatiriEkle(t.girdi, satir, t.metin);
    }
}

void TOzlukRaporForm::sonrakiParca()
{
    if (!m_toplama)
        return;
    satirlariTopla(-1);
    Toplama &t = *m_toplama;
    if (t.k < t.n) {
        // The bar moves by whole steps: each move paints it over the report.
        if (const int yuzde = int(qint64(t.k) * 100 / t.n); yuzde >= t.yuzde + IlerlemeAdimi) {
            t.yuzde = yuzde;
            emit ilerleme(yuzde);
        }
        QTimer::singleShot(SiraMs, this, &TOzlukRaporForm::sonrakiParca);
        return;
    }
    // The end appended in place: a copy of a report of 10,000 persons (tens of megabytes) would
    // hold the screen for longer than all of a turn.
    t.metin += OzlukRaporDeposu::HtmlSonu(t.n);
    RaporHtml = std::move(t.metin);
    m_toplama.reset();
    emit ilerleme(100);
    emit bitti(true);
}

void TOzlukRaporForm::iptalEt()
{
    if (!m_toplama)
        return;
    m_toplama.reset();
    RaporHtml.clear();
    emit bitti(false);
}

void TOzlukRaporForm::done(int sonuc)
{
    QString hata;
    if (!OzlukRaporDeposu::YerlesimYaz(YerlesimDosyasi, gorunenAlanlar(), &hata))
        Mesaj::uyari(hata, Baslik, this);
    FormBase::done(sonuc);
}
