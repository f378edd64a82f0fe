#include "platform/ui/Dialogs.h"

#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace DosyaSecimi {

namespace {
Interceptor &interceptor()
{
    static Interceptor i;
    return i;
}

Sonuc sor(QWidget *parent, const Istek &istek)
{
    if (interceptor())
        return interceptor()(istek);
    Sonuc s;
    QFileDialog d(parent, istek.baslik, istek.klasor, istek.filtre);
    d.setOption(QFileDialog::DontUseNativeDialog);
    switch (istek.tur) {
    case Ac:
        d.setFileMode(QFileDialog::ExistingFile);
        break;
    case AcCoklu:
        d.setFileMode(QFileDialog::ExistingFiles);
        break;
    case Kaydet:
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        break;
    case Klasor:
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (d.exec() == QDialog::Accepted) {
        s.yollar = d.selectedFiles();
        s.secilenFiltre = d.selectedNameFilter();
    }
    return s;
}

QString tek(QWidget *parent, Tur tur, const QString &baslik, const QString &klasor, const QString &filtre,
            QString *secilenFiltre)
{
    const Sonuc s = sor(parent, {tur, baslik, klasor, filtre});
    if (secilenFiltre)
        *secilenFiltre = s.secilenFiltre;
    return s.yol();
}
} // namespace

void setInterceptor(Interceptor i)
{
    interceptor() = std::move(i);
}

QString ac(QWidget *parent, const QString &baslik, const QString &klasor, const QString &filtre, QString *secilenFiltre)
{
    return tek(parent, Ac, baslik, klasor, filtre, secilenFiltre);
}

QStringList acCoklu(QWidget *parent, const QString &baslik, const QString &klasor, const QString &filtre)
{
    return sor(parent, {AcCoklu, baslik, klasor, filtre}).yollar;
}

QString kaydet(QWidget *parent, const QString &baslik, const QString &klasor, const QString &filtre,
               QString *secilenFiltre)
{
    return tek(parent, Kaydet, baslik, klasor, filtre, secilenFiltre);
}

QString klasor(QWidget *parent, const QString &baslik, const QString &klasor)
{
    return tek(parent, Klasor, baslik, klasor, QString(), nullptr);
}

} // namespace DosyaSecimi

namespace BaskiOnizleme {

namespace {
Interceptor &interceptor()
{
    static Interceptor i;
    return i;
}
} // namespace

void setInterceptor(Interceptor i)
{
    interceptor() = std::move(i);
}

int goster(QWidget *parent, const QString &baslik, const std::function<void(QPrinter *)> &ciz)
{
    if (interceptor())
        return interceptor()({baslik, ciz});
    QPrinter yazici(QPrinter::HighResolution);
    QPrintPreviewDialog d(&yazici, parent);
    d.setWindowTitle(baslik);
    QObject::connect(&d, &QPrintPreviewDialog::paintRequested, &d, [&](QPrinter *p) { ciz(p); });
    return d.exec();
}

} // namespace BaskiOnizleme
