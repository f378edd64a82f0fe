#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class BackgroundRunner;
class QAction;
class QMenu;
class QTimer;
class QWidget;
class RaporGoruntuleyici;
class RaporMotoru;
struct RaporSonucu;
class TMailAdresSecimForm;

// What the screens that show report HTML share (the reports screen and the movement report):
// the busy dialog of a script run and the commands on the viewer.
namespace RaporCiktisi {

// The viewer of a screen's report, hidden until the first one, with its pop-up menu "Kopyala"
// (enabled while text is selected), "E-Posta Gönder" and "Ana Sayfaya Kopyala"; each named as
// the screens' members are. The screen places the viewer and binds the commands.
struct Goruntuleyici {
    RaporGoruntuleyici *html = nullptr;
    QMenu *menu = nullptr;
    QAction *kopyala = nullptr, *eposta = nullptr, *anaSayfa = nullptr;
};
Goruntuleyici GoruntuleyiciKur(QWidget *form);

// The end of a run in the viewer: a report is shown (true), a cancelled run leaves the viewer
// as it was, a failed one is shown as an error.
bool SonucuGoster(QWidget *form, RaporGoruntuleyici *html, const RaporSonucu &sonuc, QString *gorunenHtml);

// "Kaydet": asks for a name (Excel, Word, HTML or any) and writes the HTML; failures are shown.
// The dialog opens in KayitKlasoru().
void Kaydet(QWidget *form, const QString &html);
// The folder of the last report saved while the program runs, else the user's documents folder
// (the home folder when there is none).
QString KayitKlasoru();
// "Kopyala": the viewer's selection, when there is one.
void Kopyala(RaporGoruntuleyici *html);

// "E-Posta Gönder": the address dialog (`adresSecimi` shows it; false when cancelled, and
// nothing happens), then one message per address with the HTML: over the SMTP server of
// `otoMailIni` on `runner` (busy dialog with İptal, `girdiler` disabled meanwhile), or without a
// server as drafts for the desktop's mail program. `bitti` gets false when it failed or was
// stopped (the failure is shown). No address: nothing is sent and `bitti` gets true.
void EPostaGonder(QWidget *form, const QString &baglanti, const QString &otoMailIni, const QString &html,
                  BackgroundRunner *runner, const QList<QWidget *> &girdiler,
                  const std::function<bool(TMailAdresSecimForm &)> &adresSecimi, std::function<void(bool)> bitti);

} // namespace RaporCiktisi

// The busy dialog of a script run: shown at once with its bar when the script reports progress
// (its [Rapor] DurumGoster), else after a second with a bar that only shows work; its İptal
// cancels the run (the output is thrown away). Progress lines of the engine move the bar.
class RaporMesgulDialogu : public QObject
{
    Q_OBJECT
public:
    RaporMesgulDialogu(QWidget *form, RaporMotoru *motor);
    // A run started.
    void basladi(bool durumGoster);
    // The run ended: the dialog goes.
    void bitti();

private:
    void goster(bool ilerlemeli);

    QWidget *m_form;
    RaporMotoru *m_motor;
    QTimer *m_zamanlayici;
};
