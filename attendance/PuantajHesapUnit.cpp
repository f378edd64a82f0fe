/*
 * The timesheet calculation screen: the user picks persons or all, a date range and the
 * first-entry/last-exit option. Hesapla starts a PuantajHesapMotoru on a BackgroundRunner's worker
 * thread and then serves as its stop button. The engine's progress drives the bar, and its log
 * lines come back through the runner and open a wider log pane. When the runner finishes, bitti
 * turns the result and the engine's summary into a message and emits hesapBitti. The chosen option
 * and a saved selection live in program-wide globals, so they outlast the form.
 */
#include "attendance/PuantajHesapUnit.h"

#include "attendance/PuantajHesapMotoru.h"
#include "core/DatalarUnit.h"
#include "core/PersonelSecimUnit.h"
#include "platform/ui/LogView.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <memory>

// Program-wide; set from the check box on each Hesapla click and read when the run starts.
bool IlkGirisSonCikis = false;
// Filled by HesaplaButonClick when Seçilen değerleri sakla is ticked.
TKayitliSecim KayitliSecim;

namespace {

bool logGosterildi = false; // the memo is shown from the first line logged in a program run
// Form width without and with the log pane; the log's minimum width is their difference less 40,
// that is 560.
constexpr int DarGenislik = 374, GenisGenislik = 974;

QList<qint64> idListesi(const QString &metin)
{
    QList<qint64> ids;
    // Every run of digits is an id, whatever separates them: "12, 7;x30" gives 12, 7, 30; a minus
    // sign is dropped, and a run too long for qint64 gives 0 from toLongLong.
    static const QRegularExpression sayi(QStringLiteral("\\d+"));
    for (auto it = sayi.globalMatch(metin); it.hasNext();)
        ids << it.next().captured().toLongLong();
    return ids;
}

} // namespace

TPuantajHesapForm::TPuantajHesapForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("PuantajHesapForm"));
    setWindowTitle(QStringLiteral("Puantaj Hesaplama"));
    const auto adla = [](auto *w, const char *ad) {
        w->setObjectName(QLatin1String(ad));
        return w;
    };
    PersonelButon = adla(new QPushButton(QStringLiteral("Personel Seçimi"), this), "PersonelButon");
    TumPersonelBox = adla(new QCheckBox(QStringLiteral("Tüm Personel"), this), "TumPersonelBox");
    BaslangicLabel = adla(new QLabel(QStringLiteral("Tarihinden :"), this), "BaslangicLabel");
    BitisLabel = adla(new QLabel(QStringLiteral("Tarihine :"), this), "BitisLabel");
    BaslangicEdit = adla(new QDateEdit(QDate::currentDate(), this), "BaslangicEdit");
    BitisEdit = adla(new QDateEdit(QDate::currentDate(), this), "BitisEdit");
    for (QDateEdit *e : {BaslangicEdit, BitisEdit}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    IlkGirisSonCikisBox =
        adla(new QCheckBox(QStringLiteral("İlk girişle son çıkış arasını hesapla"), this), "IlkGirisSonCikisBox");
    SaklaBox = adla(new QCheckBox(QStringLiteral("Seçilen değerleri sakla"), this), "SaklaBox");
    IlerlemeBar = adla(new QProgressBar(this), "IlerlemeBar");
    IlerlemeBar->setRange(0, 100);
    IlerlemeBar->setValue(0);
    HesaplaButon = adla(new QPushButton(QStringLiteral("Hesapla"), this), "HesaplaButon");
    HesaplaButon->setDefault(true);
    LogMemo = adla(new LogView(this), "LogMemo");
    LogMemo->setVisible(logGosterildi);
    LogMemo->setMinimumWidth(GenisGenislik - DarGenislik - 40);

    auto *kontroller = new QGridLayout;
    kontroller->addWidget(PersonelButon, 0, 0);
    kontroller->addWidget(TumPersonelBox, 0, 1);
    kontroller->addWidget(BaslangicLabel, 1, 0);
    kontroller->addWidget(BaslangicEdit, 1, 1);
    kontroller->addWidget(BitisLabel, 2, 0);
    kontroller->addWidget(BitisEdit, 2, 1);
    kontroller->addWidget(IlkGirisSonCikisBox, 3, 0, 1, 2);
    kontroller->addWidget(SaklaBox, 4, 0, 1, 2);
    kontroller->addWidget(IlerlemeBar, 5, 0, 1, 2);
    kontroller->addWidget(HesaplaButon, 6, 0, 1, 2);
    kontroller->setRowStretch(7, 1);
    auto *duzen = new QHBoxLayout(this);
    duzen->addLayout(kontroller);
    duzen->addWidget(LogMemo, 1);

    m_runner = new BackgroundRunner(this);
    // The worker uses this named connection; without Datalar the default TBaglanti's name is
    // taken.
    m_runner->setConnection(Datalar ? Datalar->Baglanti.ad : TBaglanti().ad);
    m_runner->setProgressBar(IlerlemeBar);
    // The Hesapla button doubles as the stop button while a run is going, which HesaplaButonClick
    // also checks.
    m_runner->setStopButton(HesaplaButon);
    m_runner->setInputs({PersonelButon, TumPersonelBox, BaslangicEdit, BitisEdit, IlkGirisSonCikisBox, SaklaBox});
    setRunner(m_runner, QStringLiteral("Puantaj hesaplama sürüyor. Durdurulsun mu?"));
    connect(m_runner, &BackgroundRunner::logLines, this, qOverload<const QStringList &>(&TPuantajHesapForm::LogYaz));
    connect(m_runner, &BackgroundRunner::finished, this, &TPuantajHesapForm::bitti);
    connect(PersonelButon, &QPushButton::clicked, this, &TPuantajHesapForm::PersonelButonClick);
    connect(HesaplaButon, &QPushButton::clicked, this, &TPuantajHesapForm::HesaplaButonClick);
}

TPuantajHesapForm::~TPuantajHesapForm() = default;

void TPuantajHesapForm::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    // Once the log was shown in this program run, every new form opens wide; the height is kept at
    // least 340.
    resize(logGosterildi ? GenisGenislik : DarGenislik, qMax(height(), 340));
}

void TPuantajHesapForm::mouseDoubleClickEvent(QMouseEvent *event)
{
    FormBase::mouseDoubleClickEvent(event);
    PanelCiftTiklandi();
}

void TPuantajHesapForm::PanelCiftTiklandi()
{
    // A double-click resets the dates to today and selects all persons, but not while a run is
    // going.
    if (m_runner->isRunning())
        return;
    BaslangicEdit->setDate(QDate::currentDate());
    BitisEdit->setDate(QDate::currentDate());
    TumPersonelBox->setChecked(true);
}

void TPuantajHesapForm::PersonelButonClick()
{
    // Cleared first, so a cancelled selection leaves no persons chosen and Hesapla warns unless
    // Tüm Personel is ticked.
    PersonelListesi.clear();
    QString liste;
    if (PersonelSecimi::sec(this, 0, &liste))
        PersonelListesi = liste;
}

void TPuantajHesapForm::LogYaz(const QString &satir)
{
    LogYaz(QStringList{satir});
}

void TPuantajHesapForm::LogYaz(const QStringList &satirlar)
{
    if (satirlar.isEmpty())
        return;
    // The first non-empty log of the program run widens the form once; later forms open wide in
    // showEvent.
    if (!logGosterildi) {
        logGosterildi = true;
        resize(GenisGenislik, height());
    }
    LogMemo->setVisible(true);
    // Every line of the calculation's log tells of a person or day it could not calculate.
    LogMemo->appendLines(satirlar, LogView::Hata);
}

void TPuantajHesapForm::HesaplaButonClick()
{
    if (m_runner->isRunning()) {
        // The stop button of the runner: the run ends after the person being calculated.
        Durdur = true;
        m_runner->requestStop();
        return;
    }
    // The selection is saved before the checks below, so it is kept even when a warning ends the
    // click; with the box unticked only the flag changes and the earlier saved values stay.
    KayitliSecim.sakla = SaklaBox->isChecked();
    if (SaklaBox->isChecked()) {
        KayitliSecim.personelListesi = TumPersonelBox->isChecked() ? QString() : PersonelListesi;
        KayitliSecim.tumPersonel = TumPersonelBox->isChecked();
        KayitliSecim.baslangic = BaslangicEdit->date();
        KayitliSecim.bitis = BitisEdit->date();
    }
    // The bar and the log are cleared even if a check below stops the run.
    IlerlemeBar->setValue(0);
    LogMemo->clear();
    if (PersonelListesi.isEmpty() && !TumPersonelBox->isChecked()) {
        Mesaj::uyari(QStringLiteral("Personel Seçimi Yapılmamış. Lütfen puantajını hesap etmek istediğiniz "
                                    "personelleri seçiniz."),
                     QStringLiteral("UYARI"), this);
        return;
    }
    if (!BaslangicEdit->date().isValid() || !BitisEdit->date().isValid()) {
        Mesaj::uyari(QStringLiteral("Tarih Seçimi Yapılmamış. Puantajı hesaplayacağınız tarihleri seçiniz."),
                     QStringLiteral("UYARI"), this);
        return;
    }
    if (BitisEdit->date() < BaslangicEdit->date()) {
        Mesaj::uyari(QStringLiteral("Başlangıç tarihi bitiş tarihinden büyük. Lütfen tarih seçimini tekrar yapın..."),
                     QStringLiteral("UYARI"), this);
        return;
    }
    IlkGirisSonCikis = IlkGirisSonCikisBox->isChecked();
    // An empty list means every person to the engine, so ticking Tüm Personel drops a list chosen
    // earlier.
    if (TumPersonelBox->isChecked())
        PersonelListesi.clear();
    HesapBaslat();
}

bool TPuantajHesapForm::HesapBaslat()
{
    if (m_runner->isRunning())
        return false;
    // With Tag 0 the dates come from the edits; otherwise the BaslangicTarihi and BitisTarihi
    // already on the form are used as they are.
    if (Tag == 0) {
        BaslangicTarihi = BaslangicEdit->date();
        BitisTarihi = BitisEdit->date();
    }
    Durdur = false;
    m_sonHata.clear();
    // A text of ids that holds no id selects nobody (an empty text selects everyone): the run
    // is over before it starts.
    const QList<qint64> ids = idListesi(PersonelListesi);
    // Text such as "x" gives no ids; passed on, the empty list would select everyone, so bitti
    // gets a successful result directly and nothing runs.
    if (!PersonelListesi.trimmed().isEmpty() && ids.isEmpty()) {
        BackgroundRunner::Result bos;
        bos.ok = true;
        bitti(bos);
        return false;
    }
    const QDate bas = BaslangicTarihi, son = BitisTarihi;
    const bool ilkSon = IlkGirisSonCikis;
    // The worker writes the summary into this shared string and bitti reads it through m_ozet
    // after the run.
    auto ozet = std::make_shared<QString>();
    m_ozet = ozet;
    // Today is judged as far as the clock has come.
    const QDateTime an = QDateTime::currentDateTime();
    // The lambda captures copies of the settings and builds the engine inside, so the worker
    // touches none of the form's widgets or members.
    return m_runner->start([ids, bas, son, ilkSon, an, ozet](RunContext &c) {
        PuantajHesapMotoru motor;
        motor.personelListesi = ids;
        motor.baslangicTarihi = bas;
        motor.bitisTarihi = son;
        motor.ilkGirisSonCikis = ilkSon;
        motor.an = an;
        motor.durdurIstegi = c.stopFlag(); // seen after each person
        // c is taken by reference; the callbacks are only called while HesapBaslat runs inside
        // this lambda.
        motor.ilerleme = [&c](int yuzde) { c.progress(yuzde, 100); };
        motor.logYaz = [&c](const QString &satir) { c.log(satir); };
        QString hata;
        // A stop also returns true; only a database error gives false with `hata`.
        const bool tamam = motor.HesapBaslat(c.db(), &hata);
        // Which persons got new results and which kept their earlier ones, for the message.
        *ozet = motor.ozetMetni(tamam);
        return tamam || c.fail(hata);
    });
}

void TPuantajHesapForm::bitti(const BackgroundRunner::Result &sonuc)
{
    Durdur = true;
    m_sonHata = sonuc.ok ? QString() : sonuc.error;
    m_sonOzet = m_ozet ? *m_ozet : QString();
    // The shared string is released once its text is copied, so the next run gets a fresh one.
    m_ozet.reset();
    // No message for a window that is closing or was never shown (a caller without a screen).
    const bool goster = isVisible() && !kapanisBekliyor();
    // ozetMetni always fills the summary when the engine returns false, so it becomes the message
    // with the database error as details; the error alone is shown only when no summary was made.
    if (!sonuc.ok) {
        // What was done and what was not; the database's own words go into the details.
        if (goster)
            Mesaj::hata(m_sonOzet.isEmpty() ? sonuc.error : m_sonOzet, windowTitle(), this,
                        m_sonOzet.isEmpty() ? QString() : sonuc.error);
    } else if (sonuc.stopped && !m_sonOzet.isEmpty()) {
        // A stop with an empty summary means every person got new results before it, so nothing is
        // shown.
        if (goster)
            Mesaj::bilgi(m_sonOzet, QStringLiteral("Puantaj Hesaplama"), this);
    } else if (!sonuc.stopped && goster) {
        Mesaj::bilgi(QStringLiteral("Puantaj hesaplama işlemi yapılmıştır."), QStringLiteral("Puantaj Hesaplama"),
                     this);
    }
    // Emitted for every end, shown or not, so a caller without a screen still learns the result.
    emit hesapBitti(sonuc);
}
