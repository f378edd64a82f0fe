#pragma once
#include "core/AktifKullanici.h"
#include "platform/ui/FormBase.h"

#include <QSqlDatabase>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDatalar;

// The login dialog: program user, password, the database it connects to, "remember the
// password", and the connection fields (edited through the "Veritabanı" button).
class TGirisForm : public FormBase
{
    Q_OBJECT
public:
    explicit TGirisForm(QWidget *parent = nullptr);

    // Connection fields while the dialog is open.
    QString Sunucu, Veritabani, Kullanici, Sifre;
    int Port = 3306;
    // Ayarlar.ini, written by the database button; the data module whose repair switch it sets.
    QString ayarlarDosyasi;
    TDatalar *datalar = nullptr;

    QLineEdit *KullaniciEdit = nullptr;
    QLineEdit *ParolaEdit = nullptr;
    QLineEdit *VeritabaniEdit = nullptr;
    QCheckBox *HatirlaBox = nullptr;
    QPushButton *GirisButon = nullptr;
    QPushButton *IptalButon = nullptr;
    QPushButton *VeritabaniButon = nullptr;

    // 13 when Enter closed the dialog, 0 otherwise.
    int tag() const { return m_tag; }
    // A remembered-login token stands in for the password until the password edit is changed.
    void setHatirlananAnahtar(const QString &anahtar);
    QString hatirlananAnahtar() const { return m_anahtar; }

public slots:
    // Opens the connection dialog; valid values go into the fields and Ayarlar.ini.
    void VeritabaniButonClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *nesne, QEvent *olay) override;

private:
    int m_tag = 0;
    QString m_anahtar;
};

// Asks twice for the first password of a user who has none yet (a first login, or a user whose
// password was cleared to be set again), and says so above the fields.
class TYeniParolaForm : public FormBase
{
    Q_OBJECT
public:
    explicit TYeniParolaForm(const QString &kullanici = QString(), QWidget *parent = nullptr);
    QLabel *AciklamaLabel = nullptr;
    QLineEdit *ParolaEdit = nullptr;
    QLineEdit *TekrarEdit = nullptr;
    QPushButton *TamamButon = nullptr;
    QPushButton *IptalButon = nullptr;
public slots:
    void TamamButonClick();
};

// What the login changes outside the core: the main window's panels, commands and timers.
struct GirisOrtami {
    QString ayarlarDosyasi; // Ayarlar.ini
    QWidget *parent = nullptr;
    std::function<void(int panel, const QString &metin)> panelMetni;
    std::function<void(const QString &komut, const QString &baslik)> komutBasligi;
    std::function<void()> mesaiPlaniGoster;
    std::function<void()> yedeklemeBaslat;
};

enum class GirisSonucu {
    Tamam,     // logged in
    Iptal,     // the dialog was cancelled: the current login (if any) stays
    Basarisiz, // connect, user or password failed (the message was shown): the program ends
};

// The whole login: dialog, connect, user check, permission flags and group rights.
GirisSonucu GirisFormunuGoster(TDatalar &d, const GirisOrtami &ortam);

// The user check after the connect: reads the user by name (bound), checks the password (or the
// remembered token), replaces a clear-text or missing password by its record. Shows the
// messages and answers false on failure. `kullaniciId` gets the user's id.
struct KullaniciKaydi {
    int id = 0;
    QString Adi;
    int ProgramYetkisi = 0;
    int YetkiGruplamaTipi = 0;
    int GruplaraTamYetkili = 1;
};
bool KullaniciDogrula(QSqlDatabase db, const QString &kullanici, QString &parola, const QString &hatirlananAnahtar,
                      KullaniciKaydi *kayit, QString *yeniAnahtar, QWidget *parent = nullptr);

// Sets the logged-in user's state for a checked user (steps after the password check).
bool KullaniciDurumunuKur(TDatalar &d, const KullaniciKaydi &k, const GirisOrtami &ortam);

void TumYetkileriAc();
void TumYetkileriKapat();
// Loads the screen-permission flags of a profile id ("0" or empty: full rights).
void ProgramYetkileriAl(TDatalar &d, const QString &profilId);
// Builds IslemYetkiTablo, the nine group lists, PersonelFiltreSQL and the filtered datasets for
// a user with limited group rights; false for a grouping column outside 1..7.
bool GrupYetkileriAl(TDatalar &d, int kullaniciId, int gruplamaTipi);
// "select *  from <tablo> where (<column> in <list>)  order by kartno" for the logged-in
// user's grouping column; reopens the matching code-list dataset (columns 1-6) likewise.
QString GrupFiltreSQL(TDatalar &d, const QString &tablo, const TAktifKullanici::GrupListesi &liste);
// The detail rows of one person when the person is in one of the groups; else an SQL that
// returns nothing.
QString PersonelDetaySQL(TDatalar &d, const QString &tablo, const QString &siralama,
                         const TAktifKullanici::GrupListesi &liste, int personelId);

// The personnel column and code table of a grouping column number 1..7 (empty otherwise).
QString GruplamaAlani(int gruplamaTipi);
QString GruplamaTablosu(int gruplamaTipi);

// The [Database] connection settings of an Ayarlar.ini (defaults: localhost, personel, root,
// the built-in password, 3306).
struct DbSettings;
DbSettings VeritabaniAyarlariOku(const QString &ayarlarDosyasi);
