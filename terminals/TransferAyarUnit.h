#pragma once
// "Transfer Ayarları": the terminal family, the outside transfer program, the transfer file and
// its line format, written to Ayarlar.ini by "Kaydet ve Kapat". Opens the backup screen and the
// terminal filters.
#include "platform/ui/FormBase.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TTransferAyarForm : public FormBase
{
    Q_OBJECT
public:
    explicit TTransferAyarForm(QWidget *parent = nullptr);

    // The connection the terminal filter screen works on.
    QString baglantiAdi = QStringLiteral("Baglanti");

    QGroupBox *CihazTipBox = nullptr;
    QRadioButton *ParmakIziRadio = nullptr, *YuzTanimaRadio = nullptr, *QuillbrookRadio = nullptr,
                 *AccessRadio = nullptr, *DigerRadio = nullptr;
    QLabel *ProgramLabel = nullptr, *DosyaLabel = nullptr, *FormatLabel = nullptr;
    QLineEdit *ProgramEdit = nullptr, *DosyaEdit = nullptr;
    QPushButton *ProgramDegistirButon = nullptr, *DosyaDegistirButon = nullptr;
    QComboBox *FormatTipEdit = nullptr;
    QPushButton *KaydetButon = nullptr, *IptalButon = nullptr, *YedekButon = nullptr, *FiltreButon = nullptr;

    // The family shown (0-4), -1 when none is ticked.
    int cihazTipi() const;

public slots:
    void KaydetButonClick();
    void ProgramDegistirButonClick();
    void DosyaDegistirButonClick();
    void YedekButonClick();
    void FiltreButonClick();

private:
    void goster();
    void programAlaniniAyarla();
    void degisti();

    QButtonGroup *m_tipler = nullptr;
    bool m_yetkili = false;
    bool m_yukleniyor = false;
    int m_eskiFormat = 1;
};
