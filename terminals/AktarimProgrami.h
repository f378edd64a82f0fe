#pragma once
// The outside transfer program (normally Rosterlink) as the main program starts and watches it:
// started with an argument list (never through a shell), its messages kept in a file of its own
// so that it goes on when the main program ends first, and how it ended told in one line for
// the log: ended, ended with an error and its last messages, refused because another instance
// of its folder runs, or still running when the wait's bound passed.
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;
class QTemporaryFile;

class AktarimProgramiCalismasi : public QObject
{
    Q_OBJECT
public:
    // Starts `program`; null with the reason when it cannot be started. The object deletes itself
    // once the program ended and bitti() was sent, unless told otherwise.
    static AktarimProgramiCalismasi *baslat(const QString &program, const QStringList &argumanlar,
                                            QString *hata = nullptr);
    ~AktarimProgramiCalismasi() override;

    // false: the object stays after the end; its caller deletes it.
    void setKendiniSil(bool sil) { m_kendiniSil = sil; }
    bool bittiMi() const { return m_bitti; }
    int cikisKodu() const { return m_cikisKodu; }
    // How it ended, for the log; `beklenenMs`: how long it was waited for when it still runs.
    QString sonucMetni(int beklenenMs = 0) const;
    bool basarili() const;

    // The exit status the transfer program gives when another instance of its folder runs.
    static constexpr int BaskaOrnekCalisiyor = 3;

signals:
    void bitti(const QString &sonucMetni, bool basarili);

private:
    AktarimProgramiCalismasi() = default;
    void sonlandi(int kod, bool normal);

    QProcess *m_surec = nullptr;
    QTemporaryFile *m_mesajlar = nullptr;
    QString m_program;
    QStringList m_sonMesajlar;
    int m_cikisKodu = -1;
    bool m_normal = true;
    bool m_bitti = false;
    bool m_kendiniSil = true;
};
