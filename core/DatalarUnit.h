#pragma once
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <functional>

// The main program's one database connection, by name.
struct TBaglanti {
    QString ad = QStringLiteral("Baglanti");
    DbSettings ayarlar; // set by the login from [Database] of Ayarlar.ini before Baglan
    QSqlDatabase db() const { return Db::connection(ad); }
    bool bagliMi() const { return db().isOpen(); }
};

// Switches of the program settings that the data module reads; the caller fills them before
// Baglan. After Baglan, TransferTabloDataBase holds the transfer-table prefix ("`db`." or "").
struct TDatalarAyarlari {
    bool YemekHane = false;     // [Yemekhane] YemekHane: datasets of Tag 11
    bool AccessKontrol = false; // [AccessKontrol] AccessKontrol: datasets of Tag 21
    bool SMSModulu = false;     // message-plan module present
    QString TransferTabloDataBase;
};

// One row of the logged-in user's rights on one personnel group.
struct IslemYetkiSatiri {
    int id = 0; // group id
    qint16 TamYetkili = 0, PersonelGor = 0, PersonelMudahale = 0, UcretGor = 0, UcretMudahale = 0, OzlukGor = 0,
           OzlukMudahale = 0, PersonelEkle = 0, PersonelSil = 0, PersonelGerial = 0, SilinenSil = 0, HareketGor = 0,
           HareketMudahale = 0, IzinGor = 0, IzinMudahale = 0, AvansGor = 0, AvansMudahale = 0, PrimGor = 0,
           PrimMudahale = 0, BordroHesap = 0, OzelPlanGor = 0, OzelPlanMudahale = 0;
};

// The in-memory table of group rights, filled at login.
struct TIslemYetkiTablo {
    QList<IslemYetkiSatiri> satirlar;
    void temizle() { satirlar.clear(); }
    void ekle(const IslemYetkiSatiri &s) { satirlar.append(s); }
    const IslemYetkiSatiri *bul(int grupId) const;
    int kayitSayisi() const { return int(satirlar.size()); }
};

class TDatalar : public QObject
{
    Q_OBJECT
public:
    explicit TDatalar(QObject *parent = nullptr);
    ~TDatalar() override;

    TBaglanti Baglanti;
    TDatalarAyarlari Ayarlar;

    // The schema creation and upgrade step run by Baglan after connecting (none until set).
    std::function<bool(QSqlDatabase)> semaAdimi;
    // Called after a post of an annual-leave scheme, so that its screen enables the plan grid.
    std::function<void()> yillikIzinPlanEtkinlestir;

    // State read by other parts of the program.
    bool Baglandi = false;
    bool VeritabaniTamir = false;
    std::array<QString, 3> DigerKodBasliklari;
    bool SMSGonderimAcik = false;
    TIslemYetkiTablo IslemYetkiTablo;
    // The server's text of the last failed connect (never holds the password).
    QString BaglantiHatasi;
    // The last connect found a server the programs cannot work with (BaglantiHatasi then says
    // which setting, and where to read how to set it).
    bool SunucuUygunDegil = false;
    // A warning of the last connect to show once (a database that does not sort Turkish), or empty.
    QString BaglantiUyarisi;

    // Shared datasets, in the order Baglan opens them (every master before its details).
    DatasetModel PersonelTable, UcretTable, GunTable, GunBordroTable, BordroAlanTable, MolaTable, CezaTable, GrupTable,
        PlanTable, VardiyaTable, GrupOzelPlanTable, TatilTable, VardiyaDetayTable, TransferTable, HareketTable,
        IzinTable, SirketTable, DepartmanTable, BolumTable, DigerKod1Table, DigerKod2Table, DigerKod3Table, CihazTable,
        PrimTable, AvansTable, ProgramYetkiTable, KullaniciTable, GrupYetkiTable, KullaniciGrupYetkiTable,
        OtoRaporTable, OzelPlanTable, YemekOgunTable, YemekHaklariTable, YemekKontorTable, YemekHareketTable,
        YemekCihazTable, YemekTransferTable, AccessCihazTable, AccessKapiTable, AccessHareketTable, AC_OzelIzinTable,
        SilinenPersonelTable, EkHesapTable, NedenKodTable, YillikIzinTable, YillikIzinAyarTable, YillikIzinPlanTable,
        GunlukEkHesapTable, YuvarlamaTable, YuvarlamaSaatTable, ZimmetAlanTable, MalzemeTable, PersonelMalzemeTable,
        OgrenimTable;
    // Work queries into which screens put their own SQL text (never opened by Baglan).
    DatasetModel IslemTable, IslemTable2, FormIslem, FormIslem2, PerSec;

    // The shared datasets in order.
    const QList<DatasetModel *> &veriKumeleri() const { return m_veriKumeleri; }
    // A dataset or work query by name ("PersonelTable"), or by its data-source name
    // ("PersonelKaynak"); nullptr when unknown.
    DatasetModel *veriKumesi(const QString &ad) const;

    // Opens the SQL text in IslemTable and answers its row count; -1 on an error (no message).
    int Islem(const QString &sql);
    // Runs the statements of the text; on an error shows "SQL Komut Hatası : " with the text
    // and answers false.
    bool Komut(const QString &sql);
    // As Komut without any message.
    bool KomutUyarisiz(const QString &sql);
    // The statement runner: one text of several statements separated by ';'.
    bool KomutSCR(const QString &script, QString *hata = nullptr);
    // Re-reads every open dataset of Tag 1.
    void TabloTazele();
    // Puts back the designed SQL text of every shared dataset (a login narrows some of them to
    // the user's groups; the next login starts from the designed texts).
    void VarsayilanSqlleriYukle();
    // Connects with Baglanti.ayarlar and prepares the module's data; false when the connect fails,
    // and before the schema step or any dataset when the server cannot serve the program.
    bool Baglan();
    // Points TransferTable at the database named by Ayarlar.TransferTabloDataBase when it exists
    // and holds transfertable; leaves the prefix (or "") in that field.
    void TransferTabloVeritabani();
    // Rewrites the statements of HareketIslem with the editing user's id (the login calls this).
    void HareketIslemYaz(int kullaniciId, bool cihazAlanlari = true);
    // The update statements of HareketTable.
    DatasetModel::UpdateSql HareketIslem() const { return HareketTable.updateSql(); }

private:
    void tanimla();
    void olaylariBagla();
    QString gizle(const QString &metin) const;

    QList<DatasetModel *> m_veriKumeleri;
    QList<DatasetModel *> m_isSorgulari;
};

// The one data module of the program (set by the first TDatalar created).
extern TDatalar *Datalar;
