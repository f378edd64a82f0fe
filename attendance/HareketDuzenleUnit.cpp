/*
 * Builds the Hareket Düzenleme dialog and runs one correction from it. On the first show the saved
 * choices are loaded from the settings file into the widgets; secimler() reads them back, and
 * Kapat writes them again before closing. İşlemi Başlat gathers the choices and the scope
 * (persons, rights condition, user stamp) and lets Denetle refuse with a warning. Otherwise it
 * hands copies of both to the BackgroundRunner, whose worker calls Calistir. A shared Sonuc,
 * filled on the worker, is read by a one-shot finished handler on the form that hides the bar,
 * refreshes the movement table and shows the count.
 */
#include "attendance/HareketDuzenleUnit.h"

#include "core/AktifKullanici.h"
#include "core/DatalarUnit.h"
#include "core/FormParcalari.h"
#include "core/GrupYetkisi.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// A time box that starts at 00:00 and shows hours and minutes only, which matches the minute
// precision of the choices.
QTimeEdit *saatKutusu(QWidget *sahip, const char *ad)
{
    auto *e = Adli(new QTimeEdit(QTime(0, 0), sahip), ad);
    e->setDisplayFormat(QStringLiteral("HH:mm"));
    return e;
}

// The buddy makes the label's mnemonic move focus to the given control.
QLabel *etiket(QWidget *sahip, const char *ad, const QString &metin, QWidget *kontrol)
{
    auto *l = Adli(new QLabel(metin, sahip), ad);
    l->setBuddy(kontrol);
    return l;
}

} // namespace

THareketDuzenleForm::THareketDuzenleForm(QWidget *parent, const QString &baglanti, const QString &programIni)
    : FormBase(parent), m_baglanti(baglanti), m_programIni(programIni)
{
    setObjectName(QStringLiteral("HareketDuzenleForm"));
    setWindowTitle(QStringLiteral("Hareket Düzenleme"));

    TarihBaslaEdit = Adli(new QDateEdit(QDate::currentDate(), this), "TarihBaslaEdit");
    TarihBitisEdit = Adli(new QDateEdit(QDate::currentDate(), this), "TarihBitisEdit");
    for (QDateEdit *e : {TarihBaslaEdit, TarihBitisEdit}) {
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setCalendarPopup(true);
    }

    AralikGrup = Adli(new QGroupBox(this), "AralikGrup");
    GirisAralikBox = Adli(new QCheckBox(QStringLiteral("Giriş aralığı"), AralikGrup), "GirisAralikBox");
    CikisAralikBox = Adli(new QCheckBox(QStringLiteral("Çıkış aralığı"), AralikGrup), "CikisAralikBox");
    GirisAralikBaslaEdit = saatKutusu(AralikGrup, "GirisAralikBaslaEdit");
    GirisAralikBitisEdit = saatKutusu(AralikGrup, "GirisAralikBitisEdit");
    CikisAralikBaslaEdit = saatKutusu(AralikGrup, "CikisAralikBaslaEdit");
    CikisAralikBitisEdit = saatKutusu(AralikGrup, "CikisAralikBitisEdit");
    auto *aralik = new QGridLayout(AralikGrup);
    int sutun = 0;
    // Each side takes two grid columns: the entry side uses columns 0–1 and the exit side 2–3. The
    // check box spans both columns in row 0, and the Başla and Bitiş pairs sit in rows 1 and 2.
    for (const auto &[kutu, basla, bitis, baslaAd, bitisAd] :
         {std::tuple{GirisAralikBox, GirisAralikBaslaEdit, GirisAralikBitisEdit, "GirisAralikBaslaLabel",
                     "GirisAralikBitisLabel"},
          std::tuple{CikisAralikBox, CikisAralikBaslaEdit, CikisAralikBitisEdit, "CikisAralikBaslaLabel",
                     "CikisAralikBitisLabel"}}) {
        aralik->addWidget(kutu, 0, sutun, 1, 2);
        aralik->addWidget(etiket(AralikGrup, baslaAd, QStringLiteral("Başla : "), basla), 1, sutun);
        aralik->addWidget(basla, 1, sutun + 1);
        aralik->addWidget(etiket(AralikGrup, bitisAd, QStringLiteral("Bitiş   : "), bitis), 2, sutun);
        aralik->addWidget(bitis, 2, sutun + 1);
        sutun += 2;
    }

    DuzeltGrup = Adli(new QGroupBox(this), "DuzeltGrup");
    GirisDuzeltBox = Adli(new QCheckBox(QStringLiteral("Giriş saatini düzelt "), DuzeltGrup), "GirisDuzeltBox");
    CikisDuzeltBox = Adli(new QCheckBox(QStringLiteral("Çıkış saatini düzelt "), DuzeltGrup), "CikisDuzeltBox");
    GirisSaatEdit = saatKutusu(DuzeltGrup, "GirisSaatEdit");
    CikisSaatEdit = saatKutusu(DuzeltGrup, "CikisSaatEdit");
    GirisToleransBox = Adli(new QCheckBox(QStringLiteral("Rasgele toleransı"), DuzeltGrup), "GirisToleransBox");
    CikisToleransBox = Adli(new QCheckBox(QStringLiteral("Rasgele toleransı"), DuzeltGrup), "CikisToleransBox");
    GirisToleransDakikaEdit = Adli(new QLineEdit(DuzeltGrup), "GirisToleransDakikaEdit");
    CikisToleransDakikaEdit = Adli(new QLineEdit(DuzeltGrup), "CikisToleransDakikaEdit");
    // Both minutes boxes accept only up to four digits, and an empty box is allowed. The text is
    // kept as typed, and the engine reads text that is not a number as 0.
    for (QLineEdit *e : {GirisToleransDakikaEdit, CikisToleransDakikaEdit}) {
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), e));
        // Wide enough for five zero digits plus 16 pixels of frame, so four digits always fit.
        e->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    }
    auto *duzelt = new QGridLayout(DuzeltGrup);
    int satir = 0;
    // Each side takes two rows: its check box across five columns, then a row with the label,
    // time, tolerance box, minutes box and "dakika". The entry side uses rows 0–1 and the exit
    // side rows 2–3.
    for (const auto &[kutu, ad, saat, saatAd, tolerans, dakika, dakikaAd] :
         {std::tuple{GirisDuzeltBox, "GirisSaatLabel", GirisSaatEdit, "Giriş saati : ", GirisToleransBox,
                     GirisToleransDakikaEdit, "GirisDakikaLabel"},
          std::tuple{CikisDuzeltBox, "CikisSaatLabel", CikisSaatEdit, "Çıkış saati : ", CikisToleransBox,
                     CikisToleransDakikaEdit, "CikisDakikaLabel"}}) {
        duzelt->addWidget(kutu, satir, 0, 1, 5);
        // The tuple holds the caption as a UTF-8 C string with Turkish letters, so it is decoded
        // explicitly.
        duzelt->addWidget(etiket(DuzeltGrup, ad, QString::fromUtf8(saatAd), saat), satir + 1, 0);
        duzelt->addWidget(saat, satir + 1, 1);
        duzelt->addWidget(tolerans, satir + 1, 2);
        duzelt->addWidget(dakika, satir + 1, 3);
        duzelt->addWidget(etiket(DuzeltGrup, dakikaAd, QStringLiteral("dakika"), dakika), satir + 1, 4);
        satir += 2;
    }
    // The empty sixth column takes the spare width, so the controls stay packed to the left.
    duzelt->setColumnStretch(5, 1);

    TumPersonelBox = Adli(new QCheckBox(QStringLiteral("Tüm Personel"), this), "TumPersonelBox");
    PersonelSecimButon = Adli(new QPushButton(QStringLiteral("Personel Seçimi"), this), "PersonelSecimButon");
    SecimLabel = Adli(new QLabel(this), "SecimLabel");
    TarihleriDikkateAlmaBox =
        Adli(new QCheckBox(QStringLiteral("Personelin İşe Giriş ve İşten Çıkış tarihlerini dikkate alma"), this),
             "TarihleriDikkateAlmaBox");
    IslemBar = Adli(new QProgressBar(this), "IslemBar");
    IslemBar->setRange(0, 100);
    IslemBar->setVisible(false);
    SonucLabel = Adli(new QLabel(this), "SonucLabel");
    BaslatButon = Adli(new QPushButton(QStringLiteral("İşlemi Başlat"), this), "BaslatButon");
    KapatButon = Adli(new QPushButton(QStringLiteral("Kapat"), this), "KapatButon");
    // Without auto-default, pressing Enter in a box does not press one of these buttons.
    for (QPushButton *b : {PersonelSecimButon, BaslatButon, KapatButon})
        b->setAutoDefault(false);

    auto *tarihler = new QGridLayout;
    tarihler->addWidget(etiket(this, "TarihBaslaLabel", QStringLiteral("Tarihinden : "), TarihBaslaEdit), 0, 0);
    tarihler->addWidget(TarihBaslaEdit, 0, 1);
    tarihler->addWidget(etiket(this, "TarihBitisLabel", QStringLiteral("Tarihine : "), TarihBitisEdit), 1, 0);
    tarihler->addWidget(TarihBitisEdit, 1, 1);
    tarihler->setColumnStretch(2, 1);
    auto *kisiler = new QHBoxLayout;
    kisiler->addWidget(TumPersonelBox);
    kisiler->addWidget(PersonelSecimButon);
    kisiler->addWidget(SecimLabel, 1);
    auto *alt = new QHBoxLayout;
    alt->addWidget(SonucLabel, 1);
    alt->addWidget(BaslatButon);
    alt->addWidget(KapatButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(tarihler);
    duzen->addWidget(AralikGrup);
    duzen->addWidget(DuzeltGrup);
    duzen->addLayout(kisiler);
    duzen->addWidget(TarihleriDikkateAlmaBox);
    duzen->addWidget(IslemBar);
    duzen->addStretch(1);
    duzen->addLayout(alt);

    Runner = new BackgroundRunner(this);
    Runner->setObjectName(QStringLiteral("Runner"));
    Runner->setConnection(baglanti);
    Runner->setProgressBar(IslemBar);
    // The start button doubles as the runner's stop button during a run, which is why the click
    // handler below only starts a run when none is going.
    Runner->setStopButton(BaslatButon);
    Runner->setInputs({TarihBaslaEdit, TarihBitisEdit, AralikGrup, DuzeltGrup, TumPersonelBox, PersonelSecimButon,
                       TarihleriDikkateAlmaBox, KapatButon});
    setRunner(Runner);

    connect(PersonelSecimButon, &QPushButton::clicked, this, &THareketDuzenleForm::PersonelSecimButonClick);
    connect(BaslatButon, &QPushButton::clicked, this, [this] {
        if (!Runner->isRunning())
            BaslatButonClick();
    });
    connect(KapatButon, &QPushButton::clicked, this, &THareketDuzenleForm::KapatButonClick);
}

THareketDuzenleForm::~THareketDuzenleForm() = default;

QString THareketDuzenleForm::ayarDosyasi() const
{
    // An empty path given to the constructor means the program folder's Program.ini.
    return m_programIni.isEmpty() ? ProgramIniYolu(ProgramAyarlari.ProgramKlasoru) : m_programIni;
}

void THareketDuzenleForm::showEvent(QShowEvent *event)
{
    // The settings are read only on the first show, so hiding and showing the form again keeps
    // what the user has changed since. Reading also writes any missing keys with their defaults.
    if (!m_okundu) {
        m_okundu = true;
        IniFile ini(ayarDosyasi());
        secimleriGoster(HareketDuzenle::SecimleriOku(ini));
    }
    FormBase::showEvent(event);
}

// A snapshot of the widgets. It is passed by value to the worker, so later edits do not affect a
// running job.
HareketDuzenle::Secimler THareketDuzenleForm::secimler() const
{
    HareketDuzenle::Secimler s;
    s.tarihBasla = TarihBaslaEdit->date();
    s.tarihBitis = TarihBitisEdit->date();
    s.girisAralik = GirisAralikBox->isChecked();
    s.cikisAralik = CikisAralikBox->isChecked();
    s.girisAralikBasla = GirisAralikBaslaEdit->time();
    s.girisAralikBitis = GirisAralikBitisEdit->time();
    s.cikisAralikBasla = CikisAralikBaslaEdit->time();
    s.cikisAralikBitis = CikisAralikBitisEdit->time();
    s.girisDuzelt = GirisDuzeltBox->isChecked();
    s.cikisDuzelt = CikisDuzeltBox->isChecked();
    s.girisSaat = GirisSaatEdit->time();
    s.cikisSaat = CikisSaatEdit->time();
    s.girisTolerans = GirisToleransBox->isChecked();
    s.cikisTolerans = CikisToleransBox->isChecked();
    s.girisToleransDakika = GirisToleransDakikaEdit->text();
    s.cikisToleransDakika = CikisToleransDakikaEdit->text();
    return s;
}

void THareketDuzenleForm::secimleriGoster(const HareketDuzenle::Secimler &s)
{
    TarihBaslaEdit->setDate(s.tarihBasla);
    TarihBitisEdit->setDate(s.tarihBitis);
    GirisAralikBox->setChecked(s.girisAralik);
    CikisAralikBox->setChecked(s.cikisAralik);
    GirisAralikBaslaEdit->setTime(s.girisAralikBasla);
    GirisAralikBitisEdit->setTime(s.girisAralikBitis);
    CikisAralikBaslaEdit->setTime(s.cikisAralikBasla);
    CikisAralikBitisEdit->setTime(s.cikisAralikBitis);
    GirisDuzeltBox->setChecked(s.girisDuzelt);
    CikisDuzeltBox->setChecked(s.cikisDuzelt);
    GirisSaatEdit->setTime(s.girisSaat);
    CikisSaatEdit->setTime(s.cikisSaat);
    GirisToleransBox->setChecked(s.girisTolerans);
    CikisToleransBox->setChecked(s.cikisTolerans);
    GirisToleransDakikaEdit->setText(s.girisToleransDakika);
    CikisToleransDakikaEdit->setText(s.cikisToleransDakika);
}

void THareketDuzenleForm::PersonelSecimButonClick()
{
    m_secim.sec(this, SecimLabel);
}

bool THareketDuzenleForm::BaslatButonClick()
{
    // This repeats the guard in the click lambda, because tests call this handler directly.
    if (Runner->isRunning())
        return false;
    const HareketDuzenle::Secimler s = secimler();
    HareketDuzenle::Kapsam k;
    k.tumPersonel = TumPersonelBox->isChecked();
    k.secimVar = m_secim.var;
    k.secim = m_secim.idler;
    k.tarihleriDikkateAlma = TarihleriDikkateAlmaBox->isChecked();
    // The rights condition uses alias p, the alias the engine gives the personel table.
    k.yetkiKosulu = GrupYetkisi::sqlKosulu(GrupYetkisi::HareketMudahale, QStringLiteral("p"));
    k.kullaniciId = AktifKullanici.AktifKullaniciID;
    const HareketDuzenle::Red red = HareketDuzenle::Denetle(s, k);
    if (red != HareketDuzenle::RedYok) {
        Mesaj::uyari(HareketDuzenle::RedMetni(red), QStringLiteral("UYARI"), this);
        return false;
    }
    SonucLabel->clear();
    IslemBar->setValue(0);
    IslemBar->setVisible(true);
    // The worker writes the counts and the finished handler reads them. The shared pointer keeps
    // the Sonuc alive for whichever of the two lambdas outlives the other.
    auto sonuc = std::make_shared<HareketDuzenle::Sonuc>();
    // This is connected before start so the handler cannot miss the signal. Being single-shot, it
    // runs once for this run and does not pile up across later runs.
    connect(
        Runner, &BackgroundRunner::finished, this,
        [this, sonuc](const BackgroundRunner::Result &r) {
            IslemBar->setVisible(false);
            if (Datalar && Datalar->HareketTable.isOpen())
                Datalar->HareketTable.refresh();
            // The count is shown even on failure or stop, because the parts written before then
            // stay corrected.
            SonucLabel->setText(QStringLiteral("%1 hareket düzeltildi.").arg(sonuc->satir));
            // The error box is skipped while kapanisBekliyor() holds.
            if (!r.ok && !kapanisBekliyor())
                Mesaj::hata(r.error, QString(), this);
            emit bitti(r.ok, sonuc->satir);
        },
        Qt::SingleShotConnection);
    // The factory is called once per run on the form's thread, so each run gets its own generator,
    // and a test can supply fixed draws.
    const HareketDuzenle::RastgeleKaynak rastgele = rastgeleKaynak();
    return Runner->start([s, k, rastgele, sonuc](RunContext &c) {
        QString hata;
        // The engine's 0–100 percentage goes straight to the runner's progress. When the run
        // fails, the error text goes to c.fail, and c.fail's result becomes the task's result.
        return HareketDuzenle::Calistir(
                   c.db(), s, k, rastgele, sonuc.get(), &hata, [&c](int yuzde) { c.progress(yuzde, 100); },
                   c.stopFlag()) ||
               c.fail(hata);
    });
}

void THareketDuzenleForm::KapatButonClick()
{
    // The choices are saved only through Kapat, before the dialog is accepted.
    IniFile ini(ayarDosyasi());
    HareketDuzenle::SecimleriYaz(ini, secimler());
    accept();
}
