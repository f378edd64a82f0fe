/*
 * Keeps the user, group-right and profile tables. It sets up the DatasetModels of kullanicilar, of
 * one user's per-group assignments and of the two profile tables, with checks that run before a
 * post or a delete. It also writes assignments and groupings directly. Group assignments are kept
 * one per user, grouping type and group by deleting before inserting. GrupTablosuAc shows only the
 * newest of any duplicate rows, and MukerrerGrupYetkileriniSil removes the older ones. Profile
 * boxes carry a level: 0 is full rights, 1 stands alone, and 2 or 3 hang under the parent that
 * EtiketEbeveyni names, with KutuKullanilabilir deciding which boxes can be used.
 */
#include "core/KullaniciDeposu.h"

#include "core/AktifKullanici.h"
#include "core/GirisUnit.h"
#include "core/Parola.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/db/SqlScript.h"
#include "platform/ini/IniFile.h"

#include <QHash>

namespace KullaniciDeposu {

namespace {

// The password column; the user query selects it as an empty string, so the only value
// kullaniciKaydiniDenetle can find in it is a newly typed password.
const QString Sifre = QStringLiteral("Parola");

// Runs statements with ":Name" parameters, each bound from `degerler`, in one transaction.
bool adliCalistir(QSqlDatabase db, const QString &komutlar, const QHash<QString, QVariant> &degerler, QString *hata)
{
    // The lambda stops at the first statement that fails and returns false to Db::transaction,
    // with that statement's error in e.
    return Db::transaction(
        db,
        [&](QString *e) {
            for (const QString &komut : Db::splitStatements(komutlar)) {
                QStringList adlar;
                // positionalParameters turns each :Name into a placeholder and lists the names in
                // order. A name used more than once, such as :KullaniciID in both statements, is
                // therefore bound each time it appears. A name missing from degerler binds an
                // invalid QVariant.
                const QString sql = Db::positionalParameters(komut, &adlar);
                QVariantList baglar;
                for (const QString &ad : adlar)
                    baglar << degerler.value(ad);
                if (!Db::exec(db, sql, baglar, e))
                    return false;
            }
            return true;
        },
        hata);
}

// One assignment per user, grouping and group: what was there goes, the choice comes.
const QString GrupYetkisiYazSql =
    QStringLiteral("delete from kullanicigrupyetkileri where KullaniciID=:KullaniciID and GrupTipi=:GrupTipi and "
                   "GrupID=:GrupID; "
                   "insert into kullanicigrupyetkileri (KullaniciID, GrupTipi, GrupID, YetkiID) "
                   "values (:KullaniciID, :GrupTipi, :GrupID, :YetkiID)");

// Runs before a user row is posted. It refuses an empty name or a name already taken, then
// replaces a typed password with its hash; each refusal returns false with its reason in neden.
bool kullaniciKaydiniDenetle(DatasetModel &k, int satir, QString *neden)
{
    const QString adi = k.value(satir, QStringLiteral("Adi")).toString().trimmed();
    if (adi.isEmpty()) {
        *neden = QStringLiteral("Kullanıcı adı boş olamaz.");
        return false;
    }
    // The login finds a user by name (without regard to case): a second user of the same name
    // could never log in.
    const QVariant id = k.isInserted(satir) ? QVariant(-1) : k.value(satir, QStringLiteral("id"));
    QString hata;
    const QVariant ayni =
        Db::scalar(k.database(), QStringLiteral("select id from kullanicilar where Adi=? and id<>?"), {adi, id}, &hata);
    // A query error refuses the post with the database message instead of treating the name as
    // free.
    if (!hata.isEmpty()) {
        *neden = hata;
        return false;
    }
    if (ayni.isValid()) {
        *neden = QStringLiteral("\"%1\" adında bir kullanıcı zaten var.").arg(adi);
        return false;
    }
    // A typed password goes to the table only as its salted hash; a record already made (a post
    // tried before) is not hashed again.
    const QString parola = k.value(satir, Sifre).toString();
    if (!parola.isEmpty() && !Parola::ozetMi(parola)) {
        // The hash is made from a copy, and after the model value is replaced the copy is handed
        // to Parola::sil.
        QString p = parola;
        k.setValue(satir, Sifre, Parola::ozetle(p));
        Parola::sil(p);
    }
    return true;
}

// Program right boxes as column, caption and level. Level 0 is the full-rights box and 1 a box of
// its own. Level 2 boxes sit under VeriTransferi and level 3 boxes under CalismaPlanlari, as
// EtiketEbeveyni maps them.
const QList<YetkiKutusu> ProgramKutulari = {
    {"TamYetkili", "Tam Yetkili", 0},
    {"PersonelTanimlari", "Personel Kartları", 1},
    {"Kesinti_EkKazanc", "Kesinti ve Ek Kazançlar", 1},
    {"VeriTransferi", "Cihazdan Veri Transferi", 1},
    {"CihazdanVeriAl", "Verileri Cihazdan Alma", 2},
    {"VeritabaninaIsle", "Veritabanına İşleme", 2},
    {"TransferAyarMudahale", "Transfer Ayarlarına Müdahale", 2},
    {"HataliMudahale", "Hatalı Kayıtlara Müdahale", 2},
    {"CihazPersonelIslemleri", "Parmak İzi/ Yüz vb. Gönder/Al", 2},
    {"TransferYedekIslem", "Yedekten Geri Yükleme", 2},
    {"TopluIslemler", "Toplu İşlemler", 1},
    {"OzelCalismaPlanlari", "Özel Çalışma Planları", 1},
    {"CalismaPlanlari", "Çalışma Parametre Ayarları", 1},
    {"BordroAlanTanimlari", "Bordro Alan Tanımları", 3},
    {"CalismaGrupTanimlari", "Çalışma Grup Parametreleri", 3},
    {"GunlukVardiyaTanimlari", "Günlük Vardiya Parametreleri", 3},
    {"TatilTanimlari", "Tatil ve İzin Tanımları", 3},
    {"VardiyaTanimlari", "Vardiya Tanımları", 3},
    {"SirketTanimlari", "Şirket/Kurum Tanımları", 1},
    {"DepartmanTanimlari", "Departman Tanımları", 1},
    {"BolumTanimlari", "Bölüm Tanımları", 1},
    {"DigerKod1Tanimlari", "Diğer Kod-1 Tanımları", 1},
    {"DigerKod2Tanimlari", "Diğer Kod-2 Tanımları", 1},
    {"DigerKod3Tanimlari", "Diğer Kod-3 Tanımları", 1},
    {"CihazTanimlari", "Cihaz Tanımları", 1},
    {"KullaniciTanimlari", "Kullanıcı Tanımları", 1},
    {"YedeklemeAyarlari", "Veritabanı Yedekleme Ayarları", 1},
    {"YedekAlma", "Yedek Alma", 1},
    {"YedektenGeriYukleme", "Yedekten Geri Yükleme", 1},
    {"ZamanlanmisGorevler", "Zamanlanmış Görevler", 1},
    {"SQLIslemleri", "SQL İşlemleri", 1},
    {"ProgramGenelAyarlari", "Program Genel Ayarları", 1},
};

// Personnel right boxes: PersonelGor is the only level-1 box, and every level-2 box depends on it
// through EtiketEbeveyni.
const QList<YetkiKutusu> PersonelKutulari = {
    {"TamYetkili", "Tam Yetkili", 0},
    {"PersonelGor", "Personel Bilgilerini Görebilir", 1},
    {"PersonelMudahale", "Personel Bilgilerini Değiştirebilir", 2},
    {"PersonelEkle", "Personel Ekleyebilir", 2},
    {"PersonelSil", "Personel Silebilir", 2},
    {"PersonelGeriAl", "Personel Geri Alabilir", 2},
    {"SilinenSil", "Silinen Personeleri Silebilir", 2},
    {"UcretGor", "Ücretleri Görebilir", 2},
    {"UcretMudahale", "Ücretleri Değiştirebilir", 2},
    {"HareketGor", "Hareketleri Görebilir", 2},
    {"HareketMudahale", "Hareketleri Değiştirebilir", 2},
    {"IzinGor", "İzinleri Görebilir", 2},
    {"IzinMudahale", "İzinleri Değiştirebilir", 2},
    {"AvansGor", "Avansları Görebilir", 2},
    {"AvansMudahale", "Avansları Değiştirebilir", 2},
    {"PrimGor", "Primleri Görebilir", 2},
    {"PrimMudahale", "Primleri Değiştirebilir", 2},
    {"OzlukGor", "Özlük Bilgilerini Görebilir", 2},
    {"OzlukMudahale", "Özlük Bilgilerini Değiştirebilir", 2},
    {"OzelPlanGor", "Özel Planları Görebilir", 2},
    {"OzelPlanMudahale", "Özel Planları Değiştirebilir", 2},
};

} // namespace

// ---- Users ------------------------------------------------------------------------------------

void KullaniciTablosuHazirla(DatasetModel &k)
{
    // The stored password is never read: the field is there to take a new one.
    k.setSql(QStringLiteral("select id, Adi, '' as Parola, ProgramYetkisi, YetkiGruplamaTipi, GruplaraTamYetkili, "
                            "MailAdres from kullanicilar order by id"));
    k.setTableName(QStringLiteral("kullanicilar"));
    k.setPrimaryKey(QStringLiteral("id"));
    // A new user starts with program profile 0, grouping type 0 and full rights over all groups.
    // ProgramYetkisiYokMetni describes profile 0 as full rights, and EtkinGruplama reads type 0 as
    // 1.
    k.setNewRowValues({{QStringLiteral("ProgramYetkisi"), 0},
                       {QStringLiteral("YetkiGruplamaTipi"), 0},
                       {QStringLiteral("GruplaraTamYetkili"), 1}});
    k.beforePost = kullaniciKaydiniDenetle;
    // A user goes with the group rights given to them.
    k.setUpdateSql({QString(), QString(),
                    QStringLiteral("delete from kullanicilar where id=:OLD_id; "
                                   "delete from kullanicigrupyetkileri where KullaniciID=:OLD_id")});
    // The row's id is compared with the logged-in user's id; when that id is 0 or less, any user
    // may be deleted.
    k.beforeDelete = [](DatasetModel &v, int satir, QString *neden) {
        // Whoever is logged in would lock themselves out.
        if (AktifKullanici.AktifKullaniciID > 0 &&
            v.value(satir, QStringLiteral("id")).toInt() == AktifKullanici.AktifKullaniciID) {
            *neden = QStringLiteral("Oturum açmış olan kullanıcı silinemez.");
            return false;
        }
        return true;
    };
}

// ---- Group rights of one user ---------------------------------------------------------------

int EtkinGruplama(int n)
{
    // Grouping types outside 1..7 count as 1: for example 0 gives 1, 5 stays 5 and 9 gives 1.
    return n >= 1 && n <= 7 ? n : 1;
}

// Grouping types 4 to 6 take the custom titles of the three other codes when these are set, with
// the suffix added and the whole cut to 38 characters, e.g. "Proje" gives "Proje Bazında".
QList<QPair<int, QString>> GruplamaSecenekleri(const std::array<QString, 3> &basliklar)
{
    QList<QPair<int, QString>> l = {
        {1, QStringLiteral("Şirket/Kurum Bazında")}, {2, QStringLiteral("Departman Bazında")},
        {3, QStringLiteral("Bölüm Bazında")},        {4, QStringLiteral("Diğer Kod-1 Bazında")},
        {5, QStringLiteral("Diğer Kod-2 Bazında")},  {6, QStringLiteral("Diğer Kod-3 Bazında")},
        {7, QStringLiteral("Hesap Grubu Bazında")},
    };
    // basliklar[i] belongs to list index 3+i, which is grouping type 4+i.
    for (int i = 0; i < 3; ++i) {
        const QString baslik = basliklar[i].trimmed();
        if (!baslik.isEmpty())
            l[3 + i].second = (baslik + QStringLiteral(" Bazında")).left(38);
    }
    return l;
}

QString GrupBasligi(int n, const std::array<QString, 3> &basliklar, const IniFile *dil)
{
    struct Baslik {
        const char *anahtar;
        const char *varsayilan;
    };
    static const Baslik basliklarTablosu[] = {
        {"SirketBaslik", "Şirket"},         {"DepartmanBaslik", "Departman"}, {"BolumBaslik", "Bölüm"},
        {"Kod1Baslik", "Diğer Kod 1"},      {"Kod2Baslik", "Diğer Kod 2"},    {"Kod3Baslik", "Diğer Kod 3"},
        {"HesapGrupBaslik", "Hesap Grubu"},
    };
    // Custom titles win for types 4 to 6. Otherwise the key of the type is read from the
    // KullaniciForm section of dil, with the built-in title as the default; without dil, the
    // built-in title is used. For example, n=0 maps to 1, which gives SirketBaslik or "Şirket".
    const int e = EtkinGruplama(n);
    if (e >= 4 && e <= 6 && !basliklar[e - 4].trimmed().isEmpty())
        return basliklar[e - 4].trimmed();
    // The table is in grouping order, and e is always 1..7 here, so e-1 is a valid index.
    const Baslik &b = basliklarTablosu[e - 1];
    const QString varsayilan = QString::fromUtf8(b.varsayilan);
    return dil ? dil->readString(QStringLiteral("KullaniciForm"), QString::fromLatin1(b.anahtar), varsayilan)
               : varsayilan;
}

bool GrupTablosuAc(DatasetModel &grup, int kullaniciId, int gruplamaTipi, QString *hata)
{
    const int n = EtkinGruplama(gruplamaTipi);
    const QString tablo = GruplamaTablosu(n);
    // The account-group table names its caption column GrupAdi, while the other grouping tables
    // use Adi.
    const QString ad = n == 7 ? QStringLiteral("GrupAdi") : QStringLiteral("Adi");
    // The newest assignment of a group is the one the login reads; an older duplicate left by an
    // earlier version never shows.
    grup.close();
    // Every group of the grouping gets a row, assigned or not. The left join picks only the
    // highest id among the user's assignments to that group, so KullaniciGrupID and YetkiID are
    // null where nothing is assigned.
    grup.setSql(QStringLiteral("select * from (select d.id as ID, k.id as KullaniciGrupID, ? as KullaniciID, ? as "
                               "GrupTipi, d.id as GrupID, d.%1 as Aciklama, k.YetkiID as YetkiID from %2 as d "
                               "left join kullanicigrupyetkileri as k on k.id = (select max(x.id) from "
                               "kullanicigrupyetkileri as x where x.KullaniciID=? and x.GrupTipi=? and x.GrupID=d.id)"
                               ") as g order by ID")
                    .arg(ad, tablo));
    // The four placeholders in order: the user and type shown as columns, then the user and type
    // that the assignment subquery matches.
    grup.setBindValues({kullaniciId, n, kullaniciId, n});
    grup.setTableName(QStringLiteral("kullanicigrupyetkileri"));
    // The key is the group id, which exists for every row, whereas KullaniciGrupID is null for
    // groups with no assignment.
    grup.setPrimaryKey(QStringLiteral("ID"));
    // Only the update statement is given, so an edited row is written by deleting every assignment
    // of its user, type and group, duplicates included, and inserting the new one.
    grup.setUpdateSql({QString(), GrupYetkisiYazSql, QString()});
    return grup.open(hata);
}

// The type is stored as given; the readers in this file pass it through EtkinGruplama.
bool GruplamaYaz(QSqlDatabase db, int kullaniciId, int gruplamaTipi, QString *hata)
{
    return Db::exec(db, QStringLiteral("update kullanicilar set YetkiGruplamaTipi=? where id=?"),
                    {gruplamaTipi, kullaniciId}, hata);
}

// Writes one assignment outside the model with the same delete-then-insert, both statements in one
// transaction.
bool KullaniciGrupYetkisiYaz(QSqlDatabase db, int kullaniciId, int grupTipi, int grupId, int yetkiId, QString *hata)
{
    return adliCalistir(db, GrupYetkisiYazSql,
                        {{QStringLiteral("KullaniciID"), kullaniciId},
                         {QStringLiteral("GrupTipi"), grupTipi},
                         {QStringLiteral("GrupID"), grupId},
                         {QStringLiteral("YetkiID"), yetkiId}},
                        hata);
}

bool MukerrerGrupYetkileriniSil(QSqlDatabase db, int *silinen, QString *hata)
{
    QSqlQuery q(db);
    // Among rows with the same user, type and group, every row that has a newer one is deleted,
    // leaving the highest id, the one GrupTablosuAc already shows. MySQL's <=> makes rows with
    // null keys match as well.
    if (!Db::exec(db,
                  QStringLiteral("delete eski from kullanicigrupyetkileri as eski join kullanicigrupyetkileri as yeni "
                                 "on yeni.KullaniciID <=> eski.KullaniciID and yeni.GrupTipi <=> eski.GrupTipi and "
                                 "yeni.GrupID <=> eski.GrupID and yeni.id > eski.id"),
                  {}, hata, &q))
        return false;
    // silinen may be null; when given, it receives the number of rows the delete affected.
    if (silinen)
        *silinen = q.numRowsAffected();
    return true;
}

// ---- Profiles -------------------------------------------------------------------------------

const QList<YetkiKutusu> &YetkiKutulari(ProfilTuru tur)
{
    return tur == ProfilTuru::Program ? ProgramKutulari : PersonelKutulari;
}

// Names the parent box for a level's boxes; program levels 0 and 1 and personnel levels other than
// 2 have none.
QString EtiketEbeveyni(ProfilTuru tur, int etiket)
{
    if (tur == ProfilTuru::Program && etiket == 2)
        return QStringLiteral("VeriTransferi");
    if (tur == ProfilTuru::Program && etiket == 3)
        return QStringLiteral("CalismaPlanlari");
    if (tur == ProfilTuru::Personel && etiket == 2)
        return QStringLiteral("PersonelGor");
    return QString();
}

// Level 0 is always usable, and every other level is unusable while full rights are ticked. Beyond
// that, level 1 is usable and deeper levels need a ticked parent: for example, level 2 with full
// rights off and the parent unticked gives false.
bool KutuKullanilabilir(int etiket, bool tamYetkili, bool ebeveynIsaretli)
{
    if (etiket <= 0)
        return true;
    if (tamYetkili)
        return false;
    return etiket == 1 || ebeveynIsaretli;
}

void ProfilTablosuHazirla(DatasetModel &p, ProfilTuru tur)
{
    const QString tablo =
        tur == ProfilTuru::Program ? QStringLiteral("yetki_program") : QStringLiteral("yetki_personel");
    p.setSql(QStringLiteral("select * from %1 order by id").arg(tablo));
    p.setTableName(tablo);
    p.setPrimaryKey(QStringLiteral("id"));
    // A new profile has the full-rights box ticked and every other box clear.
    QVariantMap yeni;
    for (const YetkiKutusu &k : YetkiKutulari(tur))
        yeni.insert(QString::fromLatin1(k.sutun), k.etiket == 0 ? 1 : 0);
    p.setNewRowValues(yeni);
    // A profile still given to users cannot be deleted, and a failed count also refuses the
    // delete, with its error as the reason.
    p.beforeDelete = [tur](DatasetModel &v, int satir, QString *neden) {
        QString hata;
        const int n = ProfiliKullananSayisi(v.database(), tur, v.value(satir, QStringLiteral("id")), &hata);
        if (!hata.isEmpty()) {
            *neden = hata;
            return false;
        }
        if (n > 0) {
            *neden = QStringLiteral("Bu yetki düzeyi %1 kullanıcıya verilmiş. Silmeden önce bu kullanıcılara başka "
                                    "bir yetki düzeyi seçiniz.")
                         .arg(n);
            return false;
        }
        return true;
    };
}

int ProfiliKullananSayisi(QSqlDatabase db, ProfilTuru tur, const QVariant &profilId, QString *hata)
{
    // A null id is counted as used by no one.
    if (profilId.isNull())
        return 0;
    // A group-right profile counts where the login reads it: in a group of the grouping of a user
    // whose rights go by group.
    const QString sql =
        tur == ProfilTuru::Program
            ? QStringLiteral("select count(*) from kullanicilar where ProgramYetkisi=?")
            : QStringLiteral("select count(distinct k.id) from kullanicigrupyetkileri as g join kullanicilar as k on "
                             "k.id=g.KullaniciID where g.YetkiID=? and k.GruplaraTamYetkili=0 and "
                             "g.GrupTipi=k.YetkiGruplamaTipi");
    // Program profiles count the users that name them. Personnel profiles count distinct users
    // without full group rights that have an assignment in their own grouping type, so an
    // assignment under another grouping type is not counted.
    return Db::scalar(db, sql, {profilId}, hata).toInt();
}

// Only the values 0, empty and null read as no profile; any other value, including one that does
// exist, gets the undefined-profile text.
QString ProgramYetkisiYokMetni(const QVariant &profilId)
{
    // The login gives every screen for no profile (0 or empty) and none for one it cannot find.
    return profilId.isNull() || profilId.toString().isEmpty() || profilId.toString() == QLatin1String("0")
               ? QStringLiteral("(Tam Yetkili: yetki düzeyi seçilmedi)")
               : QStringLiteral("(Tanımsız yetki düzeyi: hiçbir ekran açılmaz)");
}

} // namespace KullaniciDeposu
