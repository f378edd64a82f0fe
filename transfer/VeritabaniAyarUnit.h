#pragma once
#include "platform/ui/FormBase.h"
#include "transfer/Ayarlar.h"

class QLineEdit;
class QPushButton;

// "Veritabanı Ayarları": the personnel table that terminal users are synchronised with
// ([PersonelData]): its server and database, the table, the column of the user's number and
// the column of the card. Works on a copy; "Kaydet ve Kapat" writes Ayarlar.ini and makes the
// copy the program's link. A database chosen must answer before the copy takes it: that check
// runs on a worker, the window showing that it connects; "İptal" then lets go of the check
// (the copy stays as it was) and closing the window does the same.
namespace rl {

class TBaglantiDenemesi;

class TVeritabaniAyarForm : public FormBase
{
    Q_OBJECT
public:
    explicit TVeritabaniAyarForm(QWidget *parent = nullptr);

    void FormShow();
    void VeritabaniDegistirClick();
    void TabloDegistirClick();
    void PersonelNoDegistirClick();
    void KartNoDegistirClick();
    void KaydetButonClick();
    void IptalButonClick();

    const tPersonelData &Kopya() const { return m_kopya; }

    QLineEdit *VeritabaniEdit = nullptr;
    QLineEdit *TabloEdit = nullptr;
    QLineEdit *PersonelNoAlanEdit = nullptr;
    QLineEdit *KartNoAlanEdit = nullptr;
    QPushButton *VeritabaniDegistirButon = nullptr;
    QPushButton *TabloDegistirButon = nullptr;
    QPushButton *PersonelNoDegistirButon = nullptr;
    QPushButton *KartNoDegistirButon = nullptr;
    QPushButton *KaydetButon = nullptr;
    QPushButton *IptalButon = nullptr;
    TBaglantiDenemesi *BaglantiDurumu = nullptr;

    void done(int sonuc) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Opens the chooser in `mod` on the copy's server; the chosen name, or "" when cancelled.
    QString sec(int mod, const QString &tablo = QString(), DbSettings *sunucu = nullptr);
    void veritabaniYaz();
    void veritabaniDenendi(bool tamam, const QString &hata);

    tPersonelData m_kopya;
    DbSettings m_deneme; // the chosen database while it is checked
};

} // namespace rl
