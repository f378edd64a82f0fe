#pragma once
#include <QSqlDatabase>
#include <QString>

// The rounding tab's actions on a rounding set (yuvarlamalar / yuvarlama_saatler).
namespace Puantaj {

// "Saat Aralıklarını Ekle": generates and inserts the rows of set `setId`. On refusal
// `mesaj` holds the text to show and nothing is inserted; false with `hata` on a database error.
bool YuvarlamaSaatleriEkle(QSqlDatabase db, int setId, int baslaDakika, int bitisDakika, const QString &periyot,
                           const QString &yuvarlamaDakikasi, QString *mesaj, QString *hata = nullptr);
// "Kopya Oluştur": a new set named after the old one with " Yeni" appended, with its rows.
bool YuvarlamaKopyala(QSqlDatabase db, int setId, int *yeniId, QString *hata = nullptr);
// "Tümünü Sil" after the user's Yes: every row of the set.
bool YuvarlamaSaatleriniSil(QSqlDatabase db, int setId, QString *hata = nullptr);

} // namespace Puantaj
