#pragma once
#include "platform/ui/FormBase.h"

#include <QString>
#include <QStringList>
#include <memory>

class DataGrid;
class DatasetModel;
class QListWidget;
class QPushButton;

// "Personel Özlük Raporu": the persons the user may see in a grid whose columns the user picks
// (and orders) in the column list beside it; "Rapor Çıkar" makes an HTML table of the rows shown
// and closes with Accepted, leaving it in RaporHtml for the reports screen's viewer. Personal-file
// data and wages of persons outside the user's rights are blank ("0,00" for a wage). The chosen
// columns are kept in "Dosyalar\OzlukRapor.dt" when the form closes.
//
// A long list is read row by row in short turns of the event loop: the form closes at once with
// its first rows (ilkSatirlar), tells how far it is (ilerleme) and hands on the whole (bitti), so
// that the viewer shows the beginning at once and the screen never stands still meanwhile.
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
    // Starts making the report and closes the form with Accepted; `bitti` tells the end.
    void RaporCikarButonClick();
    // The report is being made (after "Rapor Çıkar", before `bitti`).
    bool hazirlaniyor() const { return m_toplama != nullptr; }
    // İptal while the rows are read: the reading stops, no report is made and `bitti` gets false.
    void iptalEt();

signals:
    // The report's beginning (its first rows as the viewer shows a long report's beginning),
    // while the rest is still being read; not sent when the whole is made at once.
    void ilkSatirlar(const QString &html);
    void ilerleme(int yuzde);
    void bitti(bool tamam);

public:
    void done(int sonuc) override;

private:
    struct Toplama;
    void sutunlariUygula();
    // Reads rows into the report: up to row `sinir`, or (below 0) until the turn's time is up.
    void satirlariTopla(int sinir);
    void sonrakiParca();

    DatasetModel *m_personel;
    std::unique_ptr<Toplama> m_toplama;
};
