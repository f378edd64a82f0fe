#include "attendance/RaporBelgesi.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace RaporBelgesi {

namespace {

// The layout thread, its worker object, and the object of the UI thread that takes the ends.
struct Dizgi {
    QThread *thread = nullptr;
    QObject *isci = nullptr;
    QObject *aktarici = nullptr;
};

std::atomic<int> bekleyenIs{0};

Dizgi *&dizgiYeri()
{
    static Dizgi *d = nullptr;
    return d;
}

// At the application's end: the work under way is waited for (a layout cannot be stopped
// half-way; the program itself does not wait, see ProgramSonu), then the thread ends before
// the fonts and the application go.
void durdur()
{
    Dizgi *d = dizgiYeri();
    if (!d)
        return;
    dizgiYeri() = nullptr;
    d->thread->quit();
    d->thread->wait();
    delete d->thread;
    delete d->isci;
    delete d->aktarici;
    delete d;
}

Dizgi &dizgi()
{
    Dizgi *&d = dizgiYeri();
    if (!d) {
        d = new Dizgi;
        d->thread = new QThread;
        d->thread->setObjectName(QStringLiteral("RaporDizgisi"));
        d->isci = new QObject;
        d->isci->moveToThread(d->thread);
        d->aktarici = new QObject;
        d->thread->start();
        qAddPostRoutine(durdur);
    }
    return *d;
}

} // namespace

std::unique_ptr<QTextDocument> Olustur(const QString &html, const QFont &yazi, qreal genislik, const QUrl &temel)
{
    auto belge = std::make_unique<QTextDocument>();
    belge->setDefaultFont(yazi);
    if (!temel.isEmpty())
        belge->setBaseUrl(temel);
    // Parsed first and laid out once: a layout that exists while the text comes in would be
    // made again for the width.
    belge->setHtml(html);
    if (genislik >= 0) {
        belge->setTextWidth(genislik);
        belge->documentLayout()->documentSize();
    }
    if (QCoreApplication *app = QCoreApplication::instance(); app && belge->thread() != app->thread())
        belge->moveToThread(app->thread());
    return belge;
}

QString Bas(const QString &html, int satir, qsizetype enFazla, qsizetype sinir)
{
    const QString son = QStringLiteral("</tr>");
    qsizetype kesim = -1;
    int n = 0;
    for (qsizetype i = 0; n < satir; ++n) {
        const qsizetype j = html.indexOf(son, i, Qt::CaseInsensitive);
        if (j < 0 || j + son.size() > enFazla)
            break;
        kesim = i = j + son.size();
    }
    if (n == satir && kesim > 0)
        return html.left(kesim);
    if (html.size() <= sinir)
        return html;
    kesim = html.lastIndexOf(QLatin1Char('>'), sinir - 1) + 1;
    return html.left(kesim > 0 ? kesim : sinir);
}

void ArkaPlanda(QObject *baglam, std::function<void()> is, std::function<void()> bitti)
{
    Dizgi &d = dizgi();
    QObject *aktarici = d.aktarici;
    QPointer<QObject> hedef(baglam);
    ++bekleyenIs;
    QMetaObject::invokeMethod(
        d.isci,
        [is = std::move(is), bitti = std::move(bitti), hedef, aktarici]() mutable {
            // What the work holds goes here, before the end is handed over: a document is
            // then freed by the UI thread, whose object it is.
            auto calisan = std::move(is);
            calisan();
            calisan = nullptr;
            --bekleyenIs;
            QMetaObject::invokeMethod(
                aktarici,
                [bitti = std::move(bitti), hedef]() {
                    if (hedef)
                        bitti();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void ArkaPlandaSil(std::unique_ptr<QTextDocument> belge)
{
    if (!belge || !QCoreApplication::instance() || belge->thread() != QThread::currentThread())
        return; // freed here
    Dizgi &d = dizgi();
    belge->moveToThread(d.thread);
    // Not work the program's end waits for: a document left then goes with the process.
    QMetaObject::invokeMethod(
        d.isci, [b = belge.release()] { delete b; }, Qt::QueuedConnection);
}

void Bekle()
{
    if (!dizgiYeri())
        return;
    QSemaphore bitti;
    QMetaObject::invokeMethod(
        dizgi().isci, [&bitti] { bitti.release(); }, Qt::QueuedConnection);
    bitti.acquire();
}

bool Mesgul()
{
    return bekleyenIs.load() > 0;
}

void ProgramSonu(int kod)
{
    if (!Mesgul())
        return;
    std::fflush(nullptr);
    std::_Exit(kod);
}

} // namespace RaporBelgesi
