#pragma once
#include "platform/files/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/TestDatabase.h"
#include "transfer/Ayarlar.h"
#include "transfer/DataUnit.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <memory>

// What a test of Rosterlink's personnel screens stands on: a throwaway database with the main
// program's tables, its own program folder, the transfer program's data module connected, the
// personnel link at its defaults, and every message collected (questions answered m_cevap).
struct RosterlinkPersonelTest {
    QTemporaryDir m_klasor;
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<rl::Tdatalar> m_datalar;
    QStringList m_mesajlar;
    Mesaj::Dugme m_cevap = Mesaj::Evet;

    QSqlDatabase db() { return m_datalar->Baglanti(); }
    QString iniDosyasi() { return m_klasor.filePath(QStringLiteral("Ayarlar.ini")); }

    // An empty answer when everything stands, else what did not.
    QString kur(TestDatabase::Content icerik = TestDatabase::InitialOnly)
    {
        ProgramFolder::setPath(m_klasor.path());
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i.metin;
            return i.dugmeler.contains(m_cevap) ? m_cevap : i.varsayilan;
        });
        m_tdb = std::make_unique<TestDatabase>(icerik);
        if (!m_tdb->isValid())
            return m_tdb->error();
        m_datalar = std::make_unique<rl::Tdatalar>();
        m_datalar->setBaglantiAyarlari(m_tdb->settings());
        QString hata;
        if (!m_datalar->Baglan(&hata))
            return QStringLiteral("no connection: ") + hata;
        rl::PersonelData = rl::PersonelVeriAyarlariniOku(iniDosyasi(), m_tdb->settings());
        return QString();
    }
};
