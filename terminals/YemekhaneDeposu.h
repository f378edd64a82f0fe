#pragma once
// The cafeteria settings' work apart from their grids: meal rights of many persons at once, meal
// prices of many persons from a date (the five other-wage columns of `personel_ucretleri`), and
// the ban of cafeteria terminals. Each bulk run is one transaction: all its persons or none, so
// that a run that failed can simply be run again (a second run of rights adds them twice).
#include "core/Tutar.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace YemekhaneDeposu {

using Ilerleme = std::function<bool(int yapilan, int toplam)>; // false: stop (nothing is kept)

// The persons of a bulk run: every person, or those chosen with the personnel picker.
struct KisiSecimi {
    bool tumPersonel = false;
    bool secimVar = false; // the picker answered (its result may be empty)
    QList<qint64> secim;
    // Persons were chosen (a picker that answered nobody still counts: the run does nothing).
    bool secildi() const { return tumPersonel || secimVar; }
};
bool Kisiler(QSqlDatabase db, const KisiSecimi &secim, QList<qint64> *kisiler, QString *hata = nullptr);

// The meals by id and name, in the order of their start times (the meal lists of the screens).
bool Ogunler(QSqlDatabase db, QList<QPair<qint64, QString>> *ogunler, QString *hata = nullptr);

// "Toplu Yemek Hakkı Atama".
struct TopluHakIstegi {
    QDate tarihinden, tarihine;
    qint64 ogunId = 0;
    QString miktar = QStringLiteral("1"); // as typed
    bool haklariSil = false;              // "Atanan yemek haklarını sil"
    KisiSecimi kisiler;
};
// The warning for a request that cannot run (empty: it can), in the screen's order of checks.
QString TopluHakKontrol(const TopluHakIstegi &istek);
// Adds one right per person (no test for an existing one), or with `haklariSil` deletes the
// person's rights of that meal that lie wholly inside the range. Answers the persons done.
bool TopluHakUygula(QSqlDatabase db, const TopluHakIstegi &istek, const QList<qint64> &kisiler, int *yapilan,
                    QString *hata = nullptr, const Ilerleme &ilerleme = {});

// "Yemekhane Toplu Ücret Atama": amounts 1..5 for DigerUcret1..5, each empty when not given.
struct UcretIstegi {
    QDate tarih;
    std::array<std::optional<Tutar>, 5> ucretler;
    KisiSecimi kisiler;
};
QString UcretKontrol(const UcretIstegi &istek);
// Per person: the given prices hold on the date and on every later wage row, other columns kept.
// A row of the date is updated; without one a row of the date is added, carrying the wages of the
// latest earlier row (zeros without one).
bool UcretUygula(QSqlDatabase db, const UcretIstegi &istek, const QList<qint64> &kisiler, int *yapilan,
                 QString *hata = nullptr, const Ilerleme &ilerleme = {});

// The ban commands of a terminal list ("YemekhaneCihazlar" or "Access_Cihazlar"): one terminal
// by its id, or every terminal.
bool CihaziYasakla(QSqlDatabase db, const QString &cihazTablosu, qint64 id, QString *hata = nullptr);
bool TumCihazlariYasakla(QSqlDatabase db, const QString &cihazTablosu, QString *hata = nullptr);
// Whether the terminal lists have the ban menu ([Yemekhane] or [AccessKontrol] Tetik_Tipi).
inline bool YasakMenusuVar(int tetikTipi)
{
    return tetikTipi == 3 || tetikTipi == 4;
}

} // namespace YemekhaneDeposu
