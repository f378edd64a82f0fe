#pragma once
// "Access Kontrolden Orvan'ye Aktarım": copies the allowed door passes into the transfer table
// (AccessAktarimDeposu) on a worker with a progress bar; the transfer screen's "Bilgileri
// Cihazdan Al" opens it when attendance comes from the door-access system.
#include "platform/ui/FormBase.h"
#include "terminals/AccessAktarimDeposu.h"

class BackgroundRunner;
class DateEdit;
class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

class TAccessOrvanAktarimForm : public FormBase
{
    Q_OBJECT
public:
    explicit TAccessOrvanAktarimForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));

    QCheckBox *YedektenYukleBox = nullptr;
    QGroupBox *TarihGrup = nullptr;
    DateEdit *BaslangicTarihEdit = nullptr, *BitisTarihEdit = nullptr;
    QProgressBar *IslemBar = nullptr;
    QLabel *SonucLabel = nullptr;
    QPushButton *AktarButon = nullptr, *KapatButon = nullptr;
    BackgroundRunner *Calistirici = nullptr;

    // What the last run did.
    const AccessAktarimDeposu::Sonuc &sonuc() const { return m_sonuc; }

public slots:
    void AktarButonClick();

signals:
    void aktarimBitti(bool basarili);

private:
    AccessAktarimDeposu::Sonuc m_sonuc;
};
