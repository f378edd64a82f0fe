/*
 * Reads and writes the [SMS] section of the given ini file, and builds and sends the gateway's
 * test message. Oku and Yaz both pass through Kirp, so what is read or written never exceeds the
 * kept lengths. TestGovdesi builds the test body for each operator, TestIstegi wraps it in a POST,
 * and TestMesajiGonder sends it.
 */
#include "attendance/MesajAyarDeposu.h"

#include "attendance/MesajPlanMotoru.h"
#include "platform/files/TextFile.h"
#include "platform/ini/IniFile.h"

#include <QFile>

namespace MesajAyar {

namespace {
const QString Bolum = QStringLiteral("SMS");
}

SmsAyarlari Kirp(SmsAyarlari a)
{
    // These limits are the same as the max lengths of the settings screen's edits.
    a.adres.truncate(100);
    a.gonderen.truncate(30);
    a.kullanici.truncate(50);
    a.parola.truncate(30);
    a.mesajKalibi.truncate(255);
    return a;
}

SmsAyarlari Oku(const QString &otoMailIni)
{
    const IniFile ini(otoMailIni);
    SmsAyarlari a;
    a.adres = ini.readString(Bolum, QStringLiteral("SMSAdres"), VarsayilanAdres);
    a.gonderen = ini.readString(Bolum, QStringLiteral("SMSGonderen"));
    a.kullanici = ini.readString(Bolum, QStringLiteral("SMSKullanici"));
    a.parola = ini.readString(Bolum, QStringLiteral("SMSParola"));
    a.mesajKalibi = ini.readString(Bolum, QStringLiteral("MesajKalibi"), VarsayilanKalip);
    // When the key is missing, the operator is 2, the template operator.
    a.operatorNo = ini.readInteger(Bolum, QStringLiteral("SMSOperatorNo"), 2);
    // A file that holds a password is no one else's to read.
    if (!a.parola.isEmpty())
        restrictToOwner(otoMailIni);
    return Kirp(a);
}

bool Yaz(const QString &otoMailIni, const SmsAyarlari &ayarlar, QString *hata)
{
    const SmsAyarlari a = Kirp(ayarlar);
    IniFile ini(otoMailIni);
    ini.setOwnerOnly(true); // the file holds the gateway's (and the mail server's) password
    // The && chain stops at the first failed write, so the keys after it are not written in this
    // call.
    const bool ok = ini.writeString(Bolum, QStringLiteral("SMSAdres"), a.adres) &&
                    ini.writeString(Bolum, QStringLiteral("SMSGonderen"), a.gonderen) &&
                    ini.writeString(Bolum, QStringLiteral("SMSKullanici"), a.kullanici) &&
                    ini.writeString(Bolum, QStringLiteral("SMSParola"), a.parola);
    if (!ok && hata)
        *hata = QStringLiteral("%1 dosyasına yazılamadı.").arg(otoMailIni);
    return ok;
}

QByteArray FormKodla(const QString &metin)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray sonuc;
    // Works on the UTF-8 bytes: "a b" gives "a+b", "ç" (bytes C3 A7) gives "%C3%A7", and digits
    // are escaped too, so "5" gives "%35".
    for (const char c : metin.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '@' || b == '*' || b == '-' || b == '.' ||
            b == '_') {
            sonuc += c;
        } else if (b == ' ') {
            sonuc += '+';
        } else {
            sonuc += '%';
            // The high nibble comes first, then the low one: 0xA7 gives 'A' and then '7'.
            sonuc += hex[b >> 4];
            sonuc += hex[b & 0xF];
        }
    }
    return sonuc;
}

QByteArray TestGovdesi(const SmsAyarlari &a, const QString &telefon, const QString &mesaj)
{
    // Cut before encoding, so that the cut never falls inside an escape.
    const QString kisa = mesaj.left(MesajUzunlugu);
    switch (a.operatorNo) {
    case 1:
        return "kullanici=" + FormKodla(a.kullanici) + "&parola=" + FormKodla(a.parola) +
               "&gonderen=" + FormKodla(a.gonderen) + "&mesaj=" + FormKodla(kisa) + "&telefonlar=" + FormKodla(telefon);
    case 2:
        // Operator 2's values go into the template without any encoding.
        return MesajPlan::YerTutuculariDoldur(a.mesajKalibi,
                                              {{QStringLiteral("[user]"), a.kullanici},
                                               {QStringLiteral("[password]"), a.parola},
                                               {QStringLiteral("[mesaj]"), kisa},
                                               {QStringLiteral("[numaralar]"), MesajPlan::TelefonDuzelt(telefon)},
                                               {QStringLiteral("[baslik]"), a.gonderen}})
            .toUtf8();
    // Any other operator gets an empty body, which TestIstegi still puts into the request.
    default:
        return {};
    }
}

Net::HttpPostRequest TestIstegi(const SmsAyarlari &a, const QString &telefon, const QString &mesaj)
{
    Net::HttpPostRequest r;
    r.url = a.adres;
    r.body = TestGovdesi(a, telefon, mesaj);
    r.headers = {"Accept: */*", "Cache-Control: no-cache", "Pragma: no-cache"};
    return r;
}

bool TestMesajiGonder(const SmsAyarlari &a, const QString &telefon, const QString &mesaj, QString *hata)
{
    // Passing nullptr means the gateway's answer is not kept.
    return Net::httpPost(TestIstegi(a, telefon, mesaj), nullptr, hata);
}

} // namespace MesajAyar
