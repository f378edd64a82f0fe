#pragma once
#include "platform/db/DatasetModel.h"
#include "platform/ui/FormBase.h"
#include "transfer/DataUnit.h"
#include "transfer/PersonelIsi.h"

#include <functional>
#include <memory>

class BackgroundRunner;
class DataGrid;
class DatasetNavigator;
class DateEdit;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimeEdit;

// The transfer program's settings window "Ayarlar": the terminal list with its connection test
// and the doors to one terminal's settings and to the access groups ("Cihaz Ayarları"), where
// downloaded punches go and what follows a download ("Kayıt Ayarları"), the terminal users with
// the jobs that send them to terminals, delete them there or read them from one, and the sync
// with the personnel table ("Personel İşlemleri"), and short messages for chosen persons
// ("Mesaj İşlemleri"). Made once at start-up and shown modally from the main window.
namespace rl {

class CihazBaglantisi;

class TAyarlarForm : public FormBase
{
    Q_OBJECT
public:
    explicit TAyarlarForm(Tdatalar &datalar, QWidget *parent = nullptr);
    ~TAyarlarForm() override;

    // Runs at every showing (the first showing of a run also unticks every terminal user).
    void FormShow();

    // Navigator insert: a new terminal row with its starting values.
    void CihazEkle();
    // Navigator delete: asks first.
    void CihazSil();
    // "Bağlantı Test": connects to the current terminal on a worker and writes the outcome into
    // its row.
    void BaglantiTest();
    // "Cihaz Ayarları": connects to the current terminal and, when it answers, opens its
    // settings window modally.
    void CihazAyarlari();
    // "Geçiş Yetkileri": connects a qbtermlink control to the current terminal's address and,
    // when it answers, opens the access-group window modally.
    void GecisYetkileri();
    // "Değiştir": chooses the transfer text file.
    void Degistir();
    // The window's worker (connections to terminals); tests wait for its end.
    BackgroundRunner *Calistirici() const { return m_calistirici; }

    // "Personel İşlemleri".
    // "Cihazdan Al <<": picks a terminal and opens the reading window on it.
    void CihazdanAlButonClick();
    // "Personel Eşitle": asks what to copy, then syncs on a worker with progress.
    void IsimleriEsitleButonClick();
    // "Gönder   >>", "Cihazlardan Sil": builds the job and opens the terminal selection.
    void GonderButonClick();
    void CihazlardanSilButonClick();
    // "Bilgisayardan Sil": the chosen users and their templates leave the database.
    void BilgisayardanSilButonClick();
    // "Personel Seçimi": ticks the users chosen in the personnel picker.
    void PersonelSecimButonClick();
    // "Grup Ata": the group window, then the number into the chosen users.
    void GrupAtaButonClick();
    // "Ayarlar": the personnel-table link.
    void VeritabaniAyarButonClick();
    void TumunuSec();
    void TumunuKaldir();
    void DigerleriniSec();
    // The sync's worker; tests wait for its end.
    BackgroundRunner *EsitleCalistirici() const { return m_esitleCalistirici; }

    // "Mesaj İşlemleri".
    void MesajPersonelSecimButonClick();
    void SimdiButonClick();
    void MesajGonderButonClick();

    DatasetModel CihazTable;
    DatasetModel KullaniciTable;
    DatasetModel MesajTable;

    QTabWidget *SayfaKontrol = nullptr;
    QWidget *CihazSayfasi = nullptr;
    QWidget *KayitSayfasi = nullptr;
    QLabel *VeritabaniLabel = nullptr;
    DataGrid *CihazGrid = nullptr;
    DatasetNavigator *CihazNavigator = nullptr;
    QPushButton *BaglantiTestButon = nullptr;
    QPushButton *CihazAyarButon = nullptr;
    QPushButton *GecisYetkiButon = nullptr;
    QPushButton *CikisButon = nullptr;
    QCheckBox *TabloKayitBox = nullptr;
    QGroupBox *DosyaGrup = nullptr;
    QLineEdit *KayitDosyasiEdit = nullptr;
    QPushButton *DegistirButon = nullptr;
    QCheckBox *SilKontrol = nullptr;
    QCheckBox *YedekAlBox = nullptr;
    QGroupBox *TarihGrup = nullptr;
    DateEdit *YedekBaslangicEdit = nullptr;
    DateEdit *YedekBitisEdit = nullptr;

    QWidget *PersonelSayfasi = nullptr;
    DataGrid *KullaniciGrid = nullptr;
    DatasetNavigator *KullaniciNavigator = nullptr;
    QMenu *KullaniciMenu = nullptr;
    QAction *TumunuSecMenu = nullptr;
    QAction *TumunuKaldirMenu = nullptr;
    QAction *DigerleriniSecMenu = nullptr;
    QPushButton *CihazdanAlButon = nullptr;
    QPushButton *IsimleriEsitleButon = nullptr;
    QProgressBar *EsitleBar = nullptr;
    QPushButton *GonderButon = nullptr;
    QCheckBox *PersonelBilgiBox = nullptr;
    QCheckBox *ParmakIziBox = nullptr;
    QCheckBox *YuzKayitBox = nullptr;
    QPushButton *CihazlardanSilButon = nullptr;
    QPushButton *BilgisayardanSilButon = nullptr;
    QPushButton *PersonelSecimButon = nullptr;
    QPushButton *GrupAtaButon = nullptr;
    QPushButton *VeritabaniAyarButon = nullptr;

    QWidget *MesajSayfasi = nullptr;
    QPushButton *MesajPersonelSecimButon = nullptr;
    DataGrid *MesajGrid = nullptr;
    QPlainTextEdit *MesajEdit = nullptr;
    DateEdit *GosterimTarihiEdit = nullptr;
    QTimeEdit *GosterimSaatiEdit = nullptr;
    QPushButton *SimdiButon = nullptr;
    QLineEdit *AktiflikSuresiEdit = nullptr;
    QLineEdit *GosterimSuresiEdit = nullptr;
    QPushButton *MesajGonderButon = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Runs `is` on the worker (no database there) and `sonra` on this thread once it ended.
    void calistir(std::function<void()> is, std::function<void()> sonra);
    bool mevcutCihaz(CihazKaydi *cihaz) const;
    // Writes one field of a terminal's row and saves it; a refusal is shown.
    bool alanYaz(qint64 id, const QString &alan, const QVariant &deger);
    // Connects to the current terminal on the worker and, when it answers, opens a window on
    // the connection.
    using BaglantiKur = std::function<std::unique_ptr<CihazBaglantisi>(const CihazKaydi &)>;
    using PencereAc = std::function<void(std::unique_ptr<CihazBaglantisi>, const CihazKaydi &)>;
    void baglanipAc(BaglantiKur baglan, PencereAc ac);
    void iniYaz(const QString &anahtar, int deger);
    QWidget *personelSayfasiKur();
    QWidget *mesajSayfasiKur();
    // The user columns; the number, name, card and password read-only when locked.
    void kullaniciSutunlari(bool kilitli);
    // The PersonelNo of the selected grid rows.
    QStringList seciliNumaralar() const;
    // Opens the terminal selection on a job; the user list is read again afterwards.
    void isiAc(int mod, PersonelIsGirdisi girdi);
    void kullanicilariYenile();
    // Shows a refusal of the store.
    bool sonuc(bool tamam, const QString &hata);

    Tdatalar &m_datalar;
    BackgroundRunner *m_calistirici = nullptr;
    BackgroundRunner *m_esitleCalistirici = nullptr;
    std::function<void()> m_sonra;
    bool m_ilkGosterim = true;
};

} // namespace rl
