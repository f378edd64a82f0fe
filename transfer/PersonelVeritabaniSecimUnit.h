#pragma once
#include "platform/db/DatasetModel.h"
#include "platform/ui/FormBase.h"
#include "transfer/PersonelVeritabaniSecimDeposu.h"

#include <functional>

class DataGrid;
class QLineEdit;
class QPushButton;
class TKodSecimListesi;

// "Personel Seçimi" of the transfer program: persons of the main program's `personel` table,
// narrowed by a search text, a card range and seven code lists. "Tamam" hands back the persons
// shown (or, with several rows selected, the selected ones among them) as ids or card numbers.
// Opened through PersonelVeritabaniSecimi::sec(), which tests can answer instead.
namespace rl {

class TPersonelVeritabaniSecimForm : public FormBase
{
    Q_OBJECT
public:
    explicit TPersonelVeritabaniSecimForm(QWidget *parent = nullptr);

    // 0: answer with ids, 1: with card numbers. Set before showing.
    int SecimTipi = 0;
    // After "Tamam": the integers joined by "," ("" when no row is shown).
    QString SecilenListe;

    // Fills the code lists and reads the persons (the base runs it at the first showing).
    void FormShow();
    // Narrows the list by the search text, the card range and the ticked codes.
    void Filtrele();
    // A double click: the card range becomes the row's card, or is cleared when it already is.
    void SatirCiftTiklandi();
    void TamamButonClick();

    DatasetModel *kisiler() { return &m_personel; }

    QLineEdit *AraEdit = nullptr;
    QLineEdit *KartindanEdit = nullptr;
    QLineEdit *KartinaEdit = nullptr;
    TKodSecimListesi *GrupBox = nullptr, *SirketBox = nullptr, *DepartmanBox = nullptr, *BolumBox = nullptr,
                     *DigerKod1Box = nullptr, *DigerKod2Box = nullptr, *DigerKod3Box = nullptr;
    DataGrid *PersonelGrid = nullptr;
    QPushButton *TamamButon = nullptr;
    QPushButton *IptalButon = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    PersonelSecimFiltresi filtre() const;
    TKodSecimListesi *kodKutusu(int i) const;

    DatasetModel m_personel;
    bool m_acildi = false;
};

} // namespace rl

namespace PersonelVeritabaniSecimi {

// Shows the picker modally; on "Tamam" answers true with its list. Cancelled: false.
bool sec(QWidget *parent, int secimTipi, QString *liste);

// While set, sec() asks the interceptor instead of showing the picker.
using Interceptor = std::function<bool(int secimTipi, QString *liste)>;
void setInterceptor(Interceptor interceptor);

} // namespace PersonelVeritabaniSecimi
