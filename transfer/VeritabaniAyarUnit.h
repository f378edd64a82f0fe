#pragma once
#include "platform/ui/FormBase.h"
#include "transfer/Ayarlar.h"

class QLineEdit;
class QPushButton;

// "Veritabanı Ayarları": the personnel table that terminal users are synchronised with
// ([PersonelData]): its server and database, the table, the column of the user's number and
// the column of the card. Works on a copy; "Kaydet ve Kapat" writes Ayarlar.ini and makes the
// copy the program's link.
namespace rl {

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

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Opens the chooser in `mod` on the copy's server; the chosen name, or "" when cancelled.
    QString sec(int mod, const QString &tablo = QString(), DbSettings *sunucu = nullptr);
    void veritabaniYaz();

    tPersonelData m_kopya;
};

} // namespace rl
