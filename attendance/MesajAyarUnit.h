#pragma once
#include "attendance/MesajAyarDeposu.h"
#include "platform/ui/FormBase.h"

class BackgroundRunner;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Mesaj Ayarları": the SMS gateway's address, sender title, user and password of [SMS] in
// Dosyalar\OtoMail.ini, and a test message sent with what the boxes hold. Shown modally from
// the message-plan screen and freed.
class TMesajAyarForm : public FormBase
{
    Q_OBJECT
public:
    // `otoMailIni`: the settings file (Dosyalar\OtoMail.ini of the program folder when empty).
    explicit TMesajAyarForm(QWidget *parent = nullptr, const QString &otoMailIni = QString());
    ~TMesajAyarForm() override;

    QLineEdit *SMSAdresEdit, *SMSGonderenEdit, *SMSKullaniciEdit, *SMSParolaEdit;
    QPushButton *KaydetButon, *IptalButon;
    QGroupBox *SMSTestGrup;
    QLineEdit *TestTelefonEdit;
    QPlainTextEdit *MesajEdit;
    QPushButton *SMSGonderButon, *KapatButon;
    QLabel *SMSAdresLabel, *SMSGonderenLabel, *SMSKullaniciLabel, *SMSParolaLabel, *TestTelefonLabel, *MesajLabel;
    // Posts the test message off the UI thread; its end is not shown.
    BackgroundRunner *TestRunner;

    // The values kept since the dialog was created or last saved.
    const SmsAyarlari &kayitli() const { return m_kayitli; }

    void KaydetButonClick();
    void IptalButonClick();
    void SMSGonderButonClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    SmsAyarlari kutulardan() const;
    QString m_dosya;
    SmsAyarlari m_kayitli;
};
