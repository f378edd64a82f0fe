/*
 * Every read and write of the statement and faulty-record lists goes through the slot's mutex, so
 * the worker's writes and the UI thread's reads never overlap. The getters return copies taken
 * under the lock.
 */
#include "transfer/CihazIsListesi.h"

namespace rl {

void CihazIsKaydi::KomutEkle(const QString &komut)
{
    QMutexLocker k(&m_kilit);
    m_komutlar << komut;
}

void CihazIsKaydi::KomutlariAyarla(const QStringList &komutlar)
{
    QMutexLocker k(&m_kilit);
    m_komutlar = komutlar;
}

QStringList CihazIsKaydi::Komutlar() const
{
    QMutexLocker k(&m_kilit);
    return m_komutlar;
}

void CihazIsKaydi::HataliEkle(const HataliKayit &kayit)
{
    QMutexLocker k(&m_kilit);
    m_hatalilar << kayit;
}

QList<HataliKayit> CihazIsKaydi::Hatalilar() const
{
    QMutexLocker k(&m_kilit);
    return m_hatalilar;
}

bool KayitlarCihazdaKalir(int cihazTipi)
{
    // True only for kinds 1 and 3.
    return cihazTipi == 1 || cihazTipi == 3;
}

} // namespace rl
