#pragma once
#include "attendance/RaporDeposu.h"
#include "platform/ui/FormBase.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Rapor Gönderilecek Adresler": the program users to mail a report to, and one more address
// typed freely. "Gönder" is OK, "Kapat" cancels.
class TMailAdresSecimForm : public FormBase
{
    Q_OBJECT
public:
    explicit TMailAdresSecimForm(QWidget *parent = nullptr);

    QLabel *KullaniciLabel, *AdresLabel;
    QListWidget *KullaniciBox;
    QLineEdit *AdresEdit;
    QPushButton *GonderButon, *KapatButon;

    // One checkable entry per user: the name shown, the id kept.
    void KullanicilariDoldur(const QList<RaporDeposu::Kullanici> &kullanicilar);
    void setIsaretli(int id, bool isaretli);
    // The check list's text: the checked users' ids joined by ";", "Hiçbiri" when none.
    QString KullaniciListesi() const;
};
