#pragma once
// The fingerprint templates that the desk enrolment stores for a person: which fingers of a
// template kind are stored, and storing one enrolled finger. A person is reached by the card
// number, which is the `PersonelNo` of his terminal-user row in `cihaz_personel`; templates hang
// on that row's `id` in `cihaz_parmakizi`. No widgets and no messages: callers get bool + error.
#include <QSqlDatabase>
#include <QString>
#include <array>

// What the enrolment screen knows of its person for one template kind.
struct ParmakiziKisisi {
    qint64 id = -1;                 // `cihaz_personel.id`, -1 until known
    bool satirYok = false;          // the person has no `cihaz_personel` row yet
    std::array<bool, 10> kayitli{}; // a template of the kind is stored for finger n
};

namespace ParmakiziKayitDeposu {

// Template kinds: 2 for the engine's algorithm 10, 1 for algorithm 9.
inline int SablonTipi(bool surum10)
{
    return surum10 ? 2 : 1;
}

// The person's row and stored fingers of kind `tip`. A card number of 0 reads nothing.
bool KisiOku(QSqlDatabase db, int kartNo, int tip, ParmakiziKisisi *kisi, QString *hata = nullptr);

// Stores the template text of finger `parmak` (0..9) of kind `tip`: a finger stored before gets
// the new text, another one a new row; a person without a terminal-user row gets one first, once.
// All in one transaction: on failure nothing is stored and `kisi` is left as it was.
bool SablonKaydet(QSqlDatabase db, int kartNo, int parmak, int tip, const QString &metin, ParmakiziKisisi *kisi,
                  QString *hata = nullptr);

// The progress line of a scan: `kalanArtiBir` is the scans still to come plus one, `kalite`
// non-zero when the scan was poor.
QString DurumMetni(int kalanArtiBir, int kalite);

} // namespace ParmakiziKayitDeposu
