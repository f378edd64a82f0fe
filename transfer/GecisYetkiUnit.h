#pragma once
#include "platform/ui/FormBase.h"
#include "transfer/GecisYetkiMotoru.h"

#include <QList>

class BackgroundRunner;
class DataGrid;
class IQbTermLink;
class QPushButton;
class QStandardItemModel;

// "Cihaz Grup Geçiş Yetkileri": access groups and time zones typed into two tables and sent to
// the terminal whose connection the opener holds. The window starts with empty tables: a
// terminal's own time zones and groups are not read.
namespace rl {

class TGecisYetkiForm : public FormBase
{
    Q_OBJECT
public:
    // `qb` stays the opener's; it must outlive the window.
    explicit TGecisYetkiForm(IQbTermLink *qb, QWidget *parent = nullptr);
    ~TGecisYetkiForm() override;

    // The tables as typed: an empty cell counts 0 (00:00 for a time).
    QList<ZamanDilimi> ZamanDilimleri() const;
    QList<GecisGrubu> Gruplar() const;
    // Appends an empty row to a table (the grids' "Ekle" buttons).
    int GrupEkle();
    int ZamanDilimiEkle();
    // "Cihaza Gönder": both tables to the terminal, on the window's worker.
    void CihazaGonder();
    BackgroundRunner *Calistirici() const { return m_calistirici; }

    QStandardItemModel *GrupTable = nullptr;
    QStandardItemModel *ZamanDilimTable = nullptr;
    DataGrid *GrupGrid = nullptr;
    DataGrid *ZamanDilimGrid = nullptr;
    QPushButton *GrupEkleButon = nullptr;
    QPushButton *GrupSilButon = nullptr;
    QPushButton *ZamanDilimEkleButon = nullptr;
    QPushButton *ZamanDilimSilButon = nullptr;
    QPushButton *CihazaGonderButon = nullptr;
    QPushButton *KapatButon = nullptr;

private:
    int yeniSatir(DataGrid *grid, QStandardItemModel *tablo);
    void secileniSil(DataGrid *grid, QStandardItemModel *tablo);

    IQbTermLink *m_qb;
    BackgroundRunner *m_calistirici = nullptr;
};

} // namespace rl
