#pragma once
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class DataGrid;
class DatasetModel;
class QShortcut;
class QToolButton;

// A bar of buttons that moves through and edits a dataset, as the data forms of the program
// have under their grids:
//
//   Navigator->setDataset(&Datalar->HareketTable);
//   Navigator->setGrid(HareketGrid, HareketTable.fieldIndex("GirisSaat"));  // once per grid
//   Navigator->setIzinler(hakEkle, hakSil, hakDegistir);                     // from the rights
//
// Bound to a grid as well, the grid's current row and the dataset's follow each other, and
// Ctrl+Delete in the grid deletes the current row without a question. Edits post per row:
// leaving the row or Kaydet writes it, Vazgeç puts it back (a new row goes away). A refused
// write shows the server's reason (or a hook's) in one box and keeps the row as typed. Ekle
// stays off while the dataset is read-only, the rights forbid it, or (for a detail) the master
// row is not saved yet.
class DatasetNavigator : public QWidget
{
    Q_OBJECT
public:
    enum Dugme {
        Ilk = 0x1,
        Onceki = 0x2,
        Sonraki = 0x4,
        Son = 0x8,
        Ekle = 0x10,
        Sil = 0x20,
        Duzenle = 0x40,
        Kaydet = 0x80,
        Vazgec = 0x100,
        Yenile = 0x200,
        Hepsi = 0x3ff
    };
    Q_DECLARE_FLAGS(Dugmeler, Dugme)

    explicit DatasetNavigator(QWidget *parent = nullptr);

    void setDataset(DatasetModel *dataset);
    DatasetModel *dataset() const { return m_dataset; }
    // The grid shows the dataset with its rows in the dataset's order (its model is the dataset
    // or a proxy that keeps rows one to one); `duzenlenenSutun` is the dataset column that
    // insert and edit open for typing.
    void setGrid(DataGrid *grid, int duzenlenenSutun = 0);

    void setGorunenDugmeler(Dugmeler dugmeler);
    // What the user may do on top of the dataset's read-only state (all allowed by default:
    // the screen sets them from the rights helper).
    void setIzinler(bool ekle, bool sil, bool duzenle);
    QToolButton *dugme(Dugme d) const { return m_dugmeler.value(d); }
    // A screen that does a button's work its own way (the personnel card adds and archives
    // persons): a click (and Ctrl+Delete for Sil) runs `islem` instead of the work below, while
    // the button's enabled state still follows the dataset and the rights. Empty: the default.
    void setIslem(Dugme d, std::function<void()> islem);

    // The buttons' default work, also for code that drives the form.
    void ilk();
    void onceki();
    void sonraki();
    void son();
    void ekle();
    bool sil();
    void duzenle();
    bool kaydet();
    void vazgec();
    bool yenile();
    // Writes the pending row (a form closing); on a refusal shows why and answers false.
    bool bekleyeniKaydet();
    // Throws away every row that was edited or inserted but never written.
    void yazilmamislariAt();

private:
    void gridiDatasetaGetir(int satir);
    void datasetiGrideGetir();
    void durumlariGuncelle();
    void hataGoster(const QString &hata);
    void tiklandi(Dugme d);

    QPointer<DatasetModel> m_dataset;
    QPointer<DatasetModel> m_master;
    QPointer<DataGrid> m_grid;
    QPointer<QShortcut> m_silKisayol;
    QMetaObject::Connection m_secimBaglantisi;
    bool m_izinEkle = true, m_izinSil = true, m_izinDuzenle = true;
    int m_duzenlenenSutun = 0;
    QHash<int, QToolButton *> m_dugmeler;
    QHash<int, std::function<void()>> m_islemler;
    bool m_esitleniyor = false;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(DatasetNavigator::Dugmeler)
