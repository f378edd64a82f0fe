#pragma once
#include <QObject>
#include <QString>

class QLocalServer;

// One automatic run per installation: every instance takes a lock on the file "Rosterlink.kilit"
// in its program folder, shared by a manual window and exclusive for an automatic run, so that an
// automatic run is refused while any other instance of that folder runs, whichever user started
// it; the system drops the lock of an instance that ended or died. Manual instances may run side
// by side. A refused automatic run asks the running window to come to the front over a local
// socket (a courtesy only: the socket decides nothing).
namespace rl {

// Exit status of an automatic run refused because another instance of its folder runs (a run
// that failed ends with 1).
constexpr int BaskaOrnekCalisiyor = 3;

class TekOrnek : public QObject
{
    Q_OBJECT
public:
    explicit TekOrnek(const QString &programKlasoru, QObject *parent = nullptr);
    ~TekOrnek() override;

    // Takes the folder's lock; false only when an automatic run finds another instance running
    // (or the lock file cannot be made: then the reason is in hata()). A manual window that
    // meets a running automatic one runs without the lock.
    bool kilitle(bool otomatik);
    QString kilitDosyasi() const { return m_kilitDosyasi; }
    QString hata() const { return m_hata; }

    // The socket name of a program folder (per user, so that users never meet).
    static QString anahtarFor(const QString &programKlasoru);

    // Asks a running instance to bring its window to the front; true when one answered.
    bool calisaniOneGetir();
    // Listens for later instances; false when another live instance already listens.
    bool dinle();

signals:
    void oneGetirIstendi();

private:
    QString m_kilitDosyasi;
    QString m_anahtar;
    QString m_hata;
    int m_kilit = -1;
    QLocalServer *m_sunucu = nullptr;
};

} // namespace rl
