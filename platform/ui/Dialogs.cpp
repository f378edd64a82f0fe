/*
 * Each namespace routes its dialogs through one function, sor or goster, which first asks a
 * process-wide interceptor kept in a function-local static; when one is set, no window is built.
 * File dialogs are Qt's own non-native ones, with a proxy model that rewrites the size, type and
 * date texts and with columns and size set by sutunlariAc. The public ac, acCoklu, kaydet and
 * klasor fill an Istek with their Tur, and tek reduces the answer to its first path and chosen
 * filter.
 */
#include "platform/ui/Dialogs.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace DosyaSecimi {

namespace {
// Created on first use and shared by every call; an empty function means no interceptor is set.
Interceptor &interceptor()
{
    static Interceptor i;
    return i;
}

// The file list as the rest of the program speaks: Qt's file model writes sizes and dates in the
// machine's locale and calls a folder "Folder" whatever its translations say.
class TurkceDosyaListesi : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *dosyalar = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !dosyalar || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        const QModelIndex kaynak = mapToSource(index);
        switch (index.column()) {
        // QFileSystemModel's columns are name, size, type and date modified; a folder's size falls
        // back to the source model's text.
        case 1:
            if (!dosyalar->isDir(kaynak))
                return QLocale().formattedDataSize(dosyalar->size(kaynak));
            break;
        case 2:
            if (dosyalar->isDir(kaynak))
                return QStringLiteral("Klasör");
            break;
        case 3:
            return QLocale().toString(dosyalar->lastModified(kaynak), QStringLiteral("dd.MM.yyyy HH:mm"));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Whole columns: the size, type and date as wide as their texts ("16.12.2026 14:05"), the name
// taking the rest of a dialog as large as the screen comfortably holds.
void sutunlariAc(QFileDialog &d, QWidget *parent)
{
    // Example: a 1366×768 available area gives min(900, 1229) × min(560, 614) = 900×560, and an
    // 800×600 one gives 720×480.
    if (const QScreen *ekran = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QSize s = ekran->availableGeometry().size();
        d.resize(std::min(900, s.width() * 9 / 10), std::min(560, s.height() * 4 / 5));
    }
    // When the detail view is not found, only the dialog's size is set.
    auto *liste = d.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!liste)
        return;
    QHeaderView *h = liste->header();
    // With the last section not stretching, only the name column takes the leftover width.
    h->setStretchLastSection(false);
    h->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < h->count(); ++c)
        h->setSectionResizeMode(c, QHeaderView::ResizeToContents);
}

Sonuc sor(QWidget *parent, const Istek &istek)
{
    if (interceptor())
        return interceptor()(istek);
    Sonuc s;
    QFileDialog d(parent, istek.baslik, istek.klasor, istek.filtre);
    // The proxy model applies only to Qt's own dialog, and it is parented to the dialog so it goes
    // with it.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setProxyModel(new TurkceDosyaListesi(&d));
    sutunlariAc(d, parent);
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
        // A folder dialog lists folders only.
        d.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    // A cancel leaves yollar empty, and yol() then answers an empty string.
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
    // The preview calls ciz each time it needs the pages drawn; ciz is captured by reference, and
    // the dialog that calls it ends with this function.
    QObject::connect(&d, &QPrintPreviewDialog::paintRequested, &d, [&](QPrinter *p) { ciz(p); });
    return d.exec();
}

} // namespace BaskiOnizleme
