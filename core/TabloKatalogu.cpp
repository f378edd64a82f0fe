/*
 * Builds one in-memory list of every database table the program knows, each with its name, a
 * Kaynak tag, its ordered columns and its keys, and turns any entry into a MySQL CREATE TABLE
 * statement. Small builders make columns and keys. Shared column lists are written once and reused
 * for a live table and its silinen_ archive. Three group functions (temel, sema, modul) each
 * return a list. Tablolar() joins them in that order, appends archive twins found by name in the
 * joined list, and keeps the result in a function-local static, so pointers from Bul and
 * Tablo::sutun stay valid for the whole program. SutunTanimi renders one column and OlusturSQL a
 * whole table.
 */
#include "core/TabloKatalogu.h"

namespace TabloKatalogu {

namespace {

// Column builders, named after what the definition says.
Sutun oto(const QString &ad = QStringLiteral("id"))
{
    // An auto-increment key column: int(11) unsigned, NOT NULL, no default, which SutunTanimi
    // renders as `int(11) unsigned NOT NULL auto_increment`. Its name defaults to "id", the same
    // column birincil() keys by default, so oto() and the default key list of tablo() fit together
    // with no arguments.
    return {ad, QStringLiteral("int(11) unsigned"), false, std::nullopt, true};
}
// Nullable with no default given. SutunTanimi still adds `default NULL` unless the type contains
// "blob" or is exactly "text". For example, bos("Adi", "varchar(50)") gives `varchar(50) default
// NULL`, while bos("Resim", "mediumblob") gives just `mediumblob`.
Sutun bos(const QString &ad, const QString &tip) { return {ad, tip, true, std::nullopt, false}; } // DEFAULT NULL
// Nullable with an explicit default, which SutunTanimi always writes in single quotes, numbers
// included: var("Durum", TINY, "0") gives `tinyint(4) default '0'`.
Sutun var(const QString &ad, const QString &tip, const QString &v) { return {ad, tip, true, v, false}; }
// NOT NULL with a default, so an insert that leaves the column out still gets a value:
// dolu("PersonelID", UINT, "0") gives `int(11) unsigned NOT NULL default '0'`.
Sutun dolu(const QString &ad, const QString &tip, const QString &v) { return {ad, tip, false, v, false}; } // NOT NULL
// NOT NULL with no default clause at all, so the rendered definition is only the type followed by
// NOT NULL. Here it is used for the user-typed id of bordroalanlari.
Sutun zorunlu(const QString &ad, const QString &tip) { return {ad, tip, false, std::nullopt, false}; }

// The name of a primary key is left empty because OlusturSQL never writes it; only the column list
// counts. The key column is "id" unless one is given.
Anahtar birincil(const QString &sutun = QStringLiteral("id")) { return {Anahtar::Birincil, {}, {sutun}}; }
// A plain, non-unique index. OlusturSQL writes its name in backticks before the column list and
// leaves it out entirely when asked for primary keys only.
Anahtar anahtar(const QString &ad, const QStringList &sutunlar) { return {Anahtar::Normal, ad, sutunlar}; }
// A unique index. Like a plain key, OlusturSQL leaves it out when secondary keys are turned off,
// so the uniqueness then goes too.
Anahtar tekil(const QString &ad, const QStringList &sutunlar) { return {Anahtar::Tekil, ad, sutunlar}; }

// Shared spellings of the common types, so every column of one type renders exactly the same text.
const QString INT = QStringLiteral("int(11)");
const QString UINT = QStringLiteral("int(11) unsigned");
const QString TINY = QStringLiteral("tinyint(4)");
const QString UTINY = QStringLiteral("tinyint(4) unsigned");
const QString DATE = QStringLiteral("date");
const QString TIME = QStringLiteral("time");
// Zero date and zero time, used as defaults of NOT NULL date and time columns so that an insert
// without them still succeeds.
const QString SIFIR_TARIH = QStringLiteral("0000-00-00");
const QString SIFIR_SAAT = QStringLiteral("00:00:00");

// The default key list is a single primary key on "id", which matches oto() with no argument.
// Tables whose auto column is spelt "ID" or "Id" pass their own list with birincil("ID") or
// birincil("Id").
Tablo tablo(const QString &ad, Kaynak k, QList<Sutun> sutunlar, QList<Anahtar> anahtarlar = {birincil()})
{
    return {ad, k, std::move(sutunlar), std::move(anahtarlar)};
}

// Person columns shared by `personel` and its archive.
QList<Sutun> personelSutunlari()
{
    // The list carries no key column of its own. personel prepends ID, and silinen_personel
    // prepends ID and EskiID. From KartNo on, both tables therefore have the same 47 columns in
    // the same order.
    const QString V20 = QStringLiteral("varchar(20)"), I6 = QStringLiteral("int(6)"), V16 = QStringLiteral("varchar(16)");
    return {
        var(QStringLiteral("KartNo"), V20, QString()),
        bos(QStringLiteral("KartNo2"), V20),
        bos(QStringLiteral("SicilNo"), V20),
        bos(QStringLiteral("Adi"), V20),
        bos(QStringLiteral("Soyadi"), V20),
        bos(QStringLiteral("HesapGrupKodu"), INT),
        bos(QStringLiteral("Unvani"), V20),
        bos(QStringLiteral("Kurum"), I6),
        bos(QStringLiteral("Departman"), I6),
        bos(QStringLiteral("Bolum"), I6),
        bos(QStringLiteral("AltBolum1"), I6),
        bos(QStringLiteral("AltBolum2"), I6),
        bos(QStringLiteral("AltBolum3"), I6),
        bos(QStringLiteral("MaasGrubu"), I6),
        var(QStringLiteral("GirisTarihi"), DATE, QStringLiteral("2000-01-01")),
        bos(QStringLiteral("CikisTarihi"), DATE),
        bos(QStringLiteral("TCKimlikNo"), V16),
        bos(QStringLiteral("SigortaNo"), QStringLiteral("varchar(13)")),
        bos(QStringLiteral("VergiNo"), QStringLiteral("varchar(15)")),
        bos(QStringLiteral("VergiDairesi"), V20),
        bos(QStringLiteral("BabaAdi"), V20),
        bos(QStringLiteral("AnaAdi"), V20),
        bos(QStringLiteral("DogumYeri"), V20),
        bos(QStringLiteral("DogumTarihi"), DATE),
        bos(QStringLiteral("Adresi"), QStringLiteral("varchar(80)")),
        bos(QStringLiteral("Adres_ILCE"), V20),
        bos(QStringLiteral("Adres_IL"), V20),
        bos(QStringLiteral("TelefonNo"), V16),
        bos(QStringLiteral("CepTelNo"), V16),
        bos(QStringLiteral("FaxNo"), V16),
        bos(QStringLiteral("EMailAdresi"), QStringLiteral("varchar(40)")),
        bos(QStringLiteral("Cinsiyeti"), TINY),
        var(QStringLiteral("MedeniDurumu"), TINY, QStringLiteral("0")),
        var(QStringLiteral("CocukSayisi"), TINY, QStringLiteral("0")),
        bos(QStringLiteral("BakimiGerekliKisiSayisi"), TINY),
        bos(QStringLiteral("OgrenimDurumu"), TINY),
        bos(QStringLiteral("KontrolID"), INT),
        bos(QStringLiteral("DigerID"), INT),
        // A JPEG photograph does not fit a 64 KB blob.
        bos(QStringLiteral("Resim"), QStringLiteral("mediumblob")),
        bos(QStringLiteral("KanGrubu"), V20),
        var(QStringLiteral("AzamiHak"), INT, QStringLiteral("0")),
        bos(QStringLiteral("Notlar"), QStringLiteral("text")),
        bos(QStringLiteral("BankaAdi"), QStringLiteral("varchar(30)")),
        bos(QStringLiteral("BankaSubeKodu"), QStringLiteral("varchar(8)")),
        bos(QStringLiteral("BankaHesapNo"), QStringLiteral("varchar(15)")),
        bos(QStringLiteral("IBAN"), QStringLiteral("varchar(34)")),
        bos(QStringLiteral("Ayrilma_Nedeni"), QStringLiteral("varchar(100)")),
    };
}

// One movement row per record. The entry side (Tarih, GirisSaat, GirisCihazID, GirisMudahale) and
// the exit side (TarihCikis, CikisSaat, CikisCihazID, CikisMudahale) each carry their own date,
// time, device and edit mark. Only Tarih and PersonelID are NOT NULL.
QList<Sutun> hareketSutunlari(bool tipler)
{
    QList<Sutun> s = {
        oto(),
        dolu(QStringLiteral("PersonelID"), UINT, QStringLiteral("0")),
        dolu(QStringLiteral("Tarih"), DATE, SIFIR_TARIH),
        bos(QStringLiteral("GirisSaat"), TIME),
        bos(QStringLiteral("GirisCihazID"), INT),
        // Edit marks hold the id of the program user who changed the side by hand.
        var(QStringLiteral("GirisMudahale"), INT, QStringLiteral("0")),
        var(QStringLiteral("TarihCikis"), DATE, SIFIR_TARIH),
        bos(QStringLiteral("CikisSaat"), TIME),
        bos(QStringLiteral("CikisCihazID"), INT),
        var(QStringLiteral("CikisMudahale"), INT, QStringLiteral("0")),
        var(QStringLiteral("OncekiID"), INT, QStringLiteral("0")),
        var(QStringLiteral("VardiyaID"), TINY, QStringLiteral("0")),
        var(QStringLiteral("NedenKodu"), INT, QStringLiteral("0")),
    };
    // With tipler true, GirisTipi and CikisTipi are appended last, after NedenKodu. The live table
    // and its archive keep the same column order only while both pass the same flag; hareketler
    // and silinen_hareketler both pass true.
    if (tipler) {
        s << var(QStringLiteral("GirisTipi"), TINY, QStringLiteral("0")) << var(QStringLiteral("CikisTipi"), TINY, QStringLiteral("0"));
    }
    return s;
}

// The auto column is spelt "Id" and the person column "PersonelId". Both tables built from this
// list pass birincil("Id"), so the key names the column with the same spelling. Every column but
// TatilID and NedenIzin is NOT NULL with a default.
QList<Sutun> izinSutunlari()
{
    return {
        oto(QStringLiteral("Id")),
        dolu(QStringLiteral("PersonelId"), UINT, QStringLiteral("0")),
        dolu(QStringLiteral("Tarih"), DATE, SIFIR_TARIH),
        dolu(QStringLiteral("Basla"), TIME, SIFIR_SAAT),
        dolu(QStringLiteral("Bitis"), TIME, SIFIR_SAAT),
        dolu(QStringLiteral("GunIciIzin"), UTINY, QStringLiteral("0")),
        bos(QStringLiteral("TatilID"), INT),
        dolu(QStringLiteral("Aciklama"), QStringLiteral("char(100)"), QString()),
        var(QStringLiteral("NedenIzin"), TINY, QStringLiteral("0")),
    };
}

// All three data columns are nullable with default NULL. The live table adds a PersonelTarih key,
// while the archive gets only the primary key on id.
QList<Sutun> ozelPlanSutunlari()
{
    return {oto(), bos(QStringLiteral("PersonelId"), UINT), bos(QStringLiteral("Tarih"), DATE), bos(QStringLiteral("VardiyaID"), INT)};
}

QList<Sutun> ucretSutunlari()
{
    // Wages are money: decimal keeps every cent that a float would blur.
    QList<Sutun> s = {oto(), dolu(QStringLiteral("PersonelID"), UINT, QStringLiteral("0")), dolu(QStringLiteral("Tarih"), DATE, SIFIR_TARIH)};
    // Eight wage columns are appended in this order, AylikUcreti first and DigerUcret5 last. Each
    // is decimal(15,5) NOT NULL default '0.00000', so up to ten digits before the point and five
    // after. fromLatin1 is enough because the names are ASCII.
    for (const char *ad : {"AylikUcreti", "GunlukUcreti", "SaatlikUcreti", "DigerUcret1", "DigerUcret2", "DigerUcret3", "DigerUcret4", "DigerUcret5"})
        s << dolu(QString::fromLatin1(ad), QStringLiteral("decimal(15,5)"), QStringLiteral("0.00000"));
    return s;
}

// Shared by additions and deductions. Ucret is decimal(12,2), so amounts keep two decimals, and
// BordroId defaults to 0.
QList<Sutun> paraSutunlari(bool izinGun)
{
    QList<Sutun> s = {
        oto(),
        dolu(QStringLiteral("PersonelId"), UINT, QStringLiteral("0")),
        dolu(QStringLiteral("Tarih"), DATE, SIFIR_TARIH),
        dolu(QStringLiteral("Ucret"), QStringLiteral("decimal(12,2)"), QStringLiteral("0.00")),
        dolu(QStringLiteral("Aciklama"), QStringLiteral("char(100)"), QString()),
        var(QStringLiteral("BordroId"), INT, QStringLiteral("0")),
    };
    // Only additions (personelekgelirler and its archive) pass true and get the trailing IzinGun
    // column; deductions stop at BordroId.
    if (izinGun)
        s << var(QStringLiteral("IzinGun"), INT, QStringLiteral("0"));
    return s;
}

QList<Sutun> izinHakkiSutunlari()
{
    // Whole days that accumulate over years (carry-over) and may go negative: smallint, not tinyint.
    QList<Sutun> s = {oto(), dolu(QStringLiteral("PersonelID"), UINT, QStringLiteral("0")), dolu(QStringLiteral("Tarih"), DATE, SIFIR_TARIH)};
    // Five day counters in this order, each smallint(6) default '0', which holds values from
    // -32768 to 32767.
    for (const char *ad : {"Miktar", "Devir", "Toplam", "Kullanilan", "Kalan"})
        s << var(QString::fromLatin1(ad), QStringLiteral("smallint(6)"), QStringLiteral("0"));
    return s;
}

// Both variants have the same twelve columns in the same positions and differ only in the second
// column and in defaults. grupekhesaplari uses gunluk false, gunluk_ekhesap uses true.
QList<Sutun> ekHesapSutunlari(bool gunluk)
{
    const QString F = QStringLiteral("float(12,5)"), UT = QStringLiteral("tinyint(4) unsigned");
    QList<Sutun> s = {oto()};
    // The second column links the row to its owner: GunlukHesapID for the daily calculation
    // variant, GrupID for the group variant. Both are nullable INT.
    s << (gunluk ? bos(QStringLiteral("GunlukHesapID"), INT) : bos(QStringLiteral("GrupID"), INT));
    s << bos(QStringLiteral("SiraNo"), QStringLiteral("smallint(6) unsigned")) << bos(QStringLiteral("BordroID"), INT)
      << bos(QStringLiteral("BordroCarpan"), F) << var(QStringLiteral("BordroUcret"), UT, QStringLiteral("1"))
      << bos(QStringLiteral("NeredenID"), INT);
    // The daily variant gives the source multiplier a default of '100.00000'; the group variant
    // leaves it NULL.
    if (gunluk)
        s << var(QStringLiteral("NeredenCarpan"), F, QStringLiteral("100.00000"));
    else
        s << bos(QStringLiteral("NeredenCarpan"), F);
    s << var(QStringLiteral("NeredenUcret"), UT, QStringLiteral("1"));
    // Likewise, NereyeID defaults to '1' and NereyeCarpan to '100.00000' only in the daily
    // variant; in the group variant both stay NULL.
    if (gunluk)
        s << var(QStringLiteral("NereyeID"), INT, QStringLiteral("1")) << var(QStringLiteral("NereyeCarpan"), F, QStringLiteral("100.00000"));
    else
        s << bos(QStringLiteral("NereyeID"), INT) << bos(QStringLiteral("NereyeCarpan"), F);
    s << var(QStringLiteral("NereyeUcret"), UT, QStringLiteral("1"));
    return s;
}

// Terminal columns shared by the cafeteria and door terminals, up to `Secim`.
QList<Sutun> modulCihazSutunlari()
{
    // Fourteen columns, from id to Secim. Every column is auto-increment, nullable or has a
    // default, so an insert may list none of them. The cafeteria and door tables append their own
    // columns after Secim.
    return {
        oto(),
        dolu(QStringLiteral("CihazNo"), INT, QStringLiteral("1")),
        bos(QStringLiteral("Adi"), QStringLiteral("char(30)")),
        var(QStringLiteral("CihazTipi"), TINY, QStringLiteral("1")),
        dolu(QStringLiteral("BaglantiTipi"), UTINY, QStringLiteral("1")),
        var(QStringLiteral("MakineNo"), QStringLiteral("tinyint(5) unsigned"), QStringLiteral("1")),
        var(QStringLiteral("SeriPortNo"), UTINY, QStringLiteral("1")),
        var(QStringLiteral("Baudrate"), UINT, QStringLiteral("115200")),
        var(QStringLiteral("IpAdres"), QStringLiteral("char(20)"), QStringLiteral("192.168.1.201")),
        var(QStringLiteral("IPPort"), UINT, QStringLiteral("5005")),
        var(QStringLiteral("Parola"), QStringLiteral("char(10)"), QStringLiteral("0")),
        var(QStringLiteral("GirisCikisDurum"), TINY, QStringLiteral("1")),
        var(QStringLiteral("Durum"), TINY, QStringLiteral("0")),
        dolu(QStringLiteral("Secim"), TINY, QStringLiteral("1")),
    };
}

// PersonelID is a nullable signed INT here, unlike the NOT NULL unsigned person columns of most
// movement tables. The date range Tarihinden to Tarihine is NOT NULL with zero-date defaults. Used
// for yemekhaklari and silinen_yemekhaklari.
QList<Sutun> yemekHakkiSutunlari()
{
    return {oto(), bos(QStringLiteral("PersonelID"), INT), dolu(QStringLiteral("Tarihinden"), DATE, SIFIR_TARIH),
            dolu(QStringLiteral("Tarihine"), DATE, SIFIR_TARIH), var(QStringLiteral("OgunID"), INT, QStringLiteral("0")),
            var(QStringLiteral("Miktar"), QStringLiteral("int(11) unsigned"), QStringLiteral("0"))};
}

// One cafeteria pass per row: person, date, nullable time, meal (OgunID), device number and a
// price as decimal(12,5). Used for the live table and its archive, which therefore share column
// order.
QList<Sutun> yemekHareketSutunlari()
{
    return {
        oto(),
        dolu(QStringLiteral("PersonelId"), UINT, QStringLiteral("0")),
        dolu(QStringLiteral("Tarih"), DATE, SIFIR_TARIH),
        bos(QStringLiteral("Saat"), TIME),
        var(QStringLiteral("GirisMudahale"), QStringLiteral("tinyint(1)"), QStringLiteral("0")),
        var(QStringLiteral("IzinDurumu"), QStringLiteral("tinyint(1)"), QStringLiteral("0")),
        bos(QStringLiteral("OgunID"), TINY),
        bos(QStringLiteral("CihazNo"), TINY),
        var(QStringLiteral("Mesaj"), TINY, QStringLiteral("0")),
        var(QStringLiteral("Ucret"), QStringLiteral("decimal(12,5)"), QStringLiteral("0.00000")),
        var(QStringLiteral("KontorluGecis"), TINY, QStringLiteral("0")),
    };
}

// Credit rows per person: Miktar, Harcanan and Kalan are unsigned ints defaulting to 0, and
// SonTarih is nullable with the zero date as default.
QList<Sutun> yemekKontorSutunlari()
{
    const QString U = QStringLiteral("int(11) unsigned");
    return {oto(),
            bos(QStringLiteral("PersonelID"), INT),
            dolu(QStringLiteral("Tarih"), DATE, SIFIR_TARIH),
            var(QStringLiteral("Miktar"), U, QStringLiteral("0")),
            var(QStringLiteral("Harcanan"), U, QStringLiteral("0")),
            var(QStringLiteral("Kalan"), U, QStringLiteral("0")),
            var(QStringLiteral("SonTarih"), DATE, SIFIR_TARIH)};
}

// Door passes. GecisTip is NOT NULL with default '2', and every other flag defaults to 0. The live
// and archive tables both use this list and both get the five-column key aaa.
QList<Sutun> accessHareketSutunlari()
{
    return {
        oto(),
        dolu(QStringLiteral("PersonelID"), UINT, QStringLiteral("0")),
        dolu(QStringLiteral("Tarih"), DATE, SIFIR_TARIH),
        bos(QStringLiteral("Saat"), TIME),
        var(QStringLiteral("ElleGiris"), QStringLiteral("tinyint(1)"), QStringLiteral("0")),
        var(QStringLiteral("GirisIzin"), QStringLiteral("tinyint(1)"), QStringLiteral("0")),
        bos(QStringLiteral("CihazID"), QStringLiteral("int(6)")),
        bos(QStringLiteral("KapiID"), QStringLiteral("int(6)")),
        var(QStringLiteral("Mesaj"), TINY, QStringLiteral("0")),
        bos(QStringLiteral("GirisCikisDurum"), QStringLiteral("tinyint(2)")),
        bos(QStringLiteral("GunPlanID"), QStringLiteral("smallint(4)")),
        var(QStringLiteral("GirisPlanTip"), QStringLiteral("tinyint(2)"), QStringLiteral("0")),
        bos(QStringLiteral("GirisPlanID"), INT),
        dolu(QStringLiteral("GecisTip"), TINY, QStringLiteral("2")),
        var(QStringLiteral("Aktarildi"), QStringLiteral("tinyint(2)"), QStringLiteral("0")),
    };
}

// A per-person permission window: dates Tarihinden to Tarihine, hours BaslaSaat to BitisSaat
// (default '23:59:00'), an optional device, and three method flags that default to 1.
QList<Sutun> accessOzelIzinSutunlari()
{
    const QString T2 = QStringLiteral("tinyint(2)");
    return {
        oto(),
        dolu(QStringLiteral("PersonelID"), UINT, QStringLiteral("0")),
        dolu(QStringLiteral("Tarihinden"), DATE, SIFIR_TARIH),
        dolu(QStringLiteral("Tarihine"), DATE, SIFIR_TARIH),
        var(QStringLiteral("BaslaSaat"), TIME, SIFIR_SAAT),
        var(QStringLiteral("BitisSaat"), TIME, QStringLiteral("23:59:00")),
        bos(QStringLiteral("CihazId"), TINY),
        var(QStringLiteral("ParmakYetki"), T2, QStringLiteral("1")),
        var(QStringLiteral("Kartyetki"), T2, QStringLiteral("1")),
        var(QStringLiteral("Sifreyetki"), T2, QStringLiteral("1")),
        var(QStringLiteral("Adet"), TINY, QStringLiteral("0")),
    };
}

// The ninth column takes its name from the argument, a nullable smallint(4): "OgunID" for
// yemekhane_hareket_logs and "KapiID" for access_hareket_logs. The auto column is "ID", so both
// callers pass birincil("ID").
QList<Sutun> hareketLogSutunlari(const QString &ogunYaDaKapi)
{
    return {
        oto(QStringLiteral("ID")),
        bos(QStringLiteral("KartNo"), QStringLiteral("varchar(15)")),
        bos(QStringLiteral("Isim"), QStringLiteral("varchar(30)")),
        dolu(QStringLiteral("Tarih"), DATE, SIFIR_TARIH),
        bos(QStringLiteral("Saat"), TIME),
        var(QStringLiteral("Cihaz"), QStringLiteral("smallint(6)"), QStringLiteral("0")),
        var(QStringLiteral("GecisDurum"), TINY, QStringLiteral("0")),
        var(QStringLiteral("DurumMesaj"), TINY, QStringLiteral("0")),
        bos(ogunYaDaKapi, QStringLiteral("smallint(4)")),
        bos(QStringLiteral("GCDurum"), QStringLiteral("tinyint(2)")),
        dolu(QStringLiteral("GecisTipi"), TINY, QStringLiteral("0")),
    };
}

// Every table here is tagged Kaynak::Temel. The order of appends is also the order of these tables
// in Tablolar() and so the order in which Bul searches them.
QList<Tablo> temelTablolar()
{
    const auto T = Kaynak::Temel;
    QList<Tablo> l;

    QList<Sutun> personel = personelSutunlari();
    // prepend puts ID in front of KartNo, so it becomes the first column of personel.
    personel.prepend(oto(QStringLiteral("ID")));
    // Both card keys are plain KEYs, not UNIQUE, so the schema itself does not refuse two persons
    // with the same card number; only lookups by card number are indexed.
    l << tablo(QStringLiteral("personel"), T, personel,
               {birincil(QStringLiteral("ID")), anahtar(QStringLiteral("KartNo"), {QStringLiteral("KartNo")}),
                anahtar(QStringLiteral("KartNo2"), {QStringLiteral("KartNo2")})});
    // The composite key on (PersonelID, Tarih) also serves lookups by PersonelID alone, because
    // MySQL can use the leftmost column of an index on its own.
    l << tablo(QStringLiteral("hareketler"), T, hareketSutunlari(true),
               {birincil(), anahtar(QStringLiteral("PersonelTarih"), {QStringLiteral("PersonelID"), QStringLiteral("Tarih")})});
    l << tablo(QStringLiteral("personelizin"), T, izinSutunlari(),
               {birincil(QStringLiteral("Id")), anahtar(QStringLiteral("PersonelTarih"), {QStringLiteral("PersonelId"), QStringLiteral("Tarih")})});
    l << tablo(QStringLiteral("personel_ozel_planlari"), T, ozelPlanSutunlari(),
               {birincil(), anahtar(QStringLiteral("PersonelTarih"), {QStringLiteral("PersonelId"), QStringLiteral("Tarih")})});
    l << tablo(QStringLiteral("personel_ucretleri"), T, ucretSutunlari(),
               {birincil(), anahtar(QStringLiteral("PersonelTarih"), {QStringLiteral("PersonelID"), QStringLiteral("Tarih")})});
    // The key on NedenKodu is non-unique, so the schema lets a reason code repeat. NedenKodu is
    // NOT NULL with default '0'.
    l << tablo(QStringLiteral("nedenkodlari"), T,
               {oto(), dolu(QStringLiteral("NedenKodu"), INT, QStringLiteral("0")), bos(QStringLiteral("NedenAdi"), QStringLiteral("varchar(50)")),
                var(QStringLiteral("TatilId"), INT, QStringLiteral("0")), var(QStringLiteral("Tip"), TINY, QStringLiteral("0"))},
               {birincil(), anahtar(QStringLiteral("NedenKodu"), {QStringLiteral("NedenKodu")})});

    // Six lookup tables with the same shape: an auto id and a nullable Adi varchar(50), keyed only
    // by the default primary key on id.
    for (const char *ad : {"sirketler", "departmanlar", "bolumler", "digerkod1", "digerkod2", "digerkod3"})
        l << tablo(QString::fromLatin1(ad), T, {oto(), bos(QStringLiteral("Adi"), QStringLiteral("varchar(50)"))});

    const QString F5 = QStringLiteral("float(12,5)");
    // Multipliers default to '100.00000' and pay flags to 1. Most time columns are TIME with
    // midnight defaults; the char columns keep text such as "00:00".
    l << tablo(QStringLiteral("puantajgruplari"), T,
               {oto(),
                bos(QStringLiteral("GrupAdi"), QStringLiteral("varchar(30)")),
                var(QStringLiteral("GunlukSaat"), TIME, SIFIR_SAAT),
                var(QStringLiteral("DevamsizlikID"), INT, QStringLiteral("0")),
                var(QStringLiteral("CezaBordroID"), INT, QStringLiteral("0")),
                var(QStringLiteral("CezaSuresi"), TIME, SIFIR_SAAT),
                bos(QStringLiteral("YillikIzinHesapID"), INT),
                var(QStringLiteral("GelismisAyarlar"), TINY, QStringLiteral("0")),
                var(QStringLiteral("ElleDonemlikSaatiAyarla"), TINY, QStringLiteral("0")),
                // Three hour digits, a colon and two minute digits: more than a day, so not a time.
                var(QStringLiteral("DonemlikCalismaSaati"), QStringLiteral("char(6)"), QStringLiteral("000:00")),
                var(QStringLiteral("GunFarkiniBul"), TINY, QStringLiteral("0")),
                var(QStringLiteral("FazlaSaat"), QStringLiteral("char(5)"), QStringLiteral("00:00")),
                var(QStringLiteral("EksikSaat"), QStringLiteral("char(5)"), QStringLiteral("00:00")),
                var(QStringLiteral("ElleDevamsizlikAyarla"), TINY, QStringLiteral("0")),
                var(QStringLiteral("DevamsizlikSuresi"), TIME, SIFIR_SAAT),
                var(QStringLiteral("DevamsizlikCarpani"), F5, QStringLiteral("100.00000")),
                var(QStringLiteral("DevamsizlikUcreti"), TINY, QStringLiteral("1")),
                var(QStringLiteral("CezaCarpani"), F5, QStringLiteral("100.00000")),
                var(QStringLiteral("CezaUcreti"), TINY, QStringLiteral("1"))});

    // Seven day columns are appended after Tarih, Pazartesi first and Pazar last, each INT default
    // '0'.
    QList<Sutun> plan = {oto(), bos(QStringLiteral("GrupID"), INT), bos(QStringLiteral("Tarih"), DATE)};
    for (const char *gun : {"Pazartesi", "Sali", "Carsamba", "Persembe", "Cuma", "Cumartesi", "Pazar"})
        plan << var(QString::fromLatin1(gun), INT, QStringLiteral("0"));
    // One Anahtar value is reused for planlar and grupozelplanlari. MySQL index names only need to
    // be unique within a table, so both tables can hold a key named GrupTarih.
    const Anahtar grupTarih = anahtar(QStringLiteral("GrupTarih"), {QStringLiteral("GrupID"), QStringLiteral("Tarih")});
    l << tablo(QStringLiteral("planlar"), T, plan, {birincil(), grupTarih});
    l << tablo(QStringLiteral("grupozelplanlari"), T,
               {oto(), bos(QStringLiteral("GrupID"), INT), bos(QStringLiteral("Tarih"), DATE), var(QStringLiteral("VardiyaID"), INT, QStringLiteral("0"))},
               {birincil(), grupTarih});
    // vardiyagruplari and vardiyalar: vardiyalar gets a non-unique key on VardiyaID so its rows
    // can be read by shift group.
    l << tablo(QStringLiteral("vardiyagruplari"), T,
               {oto(), bos(QStringLiteral("Aciklama"), QStringLiteral("varchar(30)")), var(QStringLiteral("TusKontrol"), TINY, QStringLiteral("0"))});
    l << tablo(QStringLiteral("vardiyalar"), T,
               {oto(), var(QStringLiteral("VardiyaID"), INT, QStringLiteral("0")), var(QStringLiteral("GunlukHesapID"), INT, QStringLiteral("0")),
                bos(QStringLiteral("Basla"), TIME), bos(QStringLiteral("Bitis"), TIME)},
               {birincil(), anahtar(QStringLiteral("VardiyaID"), {QStringLiteral("VardiyaID")})});
    // A single wide row per daily calculation, keyed only by its primary key. Most time limits are
    // nullable TIME; MolaOtele and the Devamsizlik fields have defaults.
    l << tablo(QStringLiteral("gunluk_hesap"), T,
               {oto(),
                bos(QStringLiteral("VardiyaAdi"), QStringLiteral("varchar(30)")),
                var(QStringLiteral("HesapTipi"), TINY, QStringLiteral("0")),
                var(QStringLiteral("TatilID"), INT, QStringLiteral("0")),
                bos(QStringLiteral("GirisSaati"), TIME),
                bos(QStringLiteral("CikisSaati"), TIME),
                bos(QStringLiteral("GecGelme"), TIME),
                bos(QStringLiteral("ErkenCikma"), TIME),
                bos(QStringLiteral("EnErkenGiris"), TIME),
                bos(QStringLiteral("EnGecCikis"), TIME),
                var(QStringLiteral("VardiyaGun"), TINY, QStringLiteral("0")),
                var(QStringLiteral("DevamsizlikSaatTipi"), TINY, QStringLiteral("0")),
                var(QStringLiteral("DevamsizlikSaati"), TIME, SIFIR_SAAT),
                var(QStringLiteral("GecErkenHesaplama"), TINY, QStringLiteral("0")),
                var(QStringLiteral("MolaOtele"), INT, QStringLiteral("0")),
                bos(QStringLiteral("GirisYuvarlama"), INT),
                bos(QStringLiteral("CikisYuvarlama"), INT),
                var(QStringLiteral("TamGunDevamsizlikSaatTipi"), TINY, QStringLiteral("0"))});
    // Shared by the three child tables of gunluk_hesap (bordrolar, mola and ceza), each indexed on
    // GunlukHesapID.
    const Anahtar gunlukHesap = anahtar(QStringLiteral("GunlukHesapID"), {QStringLiteral("GunlukHesapID")});
    // Max defaults to '24:00:00'. A MySQL TIME column holds durations beyond one day, so that
    // value is accepted.
    l << tablo(QStringLiteral("gunluk_hesap_bordrolar"), T,
               {oto(), var(QStringLiteral("GunlukHesapID"), INT, QStringLiteral("0")), var(QStringLiteral("BordroID"), INT, QStringLiteral("0")),
                bos(QStringLiteral("Basla"), TIME), bos(QStringLiteral("Bitis"), TIME), var(QStringLiteral("Min"), TIME, SIFIR_SAAT),
                var(QStringLiteral("Max"), TIME, QStringLiteral("24:00:00")), var(QStringLiteral("Ekle"), TIME, SIFIR_SAAT),
                var(QStringLiteral("Carpan"), F5, QStringLiteral("100.00000")), var(QStringLiteral("Ucret"), TINY, QStringLiteral("1"))},
               {birincil(), gunlukHesap});
    l << tablo(QStringLiteral("gunluk_mola"), T,
               {oto(), var(QStringLiteral("GunlukHesapID"), INT, QStringLiteral("0")), bos(QStringLiteral("Aciklama"), QStringLiteral("varchar(30)")),
                bos(QStringLiteral("Basla"), TIME), bos(QStringLiteral("Bitis"), TIME), var(QStringLiteral("EkAyarlar"), TINY, QStringLiteral("0")),
                bos(QStringLiteral("ErkenCikma"), TIME), bos(QStringLiteral("GecGelme"), TIME), bos(QStringLiteral("CalismadanSayilacak"), TIME)},
               {birincil(), gunlukHesap});
    // gunluk_ceza: its HesapTipi defaults to 1, unlike the 0 of gunluk_hesap's column with the
    // same name.
    l << tablo(QStringLiteral("gunluk_ceza"), T,
               {oto(), var(QStringLiteral("GunlukHesapID"), INT, QStringLiteral("0")), var(QStringLiteral("HesapTipi"), TINY, QStringLiteral("1")),
                bos(QStringLiteral("Basla"), TIME), bos(QStringLiteral("Bitis"), TIME), var(QStringLiteral("CezaMiktari"), TIME, SIFIR_SAAT),
                var(QStringLiteral("Carpan"), F5, QStringLiteral("100.00000")), var(QStringLiteral("BordroId"), INT, QStringLiteral("0")),
                var(QStringLiteral("Ucret"), TINY, QStringLiteral("1"))},
               {birincil(), gunlukHesap});
    // Payroll codes are typed by the user: no auto-increment, a duplicate code is refused.
    l << tablo(QStringLiteral("bordroalanlari"), T,
               {zorunlu(QStringLiteral("id"), UINT), bos(QStringLiteral("BordroAdi"), QStringLiteral("varchar(30)")),
                var(QStringLiteral("BordroTipi"), TINY, QStringLiteral("1"))});
    // tatiller: TatilSuresi defaults to midnight, and both UcretTipi and TatilHesapTipi default to
    // 1.
    l << tablo(QStringLiteral("tatiller"), T,
               {oto(), bos(QStringLiteral("TatilAdi"), QStringLiteral("varchar(50)")), var(QStringLiteral("BordroID"), INT, QStringLiteral("0")),
                var(QStringLiteral("TatilSuresi"), TIME, SIFIR_SAAT), var(QStringLiteral("SureElleAyarla"), TINY, QStringLiteral("0")),
                var(QStringLiteral("UcretTipi"), TINY, QStringLiteral("1")), var(QStringLiteral("TatilHesapTipi"), TINY, QStringLiteral("1"))});
    // giris/cikis hold the text "null" for a missing side, which a time column would turn into midnight.
    l << tablo(QStringLiteral("hesap_sonuclari"), T,
               {oto(), dolu(QStringLiteral("personel_id"), UINT, QStringLiteral("0")), dolu(QStringLiteral("tarih"), DATE, SIFIR_TARIH),
                bos(QStringLiteral("giris"), QStringLiteral("varchar(8)")), bos(QStringLiteral("cikis"), QStringLiteral("varchar(8)")),
                var(QStringLiteral("bordro_id"), INT, QStringLiteral("0")), var(QStringLiteral("dakika"), INT, QStringLiteral("0")),
                var(QStringLiteral("miktar"), QStringLiteral("decimal(18,5)"), QStringLiteral("0.00000")),
                bos(QStringLiteral("aciklama"), QStringLiteral("varchar(100)")), var(QStringLiteral("satirno"), INT, QStringLiteral("0")),
                var(QStringLiteral("etkisiz_ucret"), TINY, QStringLiteral("0"))},
               {birincil(), anahtar(QStringLiteral("personel_tarih"), {QStringLiteral("personel_id"), QStringLiteral("tarih")})});
    // Message plans and the outgoing buffer below use an auto column spelt "ID" and so pass
    // birincil("ID"); neither table has a secondary key.
    l << tablo(QStringLiteral("mesaj_planlari"), T,
               {oto(QStringLiteral("ID")), bos(QStringLiteral("PlanAdi"), QStringLiteral("varchar(50)")),
                var(QStringLiteral("KontrolTipi"), TINY, QStringLiteral("1")), bos(QStringLiteral("KontrolSaati"), TIME),
                bos(QStringLiteral("BaslaTarih"), DATE), bos(QStringLiteral("BitisTarih"), DATE),
                var(QStringLiteral("TumPersonel"), TINY, QStringLiteral("1")), var(QStringLiteral("GruplamaTipi"), TINY, QStringLiteral("0")),
                var(QStringLiteral("GrupID"), INT, QStringLiteral("0")), var(QStringLiteral("TelefonAlani"), TINY, QStringLiteral("1")),
                var(QStringLiteral("YetkiliyeGonder"), TINY, QStringLiteral("0")), bos(QStringLiteral("YetkiliTelefonu"), QStringLiteral("varchar(20)")),
                bos(QStringLiteral("MesajKalip"), QStringLiteral("varchar(255)")), bos(QStringLiteral("SonGonderimTarihi"), DATE)},
               {birincil(QStringLiteral("ID"))});
    l << tablo(QStringLiteral("mesaj_tampon"), T,
               {oto(QStringLiteral("ID")), bos(QStringLiteral("Mesaj"), QStringLiteral("text")), bos(QStringLiteral("Telefonlar"), QStringLiteral("varchar(255)")),
                var(QStringLiteral("HataKodu"), INT, QStringLiteral("0")), var(QStringLiteral("Durum"), TINY, QStringLiteral("0")),
                var(QStringLiteral("Tip"), TINY, QStringLiteral("1")), var(QStringLiteral("GonderimSekli"), TINY, QStringLiteral("0")),
                bos(QStringLiteral("Tarih"), DATE)},
               {birincil(QStringLiteral("ID"))});
    // A name and value store: each row holds a setting name in Alan and its value in DegerSTR or
    // DegerInt. Alan has no index, so a lookup by name reads the table.
    l << tablo(QStringLiteral("genel_ayarlar"), T,
               {oto(QStringLiteral("ID")), bos(QStringLiteral("Alan"), QStringLiteral("varchar(50)")),
                bos(QStringLiteral("DegerSTR"), QStringLiteral("varchar(50)")), bos(QStringLiteral("DegerInt"), INT)},
               {birincil(QStringLiteral("ID"))});
    // Parola holds a salted hash, which needs more than the 20 characters of a plain password.
    l << tablo(QStringLiteral("kullanicilar"), T,
               {oto(), bos(QStringLiteral("Adi"), QStringLiteral("varchar(20)")), bos(QStringLiteral("Parola"), QStringLiteral("varchar(255)")),
                var(QStringLiteral("ProgramYetkisi"), UTINY, QStringLiteral("0")), var(QStringLiteral("YetkiGruplamaTipi"), TINY, QStringLiteral("0")),
                var(QStringLiteral("GruplaraTamYetkili"), TINY, QStringLiteral("1")), bos(QStringLiteral("MailAdres"), QStringLiteral("varchar(50)"))});
    // The key (KullaniciID, GrupTipi, GrupID) is plain, not unique, so the schema allows the same
    // user, group type and group more than once.
    l << tablo(QStringLiteral("kullanicigrupyetkileri"), T,
               {oto(), bos(QStringLiteral("KullaniciID"), INT), var(QStringLiteral("GrupTipi"), UTINY, QStringLiteral("1")),
                bos(QStringLiteral("GrupID"), INT), bos(QStringLiteral("YetkiID"), INT)},
               {birincil(), anahtar(QStringLiteral("KullaniciID"), {QStringLiteral("KullaniciID"), QStringLiteral("GrupTipi"), QStringLiteral("GrupID")})});
    // After YetkiAdi and TamYetkili (default 1), twenty-one flag columns follow in this order,
    // each tinyint default '0'. Tablo::sutun compares names without case, so a lookup whose case
    // differs still finds a flag.
    QList<Sutun> yp = {oto(), bos(QStringLiteral("YetkiAdi"), QStringLiteral("varchar(20)")), var(QStringLiteral("TamYetkili"), TINY, QStringLiteral("1"))};
    for (const char *ad : {"PersonelGor", "PersonelMudahale", "PersonelEkle", "PersonelSil", "PersonelGeriAl", "SilinenSil", "UcretGor",
                           "UcretMudahale", "OzlukGor", "OzlukMudahale", "HareketGor", "HareketMudahale", "IzinGor", "IzinMudahale", "AvansGor",
                           "AvansMudahale", "PrimGor", "PrimMudahale", "BordroHesap", "OzelPlanGor", "OzelPlanMudahale"})
        yp << var(QString::fromLatin1(ad), TINY, QStringLiteral("0"));
    l << tablo(QStringLiteral("yetki_personel"), T, yp);
    // YetkiAdi is varchar(30) here, against 20 in yetki_personel. The flag columns come from
    // ProgramYetkiSutunlari, so the table and that list always share one order.
    QList<Sutun> ypr = {oto(), bos(QStringLiteral("YetkiAdi"), QStringLiteral("varchar(30)")), var(QStringLiteral("TamYetkili"), TINY, QStringLiteral("1"))};
    for (const QString &ad : ProgramYetkiSutunlari())
        ypr << var(ad, TINY, QStringLiteral("0"));
    l << tablo(QStringLiteral("yetki_program"), T, ypr);
    // Written by the transfer program too; shipped here so that the import screens open on a new installation.
    l << tablo(QStringLiteral("transfertable"), T,
               {oto(), bos(QStringLiteral("KartNo"), QStringLiteral("char(20)")), bos(QStringLiteral("Tarih"), QStringLiteral("char(10)")),
                bos(QStringLiteral("Saat"), QStringLiteral("char(10)")), bos(QStringLiteral("CihazNo"), QStringLiteral("char(10)")),
                bos(QStringLiteral("GCDurum"), QStringLiteral("char(5)")), var(QStringLiteral("NedenKodu"), QStringLiteral("char(20)"), QStringLiteral("0")),
                bos(QStringLiteral("HataNo"), TINY), var(QStringLiteral("OnayTipi"), TINY, QStringLiteral("0"))},
               {birincil()});
    return l;
}

// All tables here are tagged Kaynak::Sema, except the last two, which are tagged Kaynak::Versiyon.
QList<Tablo> semaTablolari()
{
    const auto S = Kaynak::Sema;
    QList<Tablo> l;
    // A person's rows are read by the person (the personnel card, the calculation).
    const Anahtar kisiTarih = anahtar(QStringLiteral("PersonelTarih"), {QStringLiteral("PersonelId"), QStringLiteral("Tarih")});
    // personelekgelirler gets the IzinGun column (true); personelkesintiler does not (false). Both
    // are keyed by kisiTarih.
    l << tablo(QStringLiteral("personelekgelirler"), S, paraSutunlari(true), {birincil(), kisiTarih});
    l << tablo(QStringLiteral("personelkesintiler"), S, paraSutunlari(false), {birincil(), kisiTarih});

    // A plain key on CihazNo, shared by cihazlar and cihaz_durum.
    const Anahtar cihazno = anahtar(QStringLiteral("cihazno"), {QStringLiteral("CihazNo")});
    // Spelt out in full rather than built from modulCihazSutunlari. Unlike that list, it inserts
    // CihazNoSTR after CihazNo, leaves CihazTipi and Parola nullable with no default, and appends
    // device bookkeeping columns after Secim.
    l << tablo(QStringLiteral("cihazlar"), S,
               {oto(),
                dolu(QStringLiteral("CihazNo"), INT, QStringLiteral("1")),
                var(QStringLiteral("CihazNoSTR"), QStringLiteral("char(5)"), QStringLiteral("1")),
                bos(QStringLiteral("Adi"), QStringLiteral("char(30)")),
                bos(QStringLiteral("CihazTipi"), TINY),
                dolu(QStringLiteral("BaglantiTipi"), UTINY, QStringLiteral("1")),
                var(QStringLiteral("MakineNo"), QStringLiteral("tinyint(5) unsigned"), QStringLiteral("1")),
                var(QStringLiteral("SeriPortNo"), UTINY, QStringLiteral("1")),
                var(QStringLiteral("Baudrate"), UINT, QStringLiteral("115200")),
                var(QStringLiteral("IpAdres"), QStringLiteral("char(20)"), QStringLiteral("192.168.1.201")),
                var(QStringLiteral("IPPort"), UINT, QStringLiteral("5005")),
                bos(QStringLiteral("Parola"), QStringLiteral("char(10)")),
                var(QStringLiteral("GirisCikisDurum"), TINY, QStringLiteral("1")),
                var(QStringLiteral("Durum"), TINY, QStringLiteral("0")),
                dolu(QStringLiteral("Secim"), TINY, QStringLiteral("1")),
                bos(QStringLiteral("SiraNo"), TINY),
                var(QStringLiteral("CihazID"), INT, QStringLiteral("0")),
                var(QStringLiteral("TransferDurumu"), UINT, QStringLiteral("0")),
                bos(QStringLiteral("Aciklama"), QStringLiteral("char(30)")),
                var(QStringLiteral("BaglantiDurum"), TINY, QStringLiteral("0"))},
               {birincil(), cihazno});
    l << tablo(QStringLiteral("cihaz_durum"), S,
               {oto(), var(QStringLiteral("CihazID"), INT, QStringLiteral("0")), dolu(QStringLiteral("CihazNo"), INT, QStringLiteral("1")),
                bos(QStringLiteral("Tarih"), DATE), bos(QStringLiteral("Saat"), TIME), dolu(QStringLiteral("BaglantiTipi"), UTINY, QStringLiteral("1")),
                var(QStringLiteral("BaglantiDurumu"), QStringLiteral("tinyint(5) unsigned"), QStringLiteral("0")),
                var(QStringLiteral("AktarilanKayitSayisi"), INT, QStringLiteral("0"))},
               {birincil(), cihazno});
    // PersonelID is char(10) NOT NULL here, text rather than a number. Rows are indexed by (Tarih,
    // Saat) for reading by time.
    l << tablo(QStringLiteral("cihaz_hareket"), S,
               {oto(), var(QStringLiteral("Tarih"), DATE, QStringLiteral("2000-01-01")), var(QStringLiteral("Saat"), TIME, SIFIR_SAAT),
                dolu(QStringLiteral("PersonelID"), QStringLiteral("char(10)"), QString()), var(QStringLiteral("GirisCikis"), TINY, QStringLiteral("1")),
                var(QStringLiteral("CihazGCDurum"), TINY, QStringLiteral("0")), var(QStringLiteral("OnayTipi"), TINY, QStringLiteral("0")),
                var(QStringLiteral("CihazNo"), UTINY, QStringLiteral("1")), var(QStringLiteral("CihazHarf"), QStringLiteral("char(3)"), QStringLiteral("A")),
                var(QStringLiteral("NedenKodu"), QStringLiteral("int(6) unsigned"), QStringLiteral("0")), bos(QStringLiteral("KartNo"), QStringLiteral("char(16)")),
                var(QStringLiteral("Yeni"), TINY, QStringLiteral("0")), var(QStringLiteral("CihazID"), INT, QStringLiteral("0"))},
               {birincil(), anahtar(QStringLiteral("TarihSaat"), {QStringLiteral("Tarih"), QStringLiteral("Saat")})});
    // The only unique key of this table is named PersonelId but covers PersonelNo, so inserting a
    // second row with the same PersonelNo fails.
    l << tablo(QStringLiteral("cihaz_personel"), S,
               {oto(), dolu(QStringLiteral("PersonelNo"), INT, QStringLiteral("0")), bos(QStringLiteral("isim"), QStringLiteral("char(30)")),
                var(QStringLiteral("Yetki"), TINY, QStringLiteral("0")), bos(QStringLiteral("KartNo"), QStringLiteral("char(20)")),
                var(QStringLiteral("Sifre"), INT, QStringLiteral("0")), var(QStringLiteral("IzinDurum"), TINY, QStringLiteral("1")),
                var(QStringLiteral("Secim"), TINY, QStringLiteral("0")), var(QStringLiteral("Parmakizi"), TINY, QStringLiteral("0")),
                var(QStringLiteral("Yuz"), TINY, QStringLiteral("0")), dolu(QStringLiteral("GrupNo"), QStringLiteral("smallint(6)"), QStringLiteral("1"))},
               {birincil(), tekil(QStringLiteral("PersonelId"), {QStringLiteral("PersonelNo")})});
    l << tablo(QStringLiteral("cihaz_parmakizi"), S,
               {oto(), dolu(QStringLiteral("PersonelID"), INT, QStringLiteral("0")), var(QStringLiteral("ParmakNo"), TINY, QStringLiteral("0")),
                var(QStringLiteral("ParmakTip"), TINY, QStringLiteral("0")), bos(QStringLiteral("Parmakizi"), QStringLiteral("longblob")),
                dolu(QStringLiteral("PersonelNo"), INT, QStringLiteral("0"))},
               {birincil(), anahtar(QStringLiteral("PersonelID"), {QStringLiteral("PersonelID")})});
    // The buffer mirrors cihaz_personel's person columns but indexes PersonelNo with a plain key,
    // so duplicates are allowed there.
    l << tablo(QStringLiteral("cihaz_personel_tampon"), S,
               {oto(), var(QStringLiteral("PersonelNo"), INT, QStringLiteral("0")), bos(QStringLiteral("isim"), QStringLiteral("char(30)")),
                var(QStringLiteral("Yetki"), TINY, QStringLiteral("0")), bos(QStringLiteral("KartNo"), QStringLiteral("char(20)")),
                var(QStringLiteral("Sifre"), INT, QStringLiteral("0")), var(QStringLiteral("IzinDurum"), TINY, QStringLiteral("1")),
                var(QStringLiteral("Secim"), TINY, QStringLiteral("0")), var(QStringLiteral("Yeni"), TINY, QStringLiteral("0")),
                dolu(QStringLiteral("GrupNo"), QStringLiteral("smallint(6)"), QStringLiteral("1")), bos(QStringLiteral("BackupInt"), INT),
                bos(QStringLiteral("BackupList"), QStringLiteral("varchar(30)"))},
               {birincil(), anahtar(QStringLiteral("PersonelNo"), {QStringLiteral("PersonelNo")})});

    // Two prepends on the shared list: EskiID first, then ID in front of it, which gives the order
    // ID, EskiID, KartNo and so on.
    QList<Sutun> silinenPersonel = personelSutunlari();
    silinenPersonel.prepend(bos(QStringLiteral("EskiID"), UINT));
    silinenPersonel.prepend(oto(QStringLiteral("ID")));
    // Only the primary key on ID. The card-number keys of personel are not repeated, so the
    // archive is not indexed by card.
    l << tablo(QStringLiteral("silinen_personel"), S, silinenPersonel, {birincil(QStringLiteral("ID"))});
    // The archive keeps everything of a movement, how each side was made included.
    l << tablo(QStringLiteral("silinen_hareketler"), S, hareketSutunlari(true));
    // Like its live table, the archive of leave rows spells its auto column "Id" and must key it
    // with birincil("Id").
    l << tablo(QStringLiteral("silinen_personelizin"), S, izinSutunlari(), {birincil(QStringLiteral("Id"))});
    // These archives and the money ones below keep the default primary key on id only.
    l << tablo(QStringLiteral("silinen_personel_ozel_planlari"), S, ozelPlanSutunlari());
    l << tablo(QStringLiteral("silinen_personel_ucretleri"), S, ucretSutunlari());
    l << tablo(QStringLiteral("silinen_personelekgelirler"), S, paraSutunlari(true));
    l << tablo(QStringLiteral("silinen_personelkesintiler"), S, paraSutunlari(false));
    // The group variant of ekHesapSutunlari: second column GrupID, with the source and target
    // fields nullable.
    l << tablo(QStringLiteral("grupekhesaplari"), S, ekHesapSutunlari(false));
    // kisiTarih names "PersonelId" while this list spells the column "PersonelID". MySQL matches
    // column names without case, so the key still finds its column.
    l << tablo(QStringLiteral("personel_izin_haklari"), S, izinHakkiSutunlari(), {birincil(), kisiTarih});
    l << tablo(QStringLiteral("silinen_personel_izin_haklari"), S, izinHakkiSutunlari());
    // yillik_izin_ayarlari and yillik_izin_planlari: the plan rows point to their settings through
    // IzinAyarID, and Basla and Bitis are nullable tinyints.
    l << tablo(QStringLiteral("yillik_izin_ayarlari"), S,
               {oto(), bos(QStringLiteral("Adi"), QStringLiteral("varchar(30)")), var(QStringLiteral("Tipi"), TINY, QStringLiteral("0")),
                bos(QStringLiteral("TatilID"), INT), bos(QStringLiteral("UcretBordroId"), INT), bos(QStringLiteral("DigerTatilID"), INT)});
    l << tablo(QStringLiteral("yillik_izin_planlari"), S,
               {oto(), bos(QStringLiteral("IzinAyarID"), UINT), bos(QStringLiteral("Basla"), TINY), bos(QStringLiteral("Bitis"), TINY),
                var(QStringLiteral("Miktar"), TINY, QStringLiteral("14"))});
    // UserID holds a program user's id, which is an int(11) unsigned.
    QList<Sutun> toplam = {oto(), bos(QStringLiteral("PersonelID"), UINT), bos(QStringLiteral("UserID"), UINT), bos(QStringLiteral("Tarih"), DATE)};
    // Fifty pairs are appended in order: Alan1Saat, Alan1Ucret, Alan2Saat up to Alan50Ucret. Each
    // Saat is TIME and each Ucret is decimal(12,3), both nullable.
    for (int n = 1; n <= 50; ++n)
        toplam << bos(QStringLiteral("Alan%1Saat").arg(n), TIME) << bos(QStringLiteral("Alan%1Ucret").arg(n), QStringLiteral("decimal(12,3)"));
    // The two totals come last, which gives 4 + 100 + 2 = 106 columns. ToplamSaat is a datetime,
    // not a TIME.
    toplam << bos(QStringLiteral("ToplamSaat"), QStringLiteral("datetime")) << bos(QStringLiteral("ToplamUcret"), QStringLiteral("decimal(12,3)"));
    // Two secondary keys: (UserID, PersonelID, Tarih) for one user's rows, and Tarih alone for
    // reads by date across users.
    l << tablo(QStringLiteral("hesap_toplamlari"), S, toplam,
               {birincil(), anahtar(QStringLiteral("UserID"), {QStringLiteral("UserID"), QStringLiteral("PersonelID"), QStringLiteral("Tarih")}),
                anahtar(QStringLiteral("Tarih"), {QStringLiteral("Tarih")})});
    // The key is named tarih but covers (Tarih, Basla, Bitis); it is non-unique.
    l << tablo(QStringLiteral("fazla_mesai_planlari"), S,
               {oto(), dolu(QStringLiteral("PersonelID"), UINT, QStringLiteral("0")), dolu(QStringLiteral("Tarih"), DATE, SIFIR_TARIH),
                bos(QStringLiteral("Basla"), TIME), bos(QStringLiteral("Bitis"), TIME), bos(QStringLiteral("Aciklama"), QStringLiteral("varchar(50)"))},
               {birincil(), anahtar(QStringLiteral("tarih"), {QStringLiteral("Tarih"), QStringLiteral("Basla"), QStringLiteral("Bitis")})});
    // The daily variant of ekHesapSutunlari: second column GunlukHesapID, and the source and
    // target multipliers default to '100.00000'.
    l << tablo(QStringLiteral("gunluk_ekhesap"), S, ekHesapSutunlari(true));
    l << tablo(QStringLiteral("yuvarlamalar"), S, {oto(), bos(QStringLiteral("Adi"), QStringLiteral("varchar(30)"))});
    l << tablo(QStringLiteral("yuvarlama_saatler"), S,
               {oto(), var(QStringLiteral("YuvarlamaID"), INT, QStringLiteral("0")), bos(QStringLiteral("Basla"), TIME), bos(QStringLiteral("Bitis"), TIME),
                bos(QStringLiteral("SonucSaat"), TIME)});
    // malzemeler and zimmet_alanlari have the same shape: an auto id and an Adi char(50) that is
    // NOT NULL.
    l << tablo(QStringLiteral("malzemeler"), S, {oto(), dolu(QStringLiteral("Adi"), QStringLiteral("char(50)"), QString())});
    l << tablo(QStringLiteral("zimmet_alanlari"), S, {oto(), dolu(QStringLiteral("Adi"), QStringLiteral("char(50)"), QString())});
    // One row per item handed to a person, indexed by PersonelID. VerilisTarihi has a default,
    // while iadeTarihi stays nullable.
    l << tablo(QStringLiteral("personel_malzemeler"), S,
               {oto(), dolu(QStringLiteral("PersonelID"), UINT, QStringLiteral("0")), bos(QStringLiteral("BolumID"), INT), bos(QStringLiteral("MalzemeID"), INT),
                bos(QStringLiteral("Aciklama"), QStringLiteral("char(100)")), var(QStringLiteral("VerilisTarihi"), DATE, QStringLiteral("2000-01-01")),
                bos(QStringLiteral("iadeTarihi"), DATE)},
               {birincil(), anahtar(QStringLiteral("PersonelID"), {QStringLiteral("PersonelID")})});
    l << tablo(QStringLiteral("ogrenim_durumlari"), S,
               {oto(), bos(QStringLiteral("SiraNo"), QStringLiteral("int(6)")), dolu(QStringLiteral("Adi"), QStringLiteral("char(30)"), QString())});
    l << tablo(QStringLiteral("transfer_cihaz_filtre"), S,
               {oto(), var(QStringLiteral("GrupTip"), TINY, QStringLiteral("0")), bos(QStringLiteral("GrupID"), INT), bos(QStringLiteral("CihazNo"), INT),
                var(QStringLiteral("Aktar"), TINY, QStringLiteral("0"))});
    // The cafeteria log passes "OgunID" as its ninth column; its archive twin, if any, is not
    // built here.
    l << tablo(QStringLiteral("yemekhane_hareket_logs"), S, hareketLogSutunlari(QStringLiteral("OgunID")), {birincil(QStringLiteral("ID"))});

    // Tables of the numbered version steps.
    l << tablo(QStringLiteral("zamanlanmis_raporlar"), Kaynak::Versiyon,
               {oto(), bos(QStringLiteral("RaporAdi"), QStringLiteral("varchar(50)")), bos(QStringLiteral("RaporDosyaAdi"), QStringLiteral("varchar(50)")),
                var(QStringLiteral("RaporNo"), INT, QStringLiteral("0")), dolu(QStringLiteral("GonderimSaati"), TIME, QStringLiteral("10:00:00")),
                dolu(QStringLiteral("BaslaGun"), TINY, QStringLiteral("0")), dolu(QStringLiteral("BitisGun"), TINY, QStringLiteral("0")),
                dolu(QStringLiteral("RaporSaati"), TIME, QStringLiteral("12:00:00")), dolu(QStringLiteral("GonderimTarihi"), DATE, SIFIR_TARIH),
                bos(QStringLiteral("Kullanicilar"), QStringLiteral("blob")), bos(QStringLiteral("Liste"), QStringLiteral("blob"))});
    // The id column is written inline: a signed int(11), NOT NULL, auto-increment, rather than the
    // unsigned column of oto(). The table carries both the primary key and a unique key named id
    // on that same column.
    l << tablo(QStringLiteral("ozelplantampon"), Kaynak::Versiyon,
               {{QStringLiteral("id"), INT, false, std::nullopt, true}, bos(QStringLiteral("PersonelID"), INT),
                dolu(QStringLiteral("Tarih"), DATE, SIFIR_TARIH), dolu(QStringLiteral("VardiyaSTR"), QStringLiteral("char(30)"), QStringLiteral("0")),
                bos(QStringLiteral("KullaniciID"), INT)},
               {birincil(), tekil(QStringLiteral("id"), {QStringLiteral("id")})});
    return l;
}

// Module tables tagged Yemekhane (cafeteria), Access (doors) and ModulArsivi (the silinen_ copies
// of those modules' tables).
QList<Tablo> modulTablolari()
{
    const auto Y = Kaynak::Yemekhane, A = Kaynak::Access, M = Kaynak::ModulArsivi;
    // A new local key with the same name and column as the one in semaTablolari, used for the two
    // terminal tables of the modules.
    const Anahtar cihazno = anahtar(QStringLiteral("cihazno"), {QStringLiteral("CihazNo")});
    QList<Tablo> l;

    QList<Sutun> yc = modulCihazSutunlari();
    // The cafeteria terminal appends Yasakla and TransferDurumu after the shared Secim.
    yc << dolu(QStringLiteral("Yasakla"), TINY, QStringLiteral("0")) << var(QStringLiteral("TransferDurumu"), UINT, QStringLiteral("0"));
    l << tablo(QStringLiteral("yemekhanecihazlar"), Y, yc, {birincil(), cihazno});
    l << tablo(QStringLiteral("yemekhaklari"), Y, yemekHakkiSutunlari());
    l << tablo(QStringLiteral("yemekhaneogunler"), Y,
               {oto(), bos(QStringLiteral("Adi"), QStringLiteral("char(30)")), var(QStringLiteral("Basla"), TIME, SIFIR_SAAT),
                var(QStringLiteral("Bitis"), TIME, SIFIR_SAAT), var(QStringLiteral("Ucret"), TINY, QStringLiteral("1")),
                var(QStringLiteral("AzamiHak"), UINT, QStringLiteral("0"))});
    l << tablo(QStringLiteral("yemekhareket"), Y, yemekHareketSutunlari(),
               {birincil(), anahtar(QStringLiteral("PersonelId"), {QStringLiteral("PersonelId"), QStringLiteral("Tarih"), QStringLiteral("Saat")})});
    l << tablo(QStringLiteral("yemekkontor"), Y, yemekKontorSutunlari());
    l << tablo(QStringLiteral("yemekhane_transfer"), Y,
               {oto(), bos(QStringLiteral("KartNo"), QStringLiteral("char(20)")), bos(QStringLiteral("Tarih"), QStringLiteral("char(10)")),
                bos(QStringLiteral("Saat"), QStringLiteral("char(10)")), bos(QStringLiteral("CihazNo"), QStringLiteral("char(10)")),
                bos(QStringLiteral("GCDurum"), QStringLiteral("char(5)")), var(QStringLiteral("NedenKodu"), QStringLiteral("char(5)"), QStringLiteral("0")),
                bos(QStringLiteral("HataNo"), TINY), var(QStringLiteral("OnayTipi"), TINY, QStringLiteral("0"))});
    // The cafeteria archives reuse the live column builders, so each archive keeps its live
    // table's order. They get only the default primary key, while yemekhareket's live table also
    // has the PersonelId key.
    l << tablo(QStringLiteral("silinen_yemekhaklari"), M, yemekHakkiSutunlari());
    l << tablo(QStringLiteral("silinen_yemekhareket"), M, yemekHareketSutunlari());
    l << tablo(QStringLiteral("silinen_yemekkontor"), M, yemekKontorSutunlari());

    QList<Sutun> ac = modulCihazSutunlari();
    // The door terminal appends KapiGrupID before Yasakla and TransferDurumu, so its columns
    // differ from the cafeteria terminal from position 15 on.
    ac << dolu(QStringLiteral("KapiGrupID"), INT, QStringLiteral("1")) << dolu(QStringLiteral("Yasakla"), TINY, QStringLiteral("0"))
       << var(QStringLiteral("TransferDurumu"), UINT, QStringLiteral("0"));
    l << tablo(QStringLiteral("access_cihazlar"), A, ac, {birincil(), cihazno});
    l << tablo(QStringLiteral("access_gun_detay"), A,
               {oto(), dolu(QStringLiteral("GunID"), INT, QStringLiteral("0")), var(QStringLiteral("Basla"), TIME, SIFIR_SAAT),
                var(QStringLiteral("Bitis"), TIME, QStringLiteral("23:59:00")), var(QStringLiteral("Adet"), INT, QStringLiteral("0"))});
    l << tablo(QStringLiteral("access_gunler"), A, {oto(), dolu(QStringLiteral("adi"), QStringLiteral("char(50)"), QString())});
    l << tablo(QStringLiteral("access_hareket_logs"), A, hareketLogSutunlari(QStringLiteral("KapiID")), {birincil(QStringLiteral("ID"))});
    // Five columns with PersonelID leftmost, so the index also serves lookups by person alone or
    // by person and permission.
    const Anahtar aaa = anahtar(QStringLiteral("aaa"), {QStringLiteral("PersonelID"), QStringLiteral("GirisIzin"), QStringLiteral("GirisCikisDurum"),
                                                        QStringLiteral("Tarih"), QStringLiteral("Saat")});
    l << tablo(QStringLiteral("access_hareketler"), A, accessHareketSutunlari(), {birincil(), aaa});
    // Unlike most archives, the door-pass archive keeps the live secondary key aaa as well.
    l << tablo(QStringLiteral("silinen_access_hareketler"), M, accessHareketSutunlari(), {birincil(), aaa});
    // DolulukKontrol and DoluMu are added only while the occupancy control is on.
    l << tablo(QStringLiteral("access_kapi_gruplari"), A,
               {oto(), dolu(QStringLiteral("KapiAdi"), QStringLiteral("char(30)"), QString()), dolu(QStringLiteral("Antipassback"), TINY, QStringLiteral("0"))});
    // Five columns, then three method flags (default 1), then seven nullable day columns Pazartesi
    // to Pazar: fifteen columns in all.
    QList<Sutun> ky = {oto(), dolu(QStringLiteral("CihazNo"), INT, QStringLiteral("1")), var(QStringLiteral("TamYetkili"), TINY, QStringLiteral("1")),
                       bos(QStringLiteral("GrupID"), INT), bos(QStringLiteral("GrupTipi"), INT)};
    for (const char *ad : {"ParmakYetki", "KartYetki", "SifreYetki"})
        ky << var(QString::fromLatin1(ad), QStringLiteral("tinyint(2)"), QStringLiteral("1"));
    for (const char *gun : {"Pazartesi", "Sali", "Carsamba", "Persembe", "Cuma", "Cumartesi", "Pazar"})
        ky << bos(QString::fromLatin1(gun), INT);
    l << tablo(QStringLiteral("access_kapi_yetkileri"), A, ky);
    l << tablo(QStringLiteral("access_ozel_izinler"), A, accessOzelIzinSutunlari());
    l << tablo(QStringLiteral("silinen_access_ozel_izinler"), M, accessOzelIzinSutunlari());
    l << tablo(QStringLiteral("ziyaretci_gecisyetkileri"), A,
               {oto(), dolu(QStringLiteral("ZiyaretID"), INT, QStringLiteral("-5")), var(QStringLiteral("CihazNo"), QStringLiteral("int(9)"), QStringLiteral("0")),
                var(QStringLiteral("IzinDurum"), TINY, QStringLiteral("0")), var(QStringLiteral("BaslaSaat"), TIME, SIFIR_SAAT),
                var(QStringLiteral("BitisSaat"), TIME, QStringLiteral("23:59:59")), var(QStringLiteral("HerZamanIzin"), TINY, QStringLiteral("0"))});
    // The unique key kartno lets each card number appear once; KartNo is NOT NULL.
    l << tablo(QStringLiteral("kartlar"), A,
               {oto(), dolu(QStringLiteral("KartNo"), QStringLiteral("varchar(16)"), QString()), var(QStringLiteral("Durum"), TINY, QStringLiteral("0")),
                var(QStringLiteral("ZiyaretID"), INT, QStringLiteral("0"))},
               {birincil(), tekil(QStringLiteral("kartno"), {QStringLiteral("KartNo")})});
    l << tablo(QStringLiteral("ziyaretci_hareket"), A,
               {oto(), var(QStringLiteral("ZiyaretID"), INT, QStringLiteral("0")), bos(QStringLiteral("KartNo"), QStringLiteral("varchar(20)")),
                dolu(QStringLiteral("Tarih"), DATE, SIFIR_TARIH), bos(QStringLiteral("Saat"), TIME),
                var(QStringLiteral("ElleMudahale"), QStringLiteral("tinyint(1)"), QStringLiteral("0")),
                var(QStringLiteral("IzinDurum"), QStringLiteral("tinyint(1)"), QStringLiteral("0")), bos(QStringLiteral("CihazNo"), QStringLiteral("smallint(6)")),
                bos(QStringLiteral("KapiID"), QStringLiteral("smallint(6)")), var(QStringLiteral("Mesaj"), TINY, QStringLiteral("0")),
                bos(QStringLiteral("GirisCikis"), QStringLiteral("tinyint(2)"))});
    // Basla is a datetime with a zero default, while Bitis is a nullable datetime.
    l << tablo(QStringLiteral("ziyaretler"), A,
               {oto(), bos(QStringLiteral("KartNo"), QStringLiteral("varchar(16)")), var(QStringLiteral("Basla"), QStringLiteral("datetime"), QStringLiteral("0000-00-00 00:00:00")),
                bos(QStringLiteral("Bitis"), QStringLiteral("datetime")), var(QStringLiteral("KartIade"), TINY, QStringLiteral("0")),
                bos(QStringLiteral("Aciklama"), QStringLiteral("blob")), var(QStringLiteral("CikisDurum"), TINY, QStringLiteral("0")),
                bos(QStringLiteral("ZiyaretciAdi"), QStringLiteral("varchar(30)")), bos(QStringLiteral("KimlikNo"), QStringLiteral("varchar(20)")),
                bos(QStringLiteral("PlakaNo"), QStringLiteral("varchar(15)")), bos(QStringLiteral("ZiyaretciFirma"), QStringLiteral("varchar(30)")),
                bos(QStringLiteral("Telefon"), QStringLiteral("varchar(15)")), var(QStringLiteral("ZiyaretciSayisi"), TINY, QStringLiteral("0")),
                var(QStringLiteral("ZiyaretEdilen"), INT, QStringLiteral("0")), var(QStringLiteral("ZiyaretEdilenFirma"), INT, QStringLiteral("0")),
                var(QStringLiteral("ZiyaretEdilenDepartman"), INT, QStringLiteral("0"))});
    return l;
}

// Archive twins of per-person tables that came after the first archive tables: the live
// table's columns, its key, and a key on the person (restore and purge read by it).
QList<Tablo> arsivIkizleri(const QList<Tablo> &canli)
{
    // Each pair gives a live table name and the spelling of its person column in that table. The
    // spellings differ ("personel_id" against "PersonelID") and are used as given.
    const std::pair<const char *, const char *> ikizler[] = {
        {"personel_malzemeler", "PersonelID"}, {"fazla_mesai_planlari", "PersonelID"},
        {"hesap_sonuclari", "personel_id"}, {"hesap_toplamlari", "PersonelID"}};
    QList<Tablo> l;
    // The outer loop walks the pairs and the inner loop the live list. Matching is exact and
    // case-sensitive, so a name with no live match adds no twin. For example, hesap_sonuclari
    // gives silinen_hesap_sonuclari with the same eleven columns, tagged Sema, a primary key on id
    // and a key personel_id on personel_id; its live personel_tarih key is not copied.
    for (const auto &[ad, kisi] : ikizler)
        for (const Tablo &t : canli)
            if (t.ad == QLatin1String(ad))
                l << tablo(QStringLiteral("silinen_") + t.ad, Kaynak::Sema, t.sutunlar,
                           {birincil(), anahtar(QString::fromLatin1(kisi), {QString::fromLatin1(kisi)})});
    return l;
}

// Wraps a name in backticks so MySQL reads it as an identifier; the name itself is not altered.
QString tirnakla(const QString &ad) { return QLatin1Char('`') + ad + QLatin1Char('`'); }

} // namespace

// Built once, on the first call, and kept. The 31 names give both the flag columns of
// yetki_program and their order.
const QStringList &ProgramYetkiSutunlari()
{
    static const QStringList l = {
        QStringLiteral("PersonelTanimlari"),   QStringLiteral("Kesinti_EkKazanc"),       QStringLiteral("VeriTransferi"),
        QStringLiteral("CihazdanVeriAl"),      QStringLiteral("VeritabaninaIsle"),       QStringLiteral("TransferAyarMudahale"),
        QStringLiteral("HataliMudahale"),      QStringLiteral("TransferYedekIslem"),     QStringLiteral("CihazPersonelIslemleri"),
        QStringLiteral("OzelCalismaPlanlari"), QStringLiteral("CalismaPlanlari"),        QStringLiteral("BordroAlanTanimlari"),
        QStringLiteral("CalismaGrupTanimlari"), QStringLiteral("GunlukVardiyaTanimlari"), QStringLiteral("TatilTanimlari"),
        QStringLiteral("VardiyaTanimlari"),    QStringLiteral("TopluIslemler"),          QStringLiteral("SirketTanimlari"),
        QStringLiteral("DepartmanTanimlari"),  QStringLiteral("BolumTanimlari"),         QStringLiteral("DigerKod1Tanimlari"),
        QStringLiteral("DigerKod2Tanimlari"),  QStringLiteral("DigerKod3Tanimlari"),     QStringLiteral("CihazTanimlari"),
        QStringLiteral("KullaniciTanimlari"),  QStringLiteral("YedeklemeAyarlari"),      QStringLiteral("YedekAlma"),
        QStringLiteral("YedektenGeriYukleme"), QStringLiteral("ZamanlanmisGorevler"),    QStringLiteral("SQLIslemleri"),
        QStringLiteral("ProgramGenelAyarlari"),
    };
    return l;
}

// A linear search that ignores case and returns the first match. The pointer goes into this
// Tablo's own list, so for entries of Tablolar() it stays valid for the program's life. The result
// is nullptr when no column has the name.
const Sutun *Tablo::sutun(const QString &s) const
{
    for (const Sutun &x : sutunlar)
        if (x.ad.compare(s, Qt::CaseInsensitive) == 0)
            return &x;
    return nullptr;
}

// The list is built once, on first use; C++ guarantees that a function-local static is initialised
// only once, even across threads. The order is temel, sema, modul, then the archive twins.
const QList<Tablo> &Tablolar()
{
    static const QList<Tablo> l = [] {
        QList<Tablo> t = temelTablolar() + semaTablolari() + modulTablolari();
        // Twins are looked up in the joined list of all three groups and appended after it, so
        // they come last in Tablolar() and in Bul's search.
        return t + arsivIkizleri(t);
    }();
    return l;
}

// A linear search over Tablolar() that ignores case, so Bul("PERSONEL") returns the personel
// entry. The result is nullptr for an unknown name, and a returned pointer stays valid because the
// list is never rebuilt.
const Tablo *Bul(const QString &ad)
{
    for (const Tablo &t : Tablolar())
        if (t.ad.compare(ad, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Clauses in fixed order: the type, then NOT NULL if the column is not nullable, then at most one
// of auto_increment, a quoted default, or default NULL. auto_increment wins over any default.
QString SutunTanimi(const Sutun &s)
{
    QString d = s.tip;
    // Only columns built with dolu, zorunlu or oto, or written inline with nullable false, get NOT
    // NULL.
    if (!s.bosOlabilir)
        d += QLatin1String(" NOT NULL");
    if (s.otomatikArtan)
        d += QLatin1String(" auto_increment");
    else if (s.varsayilan)
        d += QLatin1String(" default ") + QLatin1Char('\'') + *s.varsayilan + QLatin1Char('\'');
    else if (s.bosOlabilir && !s.tip.contains(QLatin1String("blob")) && s.tip != QLatin1String("text"))
        d += QLatin1String(" default NULL");
    return d;
}

// Columns first, in list order, then keys in list order, all joined with a comma and a newline.
// With ikincilAnahtarlar false only the PRIMARY KEY line stays. eksikse adds IF NOT EXISTS. For
// yuvarlamalar the result is a CREATE TABLE `yuvarlamalar` whose body holds `id` int(11) unsigned
// NOT NULL auto_increment, `Adi` varchar(30) default NULL and PRIMARY KEY (`id`), ending in
// ENGINE=InnoDB.
QString OlusturSQL(const Tablo &t, bool ikincilAnahtarlar, bool eksikse)
{
    QStringList parcalar;
    for (const Sutun &s : t.sutunlar)
        parcalar << QLatin1String("  ") + tirnakla(s.ad) + QLatin1Char(' ') + SutunTanimi(s);
    for (const Anahtar &a : t.anahtarlar) {
        // Plain and unique keys are both skipped when secondary keys are off; only the primary key
        // is always written.
        if (a.tur != Anahtar::Birincil && !ikincilAnahtarlar)
            continue;
        QStringList cols;
        for (const QString &c : a.sutunlar)
            cols << tirnakla(c);
        // Backticked names joined by bare commas, for example (`PersonelID`,`Tarih`) for a
        // PersonelTarih key.
        const QString liste = QLatin1Char('(') + cols.join(QLatin1Char(',')) + QLatin1Char(')');
        switch (a.tur) {
        case Anahtar::Birincil: parcalar << QLatin1String("  PRIMARY KEY ") + liste; break;
        case Anahtar::Tekil: parcalar << QLatin1String("  UNIQUE KEY ") + tirnakla(a.ad) + QLatin1Char(' ') + liste; break;
        case Anahtar::Normal: parcalar << QLatin1String("  KEY ") + tirnakla(a.ad) + QLatin1Char(' ') + liste; break;
        }
    }
    // The table is always created as InnoDB. The first placeholder is either "IF NOT EXISTS " with
    // its trailing space or nothing, so the name always follows with a single space.
    return QStringLiteral("CREATE TABLE %1%2 (\n%3\n) ENGINE=InnoDB")
        .arg(eksikse ? QStringLiteral("IF NOT EXISTS ") : QString(), tirnakla(t.ad), parcalar.join(QLatin1String(",\n")));
}

} // namespace TabloKatalogu
