/*
 * Turns an Istek into either an interceptor call or a modal QMessageBox, after ayrintilariAyir has
 * moved every " (Ayrıntı: ...)" part of the text into the details. goster adds one button per
 * Dugme in the given order and maps the pressed button back to its Dugme. When no button was
 * clicked, it falls back to İptal, Hayır or Tamam. bilgi, uyari, hata and soru only fill an Istek
 * and call goster. The interceptor lives in a function-local static that every call shares until
 * it is replaced.
 */
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace Mesaj {

namespace {
Interceptor &interceptor()
{
    static Interceptor i;
    return i;
}

QString dugmeMetni(Dugme d)
{
    switch (d) {
    case Tamam: return QStringLiteral("Tamam");
    case Iptal: return QStringLiteral("İptal");
    case Evet: return QStringLiteral("Evet");
    case Hayir: return QStringLiteral("Hayır");
    }
    return QString();
}

QMessageBox::ButtonRole rol(Dugme d)
{
    switch (d) {
    case Evet: return QMessageBox::YesRole;
    case Hayir: return QMessageBox::NoRole;
    case Iptal: return QMessageBox::RejectRole;
    default: return QMessageBox::AcceptRole;
    }
}
} // namespace

Istek ayrintilariAyir(const Istek &istek)
{
    // " (Ayrıntı: <driver text>)" up to the last ")" of its line.
    static const QRegularExpression parca(QStringLiteral(" ?\\(Ayrıntı: ([^\\r\\n]*)\\)(?=[ \\t]*(?:\\r|\\n|$))"));
    Istek i = istek;
    QStringList ayrintilar;
    if (!i.ayrinti.isEmpty())
        ayrintilar << i.ayrinti;
    // Details already on the request come first, then each part in text order: "Kayıt yok
    // (Ayrıntı: timeout)" gives the text "Kayıt yok" and the details "timeout".
    for (auto it = parca.globalMatch(istek.metin); it.hasNext();)
        ayrintilar << it.next().captured(1).trimmed();
    i.metin.remove(parca);
    // Empty captures and repeats are dropped, so the same driver text on two lines shows once.
    ayrintilar.removeAll(QString());
    ayrintilar.removeDuplicates();
    i.ayrinti = ayrintilar.join(QLatin1Char('\n'));
    return i;
}

void setInterceptor(Interceptor i)
{
    interceptor() = std::move(i);
}

Dugme goster(QWidget *parent, const Istek &verilen)
{
    const Istek istek = ayrintilariAyir(verilen);
    // An empty std::function tests false, so the dialog is bypassed only while an interceptor is
    // set; it receives the already split request.
    if (interceptor())
        return interceptor()(istek);
    QMessageBox box(parent);
    box.setText(istek.metin);
    if (!istek.ayrinti.isEmpty())
        box.setDetailedText(istek.ayrinti);
    box.setWindowTitle(istek.baslik.isEmpty() ? QApplication::applicationName() : istek.baslik);
    switch (istek.simge) {
    case Bilgi: box.setIcon(QMessageBox::Information); break;
    case Uyari: box.setIcon(QMessageBox::Warning); break;
    case Hata: box.setIcon(QMessageBox::Critical); break;
    case Soru: box.setIcon(QMessageBox::Question); break;
    case Yok: break;
    }
    QList<QPair<QAbstractButton *, Dugme>> map;
    // An empty button list still shows Tamam.
    const QList<Dugme> dugmeler = istek.dugmeler.isEmpty() ? QList<Dugme>{Tamam} : istek.dugmeler;
    QAbstractButton *escape = nullptr;
    for (Dugme d : dugmeler) {
        QPushButton *b = box.addButton(dugmeMetni(d), rol(d));
        map.append({b, d});
        if (d == istek.varsayilan)
            box.setDefaultButton(b);
        // Escape goes to the last İptal or Hayır in the list; a lone button of any kind gets it as
        // well.
        if (d == Iptal || d == Hayir || (!escape && dugmeler.size() == 1))
            escape = b;
    }
    if (escape)
        box.setEscapeButton(escape);
    box.exec();
    for (const auto &p : map)
        if (p.first == box.clickedButton())
            return p.second;
    // With no clicked button, the answer prefers İptal, then Hayır, else Tamam.
    return dugmeler.contains(Iptal) ? Iptal : (dugmeler.contains(Hayir) ? Hayir : Tamam);
}

static void duz(const QString &metin, const QString &baslik, Simge simge, QWidget *parent,
                const QString &ayrinti = QString())
{
    Istek i;
    i.metin = metin;
    i.ayrinti = ayrinti;
    i.baslik = baslik;
    i.simge = simge;
    i.dugmeler = {Tamam};
    goster(parent, i);
}

// bilgi passes Yok, so the plain message shows no icon even though a Bilgi icon exists.
void bilgi(const QString &metin, const QString &baslik, QWidget *parent) { duz(metin, baslik, Yok, parent); }
void uyari(const QString &metin, const QString &baslik, QWidget *parent) { duz(metin, baslik, Uyari, parent); }
void hata(const QString &metin, const QString &baslik, QWidget *parent, const QString &ayrinti)
{
    duz(metin, baslik, Hata, parent, ayrinti);
}

bool soru(const QString &metin, const QString &baslik, bool varsayilanHayir, QWidget *parent, Simge simge)
{
    Istek i;
    i.metin = metin;
    i.baslik = baslik;
    i.simge = simge;
    i.dugmeler = {Evet, Hayir};
    i.varsayilan = varsayilanHayir ? Hayir : Evet;
    return goster(parent, i) == Evet;
}

} // namespace Mesaj
