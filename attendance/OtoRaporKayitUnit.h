#pragma once
#include "attendance/RaporDeposu.h"
#include "attendance/ZamanlanmisGorevDeposu.h"
#include "platform/ui/FormBase.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimeEdit;

// "Zamanlanmış Rapor Kaydı": one scheduled report: the script, the sending time, the period as
// days before the sending day, and the users it goes to ("Tümü" when none is checked).
// "Kaydet" is OK, "İptal" cancels; Escape does not close it.
class TOtoRaporKayitForm : public FormBase
{
    Q_OBJECT
public:
    explicit TOtoRaporKayitForm(QWidget *parent = nullptr);

    QLabel *RaporAdiLabel, *SaatLabel, *TarihLabel, *TarihBaslaLabel, *TarihBitisLabel, *KullaniciLabel, *TumuLabel;
    QComboBox *RaporAdiEdit;
    QTimeEdit *SaatEdit;
    QSpinBox *TarihBaslaEdit, *TarihBitisEdit;
    QListWidget *KullaniciBox;
    QPushButton *KaydetButon, *IptalButon;

    // The lists: the scripts of "Raporlar" and the program users.
    void RaporlariDoldur(const QList<OtoRaporOgesi> &raporlar);
    void KullanicilariDoldur(const QList<RaporDeposu::Kullanici> &kullanicilar);

    // The dialog's values: nothing chosen, 00:00, 0 and 0, "Tümü" for a new row.
    void Sifirla();
    // A row's values: the entry whose text is the row's title (none when no entry has it) and the
    // users of its list checked.
    void Goster(const OtoRaporKaydi &kayit);
    OtoRaporKaydi Kayit() const;
    // "Tümü" or the checked ids joined by ";".
    QString KullaniciListesi() const;
    void setIsaretli(int id, bool isaretli);

    // "Kaydet": refused, with the reason, while no report is chosen or the period starts after
    // its end.
    void KaydetButonClick();
};
