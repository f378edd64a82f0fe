#pragma once
#include "attendance/BordroAlanDeposu.h"
#include "attendance/KayitliSecim.h"
#include "attendance/RaporSecimDeposu.h"
#include "platform/ui/FormBase.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QWidget;

// "Rapor Parametrelerini Seç": the persons, one or two dates, for payroll reports the monthly
// switch and the payroll fields, and the controls a script declares in its header (wide
// dialog). The caller prepares it from the script's header, shows it and, on "Rapor Çıkar",
// takes the choice as the run's variables.
class TRaporSecimForm : public FormBase
{
    Q_OBJECT
public:
    // `baglanti`: the program's named connection (check lists and payroll fields read through it).
    explicit TRaporSecimForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));

    QString PersonelListesi; // as the selection dialog gives it: "('12','15')"
    QString AlanDosyasi = QStringLiteral("RaporGenelBordro.dt");
    TListeTable ListeTable;

    QWidget *AnaPanel, *YanPanel;
    QCheckBox *TumPersonelBox;
    QPushButton *PersonelSecButon;
    QLabel *TarihindenLabel, *TarihineLabel;
    QDateEdit *TarihindenEdit, *TarihineEdit;
    QCheckBox *AylikHesapBox, *SecimSaklaBox;
    QPushButton *BordroAlanButon, *RaporCikarButon;

    // Prepares the dialog for a script: single-date mode, wide dialog with the script's own
    // controls, payroll report with its layout ("Dosyalar\" + AlanDosya). False, with the
    // reason, when a control or the layout cannot be made (the run ends there).
    bool Hazirla(const RaporBasligi &baslik, QString *hata);
    void setTekTarih(bool tekTarih);
    bool TekTarih() const { return m_tekTarih; }
    // Builds the script-declared controls on the side panel (NesneleriAl).
    bool NesneleriOlustur(const QList<NesneTanimi> &nesneler, QString *hata);
    const QList<NesneTanimi> &Nesneler() const { return m_nesneler; }
    // The control of a declared name (null when none was made).
    QWidget *nesne(const QString &ad) const;
    // VarEkleNesneler: the controls' values as script variables, in declaration order.
    QList<NesneDegiskeni> NesneDegiskenleri() const;
    // AlanlariAl on "Dosyalar\" + AlanDosyasi.
    bool AlanlariAl(QString *hata);

    // The remembered choice: preset from it, and stored after "Rapor Çıkar".
    void KayitliSecimdenAl(const TKayitliSecim &k);
    void KayitliSecimeYaz(TKayitliSecim &k) const;
    // "Tüm Personel" or a person list longer than one character.
    bool PersonelSecildi() const;
    // The dialog's part of a run's variables: persons, dates, "Aylık Hesap", the controls, and
    // for a payroll report the fields of the layout file read again.
    bool RaporGirdisi(RaporEkraniGirdisi &g, QString *hata);

    // Handlers, also for tests.
    void TumPersonelBoxClick();
    void PersonelSecButonClick();
    void AylikHesapBoxClick();
    void SecimSaklaBoxClick();
    void AnaPanelClick();
    void BordroAlanButonClick();

protected:
    bool eventFilter(QObject *nesne, QEvent *olay) override;

private:
    void tarihGorunumu();

    QString m_baglanti;
    bool m_tekTarih = false;
    bool m_bordroRaporu = false;
    QList<NesneTanimi> m_nesneler;
    QList<QWidget *> m_nesneWidgetlari; // one per declared control (null where none was made)
};
