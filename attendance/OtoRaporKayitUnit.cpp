/*
 * Builds the scheduled-report dialog in code and moves values between its widgets and an
 * OtoRaporKaydi. The caller fills the report combo with RaporlariDoldur and the user list with
 * KullanicilariDoldur before calling Goster or Sifirla, because Goster looks the report up by its
 * text and checks users that must already be listed. Kayit reads the widgets back.
 * KaydetButonClick checks them and accepts the dialog only when they pass, while İptal rejects it.
 */
#include "attendance/OtoRaporKayitUnit.h"

#include "attendance/KullaniciKutusu.h"
#include "platform/ui/MessageBox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

TOtoRaporKayitForm::TOtoRaporKayitForm(QWidget *parent) : FormBase(parent, FormBase::Buyut | FormBase::Cevir)
{
    setObjectName(QStringLiteral("OtoRaporKayitForm"));
    setWindowTitle(QStringLiteral("Zamanlanmış Rapor Kaydı"));
    // Gives a widget its object name and returns it, so each control can be found by name.
    const auto ad = [](QWidget *w, const char *isim) {
        w->setObjectName(QLatin1String(isim));
        return w;
    };
    RaporAdiEdit = new QComboBox(this);
    ad(RaporAdiEdit, "RaporAdiEdit");
    RaporAdiEdit->setMinimumContentsLength(30);
    RaporAdiEdit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    SaatEdit = new QTimeEdit(this);
    ad(SaatEdit, "SaatEdit");
    SaatEdit->setDisplayFormat(QStringLiteral("HH:mm"));
    TarihBaslaEdit = new QSpinBox(this);
    ad(TarihBaslaEdit, "TarihBaslaEdit");
    TarihBitisEdit = new QSpinBox(this);
    ad(TarihBitisEdit, "TarihBitisEdit");
    // Both day counts run from 0, the sending day itself, up to 127 days before it.
    for (QSpinBox *s : {TarihBaslaEdit, TarihBitisEdit})
        s->setRange(0, 127);
    KullaniciBox = new QListWidget(this);
    ad(KullaniciBox, "KullaniciBox");
    KaydetButon = new QPushButton(QStringLiteral("Kaydet"), this);
    ad(KaydetButon, "KaydetButon");
    KaydetButon->setDefault(true);
    IptalButon = new QPushButton(QStringLiteral("İptal"), this);
    ad(IptalButon, "IptalButon");
    IptalButon->setAutoDefault(false);

    // Creates a named label. A buddy makes the label's shortcut move focus to its control; the two
    // note labels pass none.
    const auto etiket = [this](const QString &metin, const char *isim, QWidget *kontrol) {
        auto *l = new QLabel(metin, this);
        l->setObjectName(QLatin1String(isim));
        if (kontrol)
            l->setBuddy(kontrol);
        return l;
    };
    RaporAdiLabel = etiket(QStringLiteral("Rapor Adı :"), "RaporAdiLabel", RaporAdiEdit);
    SaatLabel = etiket(QStringLiteral("Gönderim Saati :"), "SaatLabel", SaatEdit);
    TarihLabel = etiket(QStringLiteral("Gönderilecek rapor hazırlanırken seçilecek tarihler"), "TarihLabel", nullptr);
    TarihBaslaLabel = etiket(QStringLiteral("gün önceden başlasın"), "TarihBaslaLabel", TarihBaslaEdit);
    TarihBitisLabel = etiket(QStringLiteral("gün önceden bitsin."), "TarihBitisLabel", TarihBitisEdit);
    KullaniciLabel = etiket(QStringLiteral("Gönderilecek kullanıcılar :"), "KullaniciLabel", KullaniciBox);
    TumuLabel = etiket(QStringLiteral("Hiçbiri işaretli değilse: Tümü"), "TumuLabel", nullptr);
    // Disabled only so the note shows greyed out.
    TumuLabel->setEnabled(false);

    auto *ust = new QFormLayout;
    ust->addRow(RaporAdiLabel, RaporAdiEdit);
    ust->addRow(SaatLabel, SaatEdit);
    auto *tarihler = new QGridLayout;
    tarihler->addWidget(TarihLabel, 0, 0, 1, 3);
    tarihler->addWidget(TarihBaslaEdit, 1, 0);
    tarihler->addWidget(TarihBaslaLabel, 1, 1);
    tarihler->addWidget(TarihBitisEdit, 2, 0);
    tarihler->addWidget(TarihBitisLabel, 2, 1);
    // Column 2 takes the spare width, so the spin boxes and their labels stay packed on the left.
    tarihler->setColumnStretch(2, 1);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(KaydetButon);
    dugmeler->addWidget(IptalButon);
    auto *duzen = new QVBoxLayout(this);
    duzen->addLayout(ust);
    duzen->addSpacing(6);
    duzen->addLayout(tarihler);
    duzen->addSpacing(6);
    duzen->addWidget(KullaniciLabel);
    duzen->addWidget(KullaniciBox, 1);
    duzen->addWidget(TumuLabel);
    duzen->addLayout(dugmeler);
    resize(460, 460);

    connect(KaydetButon, &QPushButton::clicked, this, &TOtoRaporKayitForm::KaydetButonClick);
    // Kaydet does not accept directly, because KaydetButonClick decides; İptal rejects at once.
    connect(IptalButon, &QPushButton::clicked, this, &QDialog::reject);
}

void TOtoRaporKayitForm::RaporlariDoldur(const QList<OtoRaporOgesi> &raporlar)
{
    RaporAdiEdit->clear();
    for (const OtoRaporOgesi &r : raporlar) {
        RaporAdiEdit->addItem(r.metin, r.dosyaAdi);
        // Each entry carries the file name in Qt::UserRole and the report number in UserRole + 1.
        // Kayit reads both back from the chosen index.
        RaporAdiEdit->setItemData(RaporAdiEdit->count() - 1, r.raporNo, Qt::UserRole + 1);
    }
    // Starts with no report chosen, so Kaydet refuses until the user picks one.
    RaporAdiEdit->setCurrentIndex(-1);
}

void TOtoRaporKayitForm::KullanicilariDoldur(const QList<RaporDeposu::Kullanici> &kullanicilar)
{
    KullaniciKutusu::Doldur(KullaniciBox, kullanicilar);
}

void TOtoRaporKayitForm::setIsaretli(int id, bool isaretli)
{
    KullaniciKutusu::Isaretle(KullaniciBox, id, isaretli);
}

QString TOtoRaporKayitForm::KullaniciListesi() const
{
    return ZamanlanmisGorevDeposu::KullaniciListesi(KullaniciKutusu::Isaretliler(KullaniciBox));
}

void TOtoRaporKayitForm::Sifirla()
{
    Goster(OtoRaporKaydi());
}

void TOtoRaporKayitForm::Goster(const OtoRaporKaydi &kayit)
{
    // findText gives -1 when no entry has that title, so a row whose report is no longer listed
    // shows with nothing chosen.
    RaporAdiEdit->setCurrentIndex(kayit.raporAdi.isEmpty() ? -1
                                                           : RaporAdiEdit->findText(kayit.raporAdi, Qt::MatchExactly));
    // An invalid time in the row shows as 00:00 instead of leaving the editor's earlier value.
    SaatEdit->setTime(kayit.saat.isValid() ? kayit.saat : QTime(0, 0));
    TarihBaslaEdit->setValue(kayit.baslaGun);
    TarihBitisEdit->setValue(kayit.bitisGun);
    // The stored list is turned back into ids and those users are checked; Sifirla's empty record
    // takes this path too.
    KullaniciKutusu::Isaretle(KullaniciBox, ZamanlanmisGorevDeposu::KullaniciIdleri(kayit.kullanicilar));
}

OtoRaporKaydi TOtoRaporKayitForm::Kayit() const
{
    OtoRaporKaydi k;
    const int i = RaporAdiEdit->currentIndex();
    if (i >= 0) {
        k.raporAdi = RaporAdiEdit->itemText(i);
        // With no report chosen, the three report fields keep OtoRaporKaydi's defaults.
        k.raporDosyaAdi = RaporAdiEdit->itemData(i).toString();
        k.raporNo = RaporAdiEdit->itemData(i, Qt::UserRole + 1).toInt();
    }
    k.saat = SaatEdit->time();
    k.baslaGun = TarihBaslaEdit->value();
    k.bitisGun = TarihBitisEdit->value();
    k.kullanicilar = KullaniciListesi();
    return k;
}

void TOtoRaporKayitForm::KaydetButonClick()
{
    QString neden;
    // Both values count days before the sending day, so a larger number is earlier. Start 7 and
    // end 1 is a week ending yesterday and passes; start 1 and end 7 is refused.
    if (RaporAdiEdit->currentIndex() < 0)
        neden = QStringLiteral("Lütfen gönderilecek raporu seçiniz.");
    else if (TarihBaslaEdit->value() < TarihBitisEdit->value())
        neden = QStringLiteral("Raporun başlangıç günü bitiş gününden sonra olamaz.");
    // Only a passing check accepts. On a refusal the dialog stays open with the values as entered.
    if (neden.isEmpty()) {
        accept();
        return;
    }
    Mesaj::uyari(neden, QStringLiteral("Zamanlanmış Rapor Kaydı"), this);
}
