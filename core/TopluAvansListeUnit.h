#pragma once
#include "core/TopluAvansListeDeposu.h"
#include "platform/ui/FormBase.h"

#include <QList>

class DataGrid;
class DatasetModel;
class DatasetNavigator;
class DateEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TExcelAvansForm;

// "Avans ve Kesintiler": advances and deductions of many persons for one day and payroll item,
// as blank rows to type the amounts into, a rate of each wage, one amount, or one of the other
// wages; the rows of the day in a grid to correct. Its twin for bonuses and extra incomes is
// TTopluPrimListeForm. Only persons the user may change the money rows of get rows; the blank
// rows the screen made and left without an amount go at the next run and when it closes.
class TTopluAvansListeForm : public FormBase
{
    Q_OBJECT
public:
    explicit TTopluAvansListeForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));
    ~TTopluAvansListeForm() override;

    TopluAvansListeDeposu::Tur tur() const { return m_tur; }

    QPushButton *PersonelSecimButon, *ListeleButon, *ExcelButon;
    QLabel *SecimLabel, *DurumLabel;
    DateEdit *TarihEdit;
    QLineEdit *AciklamaEdit, *OranEdit, *MiktarEdit;
    QComboBox *BordroBox, *UcretBox;
    QGroupBox *ModGrup;
    QRadioButton *ListeleRadio, *OranRadio, *MiktarRadio, *UcretRadio;
    QCheckBox *SilBox;
    DatasetModel *ParaTable;
    DataGrid *ParaGrid;
    DatasetNavigator *Navigator;

    // How the Excel import is shown (modally unless a test handles it).
    std::function<int(TExcelAvansForm &)> excelFormunuAc;

    // Handlers, also for tests.
    void PersonelSecimButonClick();
    void ListeleButonClick();
    void ExcelButonClick();
    void ModDegisti();
    // The request of the controls as they stand.
    TopluAvansListeDeposu::Istek istek() const;
    QList<qint64> bosSatirlar() const { return m_bosSatirlar; }

    void done(int sonuc) override;

protected:
    TTopluAvansListeForm(TopluAvansListeDeposu::Tur tur, QWidget *parent, const QString &baglanti);

private:
    void kur();
    void listele();
    void uyar(const QString &metin);

    TopluAvansListeDeposu::Tur m_tur;
    QString m_baglanti;
    QList<qint64> m_secim;
    QList<qint64> m_bosSatirlar;
};
