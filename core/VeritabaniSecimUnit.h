#pragma once
#include "platform/db/Database.h"
#include "platform/ui/FormBase.h"

class BackgroundRunner;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// "Veritabanı Seçimi": the SQL console's chooser of a server and a database. "Bağlan" tries the
// four fields on a worker (a server that does not answer must not freeze the window);
// connected, the field panel gives way to the server's database list with "Seç ve Kapat" and
// "İptal"; not connected, the fields stay, with the server's reason below them. A double click
// on a database is "Seç ve Kapat".
class TVeritabaniSecimForm : public FormBase
{
    Q_OBJECT
public:
    explicit TVeritabaniSecimForm(QWidget *parent = nullptr);

    QWidget *AlanPanel = nullptr;
    QLineEdit *SunucuEdit = nullptr;
    QLineEdit *KullaniciEdit = nullptr;
    QLineEdit *ParolaEdit = nullptr;
    QLineEdit *PortEdit = nullptr;
    QPushButton *BaglanButon = nullptr;
    QLabel *HataLabel = nullptr;
    QWidget *ListePanel = nullptr;
    QListWidget *VeritabaniListe = nullptr;
    QPushButton *SecButon = nullptr;
    QPushButton *IptalButon = nullptr;

    // The fields as connection values (port 3306 when it is not a number).
    DbSettings alanlar() const;
    // After OK: the connection values with the chosen database.
    DbSettings secilen() const;

    // Starts the connect; the end comes with baglantiBitti().
    void BaglanButonClick();
    BackgroundRunner *isleyici() const { return m_isleyici; }

signals:
    void baglantiBitti(bool bagli);

private:
    void gorunumAyarla(bool bagli);

    BackgroundRunner *m_isleyici = nullptr;
    DbSettings m_deneme; // the values being tried
    DbSettings m_bagli;  // the values that connected
};
