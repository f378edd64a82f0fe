#pragma once
#include "transfer/BaglantiKanal.h"
#include "transfer/CihazIsListesi.h"
#include "transfer/PersonelIsi.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <vector>

// The run of a personnel job over the ticked terminals, without a window: one slot and one
// worker (TBaglantiKanal) per ticked terminal, and the progress step that the selection
// window's timer runs every half second (percentages and connection states into
// cihaz_liste, and the end of the run once every worker has finished). Also the statements
// the selection window runs on the terminal list.
namespace rl {

// Modes of the selection window.
enum CihazSecimModu { CihazSec = 0, PersonelGonder = 2, PersonelSil = 3, MesajGonder = 4 };

class CihazSecimMotoru
{
public:
    explicit CihazSecimMotoru(QSqlDatabase db);
    // Cancels a run still going and waits for its workers.
    ~CihazSecimMotoru();
    CihazSecimMotoru(const CihazSecimMotoru &) = delete;
    CihazSecimMotoru &operator=(const CihazSecimMotoru &) = delete;

    static QString ListeSql() { return QStringLiteral("select * from cihaz_liste order by CihazNo"); }

    // Every terminal's job state is emptied (the window opens with it).
    bool DurumlariTemizle(QString *hata = nullptr);
    // The popup of the list: tick every terminal, none, or the others.
    bool TumunuSec(QString *hata = nullptr);
    bool TumunuKaldir(QString *hata = nullptr);
    bool DigerleriniSec(QString *hata = nullptr);

    // Starts the job of mode 2 (send), 3 (delete) or 4 (message) on every ticked terminal, in
    // CihazNo order: each gets its slot, TransferDurum 0 and SiraNo = the slot's index, and its
    // worker. False, with nothing started, for an empty person list, another mode, a run still
    // going or a list that does not read.
    bool Baslat(int mod, std::shared_ptr<const PersonelIsGirdisi> girdi, QString *hata = nullptr);
    bool Calisiyor() const { return m_calisiyor; }
    // One step of the progress timer: the percentages that grew and the connection states
    // that became known go into cihaz_liste. True when every worker has finished: then the
    // workers are ended, the terminals disconnected and the slots freed.
    bool Denetle(QString *hata = nullptr);
    // Every worker stops before its next person.
    void Iptal();

    const CihazIsListesi &Slotlar() const { return m_slotlar; }
    // The worker of a slot (null for a terminal whose connection kind has none).
    const TBaglantiKanal *Kanal(int slotIndex) const;

    // (progress + 1) / persons as a whole percent, halves to even; 0 without persons.
    static int Yuzde(int ilerleme, int personelSayisi);

private:
    void Bitir();

    QSqlDatabase m_db;
    std::shared_ptr<const PersonelIsGirdisi> m_girdi;
    CihazIsListesi m_slotlar;
    std::vector<std::unique_ptr<TBaglantiKanal>> m_kanallar; // by slot index
    std::vector<int> m_yazilanDurum;                         // BaglantiDurum written per slot
    bool m_calisiyor = false;
};

} // namespace rl
