#pragma once
#include "platform/net/HttpPost.h"

#include <QByteArray>
#include <QString>

// The SMS gateway settings of [SMS] in Dosyalar\OtoMail.ini and the gateway's test message.
// The password is kept in that file (made readable by its owner only) and in memory; it never
// goes into a log or a message.
struct SmsAyarlari {
    QString adres;       // SMSAdres
    QString gonderen;    // SMSGonderen: the sender title
    QString kullanici;   // SMSKullanici
    QString parola;      // SMSParola
    QString mesajKalibi; // MesajKalibi: body of operator 2 (read only)
    int operatorNo = 2;  // SMSOperatorNo (read only)
};

namespace MesajAyar {

inline const QString VarsayilanAdres = QStringLiteral("http://sms.example.com/toplusms.asp");
inline const QString VarsayilanKalip =
    QStringLiteral("islem=1&user=[user]&pass=[password]&mesaj=[mesaj]&numaralar=[numaralar]&baslik=[baslik]");
// A test message is cut to this many characters before it is encoded.
constexpr int MesajUzunlugu = 160;

// Texts cut to the lengths the program keeps (address 100, sender 30, user 50, password 30,
// template 255).
SmsAyarlari Kirp(SmsAyarlari a);
// [SMS] of the file with the defaults, cut to the kept lengths.
SmsAyarlari Oku(const QString &otoMailIni);
// Writes SMSAdres, SMSGonderen, SMSKullanici and SMSParola (cut); never the two read-only keys.
bool Yaz(const QString &otoMailIni, const SmsAyarlari &ayarlar, QString *hata = nullptr);

// Form encoding of operator 1: A-Z, a-z and "@*-._" stay, a blank becomes "+", every other
// byte of the UTF-8 text "%" and two hexadecimal digits.
QByteArray FormKodla(const QString &metin);
// The body of the test message: operator 1 form-encoded fields, operator 2 the template with
// its placeholders filled as they stand (the number normalised), any other operator empty.
// The message is cut to 160 characters first.
QByteArray TestGovdesi(const SmsAyarlari &ayarlar, const QString &telefon, const QString &mesaj);
// The POST of the test message to the settings' address.
Net::HttpPostRequest TestIstegi(const SmsAyarlari &ayarlar, const QString &telefon, const QString &mesaj);
// Sends it on the calling thread; the gateway's answer is not used.
bool TestMesajiGonder(const SmsAyarlari &ayarlar, const QString &telefon, const QString &mesaj,
                      QString *hata = nullptr);

} // namespace MesajAyar
