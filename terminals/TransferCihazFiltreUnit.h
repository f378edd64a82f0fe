#pragma once
// "Cihaz Aktarım Filtre Ayarları": the filter kind, and for each group of the kind's list the
// terminals its persons may punch on. Focusing a group makes its rows complete (one per
// terminal); ticks are saved row by row at once; "Kaydet ve Kapat" stores the kind.
#include "platform/ui/FormBase.h"

class DataGrid;
class DatasetModel;
class QAction;
class QButtonGroup;
class QGroupBox;
class QMenu;
class QPushButton;
class QRadioButton;
class QWidget;

class TTransferCihazFiltreForm : public FormBase
{
    Q_OBJECT
public:
    explicit TTransferCihazFiltreForm(QWidget *parent = nullptr);
    ~TTransferCihazFiltreForm() override;

    // The connection to work on (the data module's unless a test says otherwise); read at the
    // first show.
    QString baglantiAdi = QStringLiteral("Baglanti");

    QGroupBox *FiltreTipBox = nullptr;
    QRadioButton *FiltreYokRadio = nullptr, *HesapGrubuRadio = nullptr, *SirketRadio = nullptr,
                 *DepartmanRadio = nullptr, *BolumRadio = nullptr, *DigerKod1Radio = nullptr, *DigerKod2Radio = nullptr,
                 *DigerKod3Radio = nullptr;
    QWidget *FiltrePanel = nullptr;
    DataGrid *GrupGrid = nullptr, *CihazGrid = nullptr;
    QMenu *PopupMenu = nullptr;
    QAction *TumunuSecItem = nullptr, *TumunuKaldirItem = nullptr, *DigerleriniSecItem = nullptr;
    QPushButton *KaydetButon = nullptr, *IptalButon = nullptr;

    DatasetModel *grupTablosu() const { return m_gruplar; }
    DatasetModel *filtreTablosu() const { return m_filtreler; }
    int filtreTipi() const;

    // The first show's work: the stored kind, the lists.
    void FormShow();

public slots:
    void KaydetButonClick();
    // Sets the kind shown and rebuilds the lists (as a click on its radio does).
    void tipSecildi(int tip);
    // Makes the group of that row of the group list current: its rows are completed and shown.
    void grupSecildi(int satir);
    void TumunuSec();
    void TumunuKaldir();
    void DigerleriniSec();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void listeleriKur();
    void topluYaz(int islem);
    void hataGoster(const QString &hata);

    QButtonGroup *m_tipler = nullptr;
    DatasetModel *m_gruplar = nullptr, *m_filtreler = nullptr, *m_cihazlar = nullptr;
    bool m_gosterildi = false;
    bool m_yaziliyor = false;
};
