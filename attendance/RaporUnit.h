#pragma once
#include "attendance/KayitliSecim.h"
#include "attendance/RaporDeposu.h"
#include "attendance/RaporMotoru.h"
#include "platform/ui/FormBase.h"

#include <QMap>
#include <QPointer>
#include <QRect>
#include <functional>

class BackgroundRunner;
class QAction;
class QMenu;
class QPushButton;
class QScrollArea;
class QTimer;
class RaporGoruntuleyici;
class QToolButton;
class QVBoxLayout;
class RaporMesgulDialogu;
class TMailAdresSecimForm;
class TOzlukRaporForm;
class TPuantajHesapForm;
class TRaporSecimForm;

// "Raporlar": the report scripts under Raporlar in a bar of groups, listed again at every show;
// a click asks for the report's parameters, runs the script on the PHP engine's thread and
// shows its HTML; from there the report is saved, previewed and printed, copied or mailed.
// Created once and kept for the program run (the remembered choice and the last report stay).
class TRaporForm : public FormBase
{
    Q_OBJECT
public:
    // `baglanti`: the program's named connection (users, addresses and the scripts' settings).
    explicit TRaporForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));
    ~TRaporForm() override;

    bool IlkGosterim = true;      // not shown yet: placed over the home page at the first show
    bool RaporGosterildi = false; // a report was displayed: the preview is allowed
    QString AlanDosyasi;          // payroll-field layout of the last payroll report clicked
    QString GorunenHtml;          // the viewer's current HTML text
    RaporMotoru *Motor;           // its SonRaporCiktisi is the last report displayed

    // Where scripts are looked for and the mail settings read (the program's by default).
    QString ProgramKlasoru;
    QString OtoMailIni;

    QWidget *UstPanel;
    QPushButton *PuantajButon, *KaydetButon, *OnIzlemeButon;
    QScrollArea *RaporBar;
    QToolButton *GenelRaporGrup, *HesapRaporGrup, *OzelRaporGrup, *RaporTestGrup, *AccessRaporGrup, *YemekhaneRaporGrup;
    QToolButton *OzlukRaporItem;
    RaporGoruntuleyici *html;
    QMenu *HtmlMenu;
    QAction *Kopyala1, *EPostaGnder1, *AnaSayfayaKopyala1;

    // Lists the scripts again (every show does).
    void RaporlariListele();
    const RaporListesi &Liste() const { return m_liste; }
    // The captions of a group's items as the bar shows them, and the groups shown in order.
    QStringList GrupOgeleri(RaporGrubu grup) const;
    QList<RaporGrubu> GorunenGruplar() const;
    QToolButton *RaporDugmesi(const QString &baslik) const;
    bool calisiyor() const;

    // Handlers, also for tests.
    void RaporaTikla(const RaporOgesi &oge);
    void PuantajButonClick();
    // "Personel Özlük Raporu": its report goes into the viewer (not into SonRaporCiktisi).
    void OzlukRaporItemClick();
    void KaydetButonClick();
    void OnIzlemeButonClick();
    void Kopyala1Click();
    void EPostaGnder1Click();
    void AnaSayfayaKopyala1Click();

    // "Puantaj Hesaplama" prepared from the remembered choice.
    static void PuantajFormunuHazirla(TPuantajHesapForm &form, const TKayitliSecim &kayitli);

    // The dialogs a run and a mail open (modally by default); tests answer them instead.
    static std::function<bool(TRaporSecimForm &)> parametreSecimi;
    static std::function<bool(TMailAdresSecimForm &)> adresSecimi;
    // How the personnel-file report is shown (modally by default): true when it made a report.
    static std::function<bool(TOzlukRaporForm &)> ozlukRaporu;
    // Set by the main window: its home-page viewer in screen coordinates, and loading a text
    // into it.
    static std::function<QRect()> anaSayfaAlani;
    static std::function<void(const QString &)> anaSayfayaKopyala;

signals:
    // A run ended (displayed, cancelled or failed).
    void raporBitti();
    // A mail command ended; false when it failed or was stopped.
    void postaBitti(bool tamam);

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Grup {
        QWidget *panel = nullptr;
        QToolButton *baslik = nullptr;
        QWidget *govde = nullptr;
        QVBoxLayout *duzen = nullptr;
    };
    QToolButton *grupKur(RaporGrubu grup, QVBoxLayout *bar);
    void calismaBasladi(bool durumGoster);
    void calismaBitti(const RaporSonucu &sonuc);

    QString m_baglanti;
    RaporListesi m_liste;
    QMap<RaporGrubu, Grup> m_gruplar;
    QVBoxLayout *m_barDuzen = nullptr;
    QList<QToolButton *> m_ogeler;
    RaporMesgulDialogu *m_mesgul;
    BackgroundRunner *m_posta;
    QPointer<TOzlukRaporForm> m_ozluk; // the personnel-file report while its rows are read
};
