/*
 * Shows and edits the transfer settings in a dialog. The constructor builds and connects the
 * widgets, then goster loads the values from memory, fills the format list and allows editing only
 * for a user holding permission 6. Any change after loading enables Kaydet through degisti;
 * m_yukleniyor keeps the loading itself from counting as a change. Kaydet builds a
 * TransferAyarlari from the fields and writes it to the settings file in the program folder, and
 * the dialog closes only when that succeeds. The backup and filter buttons open their own modal
 * dialogs.
 */
#include "terminals/TransferAyarUnit.h"

#include "core/AktifKullanici.h"
#include "core/FormParcalari.h"
#include "core/ProgramAyarlariUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"
#include "terminals/TransferAyarDeposu.h"
#include "terminals/TransferCihazFiltreUnit.h"
#include "terminals/TransferYedekUnit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The permission checked with AktifKullanici.yetkili. Without it every field is read-only and
// Kaydet is hidden.
constexpr int kTransferAyarYetkisi = 6;

} // namespace

TTransferAyarForm::TTransferAyarForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("TransferAyarForm"));
    setWindowTitle(QStringLiteral("Transfer Ayarları"));

    CihazTipBox = Adli(new QGroupBox(QStringLiteral("Cihaz Tipi"), this), "CihazTipBox");
    ParmakIziRadio =
        Adli(new QRadioButton(QStringLiteral("Parmak İzi ve Kart Okuyucu Cihazı"), CihazTipBox), "ParmakIziRadio");
    YuzTanimaRadio = Adli(new QRadioButton(QStringLiteral("Yüz Tanıma Cihazı"), CihazTipBox), "YuzTanimaRadio");
    QuillbrookRadio =
        Adli(new QRadioButton(QStringLiteral("Quillbrook Parmakizi / Kart / Yüz Tanıma Cihazı"), CihazTipBox),
             "QuillbrookRadio");
    AccessRadio = Adli(new QRadioButton(QStringLiteral("Access Kontrolden Aktar"), CihazTipBox), "AccessRadio");
    DigerRadio =
        Adli(new QRadioButton(QStringLiteral("Diğer cihazlar için aktarım program adresini seçiniz : "), CihazTipBox),
             "DigerRadio");
    // Button ids are the stored TransferCihazTip values, not the order on screen. "Diğer" is the
    // last radio but has id 2, the outside-program family.
    m_tipler = new QButtonGroup(this);
    m_tipler->addButton(ParmakIziRadio, 0);
    m_tipler->addButton(YuzTanimaRadio, 1);
    m_tipler->addButton(QuillbrookRadio, 3);
    m_tipler->addButton(AccessRadio, 4);
    m_tipler->addButton(DigerRadio, 2);

    ProgramLabel = Adli(new QLabel(QStringLiteral("Veri Transfer Programı"), this), "ProgramLabel");
    ProgramEdit = Adli(new QLineEdit(this), "ProgramEdit");
    ProgramDegistirButon = Adli(new QPushButton(QStringLiteral("Değiştir"), this), "ProgramDegistirButon");
    DosyaLabel = Adli(new QLabel(QStringLiteral("Transfer Dosyası"), this), "DosyaLabel");
    DosyaEdit = Adli(new QLineEdit(this), "DosyaEdit");
    DosyaDegistirButon = Adli(new QPushButton(QStringLiteral("Değiştir"), this), "DosyaDegistirButon");
    FormatLabel = Adli(new QLabel(QStringLiteral("Transfer Dosyası Format Tipi : "), this), "FormatLabel");
    FormatTipEdit = Adli(new QComboBox(this), "FormatTipEdit");
    KaydetButon = Adli(new QPushButton(QStringLiteral("Kaydet ve Kapat"), this), "KaydetButon");
    IptalButon = Adli(new QPushButton(QStringLiteral("İptal"), this), "IptalButon");
    YedekButon = Adli(new QPushButton(QStringLiteral("Yedeklerden Al"), this), "YedekButon");
    FiltreButon = Adli(new QPushButton(QStringLiteral("Cihaz Filtreleri"), this), "FiltreButon");

    auto *tipDuzeni = new QVBoxLayout(CihazTipBox);
    for (QRadioButton *r : {ParmakIziRadio, YuzTanimaRadio, QuillbrookRadio, AccessRadio, DigerRadio})
        tipDuzeni->addWidget(r);
    tipDuzeni->addWidget(ProgramLabel);
    auto *program = new QHBoxLayout;
    program->addWidget(ProgramEdit, 1);
    program->addWidget(ProgramDegistirButon);
    tipDuzeni->addLayout(program);

    auto *alanlar = new QGridLayout;
    alanlar->addWidget(DosyaLabel, 1, 0);
    alanlar->addWidget(DosyaEdit, 1, 1);
    alanlar->addWidget(DosyaDegistirButon, 1, 2);
    alanlar->addWidget(FormatLabel, 2, 0);
    alanlar->addWidget(FormatTipEdit, 2, 1, 1, 2);
    alanlar->setColumnStretch(1, 1);

    auto *dugmeler = new QHBoxLayout;
    dugmeler->addWidget(YedekButon);
    dugmeler->addWidget(FiltreButon);
    dugmeler->addStretch(1);
    dugmeler->addWidget(KaydetButon);
    dugmeler->addWidget(IptalButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(CihazTipBox);
    duzen->addLayout(alanlar);
    duzen->addStretch(1);
    duzen->addLayout(dugmeler);
    resize(620, 380);

    // Changing the family decides again whether the program path may be edited, and it counts as a
    // change.
    connect(m_tipler, &QButtonGroup::idClicked, this, [this] {
        programAlaniniAyarla();
        degisti();
    });
    connect(ProgramEdit, &QLineEdit::textChanged, this, &TTransferAyarForm::degisti);
    connect(DosyaEdit, &QLineEdit::textChanged, this, &TTransferAyarForm::degisti);
    connect(FormatTipEdit, &QComboBox::currentIndexChanged, this, &TTransferAyarForm::degisti);
    connect(KaydetButon, &QPushButton::clicked, this, &TTransferAyarForm::KaydetButonClick);
    connect(IptalButon, &QPushButton::clicked, this, &TTransferAyarForm::reject);
    connect(ProgramDegistirButon, &QPushButton::clicked, this, &TTransferAyarForm::ProgramDegistirButonClick);
    connect(DosyaDegistirButon, &QPushButton::clicked, this, &TTransferAyarForm::DosyaDegistirButonClick);
    connect(YedekButon, &QPushButton::clicked, this, &TTransferAyarForm::YedekButonClick);
    connect(FiltreButon, &QPushButton::clicked, this, &TTransferAyarForm::FiltreButonClick);

    // Loading runs after all the connections are made. The textChanged and currentIndexChanged
    // signals fired while filling the fields arrive while m_yukleniyor is true, so they do not
    // enable Kaydet.
    goster();
}

void TTransferAyarForm::goster()
{
    // Stays true for the whole load, so degisti ignores the signals from clear, addItem, setText
    // and setChecked.
    m_yukleniyor = true;
    const TransferAyarlari a = TransferAyarlariBellekten();
    FormatTipEdit->clear();
    for (const FormatSecenegi &f : FormatSecenekleri(AktarimFormatlari))
        FormatTipEdit->addItem(f.adi, f.no);
    // Keeps the stored number. When that number has no entry, findData returns -1 and the combo
    // shows nothing; KaydetButonClick then writes this value back unchanged.
    m_eskiFormat = a.AktarimFormat;
    // 0 is the standard layout too.
    FormatTipEdit->setCurrentIndex(FormatTipEdit->findData(a.AktarimFormat == 0 ? 1 : a.AktarimFormat));
    // A stored family with no button, outside 0-4, leaves every radio unticked. cihazTipi then
    // returns -1, and Kaydet keeps the value that is in memory.
    if (QAbstractButton *b = m_tipler->button(a.TransferCihazTip))
        b->setChecked(true);
    ProgramEdit->setText(a.AktarimProgrami);
    DosyaEdit->setText(a.AktarimDosyasi);

    // The program fields are not set here, because programAlaniniAyarla also takes the chosen
    // family into account.
    m_yetkili = AktifKullanici.yetkili(kTransferAyarYetkisi);
    CihazTipBox->setEnabled(m_yetkili);
    DosyaEdit->setEnabled(m_yetkili);
    DosyaDegistirButon->setEnabled(m_yetkili);
    FormatTipEdit->setEnabled(m_yetkili);
    KaydetButon->setVisible(m_yetkili);
    // Kaydet starts disabled on every load and only degisti enables it.
    KaydetButon->setEnabled(false);
    programAlaniniAyarla();
    m_yukleniyor = false;
}

int TTransferAyarForm::cihazTipi() const
{
    return m_tipler->checkedId();
}

void TTransferAyarForm::programAlaniniAyarla()
{
    // The program path can be edited only for family 2, the outside program, and only by a user
    // with the permission.
    const bool acik = m_yetkili && cihazTipi() == 2;
    ProgramEdit->setEnabled(acik);
    ProgramDegistirButon->setEnabled(acik);
}

void TTransferAyarForm::degisti()
{
    // Signals that arrive during loading, or for a user without the permission, never enable
    // Kaydet.
    if (!m_yukleniyor && m_yetkili)
        KaydetButon->setEnabled(true);
}

void TTransferAyarForm::KaydetButonClick()
{
    // Stops the slot when it is called directly for a user without the permission, whose button is
    // hidden.
    if (!m_yetkili)
        return;
    TransferAyarlari a;
    // checkedId is -1 when no radio is ticked, and the family in memory is kept then. For example,
    // a stored family 7 ticks no radio and 7 is saved again.
    a.TransferCihazTip = cihazTipi() >= 0 ? cihazTipi() : ProgramAyarlari.TransferCihazTip;
    // The texts are passed untrimmed. TransferAyarlariKaydet trims them and skips blank ones.
    a.AktarimProgrami = ProgramEdit->text();
    a.AktarimDosyasi = DosyaEdit->text();
    // A format no longer in the list (a removed user format) stays as it was.
    a.AktarimFormat = FormatTipEdit->currentIndex() >= 0 ? FormatTipEdit->currentData().toInt() : m_eskiFormat;
    QString hata;
    // The file path comes from AyarlarDosyasiYolu applied to the program folder. On failure the
    // dialog stays open, so the user can try again.
    if (!TransferAyarlariKaydet(AyarlarDosyasiYolu(ProgramFolder::path()), a, &hata)) {
        Mesaj::hata(hata, QString(), this);
        return;
    }
    accept();
}

void TTransferAyarForm::ProgramDegistirButonClick()
{
    // An empty result, such as a cancelled selection, leaves the field as it was.
    const QString yol = DosyaSecimi::ac(this, QStringLiteral("Veri Transfer Programı"), ProgramFolder::path());
    if (!yol.isEmpty())
        ProgramEdit->setText(yol);
}

void TTransferAyarForm::DosyaDegistirButonClick()
{
    const QString yol = DosyaSecimi::ac(this, QStringLiteral("Transfer Dosyası"), ProgramFolder::path());
    if (!yol.isEmpty())
        DosyaEdit->setText(yol);
}

void TTransferAyarForm::YedekButonClick()
{
    // Modal: returns only when the backup dialog closes.
    TTransferYedekForm f(this);
    f.exec();
}

void TTransferAyarForm::FiltreButonClick()
{
    TTransferCihazFiltreForm f(this);
    // The connection name is set before exec, so the filter dialog's first show, which binds its
    // models, already uses it.
    f.baglantiAdi = baglantiAdi;
    f.exec();
}
