#pragma once
// "Kart / Parmak izi cihazı - Rosterlink": the transfer of the main program's card and
// fingerprint terminals (see CihazAktarimMotoru), their list and settings, the clock, removing
// the administrators and clearing the logs of a terminal.
#include "terminals/CihazAktarimTemeli.h"

#include <functional>
#include <memory>

class DateEdit;
class ISbxpc;
class QCheckBox;
class QLabel;

class TCihazAktarimForm : public CihazAktarimTemeli
{
    Q_OBJECT
public:
    explicit TCihazAktarimForm(QWidget *parent = nullptr);

    QCheckBox *YedekAlBox = nullptr;
    QLabel *TarihindenLabel = nullptr, *TarihineLabel = nullptr;
    DateEdit *TarihindenEdit = nullptr, *TarihineEdit = nullptr;

    // How the screen makes its control (tests may put their own in).
    static std::function<std::unique_ptr<ISbxpc>()> kontrolYapici;

public slots:
    void BaglantiTestButonClick();
    void TarihSaatButonClick();
    void YetkiliSilButonClick();
    void HareketSilButonClick();
    // "Cihaz Personel Kayıtları": the terminal-user screen.
    void CihazPersonelButonClick();

protected:
    int yeniCihazPortu() const override { return 5005; }
    void aktarimiBaslat() override;

private:
    // Connects the current terminal on the worker and runs `is` with it; `bitis` gets the
    // answer on the UI thread ("" when done, else the message).
    void cihazIsi(std::function<QString(ISbxpc &, const CihazKaydi &)> is, std::function<void(const QString &)> bitis);
    std::unique_ptr<ISbxpc> kontrol() const;
};
