#pragma once
#include "platform/db/Database.h"
#include "platform/ui/FormBase.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Veritabanı Seçimi": chooses a database of a server (mode 0, after "Bağlan"), a table of a
// database (mode 1) or a column of a table (mode 2). Made anew for each use; "Seç ve Kapat"
// (or a double click) accepts with the current row. The server is reached on a worker, the
// window showing that it connects: "İptal" then lets go of the attempt (mode 0 goes back to
// the server values, modes 1 and 2 close), and so does closing the window.
namespace rl {

class TBaglantiDenemesi;

class TVeritabaniSecimForm : public FormBase
{
    Q_OBJECT
public:
    explicit TVeritabaniSecimForm(QWidget *parent = nullptr);

    // Set before showing: the mode, the server values (mode 0: the boxes start with them) and,
    // for mode 2, the table.
    int VeritabaniSecimModu = 0;
    DbSettings Baglanti;
    QString SecilenTablo;

    // After "Seç ve Kapat": the chosen name; in mode 0 `Baglanti` holds the server values the
    // boxes connected with.
    QString Secilen;

    void FormShow();
    // Starts the connect; its end comes with BaglantiDurumu's bitti().
    void BaglanButonClick();
    void SecButonClick();
    void IptalButonClick();

    QGroupBox *BaglantiPanel = nullptr;
    QLineEdit *SunucuEdit = nullptr;
    QLineEdit *KullaniciEdit = nullptr;
    QLineEdit *ParolaEdit = nullptr;
    QLineEdit *PortEdit = nullptr;
    QPushButton *BaglanButon = nullptr;
    QLabel *ListeLabel = nullptr;
    QListWidget *Liste = nullptr;
    QPushButton *SecButon = nullptr;
    QPushButton *IptalButon = nullptr;
    TBaglantiDenemesi *BaglantiDurumu = nullptr;

    void done(int sonuc) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void listeGoster(bool goster);
    void listele(const QString &baslik, const QStringList &adlar);
    void baglanildi(bool tamam, const QStringList &adlar);

    DbSettings m_deneme; // the server values "Bağlan" tries
};

} // namespace rl
