// A writer's batch: one transaction that claims its transfer rows, reads what their decisions
// read, decides row by row, writes the movements and leaves and puts the rejected rows back.
#include "platform/db/Database.h"
#include "terminals/import/Grup.h"

#include <QElapsedTimer>

bool TransferDeposu::grubuIsle(const QList<qint64> &idler, AktarimSayaclari &sayaclar, QString *hata)
{
    // A batch undone by a lock conflict (another program's transaction, or a sibling writer's)
    // simply runs again.
    Grup g;
    QElapsedTimer saat;
    saat.start();
    const double once = m_sureler.okuma + m_sureler.karar + m_sureler.yazma + m_sureler.silme;
    m_komut += 2; // its start and its commit
    if (!Db::transaction(
            m_db,
            [&](QString *e) {
                g = Grup();
                // The claims read what the cluster committed before them (a run through
                // another node may have taken these rows).
                return Db::awaitCluster(m_db, e) && grubuAra(idler, g, e) && grubuYaz(g, e);
            },
            hata))
        return false;
    // The commit is part of the writing.
    m_sureler.yazma +=
        saat.nsecsElapsed() / 1e9 - (m_sureler.okuma + m_sureler.karar + m_sureler.yazma + m_sureler.silme - once);
    saat.restart();
    // A transfer table without transactions loses its rows only once the movements are
    // committed: a stop in between leaves punches that the next run finds already paired.
    if (!m_transferIslemsel && !satirlariBitir(g.silinen, g.hatalar, hata))
        return false;
    m_sureler.silme += saat.nsecsElapsed() / 1e9;
    sayaclar.IslenenKayitSayisi += int(g.satirlar.size());
    for (const QList<qint64> &l : std::as_const(g.hatalar))
        sayaclar.HataliKayitSayisi += int(l.size());
    return true;
}

bool TransferDeposu::grubuYaz(Grup &g, QString *hata)
{
    QElapsedTimer saat;
    saat.start();
    const auto sure = [&saat](double &alan) { alan += saat.nsecsElapsed() / 1e9, saat.restart(); };
    // The decisions, row by row, each seeing the effects of the rows before it.
    QSet<qint64> hareketIdleri, izinIdleri;
    g.silinen.clear();
    g.hatalar.clear();
    for (const TransferSatiri &s : std::as_const(g.satirlar)) {
        const TransferKarari k = KarariUygula(g.d, TransferKaydiKarari(s, g.d, m_ayarlar));
        if (k.hataNo) {
            g.hatalar[k.hataNo].push_back(s.id);
            continue;
        }
        g.silinen.push_back(s.id);
        for (const HareketEtkisi &e : k.hareketler)
            hareketIdleri.insert(e.h.id);
        for (const IzinEtkisi &e : k.izinler)
            izinIdleri.insert(e.i.id);
    }
    sure(m_sureler.karar);
    if (!yaz(g.d, hareketIdleri, izinIdleri, hata))
        return false;
    sure(m_sureler.yazma);
    if (m_transferIslemsel && !reddedilenleriGeriKoy(g, hata))
        return false;
    sure(m_sureler.silme);
    return true;
}

// Writes the final state of the touched rows of one table: rows made in this batch are inserted
