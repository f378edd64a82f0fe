#pragma once
#include "attendance/BordroAlanDeposu.h"
#include "platform/ui/FormBase.h"

class BordroAlanModeli;
class DataGrid;
class QPushButton;

// "Raporda Gösterilecek Bordro Alanları": the field chooser on a caller's payroll-field layout.
// Every tick goes into the caller's table at once; "Kaydet ve Kapat" accepts, "İptal" rejects
// (the caller saves or reloads its table). Tag 1: the report parameter dialog (all four
// flags); tag 2: the result review screen (only "Göster").
class TAlanSecimForm : public FormBase
{
    Q_OBJECT
public:
    TAlanSecimForm(TListeTable *tablo, int tag, QWidget *parent = nullptr);

    int Tag;
    DataGrid *AlanGrid;
    QPushButton *AsagiButon, *YukariButon, *KaydetButon, *IptalButon;

    // The row of the layout table that is current in the grid (-1 for none), and making one current.
    int gecerliSatir() const;
    void setGecerliSatir(int satir);

    void AsagiButonClick();
    void YukariButonClick();

private:
    void tasi(int (*hareket)(TListeTable &, int));

    TListeTable *m_tablo;
    BordroAlanModeli *m_model;
};
