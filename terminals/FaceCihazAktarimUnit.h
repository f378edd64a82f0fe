#pragma once
// "Yüz Tanıma Cihazı - Rosterlink": the transfer of face terminals through the face-terminal
// library (see FaceCihazAktarimMotoru), their list, the connection test and removing the
// terminal's administrators.
#include "terminals/CihazAktarimTemeli.h"

class QCheckBox;

class TFaceCihazAktarimForm : public CihazAktarimTemeli
{
    Q_OBJECT
public:
    explicit TFaceCihazAktarimForm(QWidget *parent = nullptr);

    // Set by the opener: the folder of the library.
    QString DLLKlasoru;

    QCheckBox *AktarimdanSonraSilBox = nullptr;

public slots:
    void BaglantiTestButonClick();
    void YetkiliSilButonClick();
    void AktarimdanSonraSilBoxClick();

protected:
    int yeniCihazPortu() const override { return 9922; }
    void aktarimiBaslat() override;

private:
    void komut(const QString &komut, const QString &basarili);
};
