#pragma once
#include <QString>

// Program users' passwords. A stored password is a salted PBKDF2-HMAC-SHA256 record
// "$pbkdf2-sha256$<iterations>$<salt>$<hash>" (salt and hash in base64). Older databases hold
// the password in clear; such a value is still accepted once and then replaced by its record.
namespace Parola {

inline constexpr int VarsayilanTekrar = 600000;

// A new record of the password with a fresh random salt.
QString ozetle(const QString &parola, int tekrar = VarsayilanTekrar);
// True when the stored value is a record made by ozetle.
bool ozetMi(const QString &kayit);
// Checks a typed password against a stored value: a record is recomputed; a clear-text value is
// compared exactly (case-sensitive). An empty stored value matches nothing.
bool dogrula(const QString &parola, const QString &kayit);

// The remembered-login token kept in Ayarlar.ini instead of the password: a MAC of the user keyed
// by a random secret of this machine together with the user's stored record, so it never reveals
// the password, stops working when the password changes, and cannot be made by whoever reads the
// users table alone. Empty when the stored value is not a record or the machine's secret cannot be
// read or made.
QString hatirlamaAnahtari(const QString &kayit, const QString &kullanici);
bool hatirlamaAnahtariMi(const QString &metin);
bool hatirlamaAnahtariDogrula(const QString &anahtar, const QString &kayit, const QString &kullanici);

// The file holding the machine's secret (made on first use, readable by its owner only); by
// default "Rostervale/hatirlama.anahtar" in the user's configuration folder. Tests point it
// elsewhere.
QString makineSirriDosyasi();
void setMakineSirriDosyasi(const QString &dosya);

// Overwrites the text's characters before it is released.
void sil(QString &metin);

} // namespace Parola
