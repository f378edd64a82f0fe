/*
 * Reads the main program's command line: it picks the start mode from the first argument, detects
 * a help request anywhere among the arguments, and supplies the help text printed in that case.
 * These are plain functions of the argument list, so they can run before any window or database is
 * opened.
 */
#include "core/app/Baslangic.h"

BaslangicModu baslangicModu(const QStringList &args)
{
    // Returning here on an empty list keeps args.first() below from being called with no element.
    if (args.isEmpty())
        return BaslangicModu::Normal;
    // ASCII folding only: a Turkish upper-casing would turn other letters into other words.
    QString first = args.first();
    // Only a to z are shifted to upper case, so "pcqbon" or "PcQbOn" becomes "PCQBON", while every
    // other character keeps its code and must already match exactly.
    for (QChar &ch : first)
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 'a' + 'A');
    // The match is exact after folding, so "PCQBON2" or "PCQBON " gives the normal mode.
    return first == QLatin1String("PCQBON") ? BaslangicModu::CihazPersonel : BaslangicModu::Normal;
}

bool yardimIstendi(const QStringList &args)
{
    // Every argument is checked, not just the first, so "PCQBON -h" still asks for help; the match
    // is exact and case-sensitive, so "--HELP" does not.
    for (const QString &a : args)
        if (a == QLatin1String("--help") || a == QLatin1String("-h") || a == QLatin1String("/?"))
            return true;
    return false;
}

QString yardimMetni()
{
    return QStringLiteral("Kullanım: Rostervale [PCQBON]\n"
                          "\n"
                          "Rostervale, personel devam kontrol ve puantaj programıdır. Veritabanı bağlantısını program\n"
                          "klasöründeki Ayarlar.ini dosyasından okur, sonra giriş penceresini açar.\n"
                          "\n"
                          "Seçenekler:\n"
                          "  PCQBON       İlk parametre olarak (büyük küçük harf fark etmez): program, cihaz\n"
                          "               personel işlemleri penceresiyle açılır.\n"
                          "  --help, -h   Bu yardımı yazar ve çıkar.\n"
                          "\n"
                          "Zamanlanmış veri transferi (Araçlar -> Zamanlanmis Görevler) aktarım programını\n"
                          "(Rosterlink) \"Aktarım Programının Otomatik Çalışma Parametresi\" ile başlatır:\n"
                          "  /oto         Rosterlink bir otomatik aktarım yapar ve kendiliğinden kapanır; ardından\n"
                          "               Rostervale hareketleri programa aktarır. Gözetimsiz bir büro için budur.\n"
                          "  (boş)        Rosterlink açılır ve birinin \"Bilgileri Aktar\"a basıp programı\n"
                          "               kapatmasını bekler; hareketler ancak o zaman programa aktarılır.\n"
                          "Rosterlink'in kendi seçenekleri: Rosterlink --help\n");
}
