#pragma once
#include "core/app/Baslangic.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QLabel;
class RaporGoruntuleyici;
class QTimer;
class QVBoxLayout;

// The switches of the program settings that the main window shows. Start-up fills it from
// the settings before the window is created.
struct AnaFormAyarlari {
    QString ProgramBasligi = VarsayilanProgramBasligi; // window caption
    QString ProgramVersiyonu = QStringLiteral(RV_PROGRAM_VERSION);
    bool YemekhaneModulu = false;   // [Yemekhane] YemekHane
    int YemekhaneVeriTransferi = 0; // [Yemekhane] VeriTransferi: above 0 shows the cafeteria transfer item
    bool AccessModulu = false;      // [AccessKontrol] AccessKontrol
    bool OrvanGoster = true;        // attendance screens shown
    bool YillikizinHesapla = false; // shows the two annual-leave items
    QString HareketRaporAdi;        // not empty: shows the movement report button
    bool TopluHareketDegistir = false; // shows the movement-editing menu entry
    bool SMSModulu = false;         // the message-plan module is present
};

// The navigation groups shown once the user is in, in their order, by the module switches.
QStringList navGrupDuzeni(bool yemekhaneModulu, bool accessModulu, bool orvanGoster);

// The main window: navigation groups, menus, large buttons, status bar and the home page.
// Every command is one action of the action list (object name = command name), shared by its
// navigation item, menu entry and button, so a caption, visibility or enabled state is set
// once. A command stays disabled until its screen is bound with islemBagla().
class TAnaForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TAnaForm(const AnaFormAyarlari &ayarlar = AnaFormAyarlari(), QWidget *parent = nullptr);
    ~TAnaForm() override;

    // Shows at once what the switches decide (caption, optional items and buttons).
    void ayarlariUygula(const AnaFormAyarlari &ayarlar);
    const AnaFormAyarlari &ayarlar() const { return m_ayarlar; }

    // The login of the first show and of the change-user command: answers false when the
    // user cancelled, which ends the program at the first show.
    using GirisKancasi = std::function<bool(TAnaForm &)>;
    void setGirisKancasi(GirisKancasi kanca);
    // Run at every activation: switches on the scheduler's timer.
    using ZamanlayiciKancasi = std::function<void(TAnaForm &)>;
    void setZamanlayiciKancasi(ZamanlayiciKancasi kanca);
    // Run at the first activation when the message-plan module is present: creates the
    // message-plan form (and switches its timer on when sending is on). It lives as long as
    // the program; the window opens it modally from its command.
    using MesajPlanKancasi = std::function<QWidget *(TAnaForm &)>;
    void setMesajPlanKancasi(MesajPlanKancasi kanca);
    QWidget *mesajPlanFormu() const { return m_mesajPlanFormu; }

    // The action of a command by name ("PersonelAC", "CikisAC", ...), or null.
    QAction *islem(const QString &ad) const;
    QList<QAction *> islemler() const;
    // Binds a command to what it does and enables it.
    void islemBagla(const QString &ad, std::function<void()> calistir);

    // Status bar panels: 0 user, 1 database, 2 version, 3 company, 4 telephone.
    void setPanelMetni(int panel, const QString &metin);
    QString panelMetni(int panel) const;

    QWidget *navGrup(const QString &ad) const;
    // Object names of the navigation groups shown, in their order.
    QStringList gorunenNavGruplari() const;
    RaporGoruntuleyici *html() const { return m_html; }
    QTimer *yedeklemeTimer() const { return m_yedeklemeTimer; }
    QTimer *yedekGeriAlTimer() const { return m_yedekGeriAlTimer; }
    bool girisIptalEdildi() const { return m_girisIptal; }

    // Ends the program without the exit question (a cancelled or failed login).
    void programiSonlandir();

    // The help document: the first of the known help files that exists, or empty.
    static QString yardimDosyasi();

    // First show: login, panels, home page, groups. Run once by the first showEvent.
    void FormShow();
    // Each activation: scheduler timer, message-plan form once.
    void FormActivate();

    // The refusal of a screen to the logged-in user ("Yetkisiz Kullanıcı").
    void Yetkisiz();

public slots:
    void YardimAC();
    void KullaniciDegistir();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    QAction *yeniIslem(const QString &ad, const QString &baslik);
    void menuleriKur();
    void navBarKur(QWidget *alan);
    void butonlariKur();
    void anaSayfaYukle();
    void mesajPlanAc();

    AnaFormAyarlari m_ayarlar;
    QObject *m_islemListesi = nullptr;
    QHash<QString, QAction *> m_islemler;
    QHash<QString, QMetaObject::Connection> m_baglantilar;
    QWidget *m_navIcerik = nullptr;
    QVBoxLayout *m_navDuzen = nullptr;
    QHash<QString, QWidget *> m_navGruplari;
    QList<QLabel *> m_paneller;
    RaporGoruntuleyici *m_html = nullptr;
    QTimer *m_yedeklemeTimer = nullptr;
    QTimer *m_yedekGeriAlTimer = nullptr;

    GirisKancasi m_giris;
    ZamanlayiciKancasi m_zamanlayici;
    MesajPlanKancasi m_mesajPlan;
    QPointer<QWidget> m_mesajPlanFormu;
    bool m_mesajPlanKuruldu = false;
    bool m_gosterildi = false;
    bool m_girisIptal = false;
    bool m_soruSorulmaz = false;
};
