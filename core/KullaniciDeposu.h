#pragma once
// What the program-user screen and its two profile editors read and write: the users (never
// their stored passwords), the group rights of one user by grouping column, the profiles and
// the rules that enable a profile's boxes.
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <array>

class DatasetModel;
class IniFile;

namespace KullaniciDeposu {

// ---- Users ------------------------------------------------------------------------------------

// Prepares a dataset on `kullanicilar` for the user screen. Its `Parola` field never holds the
// stored password: it reads empty, and a text typed into it is the user's new password, which
// the post stores as a salted slow hash (an empty field leaves the stored one alone). A new user
// starts with the column defaults: profile 0 (full rights), rights on all groups, grouping 0.
// A post is refused for an empty name or a name another user has (the login finds users by name).
// A deleted user's group rights go with the user; the logged-in user cannot be deleted.
void KullaniciTablosuHazirla(DatasetModel &kullanicilar);

// ---- Group rights of one user ---------------------------------------------------------------

// The grouping a user's group rights go by: the stored number when it is 1..7, companies (1)
// for any other value.
int EtkinGruplama(int gruplamaTipi);

// The items of the grouping list: 1 "Şirket/Kurum Bazında" .. 7 "Hesap Grubu Bazında"; items 4-6
// take the title of their free code list when it is set ("<title> Bazında", 38 characters).
QList<QPair<int, QString>> GruplamaSecenekleri(const std::array<QString, 3> &digerKodBasliklari);

// The caption of the group-name column for a grouping: companies, departments, sections and work
// groups from the language file (section KullaniciForm; "Şirket", "Departman", "Bölüm",
// "Hesap Grubu" without one); the free code lists by their title, else the language file's
// ("Diğer Kod 1" ..).
QString GrupBasligi(int gruplamaTipi, const std::array<QString, 3> &digerKodBasliklari, const IniFile *dil);

// Opens `grup` on one row per group of the grouping's code table with the profile the user has
// there: fields ID (the group's id), KullaniciGrupID, KullaniciID, GrupTipi, GrupID, Aciklama
// (the group's name) and YetkiID. Posting a row gives the user that profile in that group (one
// assignment per user and group: the latest choice stands).
bool GrupTablosuAc(DatasetModel &grup, int kullaniciId, int gruplamaTipi, QString *hata = nullptr);

// Writes the grouping column of a user.
bool GruplamaYaz(QSqlDatabase db, int kullaniciId, int gruplamaTipi, QString *hata = nullptr);

// Gives a user one group-right profile in one group, replacing what the user had there.
bool KullaniciGrupYetkisiYaz(QSqlDatabase db, int kullaniciId, int grupTipi, int grupId, int yetkiId,
                             QString *hata = nullptr);

// Leaves one assignment per user, grouping and group: the newest, the one the login reads.
// `silinen` gets the number of rows removed.
bool MukerrerGrupYetkileriniSil(QSqlDatabase db, int *silinen = nullptr, QString *hata = nullptr);

// ---- Profiles -------------------------------------------------------------------------------

enum class ProfilTuru { Program, Personel };

// A box of a profile editor: its column, caption and tag. Tag 0 is "Tam Yetkili" itself; tag 1
// boxes are usable when the profile is not a full-rights one; higher tags also need their
// parent box (etiketEbeveyni) ticked.
struct YetkiKutusu {
    const char *sutun;
    const char *baslik;
    int etiket;
};
// The boxes of a profile kind in the order the editor shows them.
const QList<YetkiKutusu> &YetkiKutulari(ProfilTuru tur);
// The column of the parent box of a tag ("" for tags 0 and 1).
QString EtiketEbeveyni(ProfilTuru tur, int etiket);
// Whether a box of this tag can be used, with "Tam Yetkili" and the tag's parent box as given.
bool KutuKullanilabilir(int etiket, bool tamYetkili, bool ebeveynIsaretli);

// Prepares a dataset on the profiles of a kind (yetki_program, yetki_personel), by id. A new
// profile starts as the table makes it: full rights, every other box off. A profile that users
// hold cannot be deleted: they would lose their rights unseen (a user whose program profile is
// gone opens no screen, not even this one).
void ProfilTablosuHazirla(DatasetModel &profiller, ProfilTuru tur);

// How many users hold a profile: a program profile as theirs, a group-right profile in a group
// of the grouping their rights go by (assignments kept under another grouping do not count).
int ProfiliKullananSayisi(QSqlDatabase db, ProfilTuru tur, const QVariant &profilId, QString *hata = nullptr);

// What the program-profile list says for a user whose profile is not among the profiles.
QString ProgramYetkisiYokMetni(const QVariant &profilId);

} // namespace KullaniciDeposu
