#pragma once
#include "attendance/HesapDeposu.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/FormBase.h"

#include <QDate>
#include <QHash>
#include <array>
#include <memory>

class DataGrid;
class DatasetNavigator;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

// "HesapForm": the result review screen. "Listele" writes the logged-in user's totals of the
// chosen persons and period into hesap_toplamlari (one row per person and day, one column per
// shown payroll field of the layout Dosyalar\HesapBordro.dt) on a worker and lists them; the
// focused row's day shows its plan, daily shift, movements and leave, whose every edit
// recalculates the day and rebuilds its row; "Hesapla" runs the calculation over the choice on
// a worker ("İptal" stops it after the person being calculated).
class THesapForm : public FormBase
{
    Q_OBJECT
public:
    explicit THesapForm(QWidget *parent = nullptr);
    ~THesapForm() override;

    // The person selection as the selection dialog gives it ("" when nothing is chosen).
    QString PersonelSecimi;
    // The payroll-field layout of the screen.
    TListeTable ListeTable;
    // The parts in which a listing writes its rows (the first one shows at once).
    HesapDeposu::ParcaBoyu listeParcasi;

    QLabel *TarihindenLabel = nullptr, *TarihineLabel = nullptr;
    QDateEdit *TarihindenEdit = nullptr, *TarihineEdit = nullptr;
    QPushButton *PersonelSecButon = nullptr, *ListeButon = nullptr, *BordroAlanButon = nullptr, *HesapButon = nullptr;
    QCheckBox *SecimSaklaBox = nullptr, *IlkGirisSonCikisBox = nullptr;
    QProgressBar *DurumBar = nullptr;
    QGroupBox *SonucGrup = nullptr;
    DataGrid *HesapGrid = nullptr;
    QGroupBox *PlanGrup = nullptr;
    QLabel *PlanBaslikLabel = nullptr, *PlanLabel = nullptr, *VardiyaBaslikLabel = nullptr, *VardiyaLabel = nullptr;
    QPushButton *PlanButon = nullptr;
    QGroupBox *HareketGrup = nullptr;
    QLabel *HareketlerLabel = nullptr, *IzinlerLabel = nullptr;
    DataGrid *HareketGrid = nullptr, *IzinGrid = nullptr;
    DatasetNavigator *HareketNavigator = nullptr, *IzinNavigator = nullptr;
    QPushButton *IzinButon1 = nullptr, *IzinButon2 = nullptr, *IzinButon3 = nullptr;
    QToolButton *IzinSecButon = nullptr;

    DatasetModel *HesapTable = nullptr;   // the user's totals rows of the listing
    DatasetModel *HareketTable = nullptr; // the focused day's movements
    DatasetModel *IzinTable = nullptr;    // the focused day's leave entries

    QPushButton *izinButonu(int i) const;
    // The leave type of quick button i (its Tag; 0 for none).
    int izinButonTipi(int i) const { return m_izinTipleri[size_t(i)]; }
    // The person and day of the focused results row (0 and an invalid date when none).
    qint64 odakKisi() const { return m_kisi; }
    QDate odakGun() const { return m_gun; }
    BackgroundRunner *calisan() const;

    // Opening: today's dates or the remembered choice, the quick buttons, the layout's columns.
    void FormShow();
    // The layout from its file (or made from the payroll items), and its shown fields as columns.
    bool AlanlariAl();
    void AlanlariDiz();
    // The day panel of the focused row.
    void HareketleriListele();
    // Recalculates a person's day and rebuilds its row (what every edit of the day panel does).
    bool GunuYenile(qint64 kisi, QDate gun);

public slots:
    void PersonelSecButonClick();
    void ListeButonClick();
    void HesapButonClick();
    void BordroAlanButonClick();
    void PlanButonClick();
    void IzinSecButonClick();
    void IzinButonClick(int i);

signals:
    // The first persons of a running listing are shown (the rest come when it ends).
    void ilkSatirlar();
    // A listing ended (its rows are shown) or failed.
    void listelendi(bool tamam);
    // A calculation ended (also one stopped or failed).
    void hesapBitti(const BackgroundRunner::Result &sonuc);
    // A day was recalculated and its row rebuilt after an edit.
    void gunYenilendi();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;

private:
    QSqlDatabase db() const;
    QString ayarlarDosyasi() const;
    void genislikleriAyarla();
    int tarihGenisligi() const;
    void izgarayaYerAc();
    void izinButonlariniUygula(const HesapDeposu::IzinButonlari &b);
    void gunPaneliniKapat();
    void odakDegisti();
    void vardiyaEtiketi();
    void yenilemeIste();
    // Reads again the loaded rows of the person from `ilk` to `son` (their ids stay when rebuilt).
    void satirlariTazele(qint64 kisi, QDate ilk, QDate son);
    bool hata(bool tamam, const QString &metin);
    void listeBitti(const BackgroundRunner::Result &sonuc);
    // Opens the results grid on the rows of the listing.
    // The grid on the listed persons (the first `kisiSayisi` of them, when given).
    bool listeyiAc(QString *hata, int kisiSayisi = -1);
    void hesapBitti_(const BackgroundRunner::Result &sonuc);

    QString m_baglanti;
    HesapDeposu::Ayarlar m_ayarlar;
    HesapDeposu::PlanKurallari m_kurallar;
    HesapDeposu::GunPlani m_plan;
    QHash<qint64, HesapDeposu::Kisi> m_kisiler; // the persons of the listing
    QList<qint64> m_listeIdleri;
    QDate m_listeBas, m_listeSon;
    TListeTable m_alanlar; // the fields the listed rows hold
    std::array<int, 3> m_izinTipleri{};
    qint64 m_kisi = 0;
    QDate m_gun;
    bool m_gosterildi = false;
    bool m_sutunlarBagli = false; // the navigators know the columns typed first
    BackgroundRunner *m_listeCalisan = nullptr;
    BackgroundRunner *m_hesapCalisan = nullptr;
    std::shared_ptr<QString> m_hesapOzeti; // filled by the running calculation
    // The keys of the whole listing in the grid's order, read by the listing's worker once the
    // rows are written, so that the end of a long listing does not read them on this thread.
    struct ListeAnahtarlari {
        QString sql;
        QVariantList degerler;
        DatasetModel::Keys anahtarlar;
    };
    std::shared_ptr<ListeAnahtarlari> m_listeAnahtarlari;
    DatasetNavigator *m_hesapGezgini = nullptr;
};
