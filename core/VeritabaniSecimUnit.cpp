/*
 * Implements the database chooser. The constructor builds two panels: one for the connection
 * fields and one for the database list. Only one panel is visible at a time, switched by
 * gorunumAyarla. BaglanButonClick copies the fields into m_deneme and hands the BackgroundRunner a
 * connection with no database. The worker fills a list shared with a one-shot finish handler. That
 * handler shows the list or the error, and on success stores the tried values as m_bagli. secilen
 * then joins m_bagli with the current list row.
 */
#include "core/VeritabaniSecimUnit.h"

#include "core/FormParcalari.h"
#include "core/GirisUnit.h"
#include "core/ProgramAyarlariUnit.h"
#include "core/SQLDeposu.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/MessageBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TVeritabaniSecimForm::TVeritabaniSecimForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("VeritabaniSecimForm"));
    setWindowTitle(QStringLiteral("Veritabanı Seçimi"));

    AlanPanel = new QWidget(this);
    AlanPanel->setObjectName(QStringLiteral("AlanPanel"));
    auto *alanlar = new QFormLayout;
    SunucuEdit = EtiketliEdit(AlanPanel, alanlar, "SunucuEdit", QStringLiteral("Sunucu :"));
    KullaniciEdit = EtiketliEdit(AlanPanel, alanlar, "KullaniciEdit", QStringLiteral("Kullanıcı Adı :"));
    ParolaEdit = EtiketliEdit(AlanPanel, alanlar, "ParolaEdit", QStringLiteral("Parola :"), true);
    PortEdit = EtiketliEdit(AlanPanel, alanlar, "PortEdit", QStringLiteral("Port :"));
    BaglanButon = new QPushButton(QStringLiteral("Bağlan"), AlanPanel);
    BaglanButon->setObjectName(QStringLiteral("BaglanButon"));
    HataLabel = new QLabel(AlanPanel);
    HataLabel->setObjectName(QStringLiteral("HataLabel"));
    HataLabel->setWordWrap(true);
    HataLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    AyrintiButon = new QPushButton(QStringLiteral("Ayrıntılar"), AlanPanel);
    AyrintiButon->setObjectName(QStringLiteral("AyrintiButon"));
    AyrintiButon->setCheckable(true);
    AyrintiButon->setFlat(true);
    AyrintiLabel = new QLabel(AlanPanel);
    AyrintiLabel->setObjectName(QStringLiteral("AyrintiLabel"));
    AyrintiLabel->setWordWrap(true);
    AyrintiLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    AyrintiLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto *alanDuzeni = new QVBoxLayout(AlanPanel);
    alanDuzeni->setContentsMargins(0, 0, 0, 0);
    alanDuzeni->addLayout(alanlar);
    auto *baglanSatiri = new QHBoxLayout;
    baglanSatiri->addStretch();
    baglanSatiri->addWidget(BaglanButon);
    alanDuzeni->addLayout(baglanSatiri);
    alanDuzeni->addWidget(HataLabel);
    auto *ayrintiSatiri = new QHBoxLayout;
    ayrintiSatiri->addWidget(AyrintiButon);
    ayrintiSatiri->addStretch();
    alanDuzeni->addLayout(ayrintiSatiri);
    alanDuzeni->addWidget(AyrintiLabel);
    alanDuzeni->addStretch();

    ListePanel = new QWidget(this);
    ListePanel->setObjectName(QStringLiteral("ListePanel"));
    auto *listeBasligi = new QLabel(QStringLiteral("Veritabanları"), ListePanel);
    listeBasligi->setObjectName(QStringLiteral("VeritabanlariLabel"));
    VeritabaniListe = new QListWidget(ListePanel);
    VeritabaniListe->setObjectName(QStringLiteral("VeritabaniListe"));
    SecButon = new QPushButton(QStringLiteral("Seç ve Kapat"), ListePanel);
    SecButon->setObjectName(QStringLiteral("SecButon"));
    IptalButon = new QPushButton(QStringLiteral("İptal"), ListePanel);
    IptalButon->setObjectName(QStringLiteral("IptalButon"));
    auto *listeDuzeni = new QVBoxLayout(ListePanel);
    listeDuzeni->setContentsMargins(0, 0, 0, 0);
    listeDuzeni->addWidget(listeBasligi);
    listeDuzeni->addWidget(VeritabaniListe, 1);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(SecButon);
    dugmeler->addWidget(IptalButon);
    listeDuzeni->addLayout(dugmeler);

    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(AlanPanel);
    duzen->addWidget(ListePanel, 1);
    // Wide enough for a server name and a sentence of reason, whatever the fields hold.
    setMinimumWidth(fontMetrics().averageCharWidth() * 52);

    // Without the console's connection: the built-in server and user, and the configured
    // database password (its default as the connection settings give it), never one of its own.
    DbSettings varsayilan;
    varsayilan.host = QStringLiteral("localhost");
    varsayilan.user = QStringLiteral("root");
    varsayilan.password = VeritabaniAyarlariOku(AyarlarDosyasiYolu(ProgramFolder::path())).password;
    varsayilan.port = 3306;
    // Stores these defaults as m_baslangic, so alanlar carries over any values the four fields do
    // not show.
    setBaslangic(varsayilan);
    // An empty message hides the error label and the details button, so the dialog opens without
    // an error area.
    hataGoster(QString());
    gorunumAyarla(false);

    m_isleyici = new BackgroundRunner(this);
    m_isleyici->setInputs({AlanPanel});
    setRunner(m_isleyici);

    connect(BaglanButon, &QPushButton::clicked, this, &TVeritabaniSecimForm::BaglanButonClick);
    // A click with no current row does nothing, so the dialog is accepted only with a database
    // chosen.
    connect(SecButon, &QPushButton::clicked, this, [this] {
        if (VeritabaniListe->currentItem())
            accept();
    });
    connect(IptalButon, &QPushButton::clicked, this, &QDialog::reject);
    // A double click always has an item under it, so accepting here needs no check.
    connect(VeritabaniListe, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // The details text follows the toggle button; hataGoster resets both to collapsed.
    connect(AyrintiButon, &QPushButton::toggled, AyrintiLabel, &QWidget::setVisible);
}

void TVeritabaniSecimForm::setBaslangic(const DbSettings &ayarlar)
{
    m_baslangic = ayarlar;
    SunucuEdit->setText(ayarlar.host);
    KullaniciEdit->setText(ayarlar.user);
    ParolaEdit->setText(ayarlar.password);
    PortEdit->setText(QString::number(ayarlar.port));
}

// Called with an empty string to clear the error area: both labels and the details button end up
// hidden.
void TVeritabaniSecimForm::hataGoster(const QString &hata)
{
    // The sentence in Turkish; what the server and the driver said, under "Ayrıntılar", split
    // as every message box of the program splits it.
    Mesaj::Istek istek;
    istek.metin = hata;
    istek = Mesaj::ayrintilariAyir(istek);
    const QString cumle = istek.metin.trimmed();
    const QString detay = istek.ayrinti;
    HataLabel->setText(cumle);
    HataLabel->setVisible(!cumle.isEmpty());
    AyrintiLabel->setText(detay.trimmed());
    AyrintiButon->setChecked(false);
    // The details button appears only when the split left some non-blank detail text, so a plain
    // sentence shows no empty details.
    AyrintiButon->setVisible(!detay.trimmed().isEmpty());
    AyrintiLabel->setVisible(false);
}

// Starts from m_baslangic, so values outside the fields pass through, and then always clears the
// database. Only the port is trimmed: " 3307 " gives 3307, while "abc" or an empty field gives
// 3306. Host, user and password are taken as typed.
DbSettings TVeritabaniSecimForm::alanlar() const
{
    DbSettings s = m_baslangic;
    s.database.clear();
    s.host = SunucuEdit->text();
    s.user = KullaniciEdit->text();
    s.password = ParolaEdit->text();
    bool ok = false;
    const int port = PortEdit->text().trimmed().toInt(&ok);
    s.port = ok ? port : 3306;
    return s;
}

// Built from m_bagli, the values that connected, not the fields as they are now. With no current
// row, the database stays as alanlar left it, which is cleared.
DbSettings TVeritabaniSecimForm::secilen() const
{
    DbSettings s = m_bagli;
    if (QListWidgetItem *i = VeritabaniListe->currentItem())
        s.database = i->text();
    return s;
}

void TVeritabaniSecimForm::gorunumAyarla(bool bagli)
{
    AlanPanel->setVisible(!bagli);
    ListePanel->setVisible(bagli);
    // Resizes the window to the panel now shown, since the two panels differ in height.
    adjustSize();
}

void TVeritabaniSecimForm::BaglanButonClick()
{
    // Kept aside until the worker finishes, so that m_bagli only takes values that actually
    // connected.
    m_deneme = alanlar();
    DbSettings sunucu = m_deneme;
    sunucu.database.clear();
    m_isleyici->setConnectionSettings(sunucu);
    // Shared between the worker's job and the finish handler, so the list stays alive until both
    // are done with it.
    auto liste = std::make_shared<QStringList>();
    // SingleShotConnection drops this handler after its first finished signal. Each click adds a
    // fresh handler, and handlers from earlier clicks do not pile up.
    connect(
        m_isleyici, &BackgroundRunner::finished, this,
        [this, liste](const BackgroundRunner::Result &r) {
            // The list is cleared and refilled with whatever the worker gathered, even after a
            // failure.
            VeritabaniListe->clear();
            VeritabaniListe->addItems(*liste);
            // Selecting the first row lets "Seç ve Kapat" work without a click in the list.
            if (!liste->isEmpty())
                VeritabaniListe->setCurrentRow(0);
            hataGoster(r.ok ? QString() : r.error);
            if (r.ok)
                m_bagli = m_deneme;
            gorunumAyarla(r.ok);
            emit baglantiBitti(r.ok);
        },
        Qt::SingleShotConnection);
    // Any previous error is cleared before the new attempt starts.
    hataGoster(QString());
    m_isleyici->start([liste](RunContext &c) {
        QString hata;
        // A successful listing returns true. On failure, the listing's message is handed to
        // c.fail.
        return VeritabanlariListele(c.db(), liste.get(), &hata) || c.fail(hata);
    });
}
