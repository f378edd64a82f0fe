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
// (or a double click) accepts with the current row.
namespace rl {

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
    void BaglanButonClick();
    void SecButonClick();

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

protected:
    void showEvent(QShowEvent *event) override;

private:
    void listeGoster(bool goster);
};

} // namespace rl
