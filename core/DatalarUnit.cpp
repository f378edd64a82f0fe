/*
 * The shared data module: every dataset is built from the design table below, given its hooks, and
 * opened by one connect. The constructor runs tanimla, which fills each shared dataset's name,
 * connection, SQL, tag and master link and sets up the work queries. It then runs olaylariBagla to
 * attach the delete and post hooks, and installs default movement statements. Baglan closes
 * everything, connects, checks the server, runs the schema step and fixes the transfer-table
 * prefix. It then opens the datasets the settings allow and reads a few genel_ayarlar values
 * through Islem, which reuses IslemTable. Komut and KomutUyarisiz both run through KomutSCR; only
 * Komut shows the error, with passwords masked by gizle.
 */
#include "core/DatalarUnit.h"

#include "core/ProgramAyarlariUnit.h"
#include "core/YillikIzinDeposu.h"
#include "platform/db/ServerCheck.h"
#include "platform/db/SqlScript.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ui/MessageBox.h"

#include <QRegularExpression>

// Set by the first TDatalar constructed and cleared only by that object's destructor, so a second
// module never replaces it.
TDatalar *Datalar = nullptr;

namespace {

// One shared dataset's design: the member it fills, its object name, its SQL text and its tag.
// Baglan always opens tag 1, opens 11 only with YemekHane and 21 only with AccessKontrol. A detail
// also names its master member, then the master's key field and its own linking field, passed to
// setMaster in that order.
struct Tanim {
    DatasetModel TDatalar::*uye;
    const char *ad;
    const char *sql;
    int tag;
    DatasetModel TDatalar::*master = nullptr;
    const char *masterAlan = nullptr;
    const char *baglantiAlan = nullptr;
};

// Multi-line design texts are joined the way a string list joins its lines.
#define SATIR "\r\n"

// The order here is the order of m_veriKumeleri, so Baglan opens each master before its details,
// and closing walks it backwards. VarsayilanSqlleriYukle and TransferTabloVeritabani read their
// designed SQL back from this table. Large movement tables read only 100 rows until a screen
// narrows them.
const Tanim tanimlar[] = {
    {&TDatalar::PersonelTable, "PersonelTable", "select * from personel order by kartno", 1},
    {&TDatalar::UcretTable, "UcretTable", "select * from personel_ucretleri" SATIR "limit 100", 1,
     &TDatalar::PersonelTable, "ID", "PersonelID"},
    {&TDatalar::GunTable, "GunTable", "select * from Gunluk_Hesap order by ID", 1},
    {&TDatalar::GunBordroTable, "GunBordroTable", "select * from Gunluk_Hesap_Bordrolar", 1, &TDatalar::GunTable, "Id",
     "GunlukHesapID"},
    {&TDatalar::BordroAlanTable, "BordroAlanTable", "select * from BordroAlanlari Order By ID", 1},
    {&TDatalar::MolaTable, "MolaTable", "select * from Gunluk_Mola order by GunlukHesapID, Basla", 1,
     &TDatalar::GunTable, "Id", "GunlukHesapID"},
    {&TDatalar::CezaTable, "CezaTable", "select * from Gunluk_Ceza order by GunlukHesapID, Basla", 1,
     &TDatalar::GunTable, "Id", "GunlukHesapID"},
    {&TDatalar::GrupTable, "GrupTable", "select * from PuantajGruplari", 1},
    {&TDatalar::PlanTable, "PlanTable", "select * from Planlar order by Tarih", 1, &TDatalar::GrupTable, "Id",
     "GrupId"},
    {&TDatalar::VardiyaTable, "VardiyaTable", "select * from VardiyaGruplari order by ID", 1},
    {&TDatalar::GrupOzelPlanTable, "GrupOzelPlanTable", "select * from GrupOzelPlanlari Order by Tarih", 1,
     &TDatalar::GrupTable, "Id", "GrupId"},
    {&TDatalar::TatilTable, "TatilTable", "select * from Tatiller Order By ID", 1},
    {&TDatalar::VardiyaDetayTable, "VardiyaDetayTable", "select * from Vardiyalar order by ID", 1,
     &TDatalar::VardiyaTable, "ID", "VardiyaID"},
    {&TDatalar::TransferTable, "TransferTable", "select * from transfertable where HataNo <> '0'" SATIR "limit 100", 1},
    {&TDatalar::HareketTable, "HareketTable",
     "select * from Hareketler" SATIR " order by Tarih, GirisSaat, CikisSaat" SATIR "limit 100", 1,
     &TDatalar::PersonelTable, "Id", "PersonelID"},
    {&TDatalar::IzinTable, "IzinTable", "select * from PersonelIzin Order By Tarih, Basla" SATIR "limit 100", 1,
     &TDatalar::PersonelTable, "Id", "PersonelID"},
    {&TDatalar::SirketTable, "SirketTable", "select * from Sirketler Order By ID", 1},
    {&TDatalar::DepartmanTable, "DepartmanTable", "select * from Departmanlar Order By ID", 1},
    {&TDatalar::BolumTable, "BolumTable", "select * from Bolumler Order By ID", 1},
    {&TDatalar::DigerKod1Table, "DigerKod1Table", "select * from DigerKod1 Order By ID", 1},
    {&TDatalar::DigerKod2Table, "DigerKod2Table", "select * from DigerKod2 Order By ID", 1},
    {&TDatalar::DigerKod3Table, "DigerKod3Table", "select * from DigerKod3 Order By ID", 1},
    {&TDatalar::CihazTable, "CihazTable", "select * from Cihazlar Order By ID", 1},
    {&TDatalar::PrimTable, "PrimTable", "select * from PersonelEkGelirler Order By Tarih" SATIR "limit 100", 1,
     &TDatalar::PersonelTable, "ID", "PersonelID"},
    {&TDatalar::AvansTable, "AvansTable", "select * from PersonelKesintiler Order By Tarih" SATIR "limit 100", 1,
     &TDatalar::PersonelTable, "ID", "PersonelID"},
    {&TDatalar::ProgramYetkiTable, "ProgramYetkiTable", "select * from yetki_program order by ID", 1},
    {&TDatalar::KullaniciTable, "KullaniciTable", "select * from Kullanicilar order by ID", 1},
    {&TDatalar::GrupYetkiTable, "GrupYetkiTable", "select * from Yetki_Personel order by ID", 1},
    {&TDatalar::KullaniciGrupYetkiTable, "KullaniciGrupYetkiTable",
     "select * from KullaniciGrupYetkileri order by KullaniciID, GrupTipi, GrupId", 1, &TDatalar::KullaniciTable, "Id",
     "KullaniciID"},
    {&TDatalar::OtoRaporTable, "OtoRaporTable", "select * from Zamanlanmis_Raporlar", 1},
    {&TDatalar::OzelPlanTable, "OzelPlanTable", "select * from Personel_Ozel_Planlari Order by Tarih", 1,
     &TDatalar::PersonelTable, "ID", "PersonelID"},
    {&TDatalar::YemekOgunTable, "YemekOgunTable", "select * from YemekhaneOgunler Order By Basla, Bitis", 11},
    {&TDatalar::YemekHaklariTable, "YemekHaklariTable", "select * from YemekHaklari", 11, &TDatalar::PersonelTable,
     "ID", "PersonelID"},
    {&TDatalar::YemekKontorTable, "YemekKontorTable", "select * from YemekKontor", 11, &TDatalar::PersonelTable, "ID",
     "PersonelID"},
    {&TDatalar::YemekHareketTable, "YemekHareketTable",
     "select * from YemekHareket Order By PersonelID,  Tarih, Saat" SATIR "limit 100", 11, &TDatalar::PersonelTable,
     "ID", "PersonelID"},
    {&TDatalar::YemekCihazTable, "YemekCihazTable", "select * from YemekhaneCihazlar Order By ID", 11},
    {&TDatalar::YemekTransferTable, "YemekTransferTable", "select * from yemekhane_transfer where HataNo <> '0'", 11},
    {&TDatalar::AccessCihazTable, "AccessCihazTable", "select * from Access_Cihazlar Order By ID", 21},
    {&TDatalar::AccessKapiTable, "AccessKapiTable", "select * from Access_Kapi_Gruplari Order By KapiAdi", 21},
    {&TDatalar::AccessHareketTable, "AccessHareketTable",
     "select * from Access_Hareketler" SATIR " order by Tarih, Saat" SATIR "limit 100", 21, &TDatalar::PersonelTable,
     "ID", "PersonelID"},
    {&TDatalar::AC_OzelIzinTable, "AC_OzelIzinTable",
     "select * from Access_Ozel_Izinler" SATIR " order by PersonelID, Tarihinden, Tarihine, BaslaSaat, BitisSaat", 21,
     &TDatalar::PersonelTable, "ID", "PersonelID"},
    {&TDatalar::SilinenPersonelTable, "SilinenPersonelTable", "select * from silinen_personel order by kartno", 1},
    {&TDatalar::EkHesapTable, "EkHesapTable", "select * from GrupEkHesaplari order by SiraNo", 1, &TDatalar::GrupTable,
     "Id", "GrupId"},
    {&TDatalar::NedenKodTable, "NedenKodTable", "Select * from NedenKodlari order by NedenKodu", 1},
    {&TDatalar::YillikIzinTable, "YillikIzinTable", "select * from Personel_izin_Haklari Order By Tarih", 1,
     &TDatalar::PersonelTable, "ID", "PersonelID"},
    {&TDatalar::YillikIzinAyarTable, "YillikIzinAyarTable", "select * from yillik_izin_ayarlari order by ID", 1},
    {&TDatalar::YillikIzinPlanTable, "YillikIzinPlanTable",
     "select * from yillik_izin_planlari order by IzinAyarId, ID", 1, &TDatalar::YillikIzinAyarTable, "ID",
     "IzinAyarID"},
    {&TDatalar::GunlukEkHesapTable, "GunlukEkHesapTable", "select * from Gunluk_EkHesap order by GunlukHesapID, SiraNo",
     1, &TDatalar::GunTable, "Id", "GunlukHesapID"},
    {&TDatalar::YuvarlamaTable, "YuvarlamaTable", "select * from  Yuvarlamalar Order By ID", 1},
    {&TDatalar::YuvarlamaSaatTable, "YuvarlamaSaatTable", "select * from Yuvarlama_Saatler Order By Basla", 1,
     &TDatalar::YuvarlamaTable, "Id", "YuvarlamaID"},
    {&TDatalar::ZimmetAlanTable, "ZimmetAlanTable", "select * from Zimmet_Alanlari order by ID", 1},
    {&TDatalar::MalzemeTable, "MalzemeTable", "select * from Malzemeler order by ID", 1},
    {&TDatalar::PersonelMalzemeTable, "PersonelMalzemeTable",
     "select * from personel_malzemeler order by VerilisTarihi", 1, &TDatalar::PersonelTable, "ID", "PersonelID"},
    {&TDatalar::OgrenimTable, "OgrenimTable", "select * from Ogrenim_Durumlari Order By SiraNo", 1},
};
#undef SATIR

// A plain message box ("Tamam", no icon), as the module shows its errors.
void duzMesaj(const QString &metin)
{
    Mesaj::Istek istek;
    istek.metin = metin;
    istek.dugmeler = {Mesaj::Tamam};
    // No parent widget: the box is not tied to any window, as the module has none of its own.
    Mesaj::goster(nullptr, istek);
}

// Deletes the child rows of a parent row, each statement with the parent id bound; stops at the
// first failure (the parent delete is then not done) and gives the server's reason.
bool cocuklariSil(TDatalar &d, const QStringList &tablolar, const QString &alan, const QVariant &id, QString *neden)
{
    // Example: deleting GunTable row with ID 42 runs "Delete From gunluk_hesap_bordrolar Where
    // GunlukHesapID = ?" with 42 bound, then the same for each other table in list order. Table
    // and field names come only from the fixed literals in olaylariBagla, and only the id is
    // bound.
    for (const QString &tablo : tablolar)
        if (!Db::exec(d.Baglanti.db(), QStringLiteral("Delete From %1 Where %2 = ?").arg(tablo, alan), {id}, neden))
            return false;
    return true;
}

// The key column of genel_ayarlar compared without regard to case whatever the table's collation:
// under a Turkish collation "I" and "i" are different letters, and the keys are ASCII names.
QString ayarAnahtari()
{
    // With this on the left of "=", a lower-case literal such as 'digerkod1basligi' also finds a
    // key stored with other case, such as "DigerKod1Basligi", whatever the table's own collation.
    return QStringLiteral("CONVERT(Alan USING utf8mb4) COLLATE utf8mb4_general_ci");
}

} // namespace

// A linear search that stops at the first row with the id and gives nullptr when there is none.
// The pointer points into satirlar, so it is valid only until the list is next changed by ekle or
// temizle.
const IslemYetkiSatiri *TIslemYetkiTablo::bul(int grupId) const
{
    for (const IslemYetkiSatiri &s : satirlar)
        if (s.id == grupId)
            return &s;
    return nullptr;
}

// tanimla must run before olaylariBagla and HareketIslemYaz, since both work on datasets that must
// already be named and bound to the connection. The default movement statements carry user id 1
// without terminal fields until the login rewrites them.
TDatalar::TDatalar(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Datalar"));
    tanimla();
    olaylariBagla();
    HareketIslemYaz(1, false);
    if (!Datalar)
        Datalar = this;
}

TDatalar::~TDatalar()
{
    // Closed in reverse design order, so each detail closes before its master.
    for (auto it = m_veriKumeleri.crbegin(); it != m_veriKumeleri.crend(); ++it)
        (*it)->close();
    Db::close(Baglanti.ad);
    if (Datalar == this)
        Datalar = nullptr;
}

// this->*(member) turns a member pointer into this object's dataset, which is why the design table
// can name members without an instance.
void TDatalar::tanimla()
{
    for (const Tanim &t : tanimlar) {
        DatasetModel &k = this->*(t.uye);
        k.setObjectName(QString::fromLatin1(t.ad));
        k.setConnectionName(Baglanti.ad);
        k.setSql(QString::fromLatin1(t.sql));
        k.setTag(t.tag);
        if (t.master)
            k.setMaster(&(this->*(t.master)), QString::fromLatin1(t.masterAlan), QString::fromLatin1(t.baglantiAlan));
        m_veriKumeleri << &k;
    }
    const std::pair<DatasetModel TDatalar::*, const char *> isler[] = {{&TDatalar::IslemTable, "IslemTable"},
                                                                       {&TDatalar::IslemTable2, "IslemTable2"},
                                                                       {&TDatalar::FormIslem, "FormIslem"},
                                                                       {&TDatalar::FormIslem2, "FormIslem2"},
                                                                       {&TDatalar::PerSec, "PerSec"}};
    // Work queries get a name and the connection but no SQL. They go into m_isSorgulari, so Baglan
    // and TabloTazele never open or refresh them, while veriKumesi still finds them by name.
    for (const auto &[uye, ad] : isler) {
        DatasetModel &k = this->*uye;
        k.setObjectName(QString::fromLatin1(ad));
        k.setConnectionName(Baglanti.ad);
        // A work query is read whole: its callers count and walk every row.
        k.setFetchSize(0);
        m_isSorgulari << &k;
    }
}

void TDatalar::olaylariBagla()
{
    // The child rows go first; when any child delete fails, false is returned with the server's
    // reason and the day row itself stays.
    GunTable.beforeDelete = [this](DatasetModel &k, int satir, QString *neden) {
        return cocuklariSil(*this,
                            {QStringLiteral("gunluk_hesap_bordrolar"), QStringLiteral("gunluk_ceza"),
                             QStringLiteral("gunluk_mola"), QStringLiteral("Gunluk_EkHesap")},
                            QStringLiteral("GunlukHesapID"), k.value(satir, QStringLiteral("ID")), neden);
    };
    // Same rule for a rounding scheme: its hour rows are deleted by YuvarlamaID before the scheme
    // row.
    YuvarlamaTable.beforeDelete = [this](DatasetModel &k, int satir, QString *neden) {
        return cocuklariSil(*this, {QStringLiteral("yuvarlama_saatler")}, QStringLiteral("YuvarlamaID"),
                            k.value(satir, QStringLiteral("ID")), neden);
    };
    // A posted movement re-reads its own row (the editing user's stamps); the grid is not re-read.
    YemekKontorTable.beforePost = [](DatasetModel &k, int satir, QString *) {
        k.setValue(satir, QStringLiteral("Kalan"),
                   k.value(satir, QStringLiteral("Miktar")).toDouble() -
                       k.value(satir, QStringLiteral("Harcanan")).toDouble());
        return true;
    };
    // The screen is told first, then the default plans are added for the posted scheme's ID. The
    // plan grid is re-read only when the store reports that rows were really added, so a post that
    // changes nothing costs no refresh.
    YillikIzinAyarTable.afterPost = [this](DatasetModel &k, int satir) {
        if (yillikIzinPlanEtkinlestir)
            yillikIzinPlanEtkinlestir();
        bool eklendi = false;
        if (YillikIzinDeposu::VarsayilanPlanlariEkle(Baglanti.db(), k.value(satir, QStringLiteral("ID")).toLongLong(),
                                                     nullptr, &eklendi) &&
            eklendi)
            YillikIzinPlanTable.refresh();
    };
    // With annual-leave tracking on, a leave row of the card books its day on the person's
    // entitlement: charged when it becomes annual leave, given back when it stops being or goes.
    IzinTable.beforePost = [this](DatasetModel &k, int satir, QString *neden) {
        if (!ProgramAyarlari.YillikizinHesapla)
            return true;
        YillikIzinDeposu::Ayar ayar;
        YillikIzinDeposu::Kisi kisi;
        // A new row has no Id yet, so 0 is passed for it; a stored row passes its own Id so that
        // its earlier booking can be weighed against the new values.
        const qint64 personel = k.value(satir, QStringLiteral("PersonelId")).toLongLong();
        return YillikIzinDeposu::KisiAyariOku(Baglanti.db(), personel, &ayar, neden, &kisi) &&
               YillikIzinDeposu::KartIzniKaydedilecek(
                   Baglanti.db(), ayar, kisi,
                   k.isInserted(satir) ? 0 : k.value(satir, QStringLiteral("Id")).toLongLong(),
                   k.value(satir, QStringLiteral("TatilID")).toLongLong(),
                   k.value(satir, QStringLiteral("Tarih")).toDate(), neden);
    };
    IzinTable.beforeDelete = [this](DatasetModel &k, int satir, QString *neden) {
        // A row that was only inserted in the grid was never booked on the entitlement, so there
        // is nothing to give back and the delete goes on.
        if (!ProgramAyarlari.YillikizinHesapla || k.isInserted(satir))
            return true;
        YillikIzinDeposu::Ayar ayar;
        YillikIzinDeposu::Kisi kisi;
        const qint64 personel = k.value(satir, QStringLiteral("PersonelId")).toLongLong();
        return YillikIzinDeposu::KisiAyariOku(Baglanti.db(), personel, &ayar, neden, &kisi) &&
               YillikIzinDeposu::KartIzniSilinecek(Baglanti.db(), ayar, kisi,
                                                   k.value(satir, QStringLiteral("Id")).toLongLong(),
                                                   k.value(satir, QStringLiteral("TatilID")).toLongLong(),
                                                   k.value(satir, QStringLiteral("Tarih")).toDate(), neden);
    };
}

// A data-source name is mapped to its dataset: "PersonelKaynak" (in any case) becomes
// "PersonelTable". The shared datasets are searched before the work queries, without regard to
// case, and the first match wins.
DatasetModel *TDatalar::veriKumesi(const QString &ad) const
{
    QString aranan = ad;
    if (aranan.endsWith(QLatin1String("Kaynak"), Qt::CaseInsensitive))
        aranan = aranan.left(aranan.size() - 6) + QStringLiteral("Table");
    for (DatasetModel *k : m_veriKumeleri + m_isSorgulari)
        if (k->objectName().compare(aranan, Qt::CaseInsensitive) == 0)
            return k;
    return nullptr;
}

// Closing and clearing the bind values first keeps an earlier caller's SQL or parameters from
// leaking into this one. The rows stay in IslemTable only until the next Islem call, so callers
// read them at once, as Baglan does with value(0, 0).
int TDatalar::Islem(const QString &sql)
{
    IslemTable.close();
    IslemTable.setBindValues({});
    IslemTable.setSql(sql);
    if (!IslemTable.open())
        return -1;
    return IslemTable.recordCount();
}

// The connection's password is replaced wherever it appears, only when one is set. The pattern
// then masks any quoted literal after "identified by", "password(" or "password =", keeping that
// prefix (group 1). Doubled quotes and backslash escapes stay inside the literal, so "identified
// by 'a''b'" becomes "identified by '****'".
QString TDatalar::gizle(const QString &metin) const
{
    QString out = metin;
    if (!Baglanti.ayarlar.password.isEmpty())
        out.replace(Baglanti.ayarlar.password, QStringLiteral("****"));
    // Literals that are passwords by their place in the statement.
    static const QRegularExpression parola(QStringLiteral("((?:identified\\s+by|password\\s*\\(|password\\s*=)\\s*)('(?"
                                                          ":[^'\\\\]|\\\\.|'')*'|\"(?:[^\"\\\\]|\\\\.|\"\")*\")"),
                                           QRegularExpression::CaseInsensitiveOption);
    out.replace(parola, QStringLiteral("\\1'****'"));
    return out;
}

bool TDatalar::KomutSCR(const QString &script, QString *hata)
{
    return Db::execScript(Baglanti.db(), script, hata);
}

bool TDatalar::Komut(const QString &sql)
{
    QString hata;
    if (KomutSCR(sql, &hata))
        return true;
    // Both the statement and the server's text pass through gizle, since either may carry a
    // password.
    duzMesaj(QStringLiteral("SQL Komut Hatası : ") + gizle(sql) + QStringLiteral("\r\r") + gizle(hata));
    return false;
}

bool TDatalar::KomutUyarisiz(const QString &sql)
{
    return KomutSCR(sql);
}

void TDatalar::TabloTazele()
{
    // Only tag 1 is re-read; the canteen and access datasets (11, 21) keep their rows.
    for (DatasetModel *k : m_veriKumeleri)
        if (k->tag() == 1)
            k->refresh();
}

void TDatalar::VarsayilanSqlleriYukle()
{
    // Only the SQL text is put back; nothing is reopened, so the next Baglan or refresh reads the
    // designed text. TransferTable also loses any database prefix here.
    for (const Tanim &t : tanimlar)
        (this->*(t.uye)).setSql(QString::fromLatin1(t.sql));
}

bool TDatalar::Baglan()
{
    // Every status field is reset first, so a failed connect never leaves the state of an earlier
    // one behind.
    Baglandi = false;
    BaglantiHatasi.clear();
    SunucuUygunDegil = false;
    BaglantiUyarisi.clear();
    for (auto it = m_veriKumeleri.crbegin(); it != m_veriKumeleri.crend(); ++it)
        (*it)->close();
    for (DatasetModel *k : m_isSorgulari)
        k->close();
    // The datasets and work queries are closed before the connection is reopened. Failing here
    // leaves BaglantiHatasi as Db::open filled it.
    if (!Db::open(Baglanti.ad, Baglanti.ayarlar, &BaglantiHatasi) || !Baglanti.bagliMi())
        return false;

    // A server the program cannot work with is named once, before anything reads a table: on
    // one that folds no table names every dataset would fail on its own.
    Db::ServerCheck sunucu;
    // Each refusal path closes the connection again, so after a false return nothing holds it
    // open.
    if (!Db::checkServer(Baglanti.db(), &sunucu, &BaglantiHatasi)) {
        Db::close(Baglanti.ad);
        return false;
    }
    const QString yardim = ProgramFolder::file(QStringLiteral("Dosyalar\\Yardım.htm"));
    if (!sunucu.refusals().isEmpty()) {
        SunucuUygunDegil = true;
        BaglantiHatasi = Db::refusalMessage(sunucu, yardim);
        Db::close(Baglanti.ad);
        return false;
    }
    // A collation warning does not stop the connect; it is only kept for the caller to show.
    BaglantiUyarisi = Db::collationMessage(sunucu, yardim);

    // The schema step runs before any dataset opens, so that tables it creates or changes already
    // exist when they are read.
    if (semaAdimi)
        semaAdimi(Baglanti.db());
    TransferTabloVeritabani();

    for (DatasetModel *k : m_veriKumeleri) {
        const bool ac =
            k->tag() == 1 || (k->tag() == 11 && Ayarlar.YemekHane) || (k->tag() == 21 && Ayarlar.AccessKontrol);
        if (!ac)
            continue;
        QString hata;
        // A dataset that fails to open is reported with its SQL and the error, and the loop goes
        // on, so Baglan still answers true.
        if (!k->open(&hata))
            duzMesaj(QStringLiteral("Tablo : ") + k->objectName() + QStringLiteral("\r") + QStringLiteral("Sorgu : ") +
                     k->sql() + QStringLiteral("\r\r") + hata);
    }

    // Keys digerkod1basligi to digerkod3basligi fill headings 0 to 2, cut to 30 characters; a
    // missing key leaves the heading empty.
    for (int i = 0; i < 3; ++i) {
        DigerKodBasliklari[i].clear();
        const QString sql = QStringLiteral("Select DegerSTR from Genel_Ayarlar Where ") + ayarAnahtari() +
                            QStringLiteral("='digerkod%1basligi' ").arg(i + 1);
        if (Islem(sql) > 0)
            DigerKodBasliklari[i] = IslemTable.value(0, 0).toString().left(30);
    }

    SMSGonderimAcik = false;
    // The query runs only when the SMS module is present (short-circuit), and the switch is on
    // only for DegerInt exactly 1.
    if (Ayarlar.SMSModulu &&
        Islem(QStringLiteral("Select DegerInt from Genel_Ayarlar Where ") + ayarAnahtari() +
              QStringLiteral("='SMSGonder' ")) > 0 &&
        IslemTable.value(0, 0).toInt() == 1)
        SMSGonderimAcik = true;

    Baglandi = true;
    return true;
}

// The field is cleared and TransferTable put back to its designed SQL before any check, so each
// early return leaves "" and the local table. Only a database that exists and holds transfertable
// sets both the prefix and the SQL.
void TDatalar::TransferTabloVeritabani()
{
    QString ad = Ayarlar.TransferTabloDataBase.trimmed();
    Ayarlar.TransferTabloDataBase.clear();
    // A second connect finds the prefix of the first one in the field.
    if (ad.endsWith(QLatin1Char('.')))
        ad.chop(1);
    if (ad.startsWith(QLatin1Char('`')) && ad.endsWith(QLatin1Char('`')) && ad.size() > 2)
        ad = ad.mid(1, ad.size() - 2);
    for (const Tanim &t : tanimlar)
        if (t.uye == &TDatalar::TransferTable)
            TransferTable.setSql(QString::fromLatin1(t.sql));
    // A name that fails Db::isSafeIdentifier is dropped before it could reach any SQL text.
    if (ad.isEmpty() || !Db::isSafeIdentifier(ad))
        return;
    const QSqlDatabase db = Baglanti.db();
    // Exact names: "_" in a name must not match any character.
    if (Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?"), {ad})
            .toInt() != 1)
        return;
    if (Db::scalar(db,
                   QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ? AND "
                                  "TABLE_NAME = 'transfertable'"),
                   {ad})
            .toInt() != 1)
        return;
    // The quoted name plus "." goes before the table name, giving a prefix such as "`arsiv`.".
    const QString onek = Db::quoteIdentifier(ad) + QLatin1Char('.');
    Ayarlar.TransferTabloDataBase = onek;
    TransferTable.setSql(QStringLiteral("Select * from %1TransferTable where HataNo <> '0' ").arg(onek));
}

// The id is formatted from an integer, so it can go into the statement text without binding. In
// the modify text, the three stamping updates compare the stored row with the new values and must
// run before the final update writes those values, or no change would be seen.
void TDatalar::HareketIslemYaz(int kullaniciId, bool cihazAlanlari)
{
    const QString id = QString::number(kullaniciId);
    // "<=>" keeps NULL from hiding a change: typing an entry into an empty one stamps it.
    QString modify =
        QStringLiteral("update hareketler set hareketler.GirisMudahale ='%1' where (hareketler.id = :OLD_id) AND NOT "
                       "(hareketler.GirisSaat <=> :GirisSaat); "
                       "update hareketler set hareketler.CikisMudahale ='%1' where  hareketler.id = :OLD_id AND NOT "
                       "(hareketler.CikisSaat <=> :CikisSaat); "
                       "update hareketler set hareketler.CikisMudahale =  '%1', hareketler.GirisMudahale =  '%1' where "
                       "hareketler.id = :OLD_id AND NOT (hareketler.tarih <=> :tarih); ")
            .arg(id);
    // With terminal fields, the final update also writes GirisCihazId and CikisCihazID; without
    // them those columns are left as stored.
    if (cihazAlanlari)
        modify += QStringLiteral(
            "update hareketler set hareketler.PersonelID = :PersonelID, hareketler.tarih = :tarih, "
            "hareketler.GirisSaat = :GirisSaat, hareketler.CikisSaat = :CikisSaat, hareketler.GirisCihazId = "
            ":GirisCihazId, hareketler.CikisCihazID = :CikisCihazID where hareketler.id = :OLD_id; ");
    else
        modify += QStringLiteral(
            "update hareketler set hareketler.PersonelID = :PersonelID, hareketler.tarih = :tarih, "
            "hareketler.GirisSaat = :GirisSaat, hareketler.CikisSaat = :CikisSaat where hareketler.id = :OLD_id; ");
    DatasetModel::UpdateSql u;
    u.modifySql = modify;
    // A terminal picked for a new movement is written with it, as a change of one is.
    u.insertSql = cihazAlanlari
                      ? QStringLiteral("insert into hareketler   (hareketler.PersonelId, hareketler.tarih,    "
                                       "hareketler.GirisSaat,    hareketler.CikisSaat,    hareketler.GirisCihazId, "
                                       "hareketler.CikisCihazID,    hareketler.GirisMudahale,    "
                                       "hareketler.CikisMudahale) values   ( :PersonelId, :Tarih,  :GirisSaat, "
                                       ":CikisSaat, :GirisCihazId, :CikisCihazID, '%1', '%1') ")
                            .arg(id)
                      : QStringLiteral("insert into hareketler   (hareketler.PersonelId, hareketler.tarih,    "
                                       "hareketler.GirisSaat,    hareketler.CikisSaat,    hareketler.GirisMudahale,    "
                                       "hareketler.CikisMudahale) values   ( :PersonelId, :Tarih,  :GirisSaat, "
                                       ":CikisSaat, '%1', '%1') ")
                            .arg(id);
    // The row is found by its old id, so a change of other fields in the grid cannot aim the
    // delete at another row.
    u.deleteSql = QStringLiteral("delete from hareketler\r\nwhere\r\n  hareketler.id = :OLD_id");
    HareketTable.setUpdateSql(u);
}
