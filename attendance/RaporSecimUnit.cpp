/*
 * Builds the report parameter dialog. AnaPanel holds the fixed controls: persons, dates, the
 * monthly switch, the remembered choice and the payroll fields. YanPanel holds the controls a
 * script declares. The caller first calls Hazirla with the script header. This sets the date mode
 * and builds the side panel through RaporSecimDeposu, and for payroll reports it loads the field
 * layout into ListeTable. After the dialog is accepted, RaporGirdisi and NesneDegiskenleri read
 * the widgets back. KayitliSecimdenAl and KayitliSecimeYaz move the remembered choice into and out
 * of the widgets.
 */
#include "attendance/RaporSecimUnit.h"

#include "attendance/AlanSecimUnit.h"
#include "core/PersonelSecimUnit.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
// Script headers place their controls in the coordinates of the wide dialog, whose side panel
// began where the narrow dialog ends; the side panel here starts at that point.
constexpr int YanPanelSol = 366;
constexpr int YanPanelUst = 80;
constexpr int YanPanelBosluk = 8;

// Moves header coordinates into the side panel and clamps them at 0. A control at (488, 97), the
// [Nesne1] default, lands at (488-366+8, 97-80) = (130, 17). Its default label at (400, 95) lands
// at (42, 15).
QPoint yanPanelKonumu(const QRect &r)
{
    return {std::max(0, r.left() - YanPanelSol) + YanPanelBosluk, std::max(0, r.top() - YanPanelUst)};
}
} // namespace

TRaporSecimForm::TRaporSecimForm(QWidget *parent, const QString &baglanti) : FormBase(parent), m_baglanti(baglanti)
{
    setObjectName(QStringLiteral("RaporSecimForm"));
    setWindowTitle(QStringLiteral("Rapor Parametrelerini Seç"));

    AnaPanel = new QWidget(this);
    AnaPanel->setObjectName(QStringLiteral("AnaPanel"));
    // Lets eventFilter see left presses on AnaPanel itself; such a press resets the persons and
    // dates through AnaPanelClick.
    AnaPanel->installEventFilter(this);
    YanPanel = new QWidget(this);
    YanPanel->setObjectName(QStringLiteral("YanPanel"));
    // Stays hidden unless Hazirla finds a wide-dialog header.
    YanPanel->hide();

    const auto adlandir = [](auto *w, const char *ad) {
        w->setObjectName(QLatin1String(ad));
        return w;
    };
    TumPersonelBox = adlandir(new QCheckBox(QStringLiteral("Tüm Personel"), AnaPanel), "TumPersonelBox");
    PersonelSecButon = adlandir(new QPushButton(QStringLiteral("Personel Seçimi"), AnaPanel), "PersonelSecButon");
    TarihindenLabel = adlandir(new QLabel(QStringLiteral("Tarihinden :"), AnaPanel), "TarihindenLabel");
    TarihineLabel = adlandir(new QLabel(QStringLiteral("Tarihine :"), AnaPanel), "TarihineLabel");
    TarihindenEdit = adlandir(new QDateEdit(QDate::currentDate(), AnaPanel), "TarihindenEdit");
    TarihineEdit = adlandir(new QDateEdit(QDate::currentDate(), AnaPanel), "TarihineEdit");
    for (QDateEdit *e : {TarihindenEdit, TarihineEdit}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    AylikHesapBox = adlandir(new QCheckBox(QStringLiteral("Aylık Hesap"), AnaPanel), "AylikHesapBox");
    AylikHesapBox->setTristate(true);
    AylikHesapBox->setCheckState(Qt::PartiallyChecked); // undetermined until the user chooses
    AylikHesapBox->hide();
    SecimSaklaBox = adlandir(new QCheckBox(QStringLiteral("Seçilen değerleri sakla"), AnaPanel), "SecimSaklaBox");
    BordroAlanButon = adlandir(new QPushButton(QStringLiteral("Bordro Alanları"), AnaPanel), "BordroAlanButon");
    BordroAlanButon->hide();
    RaporCikarButon = adlandir(new QPushButton(QStringLiteral("Rapor Çıkar"), AnaPanel), "RaporCikarButon");
    // Enter in the dialog runs "Rapor Çıkar". The other two buttons have autoDefault off, so they
    // do not take Enter when they have focus.
    RaporCikarButon->setDefault(true);
    for (QPushButton *b : {PersonelSecButon, BordroAlanButon})
        b->setAutoDefault(false);

    auto *g = new QGridLayout(AnaPanel);
    g->addWidget(TumPersonelBox, 0, 0);
    g->addWidget(PersonelSecButon, 0, 1);
    g->addWidget(TarihindenLabel, 1, 0);
    g->addWidget(TarihindenEdit, 1, 1);
    g->addWidget(TarihineLabel, 2, 0);
    g->addWidget(TarihineEdit, 2, 1);
    g->addWidget(AylikHesapBox, 3, 0, 1, 2);
    g->addWidget(SecimSaklaBox, 4, 0, 1, 2);
    g->addWidget(BordroAlanButon, 5, 0, 1, 2);
    // The empty stretching row pushes "Rapor Çıkar" to the bottom of the panel.
    g->setRowStretch(6, 1);
    g->addWidget(RaporCikarButon, 7, 0, 1, 2);
    // The main panel keeps its width, and the side panel (stretch 1) takes any extra width.
    AnaPanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *duzen = new QHBoxLayout(this);
    duzen->addWidget(AnaPanel);
    duzen->addWidget(YanPanel, 1);

    connect(TumPersonelBox, &QCheckBox::clicked, this, &TRaporSecimForm::TumPersonelBoxClick);
    connect(PersonelSecButon, &QPushButton::clicked, this, &TRaporSecimForm::PersonelSecButonClick);
    connect(AylikHesapBox, &QCheckBox::clicked, this, &TRaporSecimForm::AylikHesapBoxClick);
    connect(SecimSaklaBox, &QCheckBox::clicked, this, &TRaporSecimForm::SecimSaklaBoxClick);
    connect(BordroAlanButon, &QPushButton::clicked, this, &TRaporSecimForm::BordroAlanButonClick);
    connect(RaporCikarButon, &QPushButton::clicked, this, &QDialog::accept);
}

bool TRaporSecimForm::Hazirla(const RaporBasligi &baslik, QString *hata)
{
    // The date mode is set before the steps that can fail. When building the controls fails, the
    // return comes before the payroll switch and button are shown.
    setTekTarih(baslik.TekTarih);
    YanPanel->setVisible(baslik.RaporSecimFormGenis);
    if (baslik.RaporSecimFormGenis && !NesneleriOlustur(baslik.Nesneler, hata))
        return false;
    m_bordroRaporu = baslik.RaporTipi == 2;
    AylikHesapBox->setVisible(m_bordroRaporu);
    BordroAlanButon->setVisible(m_bordroRaporu);
    if (m_bordroRaporu) {
        AlanDosyasi = baslik.AlanDosya;
        return AlanlariAl(hata);
    }
    return true;
}

void TRaporSecimForm::setTekTarih(bool tekTarih)
{
    m_tekTarih = tekTarih;
    tarihGorunumu();
}

// Restores the date widgets for the single- or two-date mode. AylikHesapBoxClick and
// SecimSaklaBoxClick use it to undo the monthly mode's hiding of the second date.
void TRaporSecimForm::tarihGorunumu()
{
    TarihindenLabel->setText(m_tekTarih ? QStringLiteral("Tarih :") : QStringLiteral("Tarihinden :"));
    TarihineLabel->setVisible(!m_tekTarih);
    TarihineEdit->setVisible(!m_tekTarih);
}

bool TRaporSecimForm::NesneleriOlustur(const QList<NesneTanimi> &nesneler, QString *hata)
{
    QStringList kullanilan;
    // Every named object under the form, plus the form's own name, is a name the script's controls
    // may not take.
    for (const QObject *o : findChildren<QObject *>())
        if (!o->objectName().isEmpty())
            kullanilan << o->objectName();
    kullanilan << objectName();
    // A copy is used because OgeleriDoldur fills in the check lists' entries. The checks run
    // before any widget is made, so a failure leaves the side panel empty.
    QList<NesneTanimi> tanimlar = nesneler;
    if (!RaporSecimDeposu::AdlariDenetle(tanimlar, kullanilan, hata) ||
        !RaporSecimDeposu::OgeleriDoldur(Db::connection(m_baglanti), tanimlar, hata))
        return false;

    QRect kapsam;
    for (const NesneTanimi &t : std::as_const(tanimlar)) {
        if (!t.etiket.trimmed().isEmpty()) {
            auto *l = new QLabel(t.etiket, YanPanel);
            l->setObjectName(t.ad + QStringLiteral("_Label"));
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // A caption longer than the header's width (a translation) widens its label.
            l->setGeometry(
                QRect(yanPanelKonumu(t.etiketGeometri),
                      QSize(std::max(t.etiketGeometri.width(), l->sizeHint().width()), t.etiketGeometri.height())));
            // The union of all placed widgets sets the side panel's minimum size at the end: its
            // right and bottom edges plus the 8-pixel margin.
            kapsam |= l->geometry();
        }
        QWidget *w = nullptr;
        switch (t.tur) {
        case NesneTanimi::Metin:
            w = new QLineEdit(YanPanel);
            break;
        case NesneTanimi::Saat: {
            auto *e = new QTimeEdit(QTime(0, 0), YanPanel);
            e->setDisplayFormat(QStringLiteral("HH:mm"));
            w = e;
            break;
        }
        case NesneTanimi::Tarih: {
            auto *e = new QDateEdit(QDate::currentDate(), YanPanel);
            e->setCalendarPopup(true);
            e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
            w = e;
            break;
        }
        case NesneTanimi::Onay:
            w = new QCheckBox(t.baslik, YanPanel);
            break;
        case NesneTanimi::KontrolListesi: {
            auto *l = new TKodSecimListesi(YanPanel);
            l->doldur(t.ogeler);
            w = l;
            break;
        }
        case NesneTanimi::ResimListesi: {
            auto *c = new QComboBox(YanPanel);
            for (const auto &[metin, deger] : t.resimOgeleri)
                c->addItem(metin, deger);
            // Adding items makes the first one current, so the selection is cleared. A closed
            // dialog with no choice then reports index -1, and the variable's text stays empty.
            c->setCurrentIndex(-1);
            w = c;
            break;
        }
        case NesneTanimi::Bilinmiyor:
            break;
        }
        if (w) {
            // Single-line controls keep their own height; the header's height is for taller kinds.
            w->setObjectName(t.ad);
            w->setGeometry(QRect(yanPanelKonumu(t.geometri), QSize(t.geometri.width(), w->sizeHint().height())));
            kapsam |= w->geometry();
        }
        // A definition with no widget is still stored, with a null widget, so both lists keep the
        // same indices. NesneDegiskenleri relies on this.
        m_nesneler << t;
        m_nesneWidgetlari << w;
    }
    YanPanel->setMinimumSize(kapsam.right() + YanPanelBosluk, kapsam.bottom() + YanPanelBosluk);
    return true;
}

// Linear search by declared name; the first match wins.
QWidget *TRaporSecimForm::nesne(const QString &ad) const
{
    for (int i = 0; i < m_nesneler.size(); ++i)
        if (m_nesneler[i].ad == ad)
            return m_nesneWidgetlari[i];
    return nullptr;
}

QList<NesneDegiskeni> TRaporSecimForm::NesneDegiskenleri() const
{
    QList<NesneDegeri> degerler;
    // A null widget matches no cast and gives a default value. Degiskenler then skips it because
    // its kind is Bilinmiyor.
    for (QWidget *w : m_nesneWidgetlari) {
        NesneDegeri d;
        if (auto *e = qobject_cast<QLineEdit *>(w))
            d.metin = e->text();
        else if (auto *e = qobject_cast<QDateEdit *>(w))
            d.tarih = e->date();
        else if (auto *e = qobject_cast<QTimeEdit *>(w))
            d.saat = e->time();
        else if (auto *e = qobject_cast<QCheckBox *>(w))
            d.isaretli = e->isChecked();
        else if (auto *e = qobject_cast<TKodSecimListesi *>(w))
            d.metin = e->metin();
        else if (auto *e = qobject_cast<QComboBox *>(w))
            d.secilen = e->currentIndex();
        degerler << d;
    }
    return RaporSecimDeposu::Degiskenler(m_nesneler, degerler);
}

bool TRaporSecimForm::AlanlariAl(QString *hata)
{
    return BordroAlanDeposu::AlanlariAl(Db::connection(m_baglanti), BordroAlanDeposu::DosyaYolu(AlanDosyasi),
                                        ListeTable, hata);
}

void TRaporSecimForm::KayitliSecimdenAl(const TKayitliSecim &k)
{
    // setChecked does not emit clicked. The click handlers are therefore called directly so that
    // the button's enabled state and the date fields follow the restored values.
    // AylikHesapBoxClick also drops the box's third state.
    SecimSaklaBox->setChecked(k.sakla);
    if (!k.sakla)
        return;
    PersonelListesi = k.personelListesi;
    TarihindenEdit->setDate(k.baslangic);
    TarihineEdit->setDate(k.bitis);
    TumPersonelBox->setChecked(k.tumPersonel);
    TumPersonelBoxClick();
    AylikHesapBox->setCheckState(k.aylik ? Qt::Checked : Qt::Unchecked);
    AylikHesapBoxClick();
}

void TRaporSecimForm::KayitliSecimeYaz(TKayitliSecim &k) const
{
    k.sakla = SecimSaklaBox->isChecked();
    if (!k.sakla)
        return;
    k.tumPersonel = TumPersonelBox->isChecked();
    // With "Tüm Personel" the stored list is empty, so an old selection is not brought back.
    k.personelListesi = k.tumPersonel ? QString() : PersonelListesi;
    k.baslangic = TarihindenEdit->date();
    k.bitis = TarihineEdit->date();
    // Only a full check counts as monthly; the untouched partial state is stored as not monthly.
    k.aylik = AylikHesapBox->checkState() == Qt::Checked;
}

bool TRaporSecimForm::PersonelSecildi() const
{
    return TumPersonelBox->isChecked() || PersonelListesi.size() > 1;
}

bool TRaporSecimForm::RaporGirdisi(RaporEkraniGirdisi &g, QString *hata)
{
    g.personelListesi = PersonelListesi;
    g.tumPersonel = TumPersonelBox->isChecked();
    g.aylik = AylikHesapBox->checkState() == Qt::Checked;
    g.baslangic = TarihindenEdit->date();
    g.bitis = TarihineEdit->date();
    g.nesneler = NesneDegiskenleri();
    // Cleared first so that a non-payroll run passes no fields from an earlier one. For payroll
    // reports the layout file is read again, so the text matches what was last saved or loaded.
    g.bordroAlanlari.reset();
    if (m_bordroRaporu) {
        if (!AlanlariAl(hata))
            return false;
        g.bordroAlanlari = BordroAlanDeposu::BordroAlanlariMetni(ListeTable);
    }
    return true;
}

void TRaporSecimForm::TumPersonelBoxClick()
{
    PersonelSecButon->setEnabled(!TumPersonelBox->isChecked());
}

void TRaporSecimForm::PersonelSecButonClick()
{
    // Cleared before the selection dialog opens, so cancelling it leaves no persons chosen.
    PersonelListesi.clear();
    QString liste;
    if (PersonelSecimi::sec(this, 0, &liste))
        PersonelListesi = liste;
}

void TRaporSecimForm::AylikHesapBoxClick()
{
    AylikHesapBox->setTristate(false); // once chosen, only checked or not
    // In monthly mode only the first date is shown; unchecking brings back the layout of the
    // current date mode.
    if (AylikHesapBox->checkState() == Qt::Checked) {
        TarihineLabel->hide();
        TarihineEdit->hide();
    } else {
        tarihGorunumu();
    }
}

void TRaporSecimForm::SecimSaklaBoxClick()
{
    if (!SecimSaklaBox->isChecked())
        tarihGorunumu();
}

void TRaporSecimForm::AnaPanelClick()
{
    TumPersonelBox->setChecked(true);
    TumPersonelBoxClick();
    TarihindenEdit->setDate(QDate::currentDate());
    TarihineEdit->setDate(QDate::currentDate());
}

void TRaporSecimForm::BordroAlanButonClick()
{
    QString hata;
    if (!AlanlariAl(&hata)) {
        Mesaj::hata(hata, QString(), this);
        return;
    }
    TAlanSecimForm secim(&ListeTable, 1, this);
    const QString dosya = BordroAlanDeposu::DosyaYolu(AlanDosyasi);
    // The field dialog is given ListeTable by pointer. Accepting saves the table to the layout
    // file, and cancelling reloads the file into it, which drops the edits made in the dialog.
    const bool tamam = secim.exec() == QDialog::Accepted ? BordroAlanDeposu::Kaydet(dosya, ListeTable, &hata)
                                                         : BordroAlanDeposu::Yukle(dosya, ListeTable, &hata);
    if (!tamam)
        Mesaj::hata(hata, QString(), this);
}

bool TRaporSecimForm::eventFilter(QObject *nesne, QEvent *olay)
{
    if (nesne == AnaPanel && olay->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(olay)->button() == Qt::LeftButton)
        AnaPanelClick();
    // The press is only observed here; the base class still decides how it is handled.
    return FormBase::eventFilter(nesne, olay);
}
