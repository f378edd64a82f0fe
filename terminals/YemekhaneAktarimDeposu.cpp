/*
 * Imports cafeteria punch rows by id. Isle clears the per-run caches, prepares person claiming,
 * loads every meal's window and price into m_sabit, and then either shares the rows among writer
 * connections or keeps them on the caller's connection. On one connection the rows go in batches
 * of m_satirGrubu. grubuIsle decides and writes each batch inside its own transaction, and the
 * batch's counters are added to the caller's totals only after that transaction commits. Every
 * statement sent through sql or BekleyenSatirlariOku adds one to m_komut.
 */
#include "terminals/YemekhaneAktarimDeposu.h"

#include "platform/db/Database.h"
#include "terminals/KumeSahipligi.h"

#include <QSqlQuery>
#include <algorithm>

YemekhaneAktarimDeposu::YemekhaneAktarimDeposu(QSqlDatabase db, int satirGrubu, int yazicilar)
    : m_db(db), m_satirGrubu(std::max(1, satirGrubu)), m_yazicilar(yazicilar)
{}

bool YemekhaneAktarimDeposu::sql(const QString &text, const QVariantList &binds, QSqlQuery *q, QString *hata)
{
    ++m_komut;
    QSqlQuery yerel;
    return Db::run(m_db, q ? q : &yerel, text, binds, hata);
}

bool YemekhaneAktarimDeposu::BekleyenSatirlar(QList<qint64> *idler, QString *hata)
{
    return BekleyenSatirlariOku(m_db, QStringLiteral("yemekhane_transfer"), idler, &m_komut, hata);
}

bool YemekhaneAktarimDeposu::TumunuIsle(AktarimSayaclari &sayaclar, QString *hata)
{
    QList<qint64> idler;
    return BekleyenSatirlar(&idler, hata) && Isle(idler, sayaclar, hata);
}

bool YemekhaneAktarimDeposu::Isle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata)
{
    if (idler.isEmpty())
        return true;
    // The meals, the persons found and the card texts already looked up are reset, so a second run
    // on the same store reads them again.
    m_sabit = YemekhaneDurumu();
    m_sorulan.clear();
    m_kullanilanYazici = 1;
    if (!SahiplikHazirla(m_db, &m_sahiplen, hata))
        return false;
    QSqlQuery q(m_db);
    if (!sql(QStringLiteral("select id, TIME_TO_SEC(Basla), TIME_TO_SEC(Bitis), Ucret from yemekhaneogunler"), {}, &q,
             hata))
        return false;
    while (q.next()) {
        const YemekOgunu o{q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()};
        m_sabit.ogunler.insert(o.id, o);
    }
    if (const int yazici = YanYanaYaziciSayisi(m_yazicilar, idler.size()); yazici > 1) {
        bool denenmedi = false;
        if (yanYanaIsle(idler, yazici, sayaclar, hata, &denenmedi))
            return true;
        // Only a writer start that failed with denenmedi set falls through to the single
        // connection; any other failure ends the run.
        if (!denenmedi)
            return false;
    }
    return tekBaglantidaIsle(idler, 0, int(idler.size()), sayaclar, hata);
}

bool YemekhaneAktarimDeposu::tekBaglantidaIsle(const QList<qint64> &idler, int once, int toplam,
                                               AktarimSayaclari &sayaclar, QString *hata)
{
    for (int i = 0; i < idler.size(); i += m_satirGrubu) {
        const QList<qint64> grup = idler.mid(i, m_satirGrubu);
        AktarimSayaclari s;
        // A deadlock with another workstation's import runs the batch again from the start.
        if (!Db::transaction(
                m_db,
                [&](QString *e) {
                    // The counters are reset inside the lambda, so a batch that Db::transaction
                    // runs again is not counted twice.
                    s = AktarimSayaclari();
                    return grubuIsle(grup, s, e);
                },
                hata))
            return false;
        sayaclar.IslenenKayitSayisi += s.IslenenKayitSayisi;
        sayaclar.HataliKayitSayisi += s.HataliKayitSayisi;
        // With 60,000 rows, a batch size of 25,000 and once 0, progress reports 25,000, then
        // 50,000, then 60,000; std::min caps the last batch at the row count.
        if (ilerleme && !ilerleme(once + std::min<int>(i + m_satirGrubu, idler.size()), toplam))
            break;
    }
    return true;
}
