#pragma once
#include "platform/db/DatasetModel.h"
#include "platform/ui/FormBase.h"
#include "transfer/DataUnit.h"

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
class QPushButton;
class QTabWidget;

// The transfer program's settings window "Ayarlar": the terminal list with its connection test
// and the doors to one terminal's settings and to the access groups ("Cihaz Ayarları"), and
// where downloaded punches go and what follows a download ("Kayıt Ayarları"). Made once at
// start-up and shown modally from the main window.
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

    DatasetModel CihazTable;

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

    Tdatalar &m_datalar;
    BackgroundRunner *m_calistirici = nullptr;
    std::function<void()> m_sonra;
    bool m_ilkGosterim = true;
};

} // namespace rl
