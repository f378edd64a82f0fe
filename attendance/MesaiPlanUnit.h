#pragma once
#include "attendance/KisiSecimi.h"
#include "platform/ui/FormBase.h"

#include <QList>

class DataGrid;
class DatasetModel;
class DatasetNavigator;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

// "Fazla Mesai Planları": the overtime window with a note planned per person and day. It lists
// the plans of a day, with an empty plan (00:00-00:00) prepared for every chosen person who has
// none so that it can be typed into the grid, or writes one window for all chosen persons.
// Empty plans go when the next listing is made or the screen closes. The screen neither grows,
// nor is translated, nor closes on Escape.
class TMesaiPlanForm : public FormBase
{
    Q_OBJECT
public:
    explicit TMesaiPlanForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));
    ~TMesaiPlanForm() override;

    QPushButton *PersonelSecimButon;
    QLabel *SecimLabel;
    QDateEdit *TarihEdit;
    QLineEdit *AciklamaEdit;
    QGroupBox *IslemSecimBox;
    QRadioButton *ListeleSecim, *YeniKayitSecim;
    QTimeEdit *BaslaSaatEdit, *BitisSaatEdit;
    QCheckBox *KayitVarsaSilBox;
    QPushButton *ListeleButon, *KapatButon;
    QLabel *TarihLabel, *AciklamaLabel, *BaslaSaatLabel, *BitisSaatLabel;
    DatasetModel *MesaiTable;
    DataGrid *MesaiGrid;
    DatasetNavigator *Navigator;

    // Handlers, also for tests.
    void PersonelSecimButonClick();
    void IslemSecimBoxClick();
    void ListeleButonClick();

    // The chosen persons (none chosen yet: every person is listed).
    bool secimVar() const { return m_secim.var; }
    QList<qint64> secim() const { return m_secim.idler; }

    void done(int sonuc) override;

private:
    void hata(const QString &metin);

    QString m_baglanti;
    QButtonGroup *m_islemler;
    KisiSecimi m_secim;
};
