#pragma once
#include "platform/ui/FormBase.h"
#include "transfer/CihazAyarMotoru.h"
#include "transfer/DataUnit.h"

#include <functional>
#include <memory>

class BackgroundRunner;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// "Cihaz Ayarları": one connected terminal's clock, id, language, lock time, sound, IP and MAC
// address, its administrators, stored logs, factory settings and restart, and the door to its
// access groups. Every call to the terminal runs on the window's worker while a panel tells what
// is being done; the connection closes with the window.
namespace rl {

class TCihazAyarForm : public FormBase
{
    Q_OBJECT
public:
    // `cihaz` is the terminal's row (kind, machine, address, port, password).
    TCihazAyarForm(std::unique_ptr<CihazAyarMotoru> motor, const CihazKaydi &cihaz, QWidget *parent = nullptr);
    ~TCihazAyarForm() override;

    // Called with an address the terminal took, to be kept in its row.
    std::function<void(const QString &ip)> IpAdresiKaydedildi;

    // Reads what the window shows from the terminal (run at the first showing).
    void FormShow();
    void TarihSaatGuncelle();
    void IpAdresiniDegistir();
    void MacAdresiniDegistir();
    void GecisYetkileri();
    void YetkilileriSil();
    void HareketleriSil();
    void FabrikaAyarlarinaDon();
    void YenidenBaslat();
    void AyarlariGonder();

    // The message panel.
    void PanelGoster(const QString &mesaj);
    void PanelGizle();

    CihazAyarMotoru &Motor() const { return *m_motor; }
    BackgroundRunner *Calistirici() const { return m_calistirici; }

    QLabel *TarihSaatLabel = nullptr;
    QLineEdit *IPAdresEdit = nullptr;
    QLineEdit *MacEdit = nullptr;
    QGroupBox *AyarGrup = nullptr;
    QLineEdit *CihazIDEdit = nullptr;
    QLineEdit *DilEdit = nullptr;
    QLineEdit *KilitEdit = nullptr;
    QComboBox *SesEdit = nullptr;
    QPushButton *TarihSaatButon = nullptr;
    QPushButton *IPAdresButon = nullptr;
    QPushButton *MacAdresButon = nullptr;
    QPushButton *GecisYetkiButon = nullptr;
    QPushButton *YetkiliSilButon = nullptr;
    QPushButton *HareketSilButon = nullptr;
    QPushButton *FabrikaAyarButon = nullptr;
    QPushButton *YenidenBaslatButon = nullptr;
    QPushButton *AyarGonderButon = nullptr;
    QPushButton *KapatButon = nullptr;
    QLabel *Panel1 = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int sonuc) override;

private:
    // Runs `is` on the worker with the panel shown, then `sonra` here; a failure is shown.
    void calistir(const QString &mesaj, std::function<bool(QString *hata)> is, std::function<void()> sonra = {});

    std::unique_ptr<CihazAyarMotoru> m_motor;
    CihazKaydi m_cihaz;
    BackgroundRunner *m_calistirici = nullptr;
    std::function<void()> m_sonra;
    QString m_hata;
    bool m_okundu = false;
    int m_sayac = 0;
};

} // namespace rl
