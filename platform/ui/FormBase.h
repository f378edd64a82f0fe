#pragma once
#include <QDialog>
#include <QPointer>
#include <functional>

class BackgroundRunner;

// The base of the main program's forms. Before a form is first shown it enlarges itself by the
// configured extra width and height and applies the language file to its captions (through
// the translation hook that the settings install); Escape closes it. Derived forms build their
// widgets in their constructor, each control a member whose objectName() is the member's name;
// the base runs formHazirla() itself at the first show (a form may run it earlier, once).
// Some forms opt out of one step (see the flags).
//
// A form with long work hands its BackgroundRunner to setRunner(): while it runs, closing the
// form or pressing Escape asks `durdurmaSorusu`; "Evet" stops the run and the form closes when
// the worker has ended, "Hayır" keeps both. kapanisBekliyor() tells the form's end handler to
// show no completion message for a window that is going away.
class FormBase : public QDialog
{
    Q_OBJECT
public:
    enum Secenek { Buyut = 0x1, Cevir = 0x2, EscapeKapatir = 0x4, Hepsi = 0x7 };
    Q_DECLARE_FLAGS(Secenekler, Secenek)

    explicit FormBase(QWidget *parent = nullptr, Secenekler secenekler = Hepsi);

    // The extra width and height every form adds to its design size (0 by default).
    static void setEkBoyut(int genislik, int yukseklik);
    static int ekGenislik();
    static int ekYukseklik();
    // The translation hook: called with the form once it is built.
    using Cevirici = std::function<void(QWidget *form)>;
    static void setCevirici(Cevirici cevirici);

    Secenekler secenekler() const { return m_secenekler; }

    void setRunner(BackgroundRunner *runner,
                   const QString &durdurmaSorusu = QStringLiteral("İşlem sürüyor. Durdurulsun mu?"));
    BackgroundRunner *runner() const;
    bool kapanisBekliyor() const { return m_kapanisBekliyor; }

    // Escape and the window's close button come here (QDialog routes its close to reject()).
    void reject() override;

protected:
    void formHazirla();
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // True when the form may close now; otherwise asks whether to stop the run.
    bool kapanabilir();

    Secenekler m_secenekler;
    bool m_hazir = false;
    QPointer<QObject> m_runner;            // a BackgroundRunner
    QMetaObject::Connection m_runnerBitti; // the base's own handler of its end (the form's stay)
    QString m_durdurmaSorusu;
    bool m_kapanisBekliyor = false;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(FormBase::Secenekler)

// The control, named after the member that holds it (the language file finds it by that name).
template <class W> W *Adli(W *w, const char *ad)
{
    w->setObjectName(QString::fromLatin1(ad));
    return w;
}
