#pragma once
// What the imports of Excel sheets share: the date of a cell, and persons found by a card (or registry) number typed in
// a sheet, after one read of the personnel table: by the text as the server's collation compares it (without regard to
// case, trailing blanks ignored), else by its number, so that "00457" finds the card 457.
//
//   KartDizini<Kisi> kartlar;
//   while (q.next()) kartlar.ekle(q.value("KartNo").toString(), kisi);  // in id order
//   if (const Kisi *k = kartlar.bul(hucre)) ...
#include "platform/sheets/Sheet.h"

#include <QDate>
#include <QHash>
#include <QString>

// The date of a cell: a date cell's date, or a text "dd.mm.yyyy" ("d.m.yy" too, years before 1930
// read as 20xx); invalid for anything else.
QDate HucreTarihi(const Sheets::Cell &hucre);

// The text a card number is compared by.
QString KartMetinAnahtari(const QString &metin);
// The number of a text of digits (an optional '+' first), above 0; 0 for anything else.
qint64 KartSayiAnahtari(const QString &metin);

template <class T> struct KartDizini {
    QHash<QString, T> metinle;
    QHash<qint64, T> sayiyla;

    // The first person given a number keeps it; a blank number is never kept.
    void ekle(const QString &deger, const T &kisi)
    {
        if (deger.trimmed().isEmpty())
            return;
        const QString anahtar = KartMetinAnahtari(deger);
        if (!metinle.contains(anahtar))
            metinle.insert(anahtar, kisi);
        if (const qint64 n = KartSayiAnahtari(deger); n && !sayiyla.contains(n))
            sayiyla.insert(n, kisi);
    }
    // The person of a text: by the text, else by its number; null for none (and for a blank text).
    const T *bul(const QString &metin) const
    {
        if (metin.trimmed().isEmpty())
            return nullptr;
        const auto m = metinle.constFind(KartMetinAnahtari(metin));
        if (m != metinle.constEnd())
            return &*m;
        const qint64 n = KartSayiAnahtari(metin);
        const auto s = n ? sayiyla.constFind(n) : sayiyla.constEnd();
        return s != sayiyla.constEnd() ? &*s : nullptr;
    }
};
