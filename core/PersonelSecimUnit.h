#pragma once
#include "platform/ui/FormBase.h"
#include "platform/ui/KodSecimListesi.h"

#include <QList>
#include <QStringList>
#include <functional>

class DataGrid;
class DatasetModel;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TDatalar;

// The one dialog with which screens pick the persons they work on. It shows the persons the
// logged-in user may see (the rows of the personnel dataset), narrowed by its filters or by the
// picked rows, and hands back the persons shown when "Tamam" is pressed. The persons are read by
// a dataset of the dialog's own: its filters go into that dataset's SQL, so a list of thousands
// narrows at once, and the shared dataset is never touched.
class TPersonelSecimForm : public FormBase
{
    Q_OBJECT
public:
    explicit TPersonelSecimForm(QWidget *parent = nullptr, TDatalar *datalar = nullptr);

    // 0: PersonelListesi is an id list for "in" ("('12','15')", "('')" for none);
    // 1: card numbers as integers joined by "," (empty for none).
    int ListeTipi = 0;
    QString PersonelListesi;
    // The same result as numbers: the ids of the persons, and their card numbers (0 where a card
    // number is not a whole number), in grid order.
    QList<qint64> PersonelIdleri;
    QList<qint64> KartNolari;

    QLineEdit *AraEdit = nullptr;
    QComboBox *KartindanEdit = nullptr;
    QComboBox *KartinaEdit = nullptr;
    TKodSecimListesi *GrupBox = nullptr, *SirketBox = nullptr, *DepartmanBox = nullptr, *BolumBox = nullptr,
                     *DigerKod1Box = nullptr, *DigerKod2Box = nullptr, *DigerKod3Box = nullptr;
    DataGrid *tv_Personel = nullptr;
    QPushButton *TamamButon = nullptr;
    QPushButton *IptalButon = nullptr;

    // Ids of the persons the grid shows, in its order.
    QList<qint64> gorunenIdler();
    // The persons of the dialog (what the grid shows).
    DatasetModel *kisiler() const { return m_personel; }

    // The caller's whole use: open modally, copy the result on OK. False when cancelled.
    static bool sec(QWidget *parent, int listeTipi, QString *liste, QList<qint64> *idler = nullptr);

    // The result texts, built from integers.
    static QString IdListesi(const QList<qint64> &idler);
    static QString KartListesi(const QList<qint64> &kartlar);

public slots:
    void Filtrele();
    void SatirCiftTiklandi();
    void ListeyiHazirla();
    void TamamButonClick();

private:
    TDatalar *m_d;
    DatasetModel *m_personel = nullptr; // the persons, filtered
    DatasetModel *m_kartlar = nullptr;  // the same persons for the card pickers, never filtered
};

// The instance while a caller has the dialog open.
extern TPersonelSecimForm *PersonelSecimForm;

// The one entry through which screens let the user pick persons (the dialog above), which tests
// and unattended runs can answer instead of a window (like Mesaj::setInterceptor):
//
//   QString liste;                    // "('12','15')" (ListeTipi 0) or "1001,1002" (1)
//   QList<qint64> idler;              // the same persons' ids
//   if (PersonelSecimi::sec(this, 0, &liste, &idler)) ...
//
//   PersonelSecimi::setInterceptor([](const PersonelSecimi::Istek &) {
//       return PersonelSecimi::Sonuc{true, {12, 15}, {}};
//   });
namespace PersonelSecimi {
struct Istek {
    int listeTipi = 0;
};
struct Sonuc {
    bool tamam = false;    // "Tamam" pressed
    QList<qint64> idler;   // the persons chosen
    QList<qint64> kartlar; // their card numbers (for ListeTipi 1)
};
// Clears the outputs, opens the dialog modally (or asks the interceptor) and on "Tamam" fills
// them; false when cancelled.
bool sec(QWidget *parent, int listeTipi, QString *liste, QList<qint64> *idler = nullptr);
using Interceptor = std::function<Sonuc(const Istek &)>;
void setInterceptor(Interceptor interceptor);
} // namespace PersonelSecimi
