#pragma once
#include <QList>
#include <QString>
#include <functional>

class QWidget;

// The Turkish message boxes of the system (buttons "Evet", "Hayır", "Tamam", "İptal").
// Tests and unattended runs install an interceptor that answers instead of a dialog.
namespace Mesaj {

enum Dugme { Tamam = 1, Iptal = 2, Evet = 6, Hayir = 7 };
enum Simge { Yok, Bilgi, Uyari, Hata, Soru };

struct Istek {
    QString metin;
    QString baslik;
    Simge simge = Yok;
    QList<Dugme> dugmeler;      // in the order shown
    Dugme varsayilan = Tamam;   // the default button
};

// Shows the box modally and answers the button pressed (Escape gives İptal or Hayır).
Dugme goster(QWidget *parent, const Istek &istek);

// A plain message with "Tamam" (the title is the application's name when empty).
void bilgi(const QString &metin, const QString &baslik = QString(), QWidget *parent = nullptr);
void uyari(const QString &metin, const QString &baslik = QString(), QWidget *parent = nullptr);
void hata(const QString &metin, const QString &baslik = QString(), QWidget *parent = nullptr);
// A question with Evet/Hayır; true for Evet. `varsayilanHayir` makes Hayır the default button;
// a question about something that cannot be undone may carry the warning icon.
bool soru(const QString &metin, const QString &baslik = QString(), bool varsayilanHayir = false,
          QWidget *parent = nullptr, Simge simge = Soru);

// While set, every box goes to the interceptor instead of the screen.
using Interceptor = std::function<Dugme(const Istek &)>;
void setInterceptor(Interceptor interceptor);

} // namespace Mesaj
