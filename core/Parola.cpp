/*
 * Hashes passwords with PBKDF2-HMAC-SHA256 from OpenSSL into a text record of prefix, iteration
 * count, base64 salt and base64 hash separated by '$'. It also checks a typed password against
 * such a record, or against a record that is not a hash. A "remember me" key is an HMAC-SHA256
 * over the user name, keyed by a per-machine secret followed by the user's record. So the key
 * stops matching once the record changes. The secret file's path is kept under a mutex and can be
 * redirected with setMakineSirriDosyasi.
 */
#include "core/Parola.h"

#include "platform/files/TextFile.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QStandardPaths>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

const QString OzetOnEki = QStringLiteral("$pbkdf2-sha256$");
const QString AnahtarOnEki = QStringLiteral("$hatirla$");
constexpr int TuzBoyu = 16;
constexpr int OzetBoyu = 32;

// An empty result means the derivation failed. Callers treat that as failure, and esit never
// matches an empty value.
QByteArray turet(const QByteArray &parola, const QByteArray &tuz, int tekrar, int boy)
{
    QByteArray cikti(boy, '\0');
    if (PKCS5_PBKDF2_HMAC(parola.constData(), int(parola.size()), reinterpret_cast<const unsigned char *>(tuz.constData()),
                          int(tuz.size()), tekrar, EVP_sha256(), boy, reinterpret_cast<unsigned char *>(cikti.data())) != 1)
        return {};
    return cikti;
}

bool esit(const QByteArray &a, const QByteArray &b)
{
    // CRYPTO_memcmp takes the same time whatever bytes differ. Unequal sizes or empty input return
    // false at once.
    return a.size() == b.size() && !a.isEmpty() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

void sil(QByteArray &b)
{
    // The bytes are overwritten before clear releases them.
    if (!b.isEmpty())
        OPENSSL_cleanse(b.data(), size_t(b.size()));
    b.clear();
}

struct Kayit {
    int tekrar = 0;
    QByteArray tuz, ozet;
};

// Accepts only the hash prefix followed by exactly three '$'-separated parts. The count must parse
// and be above 0, the salt must not be empty, and the hash must decode to 32 bytes. For example, a
// count part of "0" is rejected.
bool coz(const QString &metin, Kayit *k)
{
    if (!metin.startsWith(OzetOnEki))
        return false;
    const QStringList p = metin.mid(OzetOnEki.size()).split(QLatin1Char('$'));
    if (p.size() != 3)
        return false;
    bool ok = false;
    k->tekrar = p[0].toInt(&ok);
    k->tuz = QByteArray::fromBase64(p[1].toLatin1());
    k->ozet = QByteArray::fromBase64(p[2].toLatin1());
    return ok && k->tekrar > 0 && !k->tuz.isEmpty() && k->ozet.size() == OzetBoyu;
}

constexpr int SirBoyu = 32;

QMutex s_sirKilidi;
QString s_sirDosyasi;

// The machine's secret: read from its file, or made and saved there the first time.
QByteArray makineSirri()
{
    const QString dosya = Parola::makineSirriDosyasi();
    QByteArray sir;
    if (QFileInfo::exists(dosya)) {
        // An existing secret that cannot be read or is not 32 bytes gives an empty result; it is
        // not replaced with a new one.
        if (!readFile(dosya, &sir) || sir.size() != SirBoyu)
            sil(sir);
        return sir;
    }
    sir.resize(SirBoyu);
    // A new secret is kept only if the random bytes, the folder and the atomic save all succeed.
    // Otherwise it is wiped, and the empty result turns off remember-me keys.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(sir.data()), SirBoyu) != 1 ||
        !makeFolder(QFileInfo(dosya).absolutePath()) || !saveFileAtomically(dosya, sir))
        sil(sir);
    return sir;
}

} // namespace

namespace Parola {

QString makineSirriDosyasi()
{
    QMutexLocker k(&s_sirKilidi);
    // The default path is worked out once, on first use, unless setMakineSirriDosyasi set one
    // before.
    if (s_sirDosyasi.isEmpty())
        s_sirDosyasi = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                           .filePath(QStringLiteral("Rostervale/hatirlama.anahtar"));
    return s_sirDosyasi;
}

void setMakineSirriDosyasi(const QString &dosya)
{
    QMutexLocker k(&s_sirKilidi);
    s_sirDosyasi = dosya;
}

QString ozetle(const QString &parola, int tekrar)
{
    QByteArray tuz(TuzBoyu, '\0');
    // A fresh 16-byte salt is drawn for every hash. Failed random bytes or a failed derivation
    // return an empty string.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(tuz.data()), TuzBoyu) != 1)
        return {};
    QByteArray p = parola.toUtf8();
    QByteArray ozet = turet(p, tuz, tekrar, OzetBoyu);
    ::sil(p);
    if (ozet.isEmpty())
        return {};
    return OzetOnEki + QString::number(tekrar) + QLatin1Char('$') + QString::fromLatin1(tuz.toBase64()) +
           QLatin1Char('$') + QString::fromLatin1(ozet.toBase64());
}

bool ozetMi(const QString &kayit)
{
    Kayit k;
    return coz(kayit, &k);
}

bool dogrula(const QString &parola, const QString &kayit)
{
    // An empty record never matches, not even an empty password.
    if (kayit.isEmpty())
        return false;
    QByteArray p = parola.toUtf8();
    bool sonuc = false;
    Kayit k;
    if (coz(kayit, &k)) {
        QByteArray ozet = turet(p, k.tuz, k.tekrar, OzetBoyu);
        sonuc = esit(ozet, k.ozet);
        ::sil(ozet);
    } else if (!kayit.startsWith(OzetOnEki)) {
        QByteArray saklanan = kayit.toUtf8();
        sonuc = esit(p, saklanan);
        ::sil(saklanan);
    }
    ::sil(p);
    return sonuc;
}

QString hatirlamaAnahtari(const QString &kayit, const QString &kullanici)
{
    // Keys are only made for hashed records. Other records, and a missing machine secret, give an
    // empty string.
    if (!ozetMi(kayit))
        return {};
    QByteArray anahtar = makineSirri();
    if (anahtar.isEmpty())
        return {};
    anahtar += kayit.toUtf8();
    const QByteArray mac = QMessageAuthenticationCode::hash(kullanici.toUtf8(), anahtar, QCryptographicHash::Sha256);
    ::sil(anahtar);
    return AnahtarOnEki + QString::fromLatin1(mac.toBase64());
}

bool hatirlamaAnahtariMi(const QString &metin) { return metin.startsWith(AnahtarOnEki); }

bool hatirlamaAnahtariDogrula(const QString &anahtar, const QString &kayit, const QString &kullanici)
{
    const QString beklenen = hatirlamaAnahtari(kayit, kullanici);
    // An empty expected key fails even against an empty input.
    return !beklenen.isEmpty() && esit(anahtar.toUtf8(), beklenen.toUtf8());
}

void sil(QString &metin)
{
    // Best effort: copies that Qt shares elsewhere are not reached.
    metin.fill(QChar(0));
    metin.clear();
}

} // namespace Parola
