// rostervale-kurulum: sets up the office's database on its own MariaDB server, once; run again it
// changes nothing, after an upgrade of the package it runs the new schema step.
#include "tools/kurulum/VeritabaniKurulumu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Printed to standard output for --help and to standard error after an option error.
const char *const Kullanim =
    "Kullanım: rostervale-kurulum [seçenekler]\n"
    "\n"
    "Ofisin MariaDB sunucusunda Rostervale ve Rosterlink'in veritabanını kurar: sunucunun\n"
    "ayarlarını denetler, veritabanını utf8mb4 / utf8mb4_turkish_ci ile oluşturur, ilk\n"
    "veritabanını yükler, şema adımını çalıştırır, programların hesabını yalnızca bu\n"
    "veritabanında gereken yetkilerle oluşturur ve iş istasyonlarının Ayarlar.ini dosyasına\n"
    "yazılacak [Database] satırlarını yazar. Yeniden çalıştırılınca hiçbir şeyi değiştirmez;\n"
    "var olan bir veritabanında yalnızca şema adımını (güncelleme) çalıştırır.\n"
    "\n"
    "Yönetici parolası sorulur (komut satırında verilmez; uçbirim yoksa standart girdinin ilk\n"
    "satırından okunur). Hesap yeni oluşturulacaksa parolası da sorulur; boş bırakılırsa\n"
    "üretilir.\n"
    "\n"
    "Seçenekler:\n"
    "  --host ADRES        sunucu (varsayılan: localhost, sunucunun yerel soketi)\n"
    "  --port SAYI         TCP kapısı (varsayılan: 3306)\n"
    "  --socket YOL        yerel soket (localhost için varsayılan: /run/mysqld/mysqld.sock)\n"
    "  --admin-user AD     veritabanı ve hesap oluşturabilen yönetici (varsayılan: root)\n"
    "  --database AD       programların veritabanı (varsayılan: personel)\n"
    "  --user AD           programların hesabı (varsayılan: rostervale)\n"
    "  --user-host ADRES   hesabın bağlanabileceği adres (varsayılan: %, her yer;\n"
    "                      örneğin 192.168.1.% yalnızca ofis ağı)\n"
    "  --initial-sql DOSYA ilk veritabanı (varsayılan: paketin initial.sql dosyası)\n"
    "  --help              bu açıklama\n"
    "\n"
    "Ayrıntılar: /usr/share/doc/rostervale/install.md\n";

// A line from the terminal without echo, or the next line of standard input.
QString satirOku(const QString &istem)
{
    std::string satir;
    // Without a terminal the line is read plainly with no prompt, so a password can be piped in.
    // The prompt goes to standard error, keeping standard output for the report.
    if (!isatty(STDIN_FILENO)) {
        std::getline(std::cin, satir);
        return QString::fromStdString(satir);
    }
    std::cerr << istem.toStdString() << std::flush;
    // Echo is turned off for this one read and the old terminal settings are put back right after
    // it; the newline stands in for the Enter that was not echoed.
    termios eski{};
    tcgetattr(STDIN_FILENO, &eski);
    termios yeni = eski;
    yeni.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &yeni);
    std::getline(std::cin, satir);
    tcsetattr(STDIN_FILENO, TCSANOW, &eski);
    std::cerr << '\n';
    return QString::fromStdString(satir);
}

// Without a terminal one line is read with no second entry. On a terminal an empty answer is taken
// at once; otherwise the password must be typed twice alike, with three tries, after which an
// empty string is returned so a password is generated.
QString hesapParolasiSor(const KurulumAyarlari &a)
{
    const QString hesap = QStringLiteral("'%1'@'%2'").arg(a.hesap, a.hesapHost);
    if (!isatty(STDIN_FILENO))
        return satirOku(QString());
    for (int deneme = 0; deneme < 3; ++deneme) {
        const QString p =
            satirOku(QStringLiteral("Programların hesabı %1 için parola (boş bırakılırsa üretilir): ").arg(hesap));
        if (p.isEmpty() || satirOku(QStringLiteral("Parolayı yeniden yazın: ")) == p)
            return p;
        std::cerr << "İki parola aynı değil.\n";
    }
    std::cerr << "Parola üretiliyor.\n";
    return QString();
}

bool yerel(const QString &host)
{
    return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream cikti(stdout);
    QTextStream hatalar(stderr);

    KurulumAyarlari a;
    a.yonetici.host = QStringLiteral("localhost");
    a.yonetici.user = QStringLiteral("root");
    // Beside the executable in the package: /usr/lib/rostervale -> /usr/share/rostervale.
    a.ilkVeritabani =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../../share/rostervale/initial.sql"));

    // Every option but --help must be followed by a value; the check below runs before the name is
    // matched, so an unknown last word is reported as unknown or missing its value. Usage errors
    // exit with 64.
    const QStringList argumanlar = app.arguments().mid(1);
    for (int i = 0; i < argumanlar.size(); ++i) {
        const QString &s = argumanlar.at(i);
        if (s == QLatin1String("--help") || s == QLatin1String("-h")) {
            cikti << QString::fromUtf8(Kullanim);
            return 0;
        }
        if (i + 1 >= argumanlar.size()) {
            hatalar << QStringLiteral("Bilinmeyen ya da değeri eksik seçenek: %1\n\n").arg(s)
                    << QString::fromUtf8(Kullanim);
            return 64;
        }
        // Takes the next word as the value and skips over it.
        const QString deger = argumanlar.at(++i);
        if (s == QLatin1String("--host"))
            a.yonetici.host = deger;
        else if (s == QLatin1String("--port"))
            a.yonetici.port = deger.toInt();
        else if (s == QLatin1String("--socket"))
            a.soket = deger;
        else if (s == QLatin1String("--admin-user"))
            a.yonetici.user = deger;
        else if (s == QLatin1String("--database"))
            a.veritabani = deger;
        else if (s == QLatin1String("--user"))
            a.hesap = deger;
        else if (s == QLatin1String("--user-host"))
            a.hesapHost = deger;
        else if (s == QLatin1String("--initial-sql"))
            a.ilkVeritabani = QFileInfo(deger).absoluteFilePath();
        else {
            hatalar << QStringLiteral("Bilinmeyen seçenek: %1\n\n").arg(s) << QString::fromUtf8(Kullanim);
            return 64;
        }
    }
    // A --port that is not a number turns into 0 with toInt and ends here.
    if (a.yonetici.port <= 0) {
        hatalar << QStringLiteral("Geçersiz kapı numarası.\n");
        return 64;
    }
    // As the mariadb client: "localhost" is the server's local socket.
    if (a.soket.isEmpty() && a.yonetici.host == QLatin1String("localhost"))
        a.soket = QStringLiteral("/run/mysqld/mysqld.sock");

    // The prompt shows the socket when one is used, otherwise the host; the password is read
    // before anything connects.
    a.yonetici.password = satirOku(QStringLiteral("Yönetici parolası (%1@%2): ")
                                       .arg(a.yonetici.user, a.soket.isEmpty() ? a.yonetici.host : a.soket));

    KurulumSonucu s;
    // The lambda runs only if the account has to be created.
    const bool tamam = VeritabaniKur(
        a, [&a] { return hesapParolasiSor(a); }, &s);
    // The version is shown whenever the server check got that far, even if a later step failed.
    if (!s.sunucuSurumu.isEmpty())
        cikti << QStringLiteral("Sunucu: %1\n").arg(s.sunucuSurumu);
    // Standard output is flushed so the version line comes before the reasons on standard error; a
    // refused server exits with 2.
    if (!s.retler.isEmpty()) {
        cikti.flush();
        hatalar << QStringLiteral(
            "Kurulum yapılmadı, hiçbir şey oluşturulmadı: sunucunun ayarı programlara uygun değil.\n");
        for (const QString &r : s.retler)
            hatalar << r << '\n';
        hatalar << QStringLiteral("Nasıl ayarlanacağı: yardım belgesinin \"Kurulum\" bölümü ya da "
                                  "/usr/share/doc/rostervale/install.md (\"The server\").\n");
        return 2;
    }
    // Warnings and done lines are printed on failure too; after a rollback the done lines were
    // cleared.
    for (const QString &u : s.uyarilar)
        cikti << QStringLiteral("Uyarı: ") << u << '\n';
    for (const QString &y : s.yapilanlar)
        cikti << y << '\n';
    // Any other failure exits with 1, giving the reason and every schema error.
    if (!tamam) {
        cikti.flush();
        hatalar << QStringLiteral("Kurulum tamamlanamadı: %1\n").arg(s.hata);
        for (const QString &h : s.semaHatalari)
            hatalar << h << '\n';
        return 1;
    }
    // Run on the server itself (socket or localhost), the workstations need the server's own name
    // and the port it listens on, not the defaults this run connected with.
    const bool uzaktan = a.soket.isEmpty() && !yerel(a.yonetici.host);
    const QString host = uzaktan ? a.yonetici.host : s.sunucuAdi;
    const int port = uzaktan || s.sunucuKapisi <= 0 ? a.yonetici.port : s.sunucuKapisi;
    // The password is empty unless the account was made in this run, in which case AyarSatirlari
    // writes the note instead of PassWord=.
    cikti << QStringLiteral("\nİş istasyonlarında Ayarlar.ini dosyasına (kullanıcının program klasöründe, "
                            "~/.local/share/Rostervale/Ayarlar.ini) yazılacak satırlar:\n\n")
          << AyarSatirlari(a, host, port, s.hesapParolasi);
    return 0;
}
