#pragma once
// For the tests that follow punches to the movements: the main program's import as "Bilgileri
// Programa Aktar" runs it (the transfer file and the transfer rows), and the movements' entries
// it made. Header only: the tests that use it link the terminals library.
#include "terminals/TransferUnit.h"
#include "tests/support/TestDatabase.h"

#include <QSqlDatabase>
#include <QStringList>

// Persons 1..n of the day-shift workplace, person i with card 1000+i (padded to `kartGenislik`
// digits when given); the error of the first insert that failed, else empty.
inline QString kisilerEkle(QSqlDatabase db, int n, int kartGenislik = 0)
{
    QString e;
    for (int i = 1; i <= n && e.isEmpty(); ++i)
        Db::exec(db,
                 "insert into personel (ID, KartNo, Adi, Soyadi, HesapGrupKodu, Kurum, GirisTarihi) "
                 "values (?, ?, 'Ad', 'Soyad', 1, 3, '2024-01-01')",
                 {i, QString::number(1000 + i).rightJustified(kartGenislik, QLatin1Char('0'))}, &e);
    return e;
}

// The import, to its end; false when it could not run or did not end.
inline bool hareketlereAktar()
{
    TTransferForm f;
    f.show();
    return f.VeritabaninaIsle() && f.bekle(60000);
}

// Every movement's entry as "person yyyy-mm-dd hh:mm", sorted.
inline QStringList girisHareketleri(QSqlDatabase db)
{
    QStringList h = queryRows(db, "select PersonelID, Tarih, TIME_FORMAT(GirisSaat, '%H:%i') from hareketler");
    h.sort();
    return h;
}

// Transfer rows the import left (rejected, with their error number).
inline QStringList kalanTransferSatirlari(QSqlDatabase db)
{
    return queryRows(db, "select KartNo, Tarih, Saat, HataNo from transfertable");
}
