#pragma once
#include "platform/db/DatasetModel.h"
#include "platform/ui/FormBase.h"
#include "transfer/CihazSecimMotoru.h"
#include "transfer/DataUnit.h"
#include "transfer/PersonelIsi.h"

#include <memory>

class DataGrid;
class QAction;
class QMenu;
class QPushButton;
class QTimer;

// "Cihaz Seçimi": the terminals of the list, ticked for a personnel job, each with its
// connection state and progress while the job runs on one worker per terminal; or, in the
// picking mode, the one terminal whose users are to be read.
//
//   TCihazSecimForm f(datalar);
//   f.setIslemTipi(PersonelGonder);      // before showing: width, columns, button captions
//   f.setGirdi(std::move(girdi));        // the persons (and templates, message) of the job
//   f.exec();
//   // picking mode, closed with Accepted: f.SeciliCihaz() is the terminal under the cursor
namespace rl {

class TCihazSecimForm : public FormBase
{
    Q_OBJECT
public:
    explicit TCihazSecimForm(Tdatalar &datalar, QWidget *parent = nullptr);
    ~TCihazSecimForm() override;

    // 0 pick one terminal, 2 send users, 3 delete users, 4 message. Sets the width (400 when
    // picking, else 600), the tick, progress and state columns (hidden when picking) and the
    // start button: "Cihazdan Al" that accepts the window when picking, "Cihazlara Gönder"
    // (send, message) or "Cihazlardan Sil" (delete) that starts the run.
    void setIslemTipi(int islemTipi);
    int IslemTipi() const { return m_islemTipi; }
    // The job input; kept until the window closes and read by every worker of the run.
    void setGirdi(PersonelIsGirdisi girdi);
    const PersonelIsGirdisi *Girdi() const { return m_girdi.get(); }
    // The terminal row under the cursor (the one picked); false when there is none.
    bool SeciliCihaz(CihazKaydi *cihaz) const;

    // Handlers.
    void FormShow();
    void TamamButonClick();
    void IptalButonClick();
    void BitisKontrolTimerTimer();
    void TumunuSec();
    void TumunuKaldir();
    void DigerleriniSec();
    // The run that the start button began (tests wait for calismaBitti()).
    bool Calisiyor() const { return m_motor->Calisiyor(); }
    CihazSecimMotoru &Motor() const { return *m_motor; }

    DatasetModel CihazTable;

    DataGrid *CihazGrid = nullptr;
    QPushButton *TamamButon = nullptr;
    QPushButton *IptalButon = nullptr;
    QTimer *BitisKontrolTimer = nullptr;
    QMenu *SecimMenu = nullptr;
    QAction *TumunuSecMenu = nullptr;
    QAction *TumunuKaldirMenu = nullptr;
    QAction *DigerleriniSecMenu = nullptr;

    void reject() override;
    void done(int sonuc) override;

signals:
    // The run ended (every worker finished, or cancelled ones stopped).
    void calismaBitti();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CihazlaraGonder();
    void yenile();
    void sutunlariAyarla();
    void sorguHatasi(bool tamam, const QString &hata);
    // The buttons as the idle window has them.
    void bosta();

    Tdatalar &m_datalar;
    std::unique_ptr<CihazSecimMotoru> m_motor;
    std::shared_ptr<PersonelIsGirdisi> m_girdi;
    int m_islemTipi = CihazSec;
};

} // namespace rl
