#pragma once
// The standard dialogs that forms open, each through one entry that tests and unattended runs
// can answer instead of a window (like Mesaj::setInterceptor):
//
//   const QString yol = DosyaSecimi::kaydet(this, "Excel'e Aktar", QString(), "Excel (*.xlsx)");
//   if (yol.isEmpty()) return;                       // cancelled
//   BaskiOnizleme::goster(this, "Rapor", [&](QPrinter *p) { belge.print(p); });
//
//   // in a test:
//   DosyaSecimi::setInterceptor([&](const DosyaSecimi::Istek &i) { return DosyaSecimi::Sonuc{dosya}; });
//   BaskiOnizleme::setInterceptor([&](const BaskiOnizleme::Istek &i) { i.ciz(&pdfYazici); return 1; });
//
// Dialogs speak the language of Qt's loaded translations; Qt's own (non-native) dialogs are
// used so that they look the same everywhere.
#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;
class QWidget;

namespace DosyaSecimi {

enum Tur { Ac, AcCoklu, Kaydet, Klasor };

struct Istek {
    Tur tur = Ac;
    QString baslik;
    QString klasor; // the folder (or file) the dialog starts in
    QString filtre; // "Excel (*.xlsx);;Metin (*.txt)"
};
struct Sonuc {
    QStringList yollar; // empty: cancelled
    QString secilenFiltre;
    QString yol() const { return yollar.value(0); }
};

// Each answers the chosen path ("" when cancelled); `secilenFiltre` gets the filter chosen.
QString ac(QWidget *parent, const QString &baslik, const QString &klasor = QString(), const QString &filtre = QString(),
           QString *secilenFiltre = nullptr);
QStringList acCoklu(QWidget *parent, const QString &baslik, const QString &klasor = QString(),
                    const QString &filtre = QString());
QString kaydet(QWidget *parent, const QString &baslik, const QString &klasor = QString(),
               const QString &filtre = QString(), QString *secilenFiltre = nullptr);
QString klasor(QWidget *parent, const QString &baslik, const QString &klasor = QString());

using Interceptor = std::function<Sonuc(const Istek &)>;
void setInterceptor(Interceptor interceptor);

} // namespace DosyaSecimi

namespace BaskiOnizleme {

struct Istek {
    QString baslik;
    std::function<void(QPrinter *)> ciz; // draws the pages onto a printer
};

// Shows the print preview of what `ciz` draws; answers the dialog's result (1 when printed).
int goster(QWidget *parent, const QString &baslik, const std::function<void(QPrinter *)> &ciz);

using Interceptor = std::function<int(const Istek &)>;
void setInterceptor(Interceptor interceptor);

} // namespace BaskiOnizleme
