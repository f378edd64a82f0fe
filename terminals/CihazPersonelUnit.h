#pragma once
// "Personel Kayıtları": the users of the main program's card terminals (`cihaz_personel`) with
// their tick, sent to one terminal ("Cihazlara Gönder") or read from one ("Cihazdan Al", through
// the staging screen), ticked by the personnel picker ("Personel Seçimi"), and named after the
// personnel cards ("İsimleri Eşitle"). Opened by the card-terminal transfer screen. Terminal
// work runs on a worker with progress and İptal.
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/FormBase.h"
#include "terminals/CihazDeposu.h"

#include <functional>
#include <memory>

class BitisliCalistirici;
class DataGrid;
class DatasetModel;
class DatasetNavigator;
class ISbxpc;
class QAction;
class QMenu;
class QProgressBar;
class QPushButton;

class TCihazPersonelForm : public FormBase
{
    Q_OBJECT
public:
    explicit TCihazPersonelForm(QWidget *parent = nullptr);
    ~TCihazPersonelForm() override;

    // The connection to work on, read at the first show.
    QString baglantiAdi = QStringLiteral("Baglanti");

    DataGrid *PersonelGrid = nullptr;
    DatasetNavigator *Navigator = nullptr;
    QPushButton *GonderButon = nullptr, *AlButon = nullptr, *PersonelSecimButon = nullptr, *IsimEsitleButon = nullptr;
    QProgressBar *IslemBar = nullptr;
    QMenu *PopupMenu = nullptr;
    QAction *TumunuSecItem = nullptr, *TumunuKaldirItem = nullptr, *DigerleriniSecItem = nullptr;

    DatasetModel *personel() const { return m_personel; }
    BackgroundRunner *calisan() const;

    // How the screens make their terminal control (tests may put their own in).
    static std::function<std::unique_ptr<ISbxpc>()> kontrolYapici;
    static std::unique_ptr<ISbxpc> kontrol();

    void reject() override;

public slots:
    void GonderButonClick();
    void AlButonClick();
    void PersonelSecimButonClick();
    void IsimEsitleButonClick();
    void TumunuSec();
    void TumunuKaldir();
    void DigerleriniSec();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The terminal picked with the picker whose confirm button reads `dugme`; false when
    // cancelled.
    bool cihazSec(const QString &dugme, CihazKaydi *c);
    void secimYaz(CihazDeposu::Secim secim);
    void hataGoster(const QString &hata);
    bool bekleyeniYaz();
    void yenile();

    DatasetModel *m_personel = nullptr;
    BitisliCalistirici *m_runner = nullptr;
    bool m_acildi = false;
};
