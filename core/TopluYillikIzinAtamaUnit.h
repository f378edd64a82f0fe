#pragma once
#include "platform/ui/FormBase.h"

#include <QList>

class DataGrid;
class DatasetModel;
class DatasetNavigator;
class DateEdit;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

// "Yillik İzin Hakları": the annual-leave entitlement rows of the chosen persons in a date range,
// listed and edited in place, and in " Hakları Ata" mode written first for the range (each
// person by his scheme), deleting the range's old rows and deducting the days already used on
// request.
class TTopluYillikIzinAtamaForm : public FormBase
{
    Q_OBJECT
public:
    explicit TTopluYillikIzinAtamaForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));
    ~TTopluYillikIzinAtamaForm() override;

    QFrame *UstPanel;
    DateEdit *BaslangicTarihEdit, *BitisTarihEdit;
    QPushButton *PersonelSecimButon;
    QLabel *SecimLabel;
    QRadioButton *HaklariAtaRadio, *ListeleRadio;
    QCheckBox *KayitVarsaSilBox, *MevcutIzinleriDusBox;
    QPushButton *ListeleButon, *KapatButon;
    DatasetModel *HakTable;
    DataGrid *HakGrid;
    DatasetNavigator *HakNav;

    // The selection: every person ("Tümü") or those chosen.
    bool tumu() const { return m_tumu; }
    const QList<qint64> &secim() const { return m_secim; }

    void PersonelSecimButonClick();
    void ListeleButonClick();
    void UstPanelDblClick();
    void done(int sonuc) override;

protected:
    bool eventFilter(QObject *nesne, QEvent *olay) override;

private:
    void secenekleriGoster();
    QString m_baglanti;
    bool m_secimVar = false, m_tumu = false;
    QList<qint64> m_secim;
};
