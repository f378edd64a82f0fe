#pragma once
#include "platform/devices/TerminalLink.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "tests/devices/SimFixture.h"
#include "tests/support/TestDatabase.h"
#include "transfer/DataUnit.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <memory>

// What a test of the transfer program against simulated terminals stands on: a throwaway
// database, its own program folder, termsim in this process with short time-outs, the
// transfer program's data module connected, and every message collected instead of shown.
struct RosterlinkSimTest {
    std::unique_ptr<TestDatabase> m_tdb;
    QTemporaryDir m_klasor;
    SimFixture m_sim;
    std::unique_ptr<rl::Tdatalar> m_datalar;
    QStringList m_mesajlar;

    QSqlDatabase db() { return m_datalar->Baglanti(); }

    // An empty answer when everything stands, else what did not.
    QString kur()
    {
        m_tdb = std::make_unique<TestDatabase>(TestDatabase::Empty);
        if (!m_tdb->isValid())
            return m_tdb->error();
        ProgramFolder::setPath(m_klasor.path());
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i.metin;
            return i.varsayilan;
        });
        DeviceTimeouts::setDefaults(quickTimeouts());
        if (!m_sim.start())
            return QStringLiteral("the simulator did not start: ") + m_sim.sim.lastError();
        m_datalar = std::make_unique<rl::Tdatalar>();
        m_datalar->setBaglantiAyarlari(m_tdb->settings());
        QString hata;
        if (!m_datalar->Baglan(&hata))
            return QStringLiteral("no connection: ") + hata;
        return QString();
    }
};
