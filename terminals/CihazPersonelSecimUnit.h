#pragma once
// The users of one connected card terminal, read into the staging list `cihaz_personel_tampon`
// every time the screen opens (on a worker, with progress and İptal). The ticked ones are copied
// with their finger and face templates into the terminal-user list ("Seçilenleri Bilgisayara
// Aktar", which closes the screen) or deleted from the terminal ("Cihazdan Sil"). The opener
// connects the terminal, hands the connection over and disconnects when the screen closes.
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/FormBase.h"

#include <functional>
#include <memory>

class BitisliCalistirici;
class CihazPersonelMotoru;
struct CihazPersonelSonucu;
class DataGrid;
class DatasetModel;
class ISbxpc;
class QAction;
class QMenu;
class QProgressBar;
class QPushButton;

class TCihazPersonelSecimForm : public FormBase
{
    Q_OBJECT
public:
    TCihazPersonelSecimForm(std::shared_ptr<ISbxpc> cihaz, QWidget *parent = nullptr);
    ~TCihazPersonelSecimForm() override;

    // Set by the opener: the connected terminal's machine number and the database connection.
    int MakineNumarasi = 1;
    QString baglantiAdi = QStringLiteral("Baglanti");

    DataGrid *TamponGrid = nullptr;
    QPushButton *AktarButon = nullptr, *SilButon = nullptr;
    QProgressBar *IslemBar = nullptr;
    QMenu *PopupMenu = nullptr;
    QAction *TumunuSecItem = nullptr, *TumunuKaldirItem = nullptr, *DigerleriniSecItem = nullptr;

    DatasetModel *tampon() const { return m_tampon; }
    BackgroundRunner *calisan() const;

public slots:
    void AktarButonClick();
    void SilButonClick();

signals:
    // The terminal's users are in the staging list (or the reading ended early).
    void okumaBitti(bool basarili);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void oku();
    // Runs one batch of the engine on the worker, `dugme` reading "İptal" meanwhile.
    void motorIsi(QPushButton *dugme, bool (CihazPersonelMotoru::*is)(CihazPersonelSonucu *),
                  std::function<void(const BackgroundRunner::Result &, const CihazPersonelSonucu &)> bitis);
    void secimYaz(int secim);
    bool bekleyeniYaz();

    std::shared_ptr<ISbxpc> m_cihaz;
    DatasetModel *m_tampon = nullptr;
    BitisliCalistirici *m_runner = nullptr;
    bool m_acildi = false;
};
