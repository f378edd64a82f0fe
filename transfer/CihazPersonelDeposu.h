#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>

// The database side of reading users from a terminal: the buffer table
// cihaz_personel_tampon that lists what the terminal holds, and the copy of chosen users
// with the templates read for them into cihaz_personel and cihaz_parmakizi. Every value
// goes in bound.
namespace rl {

// One user as read from a terminal (a buffer row).
struct TamponKaydi {
    qint64 ID = 0;
    QString PersonelNo;
    QString Isim;
    int Yetki = 0;
    QString KartNo;
    QString Sifre;
    int IzinDurum = 1; // 1 İzinli, 2 İzinsiz
    int GrupNo = 1;
    QString BackupList; // FP_CLOCK: the finger numbers the terminal holds, comma-separated
};

// The templates read from the terminal for one user.
struct OkunanSablonlar {
    static constexpr int ParmakSayisi = 10;
    std::array<QString, ParmakSayisi> Parmak;
    std::array<bool, ParmakSayisi> Okundu{};
    std::array<int, ParmakSayisi> Tip{}; // ParmakTip of each finger read
    QString Yuz;
    bool YuzOkundu = false;

    int OkunanParmak() const;
    void Temizle() { *this = OkunanSablonlar(); }
};

// The boxes of the reading window.
struct AktarimSecenekleri {
    bool Degistir = true; // "Mevcut Kayıtlar Değiştirilsin"
    bool Personel = true; // "Personel Bilgileri"
    bool Parmak = true;   // "Parmak İzleri"
    bool Yuz = false;     // "Yüz Kayıtları"
};

class CihazPersonelDeposu
{
public:
    explicit CihazPersonelDeposu(QSqlDatabase db) : m_db(std::move(db)) {}

    static QString TamponSql() { return QStringLiteral("select * from cihaz_personel_tampon order by PersonelNo"); }

    bool TamponuBosalt(QString *hata = nullptr);
    // Appends the users, each ticked.
    bool TamponaYaz(const QList<TamponKaydi> &kayitlar, QString *hata = nullptr);
    // The tick of one row turned over; every row ticked, none, or the others.
    bool SecimDegistir(qint64 id, QString *hata = nullptr);
    bool TumunuSec(QString *hata = nullptr);
    bool TumunuKaldir(QString *hata = nullptr);
    bool DigerleriniSec(QString *hata = nullptr);

    // The users to copy: with two or more grid rows selected exactly those (by number), else
    // the ticked rows.
    bool SeciliKayitlar(const QStringList &seciliNumaralar, QList<TamponKaydi> *kayitlar, QString *hata = nullptr);
    // The ticked rows (deleting from the terminal goes by the ticks only).
    bool IsaretliKayitlar(QList<TamponKaydi> *kayitlar, QString *hata = nullptr);

    // Writes one user and the templates read for it, in one transaction: all of it or nothing.
    // `parmakTipleri`: the finger kinds of the terminal ("1, 2" for qbtermlink, "6" for
    // FP_CLOCK). An existing user is overwritten, and its stored templates of the same slot and
    // kind replaced, only with `Degistir`; missing slots are always added.
    bool KullaniciKaydet(const TamponKaydi &kayit, const OkunanSablonlar &sablonlar, const AktarimSecenekleri &secenek,
                         const QList<int> &parmakTipleri, QString *hata = nullptr);
    // Afterwards exactly the users ticked in the buffer are ticked in cihaz_personel (nothing
    // changes when no ticked buffer user is there).
    bool SecimleriEsitle(QString *hata = nullptr);

private:
    bool kullaniciYaz(const TamponKaydi &kayit, const OkunanSablonlar &sablonlar, const AktarimSecenekleri &secenek,
                      const QList<int> &parmakTipleri, QString *hata);
    bool okuKayitlar(const QString &sql, const QVariantList &degerler, QList<TamponKaydi> *kayitlar, QString *hata);
    QSqlDatabase m_db;
};

} // namespace rl
