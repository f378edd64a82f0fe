/*
 * Runs the login and builds the logged-in user's state. GirisFormunuGoster shows TGirisForm unless
 * OtoLogin is set, saves the remembered fields and connects with the chosen database settings.
 * KullaniciDogrula then checks the user against kullanicilar, asking for a first password through
 * TYeniParolaForm when none is stored. KullaniciDurumunuKur fills the global AktifKullanici:
 * program rights come as a flag array from yetki_program, and users without full group rights get
 * per-group profiles turned into id lists and SQL filters for Personel and its detail datasets. A
 * refused user or a refused user state closes the datasets and the connection again.
 */
#include "core/GirisUnit.h"

#include "core/DatalarUnit.h"
#include "core/FormParcalari.h"
#include "core/Parola.h"
#include "core/VeritabaniGirisUnit.h"
#include "platform/db/Database.h"
#include "platform/files/TextFile.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyle>
#include <QVBoxLayout>
#include <iterator>

namespace {

const QString Db_ = QStringLiteral("Database");
// Shown in the password edit while a remembered token stands in for the password.
const QString AnahtarYeriTutucu = QStringLiteral("********");

// A modal warning box with a single OK button; the title is passed on unchanged and is empty when
// the caller leaves it out.
void uyariGoster(QWidget *parent, const QString &metin, const QString &baslik = QString())
{
    Mesaj::Istek i;
    i.metin = metin;
    i.baslik = baslik;
    i.simge = Mesaj::Uyari;
    i.dugmeler = {Mesaj::Tamam};
    Mesaj::goster(parent, i);
}

// The right columns of yetki_personel in IslemYetkiTablo, by name.
struct HakAlani {
    const char *ad;
    qint16 IslemYetkiSatiri::*uye;
};
// The order of this array is the order of the selected columns after T.id and TamYetkili, so entry
// i is read from column 2 + i. Each pair lets one loop both build the select list and fill the
// row. The column PersonelGeriAl fills the member PersonelGerial.
const HakAlani HakAlanlari[] = {
    {"PersonelGor", &IslemYetkiSatiri::PersonelGor},
    {"PersonelMudahale", &IslemYetkiSatiri::PersonelMudahale},
    {"PersonelEkle", &IslemYetkiSatiri::PersonelEkle},
    {"PersonelSil", &IslemYetkiSatiri::PersonelSil},
    {"PersonelGeriAl", &IslemYetkiSatiri::PersonelGerial},
    {"SilinenSil", &IslemYetkiSatiri::SilinenSil},
    {"UcretGor", &IslemYetkiSatiri::UcretGor},
    {"UcretMudahale", &IslemYetkiSatiri::UcretMudahale},
    {"OzlukGor", &IslemYetkiSatiri::OzlukGor},
    {"OzlukMudahale", &IslemYetkiSatiri::OzlukMudahale},
    {"HareketGor", &IslemYetkiSatiri::HareketGor},
    {"HareketMudahale", &IslemYetkiSatiri::HareketMudahale},
    {"IzinGor", &IslemYetkiSatiri::IzinGor},
    {"IzinMudahale", &IslemYetkiSatiri::IzinMudahale},
    {"AvansGor", &IslemYetkiSatiri::AvansGor},
    {"AvansMudahale", &IslemYetkiSatiri::AvansMudahale},
    {"PrimGor", &IslemYetkiSatiri::PrimGor},
    {"PrimMudahale", &IslemYetkiSatiri::PrimMudahale},
    {"BordroHesap", &IslemYetkiSatiri::BordroHesap},
    {"OzelPlanGor", &IslemYetkiSatiri::OzelPlanGor},
    {"OzelPlanMudahale", &IslemYetkiSatiri::OzelPlanMudahale},
};

// The nine allowed-group lists and the right that puts a group into each.
struct GrupListeTanimi {
    TAktifKullanici::GrupListesi TAktifKullanici::*liste;
    qint16 IslemYetkiSatiri::*hak;
};
// A group id enters an entry's list only when that right is exactly 1 on the group's row; the
// lists are then built in this order by GrupYetkileriAl.
const GrupListeTanimi GrupListeleri[] = {
    {&TAktifKullanici::PersonelGorGruplari, &IslemYetkiSatiri::PersonelGor},
    {&TAktifKullanici::HareketGorGruplari, &IslemYetkiSatiri::HareketGor},
    {&TAktifKullanici::IzinGorGruplari, &IslemYetkiSatiri::IzinGor},
    {&TAktifKullanici::UcretGorGruplari, &IslemYetkiSatiri::UcretGor},
    {&TAktifKullanici::AvansGorGruplari, &IslemYetkiSatiri::AvansGor},
    {&TAktifKullanici::PrimGorGruplari, &IslemYetkiSatiri::PrimGor},
    {&TAktifKullanici::PersonelGeriAlGruplari, &IslemYetkiSatiri::PersonelGerial},
    {&TAktifKullanici::BordroHesapGruplari, &IslemYetkiSatiri::BordroHesap},
    {&TAktifKullanici::OzelPlanGorGruplari, &IslemYetkiSatiri::OzelPlanGor},
};

// genel_ayarlar keys are ASCII names compared without regard to case.
QVariant genelAyarInt(QSqlDatabase db, const QString &alan)
{
    // Both sides are compared under utf8mb4_general_ci, so the match does not depend on the
    // column's own collation. limit 1 takes a single row when a key is duplicated, and callers
    // read the result with toInt(), so a missing or non-numeric value counts as 0.
    return Db::scalar(db,
                      QStringLiteral("select DegerInt from genel_ayarlar where CONVERT(Alan USING utf8mb4) COLLATE "
                                     "utf8mb4_general_ci = ? limit 1"),
                      {alan});
}


} // namespace

// Reads the [Database] section into DbSettings, with a default for each missing key. When a
// password key is present, access to the file is restricted to its owner before anything is
// returned.
DbSettings VeritabaniAyarlariOku(const QString &ayarlarDosyasi)
{
    const IniFile ini(ayarlarDosyasi);
    // A file holding the database password is no one else's to read.
    if (ini.valueExists(Db_, QStringLiteral("PassWord")) || ini.valueExists(Db_, QStringLiteral("Parola")))
        restrictToOwner(ayarlarDosyasi);
    DbSettings s;
    s.host = ini.readString(Db_, QStringLiteral("HostName"), QStringLiteral("localhost"));
    s.database = ini.readString(Db_, QStringLiteral("Database"), QStringLiteral("personel"));
    s.user = ini.readString(Db_, QStringLiteral("UserName"), QStringLiteral("root"));
    s.password = ini.readString(Db_, QStringLiteral("PassWord"), QStringLiteral("846"));
    s.port = ini.readInteger(Db_, QStringLiteral("port"), 3306);
    // Seconds a statement may wait for the server before it fails (0: for ever).
    const int zamanAsimi = ini.readInteger(Db_, QStringLiteral("ZamanAsimi"), s.timeoutSeconds);
    // A negative ZamanAsimi is ignored and DbSettings' own default timeout stays; 0 is accepted.
    if (zamanAsimi >= 0)
        s.timeoutSeconds = zamanAsimi;
    return s;
}

// ---------------------------------------------------------------------------------------------
TGirisForm::TGirisForm(QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("GirisForm"));
    setWindowTitle(QStringLiteral("Giriş"));
    auto *duzen = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    KullaniciEdit = EtiketliEdit(this, form, "KullaniciEdit", QStringLiteral("Kullanıcı Adı"));
    ParolaEdit = EtiketliEdit(this, form, "ParolaEdit", QStringLiteral("Parola"), true);
    VeritabaniEdit = EtiketliEdit(this, form, "VeritabaniEdit", QStringLiteral("Veritabanı"));
    // The database name can only be changed through the database button's dialog, which writes it
    // back into this field.
    VeritabaniEdit->setReadOnly(true);
    // Enter and Escape in the edits close the dialog (see eventFilter).
    for (QLineEdit *e : {KullaniciEdit, ParolaEdit, VeritabaniEdit})
        e->installEventFilter(this);
    duzen->addLayout(form);
    HatirlaBox = new QCheckBox(QStringLiteral("Parolayı hatırla"), this);
    HatirlaBox->setObjectName(QStringLiteral("HatirlaBox"));
    duzen->addWidget(HatirlaBox);
    auto *dugmeler = new QHBoxLayout;
    auto dugme = [this, dugmeler](QPushButton *&b, const char *ad, const QString &baslik) {
        b = new QPushButton(baslik, this);
        b->setObjectName(QString::fromLatin1(ad));
        // Because no button turns into the default on focus, Enter typed in an edit reaches
        // eventFilter instead of pressing whichever button last had focus.
        b->setAutoDefault(false);
        dugmeler->addWidget(b);
    };
    dugme(VeritabaniButon, "VeritabaniButon", QStringLiteral("Veritabanı"));
    dugmeler->addStretch();
    dugme(GirisButon, "GirisButon", QStringLiteral("Giriş"));
    dugme(IptalButon, "IptalButon", QStringLiteral("İptal"));
    duzen->addLayout(dugmeler);
    // Giriş only closes the dialog. Connecting and checking the user happen in GirisFormunuGoster
    // after exec returns.
    connect(GirisButon, &QPushButton::clicked, this, &QDialog::accept);
    connect(IptalButon, &QPushButton::clicked, this, &QDialog::reject);
    connect(VeritabaniButon, &QPushButton::clicked, this, &TGirisForm::VeritabaniButonClick);
    // Typing a password drops the remembered token.
    connect(ParolaEdit, &QLineEdit::textEdited, this, [this] { m_anahtar.clear(); });
    formHazirla();
}

void TGirisForm::setHatirlananAnahtar(const QString &anahtar)
{
    // The token itself never appears in the edit: only the placeholder is shown. An empty token
    // clears the edit.
    m_anahtar = anahtar;
    ParolaEdit->setText(anahtar.isEmpty() ? QString() : AnahtarYeriTutucu);
}

void TGirisForm::showEvent(QShowEvent *event)
{
    // Reset on every show, so an Enter close from an earlier showing does not count for this one.
    m_tag = 0;
    FormBase::showEvent(event);
}

bool TGirisForm::eventFilter(QObject *nesne, QEvent *olay)
{
    if (olay->type() == QEvent::KeyPress &&
        (nesne == KullaniciEdit || nesne == ParolaEdit || nesne == VeritabaniEdit)) {
        const int tus = static_cast<QKeyEvent *>(olay)->key();
        if (tus == Qt::Key_Return || tus == Qt::Key_Enter) {
            // 13 marks a close by Enter; GirisFormunuGoster goes on when exec returns Accepted or
            // when this tag is 13.
            m_tag = 13;
            accept();
            return true;
        }
        if (tus == Qt::Key_Escape) {
            m_tag = 0;
            reject();
            return true;
        }
    }
    // Other event types, and events of other objects, go to the base class unchanged.
    return FormBase::eventFilter(nesne, olay);
}

void TGirisForm::VeritabaniButonClick()
{
    // The dialog starts from the values held in this form. If it is cancelled or gecerli() refuses
    // its input, nothing here or in the file changes.
    TVeritabaniGirisForm f(this);
    f.SunucuEdit->setText(Sunucu);
    f.VeritabaniEdit->setText(Veritabani);
    f.KullaniciEdit->setText(Kullanici);
    f.ParolaEdit->setText(Sifre);
    f.PortEdit->setText(QString::number(Port));
    if (f.exec() != QDialog::Accepted || !f.gecerli())
        return;
    Sunucu = f.SunucuEdit->text();
    Veritabani = f.VeritabaniEdit->text();
    Kullanici = f.KullaniciEdit->text();
    Sifre = f.ParolaEdit->text();
    bool sayi = false;
    Port = f.PortEdit->text().trimmed().toInt(&sayi);
    if (!sayi)
        Port = 3306;
    VeritabaniEdit->setText(Veritabani);
    // datalar is set only when the form is shown by GirisFormunuGoster, so the repair flag is
    // skipped when no data module is attached.
    if (datalar)
        datalar->VeritabaniTamir = f.VeritabaniGuncelle->isChecked();
    // Without a settings file name the edited values live only in this form's fields, for this
    // login.
    if (ayarlarDosyasi.isEmpty())
        return;
    IniFile ini(ayarlarDosyasi);
    ini.setOwnerOnly(true); // the database password goes in
    ini.writeString(Db_, QStringLiteral("HostName"), Sunucu);
    ini.writeString(Db_, QStringLiteral("UserName"), Kullanici);
    ini.writeString(Db_, QStringLiteral("Database"), Veritabani);
    ini.writeString(Db_, QStringLiteral("PassWord"), Sifre);
    ini.writeString(Db_, QStringLiteral("Port"), f.PortEdit->text());
}

// ---------------------------------------------------------------------------------------------
TYeniParolaForm::TYeniParolaForm(const QString &kullanici, QWidget *parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("YeniParolaForm"));
    setWindowTitle(QStringLiteral("Yeni Parola"));
    auto *duzen = new QVBoxLayout(this);
    AciklamaLabel = new QLabel(QStringLiteral("\"%1\" kullanıcısının henüz bir parolası yok (ilk giriş, ya da parolası "
                                              "yenisi belirlensin diye silinmiş). Devam etmek için bir parola "
                                              "belirleyip aynısını bir kez daha yazın; sonraki girişlerde bu parola "
                                              "sorulur.")
                                   .arg(kullanici),
                               this);
    AciklamaLabel->setObjectName(QStringLiteral("AciklamaLabel"));
    AciklamaLabel->setWordWrap(true);
    duzen->addWidget(AciklamaLabel);
    auto *form = new QFormLayout;
    ParolaEdit = EtiketliEdit(this, form, "ParolaEdit", QStringLiteral("Yeni Parola"), true);
    TekrarEdit = EtiketliEdit(this, form, "TekrarEdit", QStringLiteral("Yeni Parola (Tekrar)"), true);
    // Wide enough to see a long password being typed: 24 of its dots and the field's margins.
    for (QLineEdit *e : {ParolaEdit, TekrarEdit}) {
        const QChar nokta(e->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, e));
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(26, nokta)));
    }
    duzen->addLayout(form);
    duzen->addLayout(TamamIptalSatiri(this, TamamButon, IptalButon));
    connect(TamamButon, &QPushButton::clicked, this, &TYeniParolaForm::TamamButonClick);
    connect(IptalButon, &QPushButton::clicked, this, &QDialog::reject);
    formHazirla();
}

// The dialog stays open after a warning and accepts only when both fields are equal and not empty;
// for example "abc" and "abd" give the mismatch warning.
void TYeniParolaForm::TamamButonClick()
{
    if (ParolaEdit->text().isEmpty()) {
        uyariGoster(this, QStringLiteral("Parola boş olamaz."));
        return;
    }
    if (ParolaEdit->text() != TekrarEdit->text()) {
        uyariGoster(this, QStringLiteral("Girilen parolalar aynı değil."));
        return;
    }
    accept();
}

// ---------------------------------------------------------------------------------------------
void TumYetkileriAc() { AktifKullanici.ProgramYetkileri.fill(1); }
// Slot 0 is included, so after this call every right, slot 0 too, reads 0.
void TumYetkileriKapat() { AktifKullanici.ProgramYetkileri.fill(0); }

// Maps the 1-based grouping type to the Personel column that holds the group; for example 3 gives
// "Bolum". Any number outside 1..7 gives "".
QString GruplamaAlani(int n)
{
    static const char *const alanlar[] = {"Kurum", "Departman", "Bolum", "AltBolum1", "AltBolum2", "AltBolum3",
                                          "HesapGrupKodu"};
    return n >= 1 && n <= 7 ? QString::fromLatin1(alanlar[n - 1]) : QString();
}

// The code table for the same grouping type, by the same index as GruplamaAlani; for example 7
// gives "PuantajGruplari". Outside 1..7 it gives "".
QString GruplamaTablosu(int n)
{
    static const char *const tablolar[] = {"Sirketler", "Departmanlar", "Bolumler", "DigerKod1",
                                           "DigerKod2", "DigerKod3",    "PuantajGruplari"};
    return n >= 1 && n <= 7 ? QString::fromLatin1(tablolar[n - 1]) : QString();
}

void ProgramYetkileriAl(TDatalar &d, const QString &profilId)
{
    // IslemTable is closed first, whatever the outcome of the steps below.
    d.IslemTable.close();
    // Profile "0", or no profile at all, opens every right.
    if (profilId == QLatin1String("0") || profilId.isEmpty()) {
        TumYetkileriAc();
        return;
    }
    // Profile ids are numbers; the server would read "2abc" as 2.
    bool sayi = false;
    const qint64 id = profilId.trimmed().toLongLong(&sayi);
    QSqlQuery q(d.Baglanti.db());
    // A non-numeric id, a failed query or a profile id with no row closes every right.
    if (!sayi ||
        !Db::exec(d.Baglanti.db(), QStringLiteral("select * from yetki_program where id=?"), {id}, nullptr, &q) ||
        !q.next()) {
        TumYetkileriKapat();
        return;
    }
    // A profile marked TamYetkili (any non-zero value) opens every right without reading the
    // separate columns.
    if (q.value(QStringLiteral("TamYetkili")).toInt() != 0) {
        TumYetkileriAc();
        return;
    }
    auto &y = AktifKullanici.ProgramYetkileri;
    // Slot 0 is 1 only after TumYetkileriAc; setting it to 0 here sets a per-column profile apart
    // from a full one.
    y[0] = 0;
    static const char *const sutunlar[] = {
        "PersonelTanimlari",     "Kesinti_EkKazanc",     "VeriTransferi",          "CihazdanVeriAl",
        "VeritabaninaIsle",      "TransferAyarMudahale", "HataliMudahale",         "TransferYedekIslem",
        "CihazPersonelIslemleri", "OzelCalismaPlanlari", "CalismaPlanlari",        "BordroAlanTanimlari",
        "CalismaGrupTanimlari",  "GunlukVardiyaTanimlari", "TatilTanimlari",       "VardiyaTanimlari",
        "TopluIslemler",         "SirketTanimlari",      "DepartmanTanimlari",     "BolumTanimlari",
        "DigerKod1Tanimlari",    "DigerKod2Tanimlari",   "DigerKod3Tanimlari",     "CihazTanimlari",
        "KullaniciTanimlari",    "YedeklemeAyarlari",    "YedekAlma",              "YedektenGeriYukleme",
        "ZamanlanmisGorevler",   "SQLIslemleri",         "ProgramGenelAyarlari"};
    // Column i fills slot i + 1, so PersonelTanimlari goes to slot 1 and ProgramGenelAyarlari to
    // slot 31.
    for (int i = 0; i < 31; ++i)
        y[i + 1] = quint8(q.value(QString::fromLatin1(sutunlar[i])).toInt());
}

// For grouping types 1 to 6 the matching code dataset is also reopened, limited to the allowed
// ids. Type 7 has no dataset in the list, so only the returned filter is built for it. The
// returned text selects the rows of the table whose grouping column is in the list, ordered by
// kartno.
QString GrupFiltreSQL(TDatalar &d, const QString &tablo, const TAktifKullanici::GrupListesi &liste)
{
    const int n = AktifKullanici.AktifYetkiGruplamaTipi;
    DatasetModel *kodlar[] = {&d.SirketTable,   &d.DepartmanTable, &d.BolumTable,
                              &d.DigerKod1Table, &d.DigerKod2Table, &d.DigerKod3Table};
    if (n >= 1 && n <= 6) {
        DatasetModel &k = *kodlar[n - 1];
        k.close();
        // For example, type 2 reopens DepartmanTable on Departmanlar, limited to the ids of the
        // list.
        k.setSql(QStringLiteral("Select * from %1 where id in %2 order by ID ").arg(GruplamaTablosu(n), liste.sql));
        k.open();
    }
    return QStringLiteral("select *  from %1 where (%2 in %3)  order by kartno").arg(tablo, GruplamaAlani(n), liste.sql);
}

// Returns the person's rows of the table, ordered by siralama, only when the person exists and, if
// a grouping column is set, lies in one of the listed groups. Otherwise the query filters on the
// fixed id "-111" instead of the person's. With no grouping column only existence is checked.
QString PersonelDetaySQL(TDatalar &d, const QString &tablo, const QString &siralama,
                         const TAktifKullanici::GrupListesi &liste, int personelId)
{
    const QString alan = GruplamaAlani(AktifKullanici.AktifYetkiGruplamaTipi);
    const QString kosul = alan.isEmpty() ? QString() : QStringLiteral(" and (%1 in %2)").arg(alan, liste.sql);
    const QVariant bulunan =
        Db::scalar(d.Baglanti.db(), QStringLiteral("Select id from Personel where (id=?)") + kosul, {personelId});
    if (bulunan.isValid())
        return QStringLiteral("select * from %1 where PersonelId=\"%2\" order by %3").arg(tablo).arg(personelId).arg(siralama);
    return QStringLiteral("select * from %1 where PersonelId=\"-111\" ").arg(tablo);
}

bool GrupYetkileriAl(TDatalar &d, int kullaniciId, int n)
{
    const QString tablo = GruplamaTablosu(n);
    // Only a grouping type outside 1..7 gives false. Every other case answers true, even when the
    // query fails and all lists stay empty.
    if (tablo.isEmpty())
        return false;
    // One row per group of the code table with the profile of the user's newest assignment
    // there (an older duplicate never decides).
    QStringList sutunlar = {QStringLiteral("Yetki_Personel.TamYetkili")};
    for (const HakAlani &h : HakAlanlari)
        sutunlar << QStringLiteral("Yetki_Personel.") + QString::fromLatin1(h.ad);
    // The left joins keep one row for every group of the code table. A group with no assignment
    // gets null right columns, which toInt reads as 0, so it grants nothing.
    const QString sql =
        QStringLiteral("select T.id, %1 from %2 as T left join KullaniciGrupYetkileri on KullaniciGrupYetkileri.id = "
                       "(select max(k.id) from KullaniciGrupYetkileri k where k.KullaniciID=? and k.GrupTipi=? and "
                       "k.GrupID=T.id) left join Yetki_Personel on (KullaniciGrupYetkileri.YetkiID=Yetki_Personel.id) "
                       "order by T.id")
            .arg(sutunlar.join(QStringLiteral(", ")), tablo);
    QSqlQuery q(d.Baglanti.db());
    // Cleared before it is filled, so the table holds exactly the rows of this query, one per
    // group.
    d.IslemYetkiTablo.temizle();
    QList<qint64> listeler[std::size(GrupListeleri)];
    if (Db::exec(d.Baglanti.db(), sql, {kullaniciId, n}, nullptr, &q)) {
        while (q.next()) {
            IslemYetkiSatiri s;
            s.id = q.value(0).toInt();
            // A profile with TamYetkili "1" sets all 21 rights to 1 without reading them.
            if (q.value(1).toString() == QLatin1String("1")) {
                for (const HakAlani &h : HakAlanlari)
                    s.*(h.uye) = 1;
            } else {
                // Otherwise each right comes from column 2 + i; for example PersonelSil, entry 3,
                // is read from column 5.
                s.TamYetkili = qint16(q.value(1).toInt());
                for (int i = 0; i < int(std::size(HakAlanlari)); ++i)
                    s.*(HakAlanlari[i].uye) = qint16(q.value(2 + i).toInt());
            }
            d.IslemYetkiTablo.ekle(s);
            // Only the value 1 puts the group into a list; a right stored as 2 does not.
            for (size_t i = 0; i < std::size(GrupListeleri); ++i)
                if (s.*(GrupListeleri[i].hak) == 1)
                    listeler[i] << s.id;
        }
    }
    // Every list is replaced, with an empty one when no group qualified or the query failed.
    for (size_t i = 0; i < std::size(GrupListeleri); ++i)
        AktifKullanici.*(GrupListeleri[i].liste) = TAktifKullanici::GrupListesi::olustur(listeler[i]);

    const auto &gor = AktifKullanici.PersonelGorGruplari;
    // The person list is limited to the groups where PersonelGor is 1, and the same text is kept
    // in AktifKullanici.
    AktifKullanici.PersonelFiltreSQL = GrupFiltreSQL(d, QStringLiteral("Personel"), gor);
    d.PersonelTable.close();
    d.PersonelTable.setSql(AktifKullanici.PersonelFiltreSQL);
    // The detail datasets follow the focused person; each shows its rows only for persons in
    // the groups where the user may see that kind of data.
    const QString alan = GruplamaAlani(n);
    struct Detay {
        DatasetModel *k;
        const char *tablo, *siralama;
        const TAktifKullanici::GrupListesi &liste;
    } detaylar[] = {
        {&d.HareketTable, "Hareketler", "Tarih, GirisSaat, CikisSaat", AktifKullanici.HareketGorGruplari},
        {&d.IzinTable, "PersonelIzin", "tarih desc", AktifKullanici.IzinGorGruplari},
        {&d.AvansTable, "PersonelKesintiler", "tarih desc", AktifKullanici.AvansGorGruplari},
        {&d.PrimTable, "PersonelEkGelirler", "tarih desc", AktifKullanici.PrimGorGruplari},
        {&d.UcretTable, "personel_ucretleri", "tarih desc", AktifKullanici.UcretGorGruplari},
    };
    for (const Detay &t : detaylar)
        t.k->setSql(QStringLiteral("select * from %1 where PersonelId in (select id from Personel where (%2 in %3)) "
                                   "order by %4")
                        .arg(QString::fromLatin1(t.tablo), alan, t.liste.sql, QString::fromLatin1(t.siralama)));
    // The datasets are opened only after every SQL text above has been set.
    d.PersonelTable.open();
    for (const Detay &t : detaylar)
        t.k->open();
    return true;
}

// ---------------------------------------------------------------------------------------------
bool KullaniciDogrula(QSqlDatabase db, const QString &kullanici, QString &parola, const QString &hatirlananAnahtar,
                      KullaniciKaydi *kayit, QString *yeniAnahtar, QWidget *parent)
{
    QSqlQuery q(db);
    const bool okundu = Db::exec(db,
                                 QStringLiteral("select id, Adi, Parola, ProgramYetkisi, YetkiGruplamaTipi, "
                                                "GruplaraTamYetkili from kullanicilar where Adi=? order by id limit 1"),
                                 {kullanici}, nullptr, &q);
    // An unknown name, or a failed query, wipes the typed password and refuses the login. When
    // several rows share the name, the one with the lowest id is used.
    if (!okundu || !q.next()) {
        Parola::sil(parola);
        uyariGoster(parent, QStringLiteral("Kullanıcı bulunamadı..."));
        return false;
    }
    KullaniciKaydi k;
    k.id = q.value(0).toInt();
    k.Adi = q.value(1).toString();
    QString saklanan = q.value(2).toString();
    k.ProgramYetkisi = q.value(3).toInt();
    k.YetkiGruplamaTipi = q.value(4).toInt();
    // A null GruplaraTamYetkili counts as full rights on every group.
    k.GruplaraTamYetkili = q.value(5).isNull() ? 1 : q.value(5).toInt();
    // Binds a remember token to this exact user; for example id 5 and name "ali" give "5:ali".
    const QString kimlik = QString::number(k.id) + QLatin1Char(':') + k.Adi;

    QString yeniKayit;
    if (saklanan.isEmpty()) {
        // No password yet: the user sets one now; only its record is stored.
        TYeniParolaForm f(k.Adi, parent);
        if (f.exec() != QDialog::Accepted) {
            Parola::sil(parola);
            uyariGoster(parent, QStringLiteral("Parola belirlenmeden giriş yapılamaz."));
            return false;
        }
        QString yeni = f.ParolaEdit->text();
        f.ParolaEdit->clear();
        f.TekrarEdit->clear();
        yeniKayit = Parola::ozetle(yeni);
        Parola::sil(yeni);
        // The condition writes only while no password is stored, so a password set meanwhile by
        // another session is not overwritten.
        if (!Db::exec(db,
                      QStringLiteral("update kullanicilar set Parola=? where id=? and (Parola is null or Parola='')"),
                      {yeniKayit, k.id})) {
            Parola::sil(parola);
            uyariGoster(parent, QStringLiteral("Parola kaydedilemedi."));
            return false;
        }
    } else {
        bool dogru;
        // A remembered token takes precedence over the typed password. GirisFormunuGoster passes
        // an empty password whenever a token is present.
        if (!hatirlananAnahtar.isEmpty())
            dogru = Parola::hatirlamaAnahtariDogrula(hatirlananAnahtar, saklanan, kimlik);
        else
            dogru = Parola::dogrula(parola, saklanan);
        if (!dogru) {
            Parola::sil(parola);
            uyariGoster(parent, QStringLiteral("Parola Hatalı..."));
            return false;
        }
        if (!Parola::ozetMi(saklanan)) {
            // A clear-text password from an older database: replaced by its record now.
            yeniKayit = Parola::ozetle(parola);
            // The update applies only while the stored value is still the old clear text. Its
            // result is not checked, so the login goes on even if the replacement fails.
            Db::exec(db, QStringLiteral("update kullanicilar set Parola=? where id=? and Parola=?"),
                     {yeniKayit, k.id, saklanan});
        } else {
            yeniKayit = saklanan;
        }
    }
    // Each failure path above has already wiped the password; here it is wiped, together with the
    // stored value, on the success path.
    Parola::sil(parola);
    Parola::sil(saklanan);
    // The new token is computed from the record now stored, whether it was just set, upgraded from
    // clear text or left unchanged.
    if (yeniAnahtar)
        *yeniAnahtar = Parola::hatirlamaAnahtari(yeniKayit, kimlik);
    if (kayit)
        *kayit = k;
    return true;
}

bool KullaniciDurumunuKur(TDatalar &d, const KullaniciKaydi &k, const GirisOrtami &ortam)
{
    // Nothing of a previous user survives: the state and the narrowed datasets start afresh.
    AktifKullanici.sifirla();
    d.IslemYetkiTablo.temizle();

    // A user limited to groups needs a grouping type from 1 to 7; with any other type the login is
    // refused before any state is set.
    if (!k.GruplaraTamYetkili && GruplamaTablosu(k.YetkiGruplamaTipi).isEmpty()) {
        uyariGoster(ortam.parent, QStringLiteral("Kullanıcının personel gruplama alanı tanımlı değil.\r"
                                                 "Kullanıcı tanımlarını kontrol ediniz."));
        return false;
    }

    // Each non-empty caption of the three DigerKod codes renames its "DigerKodNTanimAc" command,
    // cut to 40 characters.
    for (int i = 0; i < 3; ++i) {
        const QString baslik = d.DigerKodBasliklari[i].trimmed();
        if (!baslik.isEmpty() && ortam.komutBasligi)
            ortam.komutBasligi(QStringLiteral("DigerKod%1TanimAc").arg(i + 1),
                               (baslik + QStringLiteral(" Tanımları")).left(40));
    }

    AktifKullanici.AktifKullaniciID = k.id;
    // The name is kept to at most 30 characters, and the status panel shows the same shortened
    // name.
    AktifKullanici.AktifKullaniciAdi = k.Adi.left(30);
    if (ortam.panelMetni) {
        ortam.panelMetni(0, QStringLiteral(" Kullanıcı : ") + AktifKullanici.AktifKullaniciAdi);
        const DbSettings &s = d.Baglanti.ayarlar;
        QString db = QStringLiteral(" Veritabanı : ") + s.database;
        // The host is added only when it is not localhost (compared case-insensitively); for
        // example host "sunucu" gives " Veritabanı : personel@sunucu".
        if (s.host.toLower() != QLatin1String("localhost"))
            db += QLatin1Char('@') + s.host;
        ortam.panelMetni(1, db);
    }
    d.HareketIslemYaz(k.id);

    AktifKullanici.AktifYetkiGruplamaTipi = quint8(k.YetkiGruplamaTipi);
    AktifKullanici.AktifGruplaraTamYetkili = quint8(k.GruplaraTamYetkili);
    // The profile id is passed as text, so profile 0 becomes "0" and opens every right.
    ProgramYetkileriAl(d, QString::number(k.ProgramYetkisi));

    if (k.GruplaraTamYetkili) {
        // Rights on every group: the designed texts (all persons, all codes) stay.
        d.PersonelTable.close();
        d.PersonelTable.setSql(QStringLiteral("select * from Personel order by kartno"));
        d.PersonelTable.open();
    } else {
        GrupYetkileriAl(d, k.id, k.YetkiGruplamaTipi);
    }

    const QSqlDatabase db = d.Baglanti.db();
    // The overtime-plan screen is shown only when the setting is exactly 1 and the caller supplied
    // a callback for it.
    if (genelAyarInt(db, QStringLiteral("FazlaMesaiPlanlari")).toInt() == 1 && ortam.mesaiPlaniGoster)
        ortam.mesaiPlaniGoster();
    // A missing setting gives 0.
    AktifKullanici.TransferCihazFiltreTip = genelAyarInt(db, QStringLiteral("TransferCihazFiltreTip")).toInt();
    return true;
}

// Returns Iptal only when the dialog is closed without Giriş or Enter. Every later failure returns
// Basarisiz, and Tamam needs both the user check and the user state to succeed.
GirisSonucu GirisFormunuGoster(TDatalar &d, const GirisOrtami &ortam)
{
    IniFile ini(ortam.ayarlarDosyasi);
    ini.setOwnerOnly(true); // the remembered password key goes in
    TGirisForm f(ortam.parent);
    f.ayarlarDosyasi = ortam.ayarlarDosyasi;
    f.datalar = &d;
    const DbSettings ayar = VeritabaniAyarlariOku(ortam.ayarlarDosyasi);
    f.Sunucu = ayar.host;
    f.Veritabani = ayar.database;
    f.Kullanici = ayar.user;
    f.Sifre = ayar.password;
    f.Port = ayar.port;
    f.VeritabaniEdit->setText(f.Veritabani);
    // The last user name typed is offered again; the default is "root".
    f.KullaniciEdit->setText(ini.readString(Db_, QStringLiteral("Kullanıcı"), QStringLiteral("root")));
    f.HatirlaBox->setChecked(ini.readBool(Db_, QStringLiteral("ParolaHatırla"), false));
    if (f.HatirlaBox->isChecked()) {
        // The stored value is either a remember token, which is kept hidden behind the
        // placeholder, or a clear-text password, which is put into the edit.
        const QString hatirlanan = ini.readString(Db_, QStringLiteral("Parola"), QStringLiteral("846"));
        if (Parola::hatirlamaAnahtariMi(hatirlanan))
            f.setHatirlananAnahtar(hatirlanan);
        else
            f.ParolaEdit->setText(hatirlanan); // remembered in clear by an older version: replaced below
    }

    // With OtoLogin set the dialog is not shown, and the values filled in above are used as they
    // stand.
    const bool otoLogin = ini.readBool(Db_, QStringLiteral("OtoLogin"), false);
    if (!otoLogin) {
        const int sonuc = f.exec();
        // A dialog closed by Enter counts as accepted even when exec reports otherwise.
        if (sonuc != QDialog::Accepted && f.tag() != 13)
            return GirisSonucu::Iptal;
    }

    // The database button may have written the file meanwhile.
    ini.reload();
    // From here on the previous login is gone, whatever happens.
    AktifKullanici.sifirla();
    d.IslemYetkiTablo.temizle();
    d.VarsayilanSqlleriYukle();
    const bool hatirla = f.HatirlaBox->isChecked();
    ini.writeString(Db_, QStringLiteral("Kullanıcı"), f.KullaniciEdit->text());
    // Unchecking the box erases the stored password at once. With the box checked, the stored
    // value stays until a successful check replaces it below.
    if (!hatirla)
        ini.writeString(Db_, QStringLiteral("Parola"), QString());
    ini.writeBool(Db_, QStringLiteral("ParolaHatırla"), hatirla);

    // The connection uses the form's fields, which the database button may have changed.
    d.Baglanti.ayarlar.host = f.Sunucu;
    d.Baglanti.ayarlar.database = f.Veritabani;
    d.Baglanti.ayarlar.user = f.Kullanici;
    d.Baglanti.ayarlar.password = f.Sifre;
    d.Baglanti.ayarlar.port = f.Port;
    // The typed password is used only when no token is held; with a token the password stays empty
    // and the token is checked instead.
    QString parola = f.hatirlananAnahtar().isEmpty() ? f.ParolaEdit->text() : QString();
    const QString anahtar = f.hatirlananAnahtar();
    f.ParolaEdit->clear();

    if (!d.Baglan()) {
        Parola::sil(parola);
        // A server the program cannot work with gets its own message, naming the setting. Any
        // other connection failure gets the general message with the server's error appended.
        if (d.SunucuUygunDegil) {
            // One message naming the setting; the program cannot be used with this server.
            uyariGoster(ortam.parent, d.BaglantiHatasi, QStringLiteral("Veritabanı Sunucusu Uygun Değil"));
            return GirisSonucu::Basarisiz;
        }
        uyariGoster(ortam.parent,
                    QStringLiteral("Veritabanına bağlantı kurulamadı.\rKullanıcı adı ya da parolayı yanlış girmiş "
                                   "olabilirsiniz.\rYa da Ayarlar.ini dosyasındaki bağlantı ayarları yanlış girilmiş "
                                   "olabilir.\rLütfen kontrol ediniz.\r\r") +
                        d.BaglantiHatasi,
                    QStringLiteral("Veritabanına Bağlantı Kurulamadı"));
        return GirisSonucu::Basarisiz;
    }

    // A connection warning is shown, but the login goes on.
    if (!d.BaglantiUyarisi.isEmpty())
        uyariGoster(ortam.parent, d.BaglantiUyarisi, QStringLiteral("Veritabanı Karşılaştırması Türkçe Değil"));

    // A refused login leaves nothing open to use.
    auto kapat = [&d] {
        AktifKullanici.sifirla();
        d.IslemYetkiTablo.temizle();
        for (DatasetModel *v : d.veriKumeleri())
            v->close();
        Db::close(d.Baglanti.ad);
        d.Baglandi = false;
    };
    KullaniciKaydi k;
    QString yeniAnahtar;
    // A refused user closes every dataset and the connection again through kapat.
    if (!KullaniciDogrula(d.Baglanti.db(), f.KullaniciEdit->text(), parola, anahtar, &k, &yeniAnahtar, ortam.parent)) {
        kapat();
        return GirisSonucu::Basarisiz;
    }
    // Backups are started as soon as the user is verified, even if KullaniciDurumunuKur refuses
    // the login afterwards.
    if (ortam.yedeklemeBaslat)
        ortam.yedeklemeBaslat();
    if (hatirla) {
        // Written only after a successful check, so a rejected password is never remembered.
        ini.writeString(Db_, QStringLiteral("Parola"), yeniAnahtar);
    }
    if (!KullaniciDurumunuKur(d, k, ortam)) {
        kapat();
        return GirisSonucu::Basarisiz;
    }
    return GirisSonucu::Tamam;
}
