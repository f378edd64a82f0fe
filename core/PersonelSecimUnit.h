#pragma once
#include "platform/ui/FormBase.h"

#include <QList>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <functional>

class DataGrid;
class DatasetModel;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TDatalar;

// A drop-down list of codes of which several can be ticked. Its text is "Tümü" while nothing is
// ticked, else the ticked codes joined by ",". Codes are ids, or texts (a report's own list).
class TKodSecimListesi : public QWidget
{
    Q_OBJECT
public:
    explicit TKodSecimListesi(QWidget *parent = nullptr);
    void doldur(const QList<QPair<qint64, QString>> &kodlar);
    void doldur(const QList<QPair<QString, QString>> &kodlar);
    void setIsaretli(const QList<qint64> &idler);
    QList<qint64> isaretliler() const;
    QString metin() const;
signals:
    void degisti();

private:
    void ekle(const QVariant &kod, const QString &ad);
    void yaz();
    QToolButton *m_dugme = nullptr;
    QMenu *m_menu = nullptr;
};

// The filter of the selection grid: card range, the code lists, the search text; or, once rows
// were picked, only the rows holding one of the picked card numbers.
class PersonelSecimFiltresi : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    struct Kosullar {
        QString kartindan, kartina;                  // applied only when both are given
        QList<QPair<QString, QList<qint64>>> kodlar; // column -> allowed ids (an OR group each)
        QString arama;                               // taken as typed; ignored when blank
        bool kartSecimi = false;                     // when set, only `kartlar` counts
        QStringList kartlar;
    };
    void setKosullar(const Kosullar &k);
    const Kosullar &kosullar() const { return m_k; }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString alan(int sourceRow, const QString &ad) const;
    Kosullar m_k;
};

// The one dialog with which screens pick the persons they work on. It shows the persons of the
// shared personnel dataset, narrowed by its filters or by the picked rows, and hands back the
// persons shown when "Tamam" is pressed.
class TPersonelSecimForm : public FormBase
{
    Q_OBJECT
public:
    explicit TPersonelSecimForm(QWidget *parent = nullptr, TDatalar *datalar = nullptr);

    // 0: PersonelListesi is an id list for "in" ("('12','15')", "('')" for none);
    // 1: card numbers as integers joined by "," (empty for none).
    int ListeTipi = 0;
    QString PersonelListesi;
    // The same result as numbers: the ids of the persons, and their card numbers (0 where a card
    // number is not a whole number), in grid order.
    QList<qint64> PersonelIdleri;
    QList<qint64> KartNolari;

    QLineEdit *AraEdit = nullptr;
    QComboBox *KartindanEdit = nullptr;
    QComboBox *KartinaEdit = nullptr;
    TKodSecimListesi *GrupBox = nullptr, *SirketBox = nullptr, *DepartmanBox = nullptr, *BolumBox = nullptr,
                     *DigerKod1Box = nullptr, *DigerKod2Box = nullptr, *DigerKod3Box = nullptr;
    DataGrid *tv_Personel = nullptr;
    QPushButton *TamamButon = nullptr;
    QPushButton *IptalButon = nullptr;

    // Ids of the persons the grid shows, in its order.
    QList<qint64> gorunenIdler() const;

    // The caller's whole use: open modally, copy the result on OK. False when cancelled.
    static bool sec(QWidget *parent, int listeTipi, QString *liste, QList<qint64> *idler = nullptr);

    // The result texts, built from integers.
    static QString IdListesi(const QList<qint64> &idler);
    static QString KartListesi(const QList<qint64> &kartlar);

public slots:
    void Filtrele();
    void SatirCiftTiklandi();
    void ListeyiHazirla();
    void TamamButonClick();

private:
    TDatalar *m_d;
    DatasetModel *m_personel = nullptr;
    PersonelSecimFiltresi *m_filtre = nullptr;
};

// The instance while a caller has the dialog open.
extern TPersonelSecimForm *PersonelSecimForm;

// The one entry through which screens let the user pick persons (the dialog above), which tests
// and unattended runs can answer instead of a window (like Mesaj::setInterceptor):
//
//   QString liste;                    // "('12','15')" (ListeTipi 0) or "1001,1002" (1)
//   QList<qint64> idler;              // the same persons' ids
//   if (PersonelSecimi::sec(this, 0, &liste, &idler)) ...
//
//   PersonelSecimi::setInterceptor([](const PersonelSecimi::Istek &) {
//       return PersonelSecimi::Sonuc{true, {12, 15}, {}};
//   });
namespace PersonelSecimi {
struct Istek {
    int listeTipi = 0;
};
struct Sonuc {
    bool tamam = false;    // "Tamam" pressed
    QList<qint64> idler;   // the persons chosen
    QList<qint64> kartlar; // their card numbers (for ListeTipi 1)
};
// Clears the outputs, opens the dialog modally (or asks the interceptor) and on "Tamam" fills
// them; false when cancelled.
bool sec(QWidget *parent, int listeTipi, QString *liste, QList<qint64> *idler = nullptr);
using Interceptor = std::function<Sonuc(const Istek &)>;
void setInterceptor(Interceptor interceptor);
} // namespace PersonelSecimi
