#pragma once
// "Cihaz Yedekleri": lists the daily backup files of the transfer file and appends the lines of
// the ticked ones (all, or those within a date-time range) to the transfer file, so that the
// next import reads them again. The reading runs on the runner; İptal stops it before anything
// is written.
#include "platform/ui/FormBase.h"

#include <atomic>
#include <memory>

class BackgroundRunner;
class QAction;
class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;

class TTransferYedekForm : public FormBase
{
    Q_OBJECT
public:
    explicit TTransferYedekForm(QWidget *parent = nullptr);
    ~TTransferYedekForm() override;

    QLabel *KlasorLabel = nullptr, *FiltreLabel = nullptr, *BaslangicLabel = nullptr, *BitisLabel = nullptr;
    QLineEdit *KlasorEdit = nullptr, *FiltreEdit = nullptr;
    QPushButton *KlasorDegistirButon = nullptr, *UygulaButon = nullptr;
    QListWidget *DosyaListe = nullptr;
    QMenu *PopupMenu = nullptr;
    QAction *TumunuSecItem = nullptr, *TumunuKaldirItem = nullptr, *DigerleriniSecItem = nullptr;
    QCheckBox *TumuBox = nullptr;
    QDateTimeEdit *BaslangicEdit = nullptr, *BitisEdit = nullptr;
    QPushButton *GeriYukleButon = nullptr, *KapatButon = nullptr;
    QProgressBar *IslemBar = nullptr;

    // The folder listed.
    QString klasor() const { return m_klasor; }
    // Ticked file names.
    QStringList secilenler() const;
    BackgroundRunner *calisan() const { return m_runner; }

public slots:
    void UygulaButonClick();
    void KlasorDegistirButonClick();
    void GeriYukleButonClick();
    void TumunuSec();
    void TumunuKaldir();
    void DigerleriniSec();

signals:
    // A restore ended: the lines appended, or the error.
    void geriYuklendi(bool basarili, int satir);

private:
    void listele();
    void bitti(bool ok, bool durdu, const QString &hata);

    BackgroundRunner *m_runner = nullptr;
    QString m_klasor;
    QStringList m_isleniyor;                    // the files of the run in progress
    std::shared_ptr<std::atomic<int>> m_alinan; // lines appended by the last run
};
