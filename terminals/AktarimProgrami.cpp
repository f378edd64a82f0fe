/*
 * Starts the outside transfer program through QProcess with its input and output discarded and its
 * error stream written into a temporary file the object owns. When the process finishes, sonlandi
 * reads that file, keeps its last non-empty lines and emits bitti with a one-line result text. The
 * object then deletes itself unless setKendiniSil(false) was called. If it is destroyed while the
 * program still runs, the process and the message file are detached from it, so the program is not
 * killed and the file stays.
 */
#include "terminals/AktarimProgrami.h"

#include "platform/files/TextFile.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

namespace {
constexpr int kMesajSayisi = 3; // the program's last messages quoted in the log
} // namespace

AktarimProgramiCalismasi *AktarimProgramiCalismasi::baslat(const QString &program, const QStringList &argumanlar,
                                                           QString *hata)
{
    // On each failure below, deleting c also deletes the children already made, the message file
    // and the process.
    auto *c = new AktarimProgramiCalismasi;
    c->m_program = program;
    // Its messages go to a file, not a pipe: a pipe would break, and stop the program, once the
    // main program ended first.
    c->m_mesajlar = new QTemporaryFile(c);
    if (!c->m_mesajlar->open()) {
        if (hata)
            *hata = QStringLiteral("Aktarım programının mesaj dosyası açılamadı: %1").arg(c->m_mesajlar->errorString());
        delete c;
        return nullptr;
    }
    c->m_surec = new QProcess(c);
    c->m_surec->setProgram(program);
    c->m_surec->setArguments(argumanlar);
    // The program runs from its own folder, so relative paths it uses resolve there.
    c->m_surec->setWorkingDirectory(QFileInfo(program).absolutePath());
    c->m_surec->setStandardInputFile(QProcess::nullDevice());
    c->m_surec->setStandardOutputFile(QProcess::nullDevice());
    c->m_surec->setStandardErrorFile(c->m_mesajlar->fileName());
    connect(c->m_surec, &QProcess::finished, c,
            [c](int kod, QProcess::ExitStatus durum) { c->sonlandi(kod, durum == QProcess::NormalExit); });
    c->m_surec->start();
    if (!c->m_surec->waitForStarted()) {
        if (hata)
            *hata = QStringLiteral("Aktarım programı başlatılamadı: %1").arg(program);
        delete c;
        return nullptr;
    }
    return c;
}

AktarimProgramiCalismasi::~AktarimProgramiCalismasi()
{
    // A program still running is left to finish its work (its process is not killed).
    if (m_surec && m_surec->state() != QProcess::NotRunning) {
        // Without the disconnect, a later finished signal would reach sonlandi on a deleted
        // object.
        m_surec->disconnect(this);
        m_surec->setParent(nullptr);
        m_mesajlar->setParent(nullptr);
        m_mesajlar->setAutoRemove(false);
    }
}

void AktarimProgramiCalismasi::sonlandi(int kod, bool normal)
{
    m_bitti = true;
    m_cikisKodu = kod;
    m_normal = normal;
    QByteArray metin;
    readFile(m_mesajlar->fileName(), &metin);
    QStringList satirlar;
    for (const QString &s : splitTextLines(QString::fromUtf8(metin)))
        if (!s.trimmed().isEmpty())
            satirlar << s.trimmed();
    // Keeps at most kMesajSayisi lines: with 5 lines, mid(2) keeps the last 3; with 2, mid(0)
    // keeps both.
    m_sonMesajlar = satirlar.mid(qMax<qsizetype>(0, satirlar.size() - kMesajSayisi));
    emit bitti(sonucMetni(), basarili());
    if (m_kendiniSil)
        deleteLater();
}

bool AktarimProgramiCalismasi::basarili() const
{
    return m_bitti && m_normal && m_cikisKodu == 0;
}

QString AktarimProgramiCalismasi::sonucMetni(int beklenenMs) const
{
    if (!m_bitti) {
        // For example, 90000 ms gives "1 dakika", 4500 gives "4 saniye", and 0 still gives "1
        // saniye".
        const int dakika = beklenenMs / 60000;
        return QStringLiteral("Aktarım programı %1 içinde bitmedi; beklemeden aktarıma geçildi")
            .arg(dakika > 0 ? QStringLiteral("%1 dakika").arg(dakika)
                            : QStringLiteral("%1 saniye").arg(qMax(1, beklenenMs / 1000)));
    }
    const QString mesajlar =
        m_sonMesajlar.isEmpty() ? QString() : QStringLiteral(": ") + m_sonMesajlar.join(QStringLiteral("; "));
    if (!m_normal)
        return QStringLiteral("Aktarım programı beklenmedik biçimde sonlandı") + mesajlar;
    if (m_cikisKodu == 0)
        return QStringLiteral("Aktarım programı bitti");
    // This exit code is reported without the program's messages.
    if (m_cikisKodu == BaskaOrnekCalisiyor)
        return QStringLiteral("Aktarım programı aktarım yapmadı: klasöründe başka bir aktarım programı çalışıyor");
    return QStringLiteral("Aktarım programı hata ile bitti (çıkış kodu %1)").arg(m_cikisKodu) + mesajlar;
}
