#pragma once
#include "attendance/MesajPlanMotoru.h"
#include "platform/ui/FormBase.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QVariant>
#include <functional>

class BackgroundRunner;
class DataGrid;
class DatasetModel;
class DatasetNavigator;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class QTimer;

// "Mesaj Planlari": the message plans (late arrival, early leaving, absence) with their check
// time, period, persons, phone field and message template, and the switch that turns sending
// on. The main window creates the form once; while it is not shown, its timer runs the due
// plans (the pass itself on a worker thread with its own connection).
class TMesajPlanForm : public FormBase
{
    Q_OBJECT
public:
    // `baglanti`: the named connection of the program (the pass's worker opens its own copy).
    explicit TMesajPlanForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));
    ~TMesajPlanForm() override;

    // SMSGonderimAcik: the timer works only while it is set; the switch on the form changes it.
    void setSmsGonderimAcik(bool acik);
    bool smsGonderimAcik() const { return m_smsGonderimAcik; }
    // The settings file of the gateway dialog (Dosyalar\OtoMail.ini of the program folder when empty).
    void setAyarDosyasi(const QString &otoMailIni) { m_ayarDosyasi = otoMailIni; }
    // The clock of the plan timer (tests set their own).
    std::function<QDateTime()> simdi = [] { return QDateTime::currentDateTime(); };

    DatasetModel *MesajPlanTable;
    DataGrid *MesajPlanGrid;
    DatasetNavigator *Navigator;
    QGroupBox *DetayGrup;
    QLineEdit *PlanAdiEdit;
    QComboBox *MesajTipEdit;
    QTimeEdit *KontrolSaatEdit;
    QDateEdit *BaslaTarihEdit, *BitisTarihEdit;
    QCheckBox *TumPersonelBox;
    QComboBox *GrupTipEdit, *GrupAdEdit, *TelefonAlanEdit;
    QCheckBox *YetkiliyeGonderBox;
    QLineEdit *YetkiliTelefonEdit;
    QPlainTextEdit *MesajKalipEdit;
    QPushButton *AdEkleButon, *TarihEkleButon, *SaatEkleButon, *SureEkleButon;
    QLabel *PlanAdiLabel, *MesajTipLabel, *KontrolSaatLabel, *BaslaTarihLabel, *BitisTarihLabel, *GrupTipLabel,
        *GrupAdLabel, *TelefonAlanLabel, *YetkiliTelefonLabel, *MesajKalipLabel;
    QCheckBox *SmsGonderBox;
    QPushButton *AyarlarButon, *KapatButon;
    QTimer *Timer1;
    BackgroundRunner *PlanRunner;

    // Switches the timer on when sending is on and the form is not shown (off when sending is off).
    void ZamanlayiciAc();

    // Handlers, also for tests.
    void Timer1Timer();
    // Runs the plans due at that moment: none due costs one query on the UI thread; otherwise
    // the timer stops and the pass goes to the worker (its end starts the timer again, or shows
    // the error and leaves the timer off until the form is next closed). False when nothing ran.
    bool PlanlariCalistir(const QDateTime &an);
    void SmsGonderBoxClick();
    void AyarlarButonClick();
    // Puts the placeholder into the template at the caret and the caret after it.
    void YerTutucuEkle(const QString &yerTutucu);

    void done(int sonuc) override;

signals:
    void smsGonderimDegisti(bool acik);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *nesne, QEvent *olay) override;

private:
    struct Alan {
        QString ad;
        std::function<void(const QVariant &)> goster;
    };
    template <class Kontrol, class Sinyal>
    void bagla(Kontrol *kontrol, Sinyal sinyal, const QString &alan, std::function<void(const QVariant &)> goster,
               std::function<QVariant()> oku);
    void alanDegisti(const QString &alan, const QVariant &deger);
    static QList<QPair<QString, QVariant>> yeniPlanDegerleri();
    void kaydiGoster();
    void gruplariDoldur();
    void smsKutusunuGoster();
    void hataGoster(const QString &hata);

    QString m_baglanti;
    QString m_ayarDosyasi;
    QList<Alan> m_alanlar;
    bool m_gosteriliyor = false;
    bool m_smsGonderimAcik = false;
    MesajPlan::Sayac m_sayac;
};
