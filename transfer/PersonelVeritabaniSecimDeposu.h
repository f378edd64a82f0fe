#pragma once
#include "platform/db/DatasetModel.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>

// The SQL of the personnel picker "Personel Seçimi": the persons of the main program's
// `personel` table, the code lists that narrow them, and the answer handed to the caller.
namespace rl {

// The seven code lists of the picker, in the order shown.
enum PersonelKodListesi { HesapGrubu, Sirket, Departman, Bolum, DigerKod1, DigerKod2, DigerKod3, KodListesiSayisi };

// What narrows the list: the search text, a card range (both ends or none), the ticked codes
// of each list (none ticked: "Tümü") and, at "Tamam" with several rows selected, their cards.
struct PersonelSecimFiltresi {
    QString ara;
    QString kartindan, kartina;
    std::array<QList<qint64>, KodListesiSayisi> kodlar;
    QStringList seciliKartlar;
};

using KodListeleri = std::array<QList<QPair<qint64, QString>>, KodListesiSayisi>;

class PersonelVeritabaniSecimDeposu
{
public:
    explicit PersonelVeritabaniSecimDeposu(QSqlDatabase db) : m_db(std::move(db)) {}

    // The persons, in card order, with the columns the picker uses (no photographs).
    static QString PersonelSql();
    // The filters of the picker's dataset; every condition must hold.
    static QList<DatasetModel::SqlFilter> Filtreler(const PersonelSecimFiltresi &f);
    // The caller's answer from every row the dataset gives: `ID` (mode 0) or `KartNo` (mode 1),
    // each as an integer (0 when not a number), joined by ","; empty when there is no row.
    static QString SecilenListe(int secimTipi, DatasetModel &kisiler);

    // Work groups ("GrupAdi"), companies, departments, sections and other codes 1..3 ("Adi").
    bool KodListeleriniOku(KodListeleri *listeler, QString *hata = nullptr);

private:
    QSqlDatabase m_db;
};

} // namespace rl
