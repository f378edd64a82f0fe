#pragma once
#include "platform/ui/FormBase.h"

#include <QString>
#include <QStringList>

class BackgroundRunner;
class DataGrid;
class DatasetModel;
class QListWidget;
class QPushButton;

// "Personel Özlük Raporu": the persons the user may see in a grid whose columns the user picks
// (and orders) in the column list beside it; "Rapor Çıkar" makes an HTML table of the rows shown
// and closes with Accepted, leaving it in RaporHtml for the reports screen's viewer. Personal-file
// data and wages of persons outside the user's rights are blank ("0,00" for a wage). The chosen
// columns are kept in "Dosyalar\OzlukRapor.dt" when the form closes.
class TOzlukRaporForm : public FormBase
{
    Q_OBJECT
public:
    explicit TOzlukRaporForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));
    ~TOzlukRaporForm() override;

    QString YerlesimDosyasi; // the layout file
    QString RaporHtml;       // the report made by "Rapor Çıkar"

    QListWidget *SutunListesi;
    DataGrid *v_Personel;
    QPushButton *PersonelSecButon, *RaporCikarButon;

    DatasetModel *kisiler() const { return m_personel; }
    // The fields shown, in their order.
    QStringList gorunenAlanlar() const;
    void setGorunenAlanlar(const QStringList &alanlar);

    // Handlers, also for tests.
    void PersonelSecButonClick();
    // Starts making the report; `bitti` tells the end (the form is then closed with Accepted).
    void RaporCikarButonClick();

signals:
    void bitti(bool tamam);

public:
    void done(int sonuc) override;

private:
    void sutunlariUygula();

    DatasetModel *m_personel;
    BackgroundRunner *m_runner;
};
