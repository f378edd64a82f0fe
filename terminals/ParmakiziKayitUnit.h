#pragma once
// "Parmak İzi Kayıt": enrols a person's fingers at the desk fingerprint reader. The user clicks a
// finger on the drawing of two hands and scans it three times; the template is stored at once
// for the person whose card number the opener gives. Fingers with a stored template of the
// chosen kind show green. The reader's events are collected by a timer, so the window stays
// alive while the finger is scanned.
#include "platform/ui/FormBase.h"
#include "terminals/ParmakiziKayitDeposu.h"

#include <QImage>
#include <QTemporaryDir>
#include <memory>

class IFpEngine;
class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

class TParmakiziKayitForm : public FormBase
{
    Q_OBJECT
public:
    explicit TParmakiziKayitForm(QWidget *parent = nullptr);
    ~TParmakiziKayitForm() override;

    // The person's card number: the `PersonelNo` of his terminal-user row.
    int KayitKartNo = 0;
    QString baglantiAdi = QStringLiteral("Baglanti");

    QLabel *AnaResim = nullptr;    // the hands the user clicks
    QLabel *KalipResim = nullptr;  // hidden: which finger lies under a point
    QLabel *ParmakResim = nullptr; // the last scanned finger
    QLabel *MesajLabel = nullptr;
    QCheckBox *AlgoritmaBox = nullptr;
    QPushButton *TamamButon = nullptr, *IptalButon = nullptr;
    QTimer *OlayTimer = nullptr;

    // The fingerprint engine (the desk reader behind it); the form's own.
    IFpEngine *cc() const { return m_cc.get(); }
    // State for the tests and the opener.
    int seciliParmak() const { return m_secili; }
    int tip() const { return m_tip; }
    const ParmakiziKisisi &kisi() const { return m_kisi; }
    QImage cizim() const { return m_cizim; }

public slots:
    void ParmaklariDiz();
    void AnaResimMouseMove(const QPoint &p);
    void AnaResimClick();
    void OlayTimerTimer();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *nesne, QEvent *olay) override;
    void done(int sonuc) override;

private:
    void ccImageReceived();
    void ccFeatureInfo(int kalite);
    void ccEnroll(int sonuc, const QByteArray &sablon);
    void parmakBoya(int parmak);
    void cizimiGoster();
    void mesaj(const QString &metin);
    void satirEkle(const QString &satir);

    std::unique_ptr<IFpEngine> m_cc;
    QImage m_cizim, m_kalip;
    QTemporaryDir m_gecici; // the scanned images, never the working folder
    ParmakiziKisisi m_kisi;
    int m_tip = 2;
    int m_secili = -1;
    int m_uzerindeki = -1;
    bool m_dizildi = false;
};
