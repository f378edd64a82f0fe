#pragma once
#include "platform/db/DatasetModel.h"
#include "platform/ui/FormBase.h"
#include "transfer/DataUnit.h"

#include <QStringList>
#include <functional>
#include <memory>

class BackgroundRunner;
class DataGrid;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

// "Cihazdaki Personel Kayıtları": connects to one terminal, lists its users in the buffer
// table cihaz_personel_tampon, and copies the chosen ones with their fingerprints and faces
// into cihaz_personel and cihaz_parmakizi, or deletes them from the terminal. Reading,
// saving and deleting run on the window's worker with progress.
//
//   TCihazPersonelForm f(datalar);       // made once and reused
//   f.SeciliCihazTipi = cihaz.CihazTipi; // the terminal picked in the selection window
//   f.SeciliCihazID = cihaz.id;
//   f.exec();
namespace rl {

class CihazPersonelMotoru;

class TCihazPersonelForm : public FormBase
{
    Q_OBJECT
public:
    explicit TCihazPersonelForm(Tdatalar &datalar, QWidget *parent = nullptr);
    ~TCihazPersonelForm() override;

    // 1 qbtermlink, 3 Master, 6 FP_CLOCK; any other kind connects to nothing.
    int SeciliCihazTipi = 0;
    // The terminal's cihaz_liste.id; its row gives the connection values.
    qint64 SeciliCihazID = 0;

    // Handlers.
    void FormShow();
    // Connects and reads the terminal's users into the buffer (on the worker).
    void CihazaBaglan();
    // "Bilgisayara Aktar": the chosen buffer users with their templates into the database.
    void PersonelAlButonClick();
    // "Seçilenleri Cihazdan Sil": the ticked buffer users from the terminal.
    void PersonelSilButonClick();
    void TumunuSec();
    void TumunuKaldir();
    void DigerleriniSec();
    // The window's worker; tests wait for its end.
    BackgroundRunner *Calistirici() const { return m_calistirici; }
    // The terminal answered the last connect.
    bool Bagli() const;
    // The lines of the last read about users the terminal gave with number 0 (not buffered);
    // the window keeps them without showing them.
    QStringList HataListesi() const { return m_hataListesi; }

    DatasetModel TamponTable;

    DataGrid *TamponGrid = nullptr;
    QCheckBox *DegistirBox = nullptr; // "Mevcut Kayıtlar Değiştirilsin"
    QCheckBox *PersonelBox = nullptr; // "Personel Bilgileri"
    QCheckBox *ParmakizBox = nullptr; // "Parmak İzleri"
    QCheckBox *YuzBox = nullptr;      // "Yüz Kayıtları"
    QPushButton *PersonelAlButon = nullptr;
    QPushButton *PersonelSilButon = nullptr;
    QPushButton *KapatButon = nullptr;
    QWidget *DurumPanel = nullptr;
    QLabel *DurumLabel = nullptr;
    QProgressBar *DurumBar = nullptr;
    QTimer *BaglanTimer = nullptr;
    QTimer *PanelTimer = nullptr;
    QMenu *SecimMenu = nullptr;
    QAction *TumunuSecMenu = nullptr;
    QAction *TumunuKaldirMenu = nullptr;
    QAction *DigerleriniSecMenu = nullptr;

signals:
    // The users of the terminal are in the buffer (or the connection failed).
    void okumaBitti(bool bagli);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int sonuc) override;

private:
    void yenile();
    void durumGoster(const QString &metin);
    QList<qint64> seciliSatirNumaralari() const;

    Tdatalar &m_datalar;
    std::shared_ptr<CihazPersonelMotoru> m_motor;
    BackgroundRunner *m_calistirici = nullptr;
    std::function<void(bool)> m_sonra;
    QStringList m_hataListesi;
};

} // namespace rl
