/*
 * Runs one server listing on a BackgroundRunner and shows it as a status text with a running bar.
 * baslat() builds the runner, hands it the controls to disable, and shows the widget. The finished
 * handler hides the widget and emits bitti() with the list that the worker filled in. suruyor()
 * and calistirici() both read the same QPointer, so either the finished handler or birak()
 * clearing it ends the attempt as far as they can tell.
 */
#include "transfer/BaglantiDenemesi.h"

#include "platform/ui/BackgroundRunner.h"
#include "transfer/VeritabaniAyarDeposu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <memory>

namespace rl {

TBaglantiDenemesi::TBaglantiDenemesi(QWidget *parent) : QWidget(parent)
{
    DurumLabel = new QLabel(this);
    DurumLabel->setObjectName(QStringLiteral("DurumLabel"));
    DurumBar = new QProgressBar(this);
    DurumBar->setObjectName(QStringLiteral("DurumBar"));
    DurumBar->setRange(0, 0); // runs until the server answers
    DurumBar->setTextVisible(false);
    auto *duzen = new QHBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    duzen->addWidget(DurumLabel, 1);
    duzen->addWidget(DurumBar);
    hide();
}

TBaglantiDenemesi::~TBaglantiDenemesi()
{
    birak();
}

bool TBaglantiDenemesi::baslat(const DbSettings &baglanti, int mod, const QString &tablo)
{
    if (suruyor())
        return false;
    DurumLabel->setText(QStringLiteral("%1:%2 sunucusuna bağlanılıyor...").arg(baglanti.host).arg(baglanti.port));
    m_calistirici = new BackgroundRunner(this);
    m_calistirici->setInputs(m_girdiler);
    // The list is shared between the worker closure and the finished handler, so it lives as long
    // as whichever of them ends last.
    auto liste = std::make_shared<QStringList>();
    connect(m_calistirici, &BackgroundRunner::finished, this, [this, liste](const BackgroundRunner::Result &r) {
        // The pointer is cleared before bitti() is emitted, so a slot on bitti() sees suruyor()
        // false and can call baslat() again at once.
        m_calistirici->deleteLater();
        m_calistirici = nullptr;
        hide();
        emit bitti(r.ok, *liste, r.error);
    });
    show();
    // The work holds copies only: an abandoned attempt may outlive the window.
    return m_calistirici->start([baglanti, mod, tablo, liste](RunContext &c) {
        QString hata;
        // A failed listing goes to c.fail with the listing's own error text, which then reaches
        // bitti() as r.error.
        return VeritabaniAyarDeposu::Listele(baglanti, mod, tablo, liste.get(), &hata) || c.fail(hata);
    });
}

bool TBaglantiDenemesi::suruyor() const
{
    // QPointer also reads null once the runner object has been destroyed, so a runner deleted
    // after finishing counts as not running.
    return !m_calistirici.isNull();
}

BackgroundRunner *TBaglantiDenemesi::calistirici() const
{
    return m_calistirici.data();
}

void TBaglantiDenemesi::birak()
{
    if (!m_calistirici)
        return;
    m_calistirici->abandon();
    // Clearing the pointer lets a new baslat() start right away, while the abandoned runner may
    // still be working.
    m_calistirici = nullptr;
    hide();
}

} // namespace rl
