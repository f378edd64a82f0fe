#pragma once
#include "attendance/KisiSecimi.h"
#include "platform/ui/FormBase.h"

#include <QDate>
#include <QList>
#include <functional>
#include <memory>

#include "platform/db/DatasetModel.h"

class DataGrid;
class BackgroundRunner;
class DatasetNavigator;
class QDateEdit;
class QLabel;
class QPushButton;
class THareketSilForm;

// "Hareketleri Düzenle": every movement of one day of the persons the user may edit, with an
// empty row prepared for each of them who has none, so that a missing day can be typed in.
// Hand edits carry the editing user's stamps. The rows left empty go when another day is
// prepared or the screen closes. A day of many persons shows its first screenful at once: the
// rest is prepared and its keys read on a worker, then the grid takes over the whole list.
class TTopluHareketDuzenleForm : public FormBase
{
    Q_OBJECT
public:
    explicit TTopluHareketDuzenleForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));
    ~TTopluHareketDuzenleForm() override;

    // How the delete dialog is shown (modally unless a test answers for it).
    std::function<int(THareketSilForm &)> silDialogunuAc;

    QDateEdit *TarihEdit;
    QPushButton *PersonelSecimButon, *HareketSilButon, *KapatButon;
    QLabel *SecimLabel;
    DatasetModel *GunHareketTable;
    DataGrid *HareketGrid;
    DatasetNavigator *Navigator;

    QDate gun() const { return m_gun; }
    // The persons listed for the day (the ones the user may edit, employed that day).
    QList<qint64> kisiler() const { return m_kisiler; }

    // Handlers, also for tests.
    void TarihEditChange();
    void PersonelSecimButonClick();
    void HareketSilButonClick();
    // Prepares and lists the screen's day.
    void GunHareketleriniHazirla();

    void done(int sonuc) override;

    // Persons prepared and listed before the grid first shows (the rest follow from the worker).
    int ilkParca = 100;
    // Blocks until the rest of the day is prepared (the grid left with its first part).
    void hazirlamayiBekle();

signals:
    // The day is prepared and listed whole (or failed).
    void hazirlandi(bool tamam);

private:
    struct Kalan;
    void kalanBitti(bool ok, bool durdu, const QString &hataMetni);

    void hata(const QString &metin);
    QString yetkiKosulu() const;

    QString m_baglanti;
    QDate m_gun;
    QDate m_hazirlananGun; // the day whose empty rows were prepared last
    KisiSecimi m_secim;
    QList<qint64> m_kisiler;
    BackgroundRunner *m_hazirlayici = nullptr;
    std::shared_ptr<Kalan> m_kalan; // the rest of the day under way
};
