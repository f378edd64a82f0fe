#pragma once
#include "core/PersonelDeposu.h"
#include "platform/ui/FormBase.h"

#include <QColor>
#include <QDate>
#include <QPointer>
#include <functional>

class DataGrid;
class DatasetModel;
class DatasetNavigator;
class DateEdit;
class FieldBinder;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TDatalar;

// "Personel Kartları": the person list of the shared personnel dataset with its filters, and
// the focused person on tabs: master data, personal data, notes, wages, annual-leave
// entitlements, assets, movements, leave, extra incomes and advances. What the user sees and
// changes of the person follows the rights of the person's group (PersonelYetkileri). The main
// window creates the form once and shows it modally from the personnel command.
class TPersonelForm : public FormBase
{
    Q_OBJECT
public:
    explicit TPersonelForm(QWidget *parent = nullptr, TDatalar *datalar = nullptr);
    ~TPersonelForm() override;

    // Screens of other parts that the card opens; a button whose screen is not given stays off.
    // A command of the main window by name ("MalzemeTanimAC", "ZimmetAlanTanimAC").
    std::function<void(const QString &komut)> KomutCalistir;
    // The date-range leave dialog for one person.
    std::function<void(QWidget *parent, qint64 personelId)> TarihlerArasiIzinAc;
    // The annual-leave pay-out of one person.
    std::function<void(QWidget *parent, qint64 personelId)> YillikIzinUcretiVer;
    // The fingerprint enrolment at the desk reader, with the enrolment number.
    std::function<void(QWidget *parent, int kayitKartNo)> ParmakiziKayitAc;

    // Ayarlar.ini of the program folder unless a test says otherwise; and today's date.
    QString ayarlarDosyasi;
    std::function<QDate()> bugun = [] { return QDate::currentDate(); };

    // The rights of the focused person, as last applied.
    const PersonelDeposu::PersonelYetkileri &PersonelYetkileri() const { return m_yetkiler; }

    // --- the person list
    QLineEdit *AraEdit = nullptr;
    QCheckBox *AyrilanlariGizleBox = nullptr;
    QPushButton *FiltreleButon = nullptr;
    DataGrid *tv_Personel = nullptr;
    DatasetNavigator *PersonelNav = nullptr;
    // Hidden until an archive statement fails; it shows the memo of the failed statements with
    // the server's text (a double click on the memo hides it again).
    QPushButton *HataButon = nullptr;
    QPlainTextEdit *HataMemo = nullptr;

    // --- pages
    QTabWidget *AnaSayfalar = nullptr;
    QWidget *PersonelBilgiTab = nullptr, *HareketTab = nullptr, *IzinTab = nullptr, *EkUcretTab = nullptr,
            *AvansTab = nullptr, *YemekTab = nullptr, *AccessTab = nullptr;
    QTabWidget *BilgiSayfalar = nullptr;
    QWidget *GenelTab = nullptr, *OzlukTab = nullptr, *NotlarTab = nullptr, *UcretTab = nullptr,
            *YillikIzinTab = nullptr, *ZimmetTab = nullptr;

    // --- "Genel Bilgiler"
    QLineEdit *KartNoEdit = nullptr, *KartNo2Edit = nullptr, *SicilNoEdit = nullptr, *AdiEdit = nullptr,
              *SoyadiEdit = nullptr, *UnvaniEdit = nullptr;
    QComboBox *KurumEdit = nullptr, *DepartmanEdit = nullptr, *BolumEdit = nullptr, *AltBolum1Edit = nullptr,
              *AltBolum2Edit = nullptr, *AltBolum3Edit = nullptr, *HesapGrupKoduEdit = nullptr;
    QLabel *AltBolum1Label = nullptr, *AltBolum2Label = nullptr, *AltBolum3Label = nullptr;
    DateEdit *GirisTarihiEdit = nullptr, *CikisTarihiEdit = nullptr;
    QLabel *ResimImage = nullptr;
    QPushButton *ResimEkleButon = nullptr, *SilinenPersonelButon = nullptr, *ParmakiziButon = nullptr;

    // --- "Özlük Bilgileri"
    QWidget *OzlukPanel = nullptr;
    QLineEdit *TCKimlikNoEdit = nullptr, *SigortaNoEdit = nullptr, *VergiNoEdit = nullptr, *VergiDairesiEdit = nullptr,
              *BabaAdiEdit = nullptr, *AnaAdiEdit = nullptr, *DogumYeriEdit = nullptr, *AdresiEdit = nullptr,
              *AdresIlceEdit = nullptr, *AdresIlEdit = nullptr, *TelefonNoEdit = nullptr, *CepTelNoEdit = nullptr,
              *FaxNoEdit = nullptr, *EMailAdresiEdit = nullptr, *CocukSayisiEdit = nullptr,
              *BakimiGerekliKisiSayisiEdit = nullptr, *BankaAdiEdit = nullptr, *BankaSubeKoduEdit = nullptr,
              *BankaHesapNoEdit = nullptr, *IBANEdit = nullptr;
    DateEdit *DogumTarihiEdit = nullptr;
    QComboBox *CinsiyetiEdit = nullptr, *MedeniDurumuEdit = nullptr, *OgrenimDurumuEdit = nullptr,
              *KanGrubuEdit = nullptr;

    // --- "Notlar"
    QPlainTextEdit *NotlarMemo = nullptr;
    QLineEdit *AyrilmaNedeniEdit = nullptr;

    // --- "Maaş ve Ücretler"
    QWidget *UcretPanel = nullptr;
    DataGrid *UcretGrid = nullptr;
    DatasetNavigator *UcretNav = nullptr;
    DateEdit *UcretTarihEdit = nullptr;
    QLineEdit *AylikUcretiEdit = nullptr, *GunlukUcretiEdit = nullptr, *SaatlikUcretiEdit = nullptr,
              *DigerUcret1Edit = nullptr, *DigerUcret2Edit = nullptr, *DigerUcret3Edit = nullptr,
              *DigerUcret4Edit = nullptr, *DigerUcret5Edit = nullptr;

    // --- "Yıllık İzin Hakları"
    DataGrid *YillikIzinGrid = nullptr;
    DatasetNavigator *YillikIzinNav = nullptr;
    QPushButton *YillikIzinUcretButon = nullptr;

    // --- "Zimmet"
    DataGrid *ZimmetGrid = nullptr;
    DatasetNavigator *ZimmetNav = nullptr;
    QComboBox *ZimmetBolumEdit = nullptr, *ZimmetKategoriEdit = nullptr;
    DateEdit *VerilisTarihiEdit = nullptr, *IadeTarihiEdit = nullptr;
    QLineEdit *ZimmetAciklamaEdit = nullptr;
    QPushButton *KategoriEkleButon = nullptr, *BolumEkleButon = nullptr;

    // --- "Hareketler"
    DataGrid *HareketGrid = nullptr;
    DatasetNavigator *HareketNav = nullptr;
    DateEdit *HareketTarihEdit = nullptr;
    QLineEdit *GirisSaatEdit = nullptr, *CikisSaatEdit = nullptr;
    QComboBox *GirisCihazEdit = nullptr, *CikisCihazEdit = nullptr;
    DateEdit *HareketFiltreBaslaEdit = nullptr, *HareketFiltreBitisEdit = nullptr;
    QPushButton *HareketFiltreleButon = nullptr, *HareketTumuButon = nullptr, *HareketBuAyButon = nullptr,
                *HareketGecenAyButon = nullptr;

    // --- "İzinler"
    DataGrid *IzinGrid = nullptr;
    DatasetNavigator *IzinNav = nullptr;
    DateEdit *IzinTarihEdit = nullptr;
    QComboBox *IzinTipiEdit = nullptr;
    QCheckBox *SaatlikBox = nullptr;
    QLineEdit *IzinBaslaEdit = nullptr, *IzinBitisEdit = nullptr, *IzinAciklamaEdit = nullptr;
    QPushButton *TarihlerArasiIzinButon = nullptr;
    DateEdit *IzinFiltreBaslaEdit = nullptr, *IzinFiltreBitisEdit = nullptr;
    QPushButton *IzinFiltreleButon = nullptr, *IzinTumuButon = nullptr, *IzinBuAyButon = nullptr,
                *IzinGecenAyButon = nullptr;

    // --- "Ek Ücretler", "Avans ve Kesintiler", cafeteria and door passes
    DataGrid *PrimGrid = nullptr, *AvansGrid = nullptr, *YemekGrid = nullptr, *AccessGrid = nullptr;
    DatasetNavigator *PrimNav = nullptr, *AvansNav = nullptr;

    // The binders of the editors (master and each detail with editors).
    FieldBinder *PersonelBaglayici = nullptr, *UcretBaglayici = nullptr, *ZimmetBaglayici = nullptr,
                *HareketBaglayici = nullptr, *IzinBaglayici = nullptr;

    // The handlers, also for code and tests that drive the form.
    // Filters the person list by the search text and the box (run on every change of either).
    void TabloFiltrele();
    // The focused person changed: rights, their application, the photograph.
    void tv_PersonelFocusedRecordChanged();
    void YeniPersonel();
    // Archives the focused person after asking (the card never deletes a person outright).
    void PersonelSil();
    // Opens the archive of deleted persons.
    void SilinenPersonelButonClick();
    void AyrilanlariGizleBoxClick();
    void FiltreleButonClick();
    // Derived wages from the monthly wage (on leaving its editor).
    void TuretilmisUcretleriHesapla();
    enum class TarihIslemi { Filtrele, Tumu, BuAy, GecenAy };
    // A date button of the movement tab (`hareket` true) or of the leave tab.
    void TarihButonu(bool hareket, TarihIslemi islem);
    void ResimEkleButonClick();
    void ParmakiziButonClick();

    // Writes the pending rows of the card; on a refusal shows why and answers false.
    bool bekleyenleriKaydet();
    void done(int sonuc) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *nesne, QEvent *olay) override;

private:
    void kur();
    void sayfalariKur();
    QWidget *genelSayfasi();
    QWidget *ozlukSayfasi();
    QWidget *notlarSayfasi();
    QWidget *ucretSayfasi();
    QWidget *yillikIzinSayfasi();
    QWidget *zimmetSayfasi();
    QWidget *hareketSayfasi();
    QWidget *izinSayfasi();
    QGroupBox *tarihFiltresi(QWidget *sahip, bool hareket);
    QWidget *paraSayfasi(DataGrid *&grid, DatasetNavigator *&nav, const char *gridAdi, const char *navAdi);
    QWidget *gecisSayfasi(DataGrid *&grid, const char *ad, const QString &cihazAlani, const QString &cihazBasligi);
    void hazirla();
    // Gives the shared datasets back as the card found them (its filters, hooks and rights go).
    void birak();
    void kodlariDoldur();
    void detaylariAc();
    void gridleriBagla();
    void YetkileriUygula();
    void PersonelBilgiSakla();
    void izinSaatleriniAyarla();
    void resmiGoster();
    void ayarlariUygula();
    void hataGoster(const QString &hata);
    // Adds a failed statement and the server's text to the error memo.
    void hataEkle(const QString &sql, const QString &hata);
    QList<DatasetModel *> detaylar() const;
    QList<DatasetNavigator *> gezginler() const;

    TDatalar *m_d = nullptr;
    PersonelDeposu::PersonelYetkileri m_yetkiler;
    QColor m_elleRenk = Qt::red;
    bool m_bagli = false;
    bool m_hazir = false;
    std::function<bool(DatasetModel &, int, QString *)> m_eskiKontrol;
};

// The start-up instance the personnel command shows.
inline QPointer<TPersonelForm> PersonelForm;
