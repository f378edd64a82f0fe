#pragma once
#include <QDialog>
#include <functional>

// The base of the main program's forms. When created, a form enlarges itself by the
// configured extra width and height and applies the language file to its captions (through
// the translation hook that the settings install); Escape closes it. Derived forms build
// their widgets, set their objectName()s and call formHazirla() at the end of their
// constructor. Some forms opt out of one step (see the flags).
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

protected:
    void formHazirla();
    void keyPressEvent(QKeyEvent *event) override;

private:
    Secenekler m_secenekler;
    bool m_hazir = false;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(FormBase::Secenekler)
