// rvbench schema --database NAME: runs the main program's schema step on an existing database,
// with every module on, so that a script or an administrator can create or upgrade a database
// without the window. Exits 1 with the step's errors, 2 on wrong arguments.
#include "bench/BenchRegistry.h"
#include "core/VeritabaniGuncelle.h"
#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QTextStream>

namespace {

int schema(const QStringList &args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString ad;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--database") && i + 1 < args.size()) {
            ad = args[++i];
        } else {
            err << BenchRegistry::usage(QStringLiteral("schema")) << Qt::endl;
            return 2;
        }
    }
    if (ad.isEmpty() || !Db::isSafeIdentifier(ad)) {
        err << BenchRegistry::usage(QStringLiteral("schema")) << Qt::endl
            << "schema: a database name is letters, digits and _" << Qt::endl;
        return 2;
    }
    DbSettings s = TestDatabase::serverSettings();
    s.database = ad;
    const QString baglanti = QStringLiteral("schema");
    QString hata;
    if (!Db::open(baglanti, s, &hata)) {
        err << "schema: cannot connect to " << ad << ": " << hata << Qt::endl;
        Db::close(baglanti);
        return 1;
    }
    GuncelleSecenekleri secenek;
    secenek.yemekhane = secenek.access = secenek.dolulukKontrol = true;
    QStringList hatalar;
    bool ok = true;
    // As two logins in a row: the second pass adds what depends on tables the first one made
    // (the archives of the module tables), and changes nothing else.
    for (int gecis = 0; ok && hatalar.isEmpty() && gecis < 2; ++gecis)
        ok = Guncelle(Db::connection(baglanti), secenek, &hatalar);
    const QString versiyon =
        Db::scalar(Db::connection(baglanti), QStringLiteral("select DegerSTR from genel_ayarlar where Alan='versiyon'"))
            .toString();
    Db::close(baglanti);
    for (const QString &h : hatalar)
        err << "schema: " << QString(h).replace(QLatin1Char('\r'), QLatin1Char(' ')) << Qt::endl;
    if (!ok || !hatalar.isEmpty()) {
        err << "schema: the schema step of " << ad << " failed" << (ok ? "" : " (the database cannot be read)")
            << Qt::endl;
        return 1;
    }
    out << "schema: " << ad << " is at version " << versiyon << " with every module's tables" << Qt::endl;
    return 0;
}

BenchRegistry::Add kayit(QStringLiteral("schema"), QStringLiteral("--database NAME"), schema);

} // namespace
