#pragma once
// The bounds the steps of the log import keep, in one place so that every step names its rows
// the same way. For the import's own files (terminals/import/ and TransferDeposu.cpp) only.
#include <QLoggingCategory>

// Reruns of the writers side by side after lock conflicts (a cluster's certification failures
// among them), as the database layer logs those of its transactions.
Q_DECLARE_LOGGING_CATEGORY(lcAktarim)

namespace AktarimSinirlari {
// Values per IN list: well below the server's bind limit.
constexpr int kInListesi = 1000;
// Keys per list beside other writers: below the size from which the server turns a list into
// a table joined by a scan, which could read (and wait for) other writers' rows.
constexpr int kNoktaListesi = 500;
// The fewest card texts a writer is given to look up at the start of a run (one statement's
// list, see KartSahipleriniYukle): fewer texts go to fewer writers.
constexpr int kKartParcasi = 1000;
// Keys (person and day) per key search beside other writers; see TransferDeposu::grubuAra.
constexpr int kEnCokAralik = 2000;
// A writer's batch holds at least this many rows per person of its own (about a week of an
// entry and an exit a day): a batch also searches the two days before its first day and the day
// after its last, so a batch of less than a day of its persons' punches (a large workforce
// shared among a few writers) would read several movements per row it imports.
constexpr int kKisiBasinaSatir = 12;
// A run of at least this many rows is shared out among writers when the machine decides.
constexpr int kYanYanaEnAz = 10000;
constexpr int kEnCokYazici = 8;
// Connections that read the waiting rows of a large table side by side, a range of ids each.
constexpr int kOkuyucu = 4;
// Rows per write statement at the start of a run, and the fewest it is halved to.
constexpr int kIlkSatirSiniri = 5000;
constexpr int kEnAzSatirSiniri = 250;
} // namespace AktarimSinirlari
