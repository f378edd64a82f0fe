#pragma once
#include "platform/ui/FormBase.h"

#include <QString>
#include <functional>

class BackgroundRunner;
class DataGrid;
class DatasetModel;
class DateEdit;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class RaporGoruntuleyici;
class RaporMesgulDialogu;
class RaporMotoru;
struct RaporSonucu;
class TMailAdresSecimForm;

// "Hareket Rapor Form" (the main window's "Hareketler"): the movement report script named in the
// settings ("Raporlar\Özel\" + [HareketKontrolRaporForm] RaporAdi), run for a week (or any
// period) over the persons its list shows after the company, department, section, other-code
// and search filters; its HTML is shown in the screen's own viewer, from where it is saved,
// previewed and printed, copied or mailed like a report of the reports screen.
class THareketRaporForm : public FormBase
{
    Q_OBJECT
public:
    explicit THareketRaporForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));
    ~THareketRaporForm() override;

    QString ProgramKlasoru;       // where the script is looked for (the program's folder by default)
    QString RaporAdi;             // the script's file name (HareketRaporAdi by default)
    QString OtoMailIni;           // the mail settings
    bool RaporGosterildi = false; // a report was displayed: the preview is allowed
    QString GorunenHtml;          // the viewer's current HTML text
    RaporMotoru *Motor;           // its SonRaporCiktisi is this screen's last report

    QComboBox *SirketBox, *DepartmanBox, *BolumBox, *DigerKodBox;
    QLineEdit *AraEdit;
    QPushButton *FiltreKaldirButon;
    DataGrid *tv_Personel;
    QWidget *UstPanel;
    QPushButton *RaporCikarButon, *SolButon, *SagButon, *KaydetButon, *OnIzlemeButon;
    DateEdit *TarihindenEdit, *TarihineEdit;
    RaporGoruntuleyici *html;
    QMenu *HtmlMenu;
    QAction *Kopyala1, *EPostaGnder1, *AnaSayfayaKopyala1;

    DatasetModel *kisiler() const { return m_personel; }
    bool calisiyor() const;

    // Handlers, also for tests.
    void Filtrele();
    void FiltreKaldirButonClick();
    void SolButonClick();
    void SagButonClick();
    void RaporCikarButonClick();
    void KaydetButonClick();
    void OnIzlemeButonClick();
    void Kopyala1Click();
    void EPostaGnder1Click();
    void AnaSayfayaKopyala1Click();

    // "Today" of the week buttons and of the first show (the clock's date unless a test sets it).
    static std::function<QDate()> bugun;
    // The address dialog of a mail (modally by default); tests answer it instead.
    static std::function<bool(TMailAdresSecimForm &)> adresSecimi;

signals:
    // A run ended (displayed, cancelled or failed).
    void raporBitti();
    // A mail command ended; false when it failed or was stopped.
    void postaBitti(bool tamam);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void kutulariDoldur();
    void calismaBitti(const RaporSonucu &sonuc);

    QString m_baglanti;
    DatasetModel *m_personel;
    RaporMesgulDialogu *m_mesgul;
    BackgroundRunner *m_posta;
    bool m_gosterildi = false;
};
