#pragma once
#include "platform/db/Database.h"
#include "platform/ui/FormBase.h"

class BackgroundRunner;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// "Veritabanı Seçimi": the SQL console's chooser of a server and a database. The fields start from
// the console's own connection (setBaslangic); without one, from the built-in server and user and
// the configured password. "Bağlan" tries the four fields on a worker (a server that does not
// answer must not freeze the window); connected, the field panel gives way to the server's
// database list with "Seç ve Kapat" and "İptal"; not connected, the fields stay, with the reason
// in Turkish below them and the server's own text under "Ayrıntılar". A double click on a
// database is "Seç ve Kapat".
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
    QPushButton *AyrintiButon = nullptr; // shows the server's own text of a failure
    QLabel *AyrintiLabel = nullptr;
    QWidget *ListePanel = nullptr;
    QListWidget *VeritabaniListe = nullptr;
    QPushButton *SecButon = nullptr;
    QPushButton *IptalButon = nullptr;

    // The fields from these connection values (the console's own connection); the values the
    // fields do not show (time-out) go with the connection made.
    void setBaslangic(const DbSettings &ayarlar);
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

    void hataGoster(const QString &hata);

    BackgroundRunner *m_isleyici = nullptr;
    DbSettings m_baslangic; // what the fields started from
    DbSettings m_deneme; // the values being tried
    DbSettings m_bagli;  // the values that connected
};
