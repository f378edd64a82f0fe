#pragma once
// The common part of the two bulk cafeteria screens (meal rights, meal prices): "Tüm Personel",
// "Personel Seçimi" (its choice holds until the screen is shown again), "İşlemi Başlat" running
// the work on a worker over the chosen persons with a progress bar, all persons or none, and
// "Kapat".
#include "platform/ui/FormBase.h"
#include "terminals/YemekhaneDeposu.h"

class BackgroundRunner;
class QCheckBox;
class QLabel;
class QLayout;
class QProgressBar;
class QPushButton;

class TTopluYemekTabani : public FormBase
{
    Q_OBJECT
public:
    QCheckBox *TumPersonelBox = nullptr;
    QPushButton *PersonelSecimButon = nullptr;
    QLabel *SecimLabel = nullptr;
    QProgressBar *IlerlemeBar = nullptr;
    QPushButton *BaslatButon = nullptr, *KapatButon = nullptr;
    BackgroundRunner *Calistirici = nullptr;

    // Persons done by the last run.
    int islenenKisi() const { return m_kisi; }

public slots:
    void PersonelSecimButonClick();
    virtual void BaslatButonClick() = 0;

protected:
    TTopluYemekTabani(QWidget *parent, const char *ad, const QString &baslik, const QString &baglanti);
    // Lays the screen out: `ust` (the screen's own fields), the persons row, the bottom row; the
    // inputs are disabled while the work runs.
    void yerlestir(QLayout *ust, const QList<QWidget *> &girdiler);
    // The persons as chosen on the screen now.
    YemekhaneDeposu::KisiSecimi kisiSecimi() const;
    // Runs `is` over the chosen persons on the worker.
    using Is = std::function<bool(QSqlDatabase db, const QList<qint64> &kisiler, int *yapilan, QString *hata,
                                  const YemekhaneDeposu::Ilerleme &ilerleme)>;
    void calistir(const YemekhaneDeposu::KisiSecimi &secim, Is is);
    // After a run (the screen refreshes what shows its rows).
    virtual void bitti() {}
    QString baglanti() const { return m_baglanti; }
    void showEvent(QShowEvent *event) override;

private:
    QString m_baglanti;
    YemekhaneDeposu::KisiSecimi m_secim;
    int m_kisi = 0;
};
