/*
 * Screen for the Excel import. It shows the sheet in a grid through ExcelSatirModeli, keeps the
 * settings locked until the user opens them, and runs both the sheet read and the write on a
 * BackgroundRunner. On first show, EkraniHazirla reads the settings, fills the controls and starts
 * a read. Each control change updates m_ayar, and TabloDuzenle then renames the grid's headings
 * and recolours its columns. Calisma records which job is running and holds the shared objects the
 * worker fills, and isBitti reads them when the runner finishes. Aktar works only while the
 * settings are locked and no job runs.
 */
#include "core/ExcelAvansUnit.h"

#include "core/FormParcalari.h"
#include "core/GrupYetkisi.h"
#include "platform/db/Database.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LogView.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

using namespace ExcelAvansDeposu;

// ---- ExcelSatirModeli -------------------------------------------------------------------------

void ExcelSatirModeli::setSatirlar(QList<Satir> satirlar)
{
    // A model reset, so views drop the old row count before the new list is shown.
    beginResetModel();
    m_satirlar = std::move(satirlar);
    endResetModel();
}

void ExcelSatirModeli::setBaslangic(int baslangicSatir)
{
    // Values below 1 become 1. All eleven columns are reported changed, because any row may gain
    // or lose its heading look, including in the marker column.
    m_baslangic = std::max(1, baslangicSatir);
    if (!m_satirlar.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, kSutunSayisi));
}

// Columns not in this list are drawn in the palette's highlight colour by data().
void ExcelSatirModeli::setAktifSutunlar(const QList<int> &sutunlar)
{
    m_aktif = sutunlar;
    if (!m_satirlar.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, kSutunSayisi - 1));
}

void ExcelSatirModeli::setBasliklar(const QStringList &basliklar)
{
    m_basliklar = basliklar;
    emit headerDataChanged(Qt::Horizontal, 0, kSutunSayisi - 1);
}

int ExcelSatirModeli::rowCount(const QModelIndex &parent) const
{
    // A flat table of ten sheet columns plus one extra column at index kSutunSayisi that marks
    // heading rows. The form keeps that extra column hidden.
    return parent.isValid() ? 0 : int(m_satirlar.size());
}

int ExcelSatirModeli::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kSutunSayisi + 1;
}

QVariant ExcelSatirModeli::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_satirlar.size())
        return {};
    const int k = index.column();
    const bool baslik = baslikMi(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // The marker column shows "1" on rows that baslikMi reports and is empty elsewhere.
        if (k == kSutunSayisi)
            return baslik ? QStringLiteral("1") : QString();
        return m_satirlar[index.row()].hucre[k].text;
    case Qt::FontRole:
        if (baslik) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::ForegroundRole:
        // Heading rows are bold, in light text on dark blue. Other rows colour only the columns
        // that are not in use.
        if (baslik)
            return QColor(164, 228, 235);
        if (!m_aktif.contains(k))
            return QApplication::palette().color(QPalette::Highlight);
        return {};
    case Qt::BackgroundRole:
        return baslik ? QVariant(QColor(Qt::darkBlue)) : QVariant();
    default:
        return {};
    }
}

QVariant ExcelSatirModeli::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The marker column's header is its name. A sheet column with no heading in m_basliklar shows
    // its letter.
    if (section == kSutunSayisi)
        return QStringLiteral("v_isaret_sutun");
    return m_basliklar.value(section, SutunHarfi(section));
}

// ---- TExcelAvansForm --------------------------------------------------------------------------

namespace {

// Item data 1..10 is the column number, and the item index is the column minus 1.
// NesneleriDuzenle, SutunSecildi and KaydetButonClick rely on this. The language unit keys such a
// box's items by this data, for example "KartNoBox1".
QComboBox *sutunSecici(QWidget *sahip, const char *ad)
{
    auto *b = new QComboBox(sahip);
    b->setObjectName(QLatin1String(ad));
    for (int i = 0; i < kSutunSayisi; ++i)
        b->addItem(SutunHarfi(i) + QStringLiteral(" Sütunu"), i + 1);
    return b;
}

// The buddy lets the label's mnemonic move focus to the control.
QLabel *etiket(QWidget *sahip, const char *ad, const QString &metin, QWidget *kontrol = nullptr)
{
    auto *l = new QLabel(metin, sahip);
    l->setObjectName(QLatin1String(ad));
    if (kontrol)
        l->setBuddy(kontrol);
    return l;
}

// Which job the runner is on, so isBitti knows which result to read.
enum class Is { Yok, Yukle, Aktar };

} // namespace

// Shared pointers, because the worker's lambda holds its own copy: the list or result stays alive
// while either the form or the worker holds it.
struct TExcelAvansForm::Calisma {
    Is is = Is::Yok;
    std::shared_ptr<QList<Satir>> satirlar;
    std::shared_ptr<Sonuc> sonuc;
    QString hata;
};

TExcelAvansForm::TExcelAvansForm(QWidget *parent, const QString &baglanti)
    : FormBase(parent), m_baglanti(baglanti), m_calisma(std::make_unique<Calisma>())
{
    // This objectName is also the section the translation hook uses for this form.
    setObjectName(QStringLiteral("ExcelAvansForm"));
    setWindowTitle(QStringLiteral("Excelden Avans-Kesinti Aktarma"));

    AyarGrup = new QGroupBox(this);
    AyarGrup->setObjectName(QStringLiteral("AyarGrup"));
    DosyaAdiEdit = new QLineEdit(AyarGrup);
    DosyaAdiEdit->setObjectName(QStringLiteral("DosyaAdiEdit"));
    DosyaLabel =
        etiket(AyarGrup, "DosyaLabel", QStringLiteral("Kesintilerin aktarılacağı Excel dosyası :"), DosyaAdiEdit);
    DegistirButon = new QPushButton(QStringLiteral("Değiştir"), AyarGrup);
    DegistirButon->setObjectName(QStringLiteral("DegistirButon"));
    KartNoBox = sutunSecici(AyarGrup, "KartNoBox");
    SicilNoBox = sutunSecici(AyarGrup, "SicilNoBox");
    TarihBox = sutunSecici(AyarGrup, "TarihBox");
    UcretBox = sutunSecici(AyarGrup, "UcretBox");
    KartNoLabel = etiket(AyarGrup, "KartNoLabel", QStringLiteral("Kart No Sütunu :"), KartNoBox);
    SicilNoLabel = etiket(AyarGrup, "SicilNoLabel", QStringLiteral("Sicil No Sütunu :"), SicilNoBox);
    TarihLabel = etiket(AyarGrup, "TarihLabel", QStringLiteral("Tarih Sütunu :"), TarihBox);
    UcretLabel = etiket(AyarGrup, "UcretLabel", QStringLiteral("Ücret Sütunu :"), UcretBox);
    EslestirmeBox = new QGroupBox(QStringLiteral(" Eşleştirme Alanı "), AyarGrup);
    EslestirmeBox->setObjectName(QStringLiteral("EslestirmeBox"));
    KartNoRadio = new QRadioButton(QStringLiteral("Kart No ile Eşleştir"), EslestirmeBox);
    KartNoRadio->setObjectName(QStringLiteral("KartNoRadio"));
    SicilNoRadio = new QRadioButton(QStringLiteral("Sicil No ile Eşleştir"), EslestirmeBox);
    SicilNoRadio->setObjectName(QStringLiteral("SicilNoRadio"));
    auto *esles = new QVBoxLayout(EslestirmeBox);
    esles->addWidget(KartNoRadio);
    esles->addWidget(SicilNoRadio);
    TarihDosyaBox = new QCheckBox(QStringLiteral("Tarihleri dosyadan al"), AyarGrup);
    TarihDosyaBox->setObjectName(QStringLiteral("TarihDosyaBox"));
    BaslangicEdit = new QSpinBox(AyarGrup);
    BaslangicEdit->setObjectName(QStringLiteral("BaslangicEdit"));
    // 0 is allowed in the box, and BaslangicEditChange raises it to 1. 59999 is also the last row
    // SayfaOku reads.
    BaslangicEdit->setRange(0, 59999);
    BaslangicLabel = etiket(AyarGrup, "BaslangicLabel", QStringLiteral("Kayıt Başlangıç Satırı :"), BaslangicEdit);
    KaydetButon = new QPushButton(QStringLiteral("Değişiklikleri Kaydet"), AyarGrup);
    KaydetButon->setObjectName(QStringLiteral("KaydetButon"));
    IptalButon = new QPushButton(QStringLiteral("İptal"), AyarGrup);
    IptalButon->setObjectName(QStringLiteral("IptalButon"));

    auto *ayar = new QGridLayout(AyarGrup);
    ayar->addWidget(DosyaLabel, 0, 0);
    ayar->addWidget(DosyaAdiEdit, 0, 1, 1, 3);
    ayar->addWidget(DegistirButon, 0, 4);
    ayar->addWidget(KartNoLabel, 1, 0);
    ayar->addWidget(KartNoBox, 1, 1);
    ayar->addWidget(SicilNoLabel, 2, 0);
    ayar->addWidget(SicilNoBox, 2, 1);
    ayar->addWidget(TarihLabel, 3, 0);
    ayar->addWidget(TarihBox, 3, 1);
    ayar->addWidget(UcretLabel, 4, 0);
    ayar->addWidget(UcretBox, 4, 1);
    ayar->addWidget(EslestirmeBox, 1, 2, 2, 1);
    ayar->addWidget(TarihDosyaBox, 3, 2);
    ayar->addWidget(BaslangicLabel, 4, 2);
    ayar->addWidget(BaslangicEdit, 4, 3);
    ayar->addWidget(KaydetButon, 1, 4);
    ayar->addWidget(IptalButon, 2, 4);
    ayar->setColumnStretch(1, 1);

    TarihEdit = new DateEdit(this);
    TarihEdit->setObjectName(QStringLiteral("TarihEdit"));
    // Empty until EkraniHazirla puts AktarimTarihi in.
    TarihEdit->setValue(QDate());
    AktarimTarihLabel = etiket(this, "AktarimTarihLabel", QStringLiteral("Aktarılacak Tarih :"), TarihEdit);
    SilBox = new QCheckBox(QStringLiteral("Mevcut Kayıtları Sil"), this);
    SilBox->setObjectName(QStringLiteral("SilBox"));
    AktarButon = new QPushButton(QStringLiteral("Aktar"), this);
    AktarButon->setObjectName(QStringLiteral("AktarButon"));
    AyarButon = new QPushButton(QStringLiteral("Ayarları Değiştir"), this);
    AyarButon->setObjectName(QStringLiteral("AyarButon"));
    // Keeps Enter in the file box from clicking one of these buttons.
    for (QPushButton *b : {DegistirButon, KaydetButon, IptalButon, AktarButon, AyarButon})
        b->setAutoDefault(false);

    v_Excel = new ExcelSatirModeli(this);
    v_Excel->setObjectName(QStringLiteral("v_Excel"));
    ExcelGrid = new DataGrid(this);
    ExcelGrid->setObjectName(QStringLiteral("ExcelGrid"));
    ExcelGrid->setModel(v_Excel);
    ExcelGrid->setFilterRowVisible(false);
    // Hides the marker column.
    ExcelGrid->view()->setColumnHidden(kSutunSayisi, true);
    ExcelGrid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ExcelGrid->view()->setSortingEnabled(false);

    UyariPanel = new QWidget(this);
    UyariPanel->setObjectName(QStringLiteral("UyariPanel"));
    UyariLabel = etiket(UyariPanel, "UyariLabel", QStringLiteral("Planlar alınıyor. Lütfen bekleyin."));
    DurumBar = new QProgressBar(UyariPanel);
    DurumBar->setObjectName(QStringLiteral("DurumBar"));
    DurumBar->setRange(0, 100);
    auto *panel = new QHBoxLayout(UyariPanel);
    panel->addWidget(UyariLabel);
    panel->addWidget(DurumBar, 1);
    UyariPanel->hide();

    SonucLabel = etiket(this, "SonucLabel", QString());
    SonucLabel->setWordWrap(true);
    AtlananMemo = new LogView(this);
    AtlananMemo->setObjectName(QStringLiteral("AtlananMemo"));
    AtlananMemo->setMaximumHeight(130);

    auto *komut = new QHBoxLayout;
    komut->addWidget(AktarimTarihLabel);
    komut->addWidget(TarihEdit);
    komut->addWidget(SilBox);
    komut->addStretch();
    komut->addWidget(AktarButon);
    komut->addWidget(AyarButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(AyarGrup);
    duzen->addLayout(komut);
    duzen->addWidget(UyariPanel);
    duzen->addWidget(ExcelGrid, 1);
    duzen->addWidget(SonucLabel);
    duzen->addWidget(AtlananMemo);
    resize(960, 680);

    Runner = new BackgroundRunner(this);
    Runner->setObjectName(QStringLiteral("Runner"));
    Runner->setConnection(m_baglanti);
    Runner->setProgressBar(DurumBar);
    Runner->setInputs({AyarGrup, AktarButon, AyarButon, TarihEdit, SilBox});
    setRunner(Runner);
    connect(Runner, &BackgroundRunner::finished, this, &TExcelAvansForm::isBitti);

    connect(DegistirButon, &QPushButton::clicked, this, &TExcelAvansForm::DegistirButonClick);
    connect(KaydetButon, &QPushButton::clicked, this, &TExcelAvansForm::KaydetButonClick);
    connect(IptalButon, &QPushButton::clicked, this, &TExcelAvansForm::IptalButonClick);
    connect(AyarButon, &QPushButton::clicked, this, &TExcelAvansForm::AyarButonClick);
    connect(AktarButon, &QPushButton::clicked, this, &TExcelAvansForm::AktarButonClick);
    // m_kuruluyor mutes these handlers while NesneleriDuzenle fills the controls one by one.
    // Otherwise, setting KartNoBox would run SutunSecildi, which would copy the other boxes' old
    // values into m_ayar.
    connect(BaslangicEdit, &QSpinBox::valueChanged, this, [this] {
        if (!m_kuruluyor)
            BaslangicEditChange();
    });
    connect(KartNoRadio, &QRadioButton::toggled, this, [this] {
        if (!m_kuruluyor)
            EslestirmeDegisti();
    });
    connect(TarihDosyaBox, &QCheckBox::toggled, this, [this] {
        if (!m_kuruluyor)
            TarihDosyaDegisti();
    });
    for (QComboBox *b : {KartNoBox, SicilNoBox, TarihBox, UcretBox})
        connect(b, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_kuruluyor)
                SutunSecildi();
        });
}

TExcelAvansForm::~TExcelAvansForm() = default;

void TExcelAvansForm::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    // Deferred to the first show, so values such as Tur and AktarimTarihi assigned after
    // construction are used.
    if (!m_hazir)
        EkraniHazirla();
}

void TExcelAvansForm::EkraniHazirla()
{
    if (m_hazir)
        return;
    // Set first, so a second call returns at once.
    m_hazir = true;
    TarihEdit->setValue(AktarimTarihi);
    if (Tur != 1)
        DosyaLabel->setText(QStringLiteral("Ek kazançların aktarılacağı Excel dosyası :"));
    m_ayar = AyarlariOku(ExcelIniYolu(), Tur);
    // m_yedek is the snapshot that IptalButonClick restores.
    m_yedek = m_ayar;
    NesneleriDuzenle();
    kilitle();
    // true: a missing file gives no message when the screen opens.
    ExceldenAl(true);
}

void TExcelAvansForm::NesneleriDuzenle()
{
    m_kuruluyor = true;
    DosyaAdiEdit->setText(m_ayar.DosyaAdresi);
    TarihDosyaBox->setChecked(m_ayar.TarihleriDosyadanAl == 1);
    (m_ayar.SicilNodanAl == 1 ? SicilNoRadio : KartNoRadio)->setChecked(true);
    KartNoBox->setCurrentIndex(m_ayar.KartNoSutun - 1);
    SicilNoBox->setCurrentIndex(m_ayar.SicilNoSutun - 1);
    TarihBox->setCurrentIndex(m_ayar.TarihSutun - 1);
    UcretBox->setCurrentIndex(m_ayar.UcretSutun - 1);
    BaslangicEdit->setValue(m_ayar.BaslangicSatir);
    m_kuruluyor = false;
    // Called by hand because the signals were muted above. It also refreshes the grid's headings
    // and columns.
    BaslangicEditChange();
    tarihGorunumu();
}

void TExcelAvansForm::tarihGorunumu()
{
    const bool dosyadan = m_ayar.TarihleriDosyadanAl == 1;
    TarihEdit->setVisible(!dosyadan);
    AktarimTarihLabel->setVisible(!dosyadan);
}

void TExcelAvansForm::TabloDuzenle()
{
    QStringList basliklar;
    for (int i = 0; i < kSutunSayisi; ++i)
        basliklar << SutunHarfi(i);
    QList<int> aktif;
    auto isaretle = [&](int sutun, const QString &ek) {
        // The column is clamped to 1..10. For example, UcretSutun 6 gives index 5 and heading
        // "F-Ücret". If two roles share a column, the later suffix wins.
        const int i = qBound(1, sutun, kSutunSayisi) - 1;
        basliklar[i] = SutunHarfi(i) + ek;
        aktif << i;
    };
    if (m_ayar.SicilNodanAl == 1)
        isaretle(m_ayar.SicilNoSutun, QStringLiteral("-Sicil No"));
    else
        isaretle(m_ayar.KartNoSutun, QStringLiteral("-Kart No"));
    // The date column is in use only when dates come from the file.
    if (m_ayar.TarihleriDosyadanAl == 1)
        isaretle(m_ayar.TarihSutun, QStringLiteral("-Tarih"));
    isaretle(m_ayar.UcretSutun, QStringLiteral("-Ücret"));
    v_Excel->setBasliklar(basliklar);
    v_Excel->setAktifSutunlar(aktif);
}

void TExcelAvansForm::AktifPasif(bool acik)
{
    // Reads the controls, not m_ayar.
    const bool sicilden = SicilNoRadio->isChecked();
    const bool dosyadan = TarihDosyaBox->isChecked();
    for (QWidget *w :
         {static_cast<QWidget *>(DosyaLabel), static_cast<QWidget *>(DosyaAdiEdit),
          static_cast<QWidget *>(DegistirButon), static_cast<QWidget *>(EslestirmeBox),
          static_cast<QWidget *>(TarihDosyaBox), static_cast<QWidget *>(UcretBox), static_cast<QWidget *>(UcretLabel),
          static_cast<QWidget *>(BaslangicEdit), static_cast<QWidget *>(BaslangicLabel)})
        w->setEnabled(acik);
    // Only the chooser for the chosen matching field is enabled.
    KartNoBox->setEnabled(acik && !sicilden);
    KartNoLabel->setEnabled(acik && !sicilden);
    SicilNoBox->setEnabled(acik && sicilden);
    SicilNoLabel->setEnabled(acik && sicilden);
    TarihBox->setEnabled(acik && dosyadan);
    TarihLabel->setEnabled(acik && dosyadan);
    KaydetButon->setVisible(acik);
    IptalButon->setVisible(acik);
    // Aktar is enabled only while the settings are closed.
    AktarButon->setEnabled(!acik);
}

void TExcelAvansForm::kilitle()
{
    m_kilitli = true;
    AktifPasif(false);
    // AktifPasif leaves AyarButon alone. It is enabled here because AyarButonClick disabled it.
    AyarButon->setEnabled(true);
}

void TExcelAvansForm::BoxListeHazirla(int sutun, int satir, const QString &metin)
{
    // A negative row means there is no heading row (BaslangicSatir 1), so only letters are shown.
    // The same text goes into all four choosers.
    const QString baslik = !metin.isEmpty() && satir >= 0 ? SutunBasligi(sutun, metin) : SutunHarfi(sutun);
    for (QComboBox *b : {KartNoBox, SicilNoBox, TarihBox, UcretBox})
        b->setItemText(sutun, baslik);
}

void TExcelAvansForm::basliklariYenile()
{
    // The last heading row names the columns in the choosers.
    const int satir = m_ayar.BaslangicSatir - 2;
    const QList<Satir> &l = v_Excel->satirlar();
    for (int k = 0; k < kSutunSayisi; ++k)
        BoxListeHazirla(k, satir, satir >= 0 && satir < l.size() ? l[satir].hucre[k].text : QString());
}

void TExcelAvansForm::panelGoster(bool goster)
{
    UyariPanel->setVisible(goster);
    if (goster)
        DurumBar->setValue(0);
}

void TExcelAvansForm::ExceldenAl(bool acilis)
{
    const QString yol = m_ayar.DosyaAdresi;
    // The file box opens with the settings, which stay locked until "Ayarları Değiştir".
    const QString yok = DosyaKutusuDenetle(
        DosyaAdiEdit, QStringLiteral("\"Ayarları Değiştir\", sonra \"Değiştir\" ile bir Excel dosyası seçin."));
    // Whatever DosyaKutusuDenetle returns is shown. An empty result clears the label.
    SonucLabel->setText(yok);
    if (!QFileInfo(yol).isFile()) {
        if (!acilis)
            Mesaj::hata(QStringLiteral("Dosya Bulunamadı:") + yol, QString(), this);
        return;
    }
    panelGoster(true);
    m_calisma->is = Is::Yukle;
    m_calisma->satirlar = std::make_shared<QList<Satir>>();
    // A local copy, so the lambda captures the shared pointer by value.
    const auto satirlar = m_calisma->satirlar;
    const int baslangic = m_ayar.BaslangicSatir;
    if (!Runner->start([yol, baslangic, satirlar](RunContext &c) {
            QString hata;
            // On failure, returns c.fail with the reason.
            return SayfaOku(yol, baslangic, satirlar.get(), &hata) || c.fail(hata);
        }))
        panelGoster(false);
}

void TExcelAvansForm::isBitti(const BackgroundRunner::Result &r)
{
    // Cleared before anything else, so every exit below leaves no job recorded.
    const Is is = std::exchange(m_calisma->is, Is::Yok);
    panelGoster(false);
    // When kapanisBekliyor answers true, the result is dropped.
    if (kapanisBekliyor())
        return;
    if (is == Is::Yukle) {
        if (!r.ok) {
            Mesaj::hata(QStringLiteral("Dosya Açılamadı\n") + r.error, QString(), this);
            return;
        }
        // The list is moved out of the shared object. The loaded file then gets the current start
        // row, and the headings are read from the new rows.
        v_Excel->setSatirlar(std::move(*m_calisma->satirlar));
        v_Excel->setBaslangic(m_ayar.BaslangicSatir);
        basliklariYenile();
        TabloDuzenle();
        SonucLabel->setText(QStringLiteral("%1 satır okundu.").arg(v_Excel->rowCount()));
        return;
    }
    if (is != Is::Aktar)
        return;
    if (!r.ok) {
        // A stopped run shows its text in the label instead of in a message box.
        if (!r.stopped)
            Mesaj::hata(r.error, QString(), this);
        else
            SonucLabel->setText(r.error);
        return;
    }
    // Copied, so the result shown stays with the form after the shared object is replaced on the
    // next run.
    m_sonuc = *m_calisma->sonuc;
    AtlananMemo->clear();
    QStringList satirlar;
    for (const Atlanan &a : m_sonuc.atlananlar)
        satirlar << QStringLiteral("Satır %1: %2").arg(a.sayfaSatiri).arg(a.neden);
    AtlananMemo->appendLines(satirlar, LogView::Hata);
    SonucLabel->setText(QStringLiteral("%1 kayıt aktarıldı, %2 satır aktarılmadı.")
                            .arg(m_sonuc.yazilan)
                            .arg(m_sonuc.atlananlar.size()));
}

void TExcelAvansForm::BaslangicEditChange()
{
    // For example, 0 is set to 1, the change signal calls this method again with 1, and the return
    // keeps the work from being done twice.
    if (BaslangicEdit->value() < 1) {
        BaslangicEdit->setValue(1);
        return; // the change of value comes back here
    }
    m_ayar.BaslangicSatir = BaslangicEdit->value();
    v_Excel->setBaslangic(m_ayar.BaslangicSatir);
    basliklariYenile();
    TabloDuzenle();
}

void TExcelAvansForm::SutunSecildi()
{
    // Each chooser's index plus 1 is the column number.
    m_ayar.KartNoSutun = KartNoBox->currentIndex() + 1;
    m_ayar.SicilNoSutun = SicilNoBox->currentIndex() + 1;
    m_ayar.TarihSutun = TarihBox->currentIndex() + 1;
    m_ayar.UcretSutun = UcretBox->currentIndex() + 1;
    TabloDuzenle();
}

void TExcelAvansForm::EslestirmeDegisti()
{
    const bool sicilden = SicilNoRadio->isChecked();
    m_ayar.SicilNodanAl = sicilden ? 1 : 0;
    // While locked, the controls stay disabled, and only m_ayar and the grid follow the change.
    if (!m_kilitli)
        AktifPasif(true);
    TabloDuzenle();
}

void TExcelAvansForm::TarihDosyaDegisti()
{
    m_ayar.TarihleriDosyadanAl = TarihDosyaBox->isChecked() ? 1 : 0;
    if (!m_kilitli)
        AktifPasif(true);
    tarihGorunumu();
    TabloDuzenle();
}

void TExcelAvansForm::AyarButonClick()
{
    // The snapshot for Iptal is taken when the settings are opened.
    if (!m_kilitli)
        return;
    m_kilitli = false;
    AktifPasif(true);
    AyarButon->setEnabled(false);
    m_yedek = m_ayar;
}

void TExcelAvansForm::DegistirButonClick()
{
    const QString yol = DosyaSecimi::ac(this, QStringLiteral("Excel Dosyası"), DosyaAdiEdit->text(),
                                        QStringLiteral("Excel 97-2003 (*.xls);;Excel (*.xlsx);;Tüm Dosyalar (*)"));
    // Empty when the dialog is cancelled.
    if (yol.isEmpty())
        return;
    DosyaAdiEdit->setText(yol);
    m_ayar.DosyaAdresi = yol;
    // Reads the new file at once, with a message if it is missing.
    ExceldenAl();
}

void TExcelAvansForm::KaydetButonClick()
{
    // A path typed into the box is taken in its trimmed form.
    if (m_ayar.DosyaAdresi.trimmed() != DosyaAdiEdit->text().trimmed())
        m_ayar.DosyaAdresi = DosyaAdiEdit->text().trimmed();
    m_ayar.BaslangicSatir = std::max(1, BaslangicEdit->value());
    m_ayar.KartNoSutun = KartNoBox->currentIndex() + 1;
    m_ayar.SicilNoSutun = SicilNoBox->currentIndex() + 1;
    m_ayar.TarihSutun = TarihBox->currentIndex() + 1;
    m_ayar.UcretSutun = UcretBox->currentIndex() + 1;
    m_ayar.SicilNodanAl = SicilNoRadio->isChecked() ? 1 : 0;
    m_ayar.TarihleriDosyadanAl = TarihDosyaBox->isChecked() ? 1 : 0;
    // Even when saving fails, the values stay in m_ayar and the screen locks.
    if (!AyarlariYaz(ExcelIniYolu(), Tur, m_ayar))
        Mesaj::hata(QStringLiteral("Ayarlar kaydedilemedi: ") + ExcelIniYolu(), QString(), this);
    TabloDuzenle();
    if (!m_kilitli)
        kilitle();
}

void TExcelAvansForm::IptalButonClick()
{
    // NesneleriDuzenle refills the controls and refreshes the grid from the restored settings.
    m_ayar = m_yedek;
    NesneleriDuzenle();
    kilitle();
}

QString TExcelAvansForm::yetkiKosulu() const
{
    // Case-insensitive. Any value other than "PrimMudahale" uses the advance right.
    const GrupYetkisi::Hak hak = YetkiAlani.compare(QLatin1String("PrimMudahale"), Qt::CaseInsensitive) == 0
                                     ? GrupYetkisi::PrimMudahale
                                     : GrupYetkisi::AvansMudahale;
    return GrupYetkisi::sqlKosulu(hak, QStringLiteral("p"));
}

void TExcelAvansForm::AktarButonClick()
{
    // Only while the settings are locked and no job is running.
    if (!m_kilitli || Runner->isRunning())
        return;
    Istek i;
    i.tablo = TabloAdi;
    i.bordroId = BordroAlaniID;
    i.aciklama = AciklamaMetni;
    i.tarih = TarihEdit->value();
    i.ayarlar = m_ayar;
    i.mevcutlariSil = SilBox->isChecked();
    i.yetkiKosulu = yetkiKosulu();
    AtlananMemo->clear();
    SonucLabel->clear();
    panelGoster(true);
    m_calisma->is = Is::Aktar;
    m_calisma->sonuc = std::make_shared<Sonuc>();
    const auto sonuc = m_calisma->sonuc;
    // The worker gets its own copy of the rows, apart from the model.
    const QList<Satir> satirlar = v_Excel->satirlar();
    if (!Runner->start([i, satirlar, sonuc](RunContext &c) {
            QString hata;
            if (Aktar(
                    c.db(), i, satirlar, sonuc.get(), &hata, [&c](int bitti, int hepsi) { c.progress(bitti, hepsi); },
                    c.stopFlag()))
                return true;
            return c.fail(hata);
        })) {
        m_calisma->is = Is::Yok;
        panelGoster(false);
    }
}
