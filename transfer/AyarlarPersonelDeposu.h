#pragma once
#include "transfer/PersonelIsi.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariantList>

// The SQL of the settings window's "Personel İşlemleri" and "Mesaj İşlemleri" tabs: the
// terminal users of `cihaz_personel`, the input lists of the personnel jobs built from them
// (send, delete, message), and the edits the tabs make on the users. A job that cannot start
// answers false with the message the window shows.
namespace rl {

// The send boxes "Personel Bilgileri", "Parmak İzleri", "Yüz Kayıtları".
struct GonderimSecenekleri {
    bool personel = true;
    bool parmak = true;
    bool yuz = false;
};

// The message tab's boxes, as typed.
struct MesajGirisi {
    QString metin;
    QDate tarih;
    QTime saat;
    QString aktifDakika = QStringLiteral("60");
    QString gosterimSaniye = QStringLiteral("30");
};

class AyarlarPersonelDeposu
{
public:
    explicit AyarlarPersonelDeposu(QSqlDatabase db) : m_db(std::move(db)) {}

    static QString KullaniciSql() { return QStringLiteral("select * from cihaz_personel order by PersonelNo"); }
    // The message list: the persons of the picker's answer (ids joined by ","), every person
    // when the answer is empty.
    static QString MesajListesiSql(const QString &idListesi);
    // "1,2,3" as integers (pieces that are not numbers are left out).
    static QList<qint64> SayiListesi(const QString &liste);

    // "Gönder   >>": the chosen users (two or more selected grid rows: exactly those, by their
    // numbers; else the ticked ones) with their templates as the boxes ask.
    bool GonderimGirdisi(const QStringList &seciliNumaralar, const GonderimSecenekleri &secenek,
                         PersonelIsGirdisi *girdi, QString *hata = nullptr);
    // "Cihazlardan Sil": the ticked users, without groups and templates.
    bool SilmeGirdisi(PersonelIsGirdisi *girdi, QString *hata = nullptr);
    // "Mesajları Cihazlara Gönder >>>": one person per card number above 0 of the message list.
    static bool MesajGirdisi(const QVariantList &kartlar, const MesajGirisi &mesaj, PersonelIsGirdisi *girdi,
                             QString *hata = nullptr);

    // "Bilgisayardan Sil": the chosen users and their templates leave the database; `silinen`
    // gets how many users went.
    bool VeritabanindanSil(const QStringList &seciliNumaralar, int *silinen, QString *hata = nullptr);
    // "Personel Seçimi": exactly the users whose number is in the list stay ticked.
    bool SecimleriIsaretle(const QList<qint64> &numaralar, QString *hata = nullptr);
    // "Grup Ata": the users whose number is in the list get the access group `grupNo` text
    // (a number of 0 or more).
    bool GrupAta(const QString &numaraListesi, const QString &grupNo, QString *hata = nullptr);
    // The popup of the grid: every user ticked, none, or the others.
    bool TumunuSec(QString *hata = nullptr);
    bool TumunuKaldir(QString *hata = nullptr);
    bool DigerleriniSec(QString *hata = nullptr);

private:
    // The ids and rows of the chosen users (see GonderimGirdisi).
    bool seciliKullanicilar(const QStringList &seciliNumaralar, QSqlQuery *q, QString *hata);

    QSqlDatabase m_db;
};

} // namespace rl
