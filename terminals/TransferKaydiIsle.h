#pragma once
// Log import engine: the decisions that turn one transfer row (a raw punch) into the entry or
// exit of a movement in `hareketler`, a reason-code leave in `personelizin`, or an error number.
// Everything here is pure: it reads an AktarimDurumu that the store (TransferDeposu) loaded and
// answers a TransferKarari; KarariUygula folds that answer back into the state so that the next
// row sees it exactly as if the rows had been written one by one.
#include "terminals/import/TransferMetinleri.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>
#include <optional>

// Settings the engine reads; the caller fills them from the program settings.
struct AktarimAyarlari {
    // Prefix in front of "transfertable": "" for the program's own database, or a database name
    // followed by a point ("aktarim.") as the settings keep it.
    QString TransferTabloOnEki;
    QString GirisSTR = QStringLiteral("1"); // device key of an entry punch
    QString CikisSTR = QStringLiteral("0"); // device key of an exit punch
    int TransferCihazFiltreTip = 0;         // terminal filter kind, 0 = off
    // Transfer rows decided and written per transaction (of each writer beside others): each
    // batch reads the plans, movements and leaves of its days and of the days around them, so
    // larger batches read less twice; at this size a batch takes about a second.
    int SatirGrubu = 25000;
    // Connections that import a large run side by side, each the punches of its own block of
    // persons (a person's punches never part), each batch after batch on its own
    // (terminals/import/Yazicilar.cpp).
    // 0: by the machine's cores (at most 8) for runs of 10,000 rows or more; 1: the caller's
    // connection alone.
    int Yazicilar = 0;
};

// One row of `transfertable` as read.
struct TransferSatiri {
    qint64 id = 0;
    QString KartNo, Tarih, Saat, GCDurum, CihazNo, NedenKodu;
    int OnayTipi = 0;
};

// One `hareketler` row as the engine sees it. Times are seconds of the day, -1 for NULL.
struct Hareket {
    qint64 id = 0; // stored id, or a negative id for a row created in this batch
    qint64 PersonelID = 0;
    QDate Tarih;
    int GirisSaat = -1;
    std::optional<qint64> GirisCihazID;
    int GirisMudahale = 0;
    int CikisSaat = -1;
    std::optional<qint64> CikisCihazID;
    int CikisMudahale = 0;
    qint64 NedenKodu = 0;
    int GirisTipi = 0;
    int CikisTipi = 0;
};

// One reason-code row of `personelizin` (only rows with NedenIzin 1 are read or written here).
struct Izin {
    qint64 id = 0; // stored id, or negative for a row created in this batch
    qint64 PersonelId = 0;
    QDate Tarih;
    int Basla = 0, Bitis = 0; // seconds of the day
    int GunIciIzin = 0;
    qint64 TatilID = 0;
    QString Aciklama;
    int NedenIzin = 1;
};

struct Kisi {
    qint64 ID = 0;
    QDate GirisTarihi; // invalid reads as "always employed from the start"
    QDate CikisTarihi; // invalid = still employed
    qint64 HesapGrupKodu = 0;
    qint64 FiltreGruplari[8] = {}; // group value per terminal-filter kind 1..7
};

// A shift window (`vardiyalar` joined with its daily shift `gunluk_hesap`).
struct VardiyaPenceresi {
    int Basla = 0, Bitis = 0; // minutes
    qint64 GunlukHesapID = 0;
    int EnErkenGiris = 0; // seconds of the day
    int EnGecCikis = 0;   // minutes
    int VardiyaGun = 0;
    int CikisSaati = 0; // seconds of the day: end of the daily shift
    QString VardiyaAdi;
};

struct VardiyaGrubu {
    int TusKontrol = 0;
    QVector<VardiyaPenceresi> pencereler; // in the order VardiyaGun desc, EnErkenGiris
};

struct HaftalikPlan {
    QDate Tarih;
    qint64 gun[8] = {}; // shift group by ISO weekday 1 (Pazartesi) .. 7 (Pazar)
};

struct NedenKodu {
    qint64 TatilID = 0;
    QString NedenAdi;
    int Tip = 0;
};

// One window of the list of the four days D-2 .. D+1 around a punch (slot 0 .. 3).
struct PencereKaydi {
    VardiyaPenceresi p;
    int TusKontrol = 0;
    int gunSirasi = 0;
};

// What the decisions read: loaded by the store for a batch of rows, kept current by KarariUygula.
struct AktarimDurumu {
    QHash<QString, qint64> kartSahibi; // folded card text -> person with the lowest id
    QHash<qint64, Kisi> kisiler;
    QSet<qint64> puantajGruplari;
    QSet<QPair<qint64, qint64>> cihazFiltresi; // (group value, terminal) allowed for the filter kind
    QHash<QPair<qint64, qint64>, QVector<qint64>> kisiOzelPlanlari; // (person, julian day)
    QHash<QPair<qint64, qint64>, QVector<qint64>> grupOzelPlanlari; // (work group, julian day)
    QHash<qint64, QVector<HaftalikPlan>> haftalikPlanlar;           // work group -> by date ascending
    QHash<qint64, VardiyaGrubu> vardiyaGruplari;
    QHash<qint64, NedenKodu> nedenKodlari;
    QHash<qint64, QVector<Hareket>> hareketler; // person -> movements of the loaded days
    QHash<qint64, QVector<Izin>> izinler;       // person -> reason-code leaves of the loaded days
    qint64 sonGeciciId = 0;                     // last temporary id given to a new row
};

// A change of one movement or leave row: new, or the new state of a loaded row.
struct HareketEtkisi {
    bool yeni = false;
    Hareket h;
};
struct IzinEtkisi {
    bool yeni = false;
    Izin i;
};

struct TransferKarari {
    int hataNo = 0; // 1, 2, 3, 5 or 6: the row is marked; 0: the row is deleted
    QVector<HareketEtkisi> hareketler;
    QVector<IzinEtkisi> izinler;
};

// The person a punched card belongs to (the card as punched, then its leading-zero variants),
// 0 when none. A blank card matches nobody: persons without a card share the empty text.
qint64 KartSahibiBul(const AktarimDurumu &durum, const QString &kart);

// VardiyaPenceresiBul: index in `liste` of the first window of the day slot containing t
// (minutes) with the reference ref (minutes), or -1.
int VardiyaPenceresiBul(const QVector<PencereKaydi> &liste, int gunSirasi, int t, int ref);

// The decision for one transfer row.
TransferKarari TransferKaydiKarari(const TransferSatiri &satir, const AktarimDurumu &durum,
                                   const AktarimAyarlari &ayarlar);

// Applies a decision to the loaded state (new rows get temporary negative ids) and returns it
// with those ids filled in.
TransferKarari KarariUygula(AktarimDurumu &durum, TransferKarari karar);
