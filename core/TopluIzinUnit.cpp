/*
 * Builds and drives the bulk leave form. The constructor lays out the person choice, date range,
 * leave type, hour and weekend options, and hands the inputs and progress bar to a
 * BackgroundRunner. Each showing resets the selection and the hours, and fills the leave types on
 * the first showing only. BaslatButonClick gathers the controls into an IzinDeposu::Istek and
 * stops if IzinDeposu::TopluKontrol refuses it. Otherwise a worker fetches the persons under the
 * leave-viewing condition and applies the leave with progress; the counts return to the UI thread
 * through onUi, and the finished handler reports errors, hides the bar and reloads the open leave
 * tables.
 */
#include "core/TopluIzinUnit.h"

#include "core/DatalarUnit.h"
#include "core/FormParcalari.h"
#include "core/GrupYetkisi.h"
#include "core/IzinDeposu.h"
#include "core/PersonelSecimUnit.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

TTopluIzinForm::TTopluIzinForm(QWidget *parent, const QString &baglanti) : FormBase(parent), m_baglanti(baglanti)
{
    setObjectName(QStringLiteral("TopluIzinForm"));
    setWindowTitle(QStringLiteral("Toplu İzin Atama"));
    UstPanel = Adli(new QFrame(this), "UstPanel");
    UstPanel->setFrameShape(QFrame::StyledPanel);
    TumPersonelBox = Adli(new QCheckBox(QStringLiteral("Tüm Personel"), UstPanel), "TumPersonelBox");
    PersonelSecimButon = Adli(new QPushButton(QStringLiteral("Personel Seçimi"), UstPanel), "PersonelSecimButon");
    SecimLabel = Adli(new QLabel(UstPanel), "SecimLabel");
    BaslangicTarihEdit = Adli(new DateEdit(this), "BaslangicTarihEdit");
    BitisTarihEdit = Adli(new DateEdit(this), "BitisTarihEdit");
    IzinTipiEdit = Adli(new QComboBox(this), "IzinTipiEdit");
    IzinTipiEdit->setMinimumContentsLength(24);
    AciklamaEdit = Adli(new QLineEdit(this), "AciklamaEdit");
    AciklamaEdit->setMaxLength(100);
    MevcutIzinleriSilBox = Adli(new QCheckBox(QStringLiteral("Mevcut izinleri sil"), this), "MevcutIzinleriSilBox");
    SaatlikIzinBox = Adli(new QCheckBox(QStringLiteral("Saatlik izin ver :"), this), "SaatlikIzinBox");
    BaslaSaatLabel = Adli(new QLabel(QStringLiteral("Başlangıç Saati :"), this), "BaslaSaatLabel");
    BitisSaatLabel = Adli(new QLabel(QStringLiteral("Bitiş Saati :"), this), "BitisSaatLabel");
    BaslaSaatEdit = Adli(new QTimeEdit(this), "BaslaSaatEdit");
    BitisSaatEdit = Adli(new QTimeEdit(this), "BitisSaatEdit");
    for (QTimeEdit *t : {BaslaSaatEdit, BitisSaatEdit})
        t->setDisplayFormat(QStringLiteral("HH:mm"));
    CumartesiBox = Adli(new QCheckBox(QStringLiteral("Cumartesi Günleri Hariç"), this), "CumartesiBox");
    PazarBox = Adli(new QCheckBox(QStringLiteral("Pazar Günleri Hariç"), this), "PazarBox");
    IlerlemeBar = Adli(new QProgressBar(this), "IlerlemeBar");
    IlerlemeBar->setVisible(false);
    BaslatButon = Adli(new QPushButton(QStringLiteral("İşlemi Başlat"), this), "BaslatButon");
    KapatButon = Adli(new QPushButton(QStringLiteral("Kapat"), this), "KapatButon");
    // With auto-default off, Enter typed in a field does not press one of these buttons.
    for (QPushButton *b : {PersonelSecimButon, BaslatButon, KapatButon})
        b->setAutoDefault(false);

    auto *ust = new QHBoxLayout(UstPanel);
    ust->addWidget(TumPersonelBox);
    ust->addWidget(PersonelSecimButon);
    ust->addWidget(SecimLabel, 1);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Tarihinden : "), BaslangicTarihEdit);
    f->addRow(QStringLiteral("Tarihine : "), BitisTarihEdit);
    f->addRow(QStringLiteral("İzin Tipi : "), IzinTipiEdit);
    f->addRow(QStringLiteral("Açıklama : "), AciklamaEdit);
    f->addRow(QString(), MevcutIzinleriSilBox);
    auto *saatler = new QHBoxLayout;
    saatler->addWidget(SaatlikIzinBox);
    saatler->addWidget(BaslaSaatLabel);
    saatler->addWidget(BaslaSaatEdit);
    saatler->addWidget(BitisSaatLabel);
    saatler->addWidget(BitisSaatEdit);
    saatler->addStretch(1);
    f->addRow(QString(), saatler);
    f->addRow(QString(), CumartesiBox);
    f->addRow(QString(), PazarBox);
    auto *alt = new QHBoxLayout;
    alt->addWidget(IlerlemeBar, 1);
    alt->addWidget(BaslatButon);
    alt->addWidget(KapatButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(UstPanel);
    duzen->addLayout(f);
    duzen->addStretch(1);
    duzen->addLayout(alt);

    Calistirici = new BackgroundRunner(this);
    Calistirici->setObjectName(QStringLiteral("Calistirici"));
    Calistirici->setConnection(baglanti);
    Calistirici->setProgressBar(IlerlemeBar);
    // UstPanel stands here for the check box, selection button and label inside it; KapatButon is
    // not among the runner's inputs.
    Calistirici->setInputs({UstPanel, BaslangicTarihEdit, BitisTarihEdit, IzinTipiEdit, AciklamaEdit,
                            MevcutIzinleriSilBox, SaatlikIzinBox, BaslaSaatEdit, BitisSaatEdit, CumartesiBox, PazarBox,
                            BaslatButon});
    setRunner(Calistirici);

    // The panel's double clicks reach eventFilter, which calls UstPanelDblClick.
    UstPanel->installEventFilter(this);
    connect(SaatlikIzinBox, &QCheckBox::toggled, this, &TTopluIzinForm::saatleriGoster);
    connect(PersonelSecimButon, &QPushButton::clicked, this, &TTopluIzinForm::PersonelSecimButonClick);
    connect(BaslatButon, &QPushButton::clicked, this, &TTopluIzinForm::BaslatButonClick);
    connect(KapatButon, &QPushButton::clicked, this, &TTopluIzinForm::reject);
    // Runs after every run, failed or not. No error box is shown while kapanisBekliyor() holds.
    // Either way the leave tables are re-read, but only those already open.
    connect(Calistirici, &BackgroundRunner::finished, this, [this](const BackgroundRunner::Result &r) {
        if (!r.ok && !kapanisBekliyor())
            Mesaj::hata(r.error, QString(), this);
        // The bar stays a moment at its end, so that a short run is seen to have run.
        QTimer::singleShot(500, IlerlemeBar, [this] { IlerlemeBar->setVisible(false); });
        if (Datalar) {
            for (DatasetModel *k : {&Datalar->IzinTable, &Datalar->YillikIzinTable})
                if (k->isOpen())
                    k->refresh();
        }
    });
    // Both ends of the range start at today, so the default is a one-day leave.
    const QDate bugun = QDate::currentDate();
    BaslangicTarihEdit->setValue(bugun);
    BitisTarihEdit->setValue(bugun);
    resize(560, 360);
}

TTopluIzinForm::~TTopluIzinForm() = default;

void TTopluIzinForm::showEvent(QShowEvent *event)
{
    // A person choice from an earlier showing does not carry over, and SecimLabel is cleared to
    // match.
    m_secimVar = false;
    m_secim.clear();
    SecimLabel->clear();
    SaatlikIzinBox->setChecked(false);
    // Called directly because setChecked(false) emits toggled only on a change, so on the first
    // showing the box is already off and the hour widgets would stay visible.
    saatleriGoster(false);
    // Types are loaded while the box is empty, that is on the first showing. If IzinTipleri fails,
    // the blank item is still added after the error box.
    if (IzinTipiEdit->count() == 0) {
        QList<QPair<qint64, QString>> tipler;
        QString e;
        if (!IzinDeposu::IzinTipleri(Db::connection(m_baglanti), &tipler, &e))
            Mesaj::hata(e, QString(), this);
        // The leading blank item carries 0, which becomes tatilId when no type is chosen.
        IzinTipiEdit->addItem(QString(), 0);
        for (const auto &[id, ad] : tipler)
            IzinTipiEdit->addItem(ad, id);
    }
    FormBase::showEvent(event);
}

bool TTopluIzinForm::eventFilter(QObject *nesne, QEvent *olay)
{
    if (nesne == UstPanel && olay->type() == QEvent::MouseButtonDblClick)
        UstPanelDblClick();
    // The event is passed on, not swallowed, so the panel still handles it normally.
    return FormBase::eventFilter(nesne, olay);
}

void TTopluIzinForm::UstPanelDblClick()
{
    TumPersonelBox->setChecked(true);
    BaslangicTarihEdit->setValue(QDate::currentDate());
    BitisTarihEdit->setValue(QDate::currentDate());
    // Picks the type whose data is 1. findData gives -1 when there is none, and qMax turns that
    // into 0, the blank item.
    IzinTipiEdit->setCurrentIndex(qMax(0, IzinTipiEdit->findData(1)));
}

void TTopluIzinForm::saatleriGoster(bool goster)
{
    for (QWidget *w : QList<QWidget *>{BaslaSaatLabel, BaslaSaatEdit, BitisSaatLabel, BitisSaatEdit})
        w->setVisible(goster);
}

void TTopluIzinForm::PersonelSecimButonClick()
{
    QString liste;
    QList<qint64> idler;
    // A cancelled choice empties m_secim and clears the label instead of keeping the previous
    // choice.
    m_secimVar = PersonelSecimi::sec(this, 0, &liste, &idler);
    m_secim = m_secimVar ? idler : QList<qint64>();
    SecimLabel->setText(m_secimVar ? QStringLiteral("%1 personel seçildi").arg(m_secim.size()) : QString());
}

void TTopluIzinForm::BaslatButonClick()
{
    IzinDeposu::Istek i;
    i.baslangic = BaslangicTarihEdit->value();
    i.bitis = BitisTarihEdit->value();
    i.tatilId = IzinTipiEdit->currentData().toLongLong();
    i.aciklama = AciklamaEdit->text();
    i.mevcutlariSil = MevcutIzinleriSilBox->isChecked();
    i.saatlik = SaatlikIzinBox->isChecked();
    i.basla = BaslaSaatEdit->time();
    i.bitis_saat = BitisSaatEdit->time();
    i.cumartesiHaric = CumartesiBox->isChecked();
    i.pazarHaric = PazarBox->isChecked();
    i.tumPersonel = TumPersonelBox->isChecked();
    i.secimVar = m_secimVar;
    i.secim = m_secim;
    // An empty string means the request may run; otherwise the text is the warning shown and
    // nothing starts.
    const QString red = IzinDeposu::TopluKontrol(i);
    if (!red.isEmpty()) {
        Mesaj::uyari(red, QStringLiteral("UYARI"), this);
        return;
    }
    // The counts are zeroed before the run, so they read 0 unless the worker's onUi sets them.
    m_kisi = m_satir = 0;
    // The condition and the setting are read on the UI thread and captured by value, so the worker
    // reads no widget or member; the request i is captured by value as well.
    const QString yetki = GrupYetkisi::sqlKosulu(GrupYetkisi::IzinGor);
    const bool yillik = YillikizinHesapla;
    IlerlemeBar->setValue(0);
    IlerlemeBar->setVisible(true);
    Calistirici->start([this, i, yetki, yillik](RunContext &c) {
        QList<IzinDeposu::Kisi> kisiler;
        QString e;
        if (!IzinDeposu::TopluKisiler(c.db(), i, yetki, &kisiler, &e))
            return c.fail(e);
        const qint64 toplam = kisiler.size();
        // The bar starts at 0 of the number of persons found, before any is processed.
        c.progress(0, toplam);
        IzinDeposu::Sonuc s;
        const bool ok = IzinDeposu::TopluUygula(
            c.db(), i, kisiler, yillik,
            [&](int biten) {
                c.progress(biten, toplam);
                return !c.stopRequested();
            },
            &s, &e);
        // The counts are posted to the UI thread even when TopluUygula failed, carrying whatever s
        // holds at that point.
        c.onUi([this, s] {
            m_kisi = s.kisi;
            m_satir = s.satir;
        });
        // Succeeds when TopluUygula did; otherwise the run fails with its message e.
        return ok || c.fail(e);
    });
}
