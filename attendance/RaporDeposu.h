#pragma once
#include "attendance/OtoMailDeposu.h"
#include "platform/db/Database.h"
#include "platform/net/SmtpMailer.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// The groups of the reports screen's bar, in their first order.
enum class RaporGrubu { Genel, Hesap, Ozel, Test, Access, Yemekhane, Yok };

// One listed report script.
struct RaporOgesi {
    QString baslik; // the item's caption: [Rapor] Baslik, else the file name without ".php"
    QString ipucu;  // the item's hint: the file name without its extension, looked up again to run it
    int etiket = 1; // the script's RaporTipi (main folder); 3, 99, 20 or 30 for the sub-folders
    RaporGrubu grup = RaporGrubu::Yok; // Yok: created but shown nowhere
};

struct RaporListesi {
    QList<RaporOgesi> ogeler;  // main folder, then Özel, Test, Access, Yemekhane
    QList<RaporGrubu> gruplar; // the groups shown, top to bottom
};

// The widget-free half of the reports screen: the scripts under "Raporlar", saving a report,
// the addresses a report is mailed to and the mail itself.
namespace RaporDeposu {

// Scans "Raporlar\" and its sub-folders (Özel, Test, and Access and Yemekhane when their module
// is on); names match without regard to case. A group shows when it holds a report (Genel and
// Hesap always); a sub-folder that holds scripts moves its group to the top (Test, then Access,
// then Yemekhane, which ends on top). A folder or header that cannot be read is passed over.
RaporListesi RaporlariListele(const QString &programKlasoru, bool accessKontrol, bool yemekhane);
// "Genel Raporlar", ... and the object names of the groups ("GenelRaporGrup", ...).
QString GrupBasligi(RaporGrubu grup);
QString GrupAdi(RaporGrubu grup);
// The script of an item: the folder of its tag (3 Özel, 20 Access, 30 Yemekhane, 99 Test, any
// other the main folder), its hint and ".php".
QString RaporDosyasi(const QString &programKlasoru, int etiket, const QString &ipucu);

// The save dialog's filter, and the file name its choice makes: the filter's extension appended
// (even when the name already ends in it), "Diğer" the name as typed.
QString KayitFiltresi();
QString KayitDosyaAdi(const QString &yazilan, const QString &secilenFiltre);
bool HtmlKaydet(const QString &dosya, const QString &html, QString *hata);

// The program users for the address dialog (KullaniciTable's order).
struct Kullanici {
    int id = 0;
    QString adi;
};
bool Kullanicilar(QSqlDatabase db, QList<Kullanici> *liste, QString *hata);
// The text of the user check list: the checked ids joined by ";", `hicbiri` when none.
QString KullaniciListesiMetni(const QList<int> &isaretliler, const QString &hicbiri = QStringLiteral("Hiçbiri"));
// The addresses a report goes to: the chosen users' MailAdres (ordered by name, those holding
// "@"; a failed read gives none), then the free address as typed, when not blank.
QStringList MailAdresleri(QSqlDatabase db, const QString &kullaniciListesi, const QString &serbestAdres);

// The program connection's settings, as the scripts get them.
DbSettings BaglantiAyarlari(QSqlDatabase db);

// A report to mail: subject ProgramAciklamasi + " Rapor", the report's HTML and a plain reading
// of it for mail programs that show no HTML.
struct RaporPostasi {
    QString konu;
    QString html;
};
QString PostaKonusu(const QString &programAciklamasi);
Net::MailMessage Ileti(const MailAyarlari &ayarlar, const QString &adres, const RaporPostasi &posta);
// One message per address, in order, over one connection; the first failure ends it (the
// remaining addresses get nothing). `ilerleme` gets (messages done, messages in all).
bool PostaGonder(const MailAyarlari &ayarlar, const QStringList &adresler, const RaporPostasi &posta,
                 const std::atomic<bool> *dur, const std::function<void(int, int)> &ilerleme, QString *hata);
// Without a mail server: one prepared message file (.eml, a draft) per address under `klasor`,
// readable by its owner only, for the desktop's mail program.
bool HazirIletiYaz(const QString &klasor, const MailAyarlari &ayarlar, const QStringList &adresler,
                   const RaporPostasi &posta, QStringList *dosyalar, QString *hata);

} // namespace RaporDeposu
