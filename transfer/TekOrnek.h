#pragma once
#include <QObject>
#include <QString>

class QLocalServer;

// One running window per installation for automatic runs: every instance listens on a local
// socket named after its program folder; a new automatic instance asks the running one to
// come to the front and then quits. Manual instances may run side by side.
namespace rl {

class TekOrnek : public QObject
{
    Q_OBJECT
public:
    explicit TekOrnek(const QString &anahtar, QObject *parent = nullptr);
    ~TekOrnek() override;

    // The socket name of a program folder (per user, so that users never meet).
    static QString anahtarFor(const QString &programKlasoru);

    // Asks a running instance to bring its window to the front; true when one answered.
    bool calisaniOneGetir();
    // Listens for later instances; false when another live instance already listens.
    bool dinle();

signals:
    void oneGetirIstendi();

private:
    QString m_anahtar;
    QLocalServer *m_sunucu = nullptr;
};

} // namespace rl
