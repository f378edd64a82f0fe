#pragma once
#include <QList>
#include <QString>
#include <functional>

class QWidget;

// The Turkish message boxes of the system (buttons "Evet", "Hayır", "Tamam", "İptal").
// Tests and unattended runs install an interceptor that answers instead of a dialog.
//
// The sentence says in Turkish what happened and what to do; what a driver or server said (in
// English, as a rule) goes into the box's details, behind its "Ayrıntılar" button. A text made by
// the database layer carries it as " (Ayrıntı: ...)" at the end of a line: every box moves such
// parts into the details itself, so callers just pass the error text on.
namespace Mesaj {

enum Dugme { Tamam = 1, Iptal = 2, Evet = 6, Hayir = 7 };
enum Simge { Yok, Bilgi, Uyari, Hata, Soru };

struct Istek {
    QString metin;
    QString baslik;
    QString ayrinti;            // shown behind "Ayrıntılar" (empty: no details)
    Simge simge = Yok;
    QList<Dugme> dugmeler;      // in the order shown
    Dugme varsayilan = Tamam;   // the default button
};

// Shows the box modally and answers the button pressed (Escape gives İptal or Hayır).
Dugme goster(QWidget *parent, const Istek &istek);

// A plain message with "Tamam" (the title is the application's name when empty).
void bilgi(const QString &metin, const QString &baslik = QString(), QWidget *parent = nullptr);
void uyari(const QString &metin, const QString &baslik = QString(), QWidget *parent = nullptr);
void hata(const QString &metin, const QString &baslik = QString(), QWidget *parent = nullptr,
          const QString &ayrinti = QString());
// A question with Evet/Hayır; true for Evet. `varsayilanHayir` makes Hayır the default button;
// a question about something that cannot be undone may carry the warning icon.
bool soru(const QString &metin, const QString &baslik = QString(), bool varsayilanHayir = false,
          QWidget *parent = nullptr, Simge simge = Soru);

// The request as the box shows it: every " (Ayrıntı: ...)" of the text moved into the details.
Istek ayrintilariAyir(const Istek &istek);

// While set, every box goes to the interceptor instead of the screen (with the details split).
using Interceptor = std::function<Dugme(const Istek &)>;
void setInterceptor(Interceptor interceptor);

} // namespace Mesaj
