#pragma once
#include "platform/db/Database.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class BackgroundRunner;
class QLabel;
class QProgressBar;

// One listing of the personnel link's server (VeritabaniAyarDeposu::Listele) on a worker, shown
// as "... bağlanılıyor" with a running bar while it lasts, the given controls disabled. A
// server that does not answer holds the worker until the connection time-out, never the
// window: birak() lets go of the attempt at once, and the widget going away does the same.
namespace rl {

class TBaglantiDenemesi : public QWidget
{
    Q_OBJECT
public:
    explicit TBaglantiDenemesi(QWidget *parent = nullptr);
    ~TBaglantiDenemesi() override;

    // Disabled while an attempt runs.
    void setInputs(const QList<QWidget *> &inputs) { m_girdiler = inputs; }
    // Starts the listing (false while one runs); the end comes with bitti().
    bool baslat(const DbSettings &baglanti, int mod, const QString &tablo = QString());
    bool suruyor() const;
    // Abandons a running attempt: its controls come back, no bitti() follows.
    void birak();
    // The runner of the attempt going on (none between attempts).
    BackgroundRunner *calistirici() const;

    QLabel *DurumLabel = nullptr;
    QProgressBar *DurumBar = nullptr;

signals:
    void bitti(bool tamam, const QStringList &liste, const QString &hata);

private:
    QList<QWidget *> m_girdiler;
    QPointer<BackgroundRunner> m_calistirici;
};

} // namespace rl
