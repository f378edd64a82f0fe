/*
 * Decides, for one person and one day, whether a late arrival, an early leave or an absence
 * happened, and turns each finding into a queued text message. BekleyenPlanlar selects the plans
 * due at a moment. PlanlariIsle loads the attendance rules once and hands each plan to PlanIsle.
 * Inside one transaction, PlanIsle claims the plan's day, reads the plan's persons, loads their
 * movements for that day, asks DurumSorgula about each person and inserts the messages into
 * Mesaj_Tampon in batches. Metin, Tam and Tarih read columns by name, so a column the record lacks
 * reads as empty or as the default.
 */
#include "attendance/MesajPlanMotoru.h"

#include "attendance/PuantajPlan.h"
#include "attendance/PuantajVeritabani.h"
#include "attendance/PuantajYardimci.h"
#include "core/Fonksiyonlar.h"
#include "platform/db/Database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

using namespace Puantaj;

namespace MesajPlan {

namespace {

// No movement on the day: absent unless on full-day leave or the day's shift group begins
// with a holiday or leave shift (a group without shifts counts as a working day).
bool Devamsiz(const PuantajKurallari &k, const PersonelVerisi &v, int vardiyaGrubu, QDate tarih)
{
    // A full-day leave on the day means the person is not absent; a leave within the day does not
    // count here.
    for (const PersonelIzni &i : v.izinler)
        if (i.tarih == tarih && !i.gunIciIzin)
            return false;
    // The shift GrubunIlkVardiyasi picks by girisSaati decides: no shift, or one with tatilId of 0
    // or less, makes the day a working day, so no movement counts as an absence.
    const GunlukHesap *ilk = GrubunIlkVardiyasi(k, vardiyaGrubu, &GunlukHesap::girisSaati);
    return !ilk || ilk->tatilId <= 0;
}

// Result of GecErkenBul; zeros mean there is nothing to report.
struct GecErken {
    int gec = 0;
    int erken = 0;
    int cikis = -1; // the last exit as a time of day
};

// Late and early minutes against the daily shift that the first entry falls into.
GecErken GecErkenBul(const PuantajKurallari &k, int vardiyaGrubu, int ilkGiris, int giris, const QVector<int> &cikislar)
{
    GecErken s;
    VardiyaBilgisi vardiya;
    // No shift matches the first entry, so both counts stay 0.
    if (!VardiyaBul(k, vardiyaGrubu, ilkGiris, giris, vardiya))
        return s;
    const GunlukHesap *g = degerBul(k.gunlukHesaplar, vardiya.gunlukHesapId);
    // Only shifts with gecErkenHesaplama 0 are measured; any other value reports nothing.
    if (!g || g->gecErkenHesaplama != 0)
        return s;
    // A shift whose earliest entry lies before the group's begins on the next day; every limit
    // before the shift's own earliest entry belongs to the day after it.
    const int kaydir = g->enErkenGiris < ilkGiris ? 1440 : 0;
    // Example: with a group earliest entry of 06:00 (360) and a shift earliest entry of 21:00
    // (1260), kaydir is 0 and taban is 1260. The shift's exit at 06:00 (360) is below taban and
    // becomes 1800, which comes after its 22:00 (1320) start.
    const int taban = g->enErkenGiris + kaydir;
    // Moves any minute below taban one day forward, so every time of the shift falls in one
    // 24-hour window that starts at taban.
    auto yerlestir = [taban](int dakika) { return dakika < taban ? dakika + 1440 : dakika; };
    const int basla = yerlestir(g->girisSaati + kaydir);
    const int bitis = yerlestir(g->cikisSaati + kaydir);
    const int gecSiniri = yerlestir(g->gecGelme);
    const int erkenSiniri = yerlestir(g->erkenCikma);
    // So does an exit: a night shift's 06:05 comes after its 05:50 limit, not 1435 minutes before it.
    int son = -1;
    // Keeps the latest exit in shifted minutes, and keeps its unshifted time of day for the
    // message.
    for (int c : cikislar)
        if (yerlestir(c) > son) {
            son = yerlestir(c);
            s.cikis = c;
        }
    // Late minutes count from the shift start, not from the late limit: with a start of 480, a
    // limit of 490 and an entry at 495, gec is 15.
    if (giris > gecSiniri)
        s.gec = giris - basla;
    // Early minutes count back from the shift end: with an end of 1020, a limit of 1010 and a last
    // exit at 990, erken is 30.
    if (son < erkenSiniri)
        s.erken = bitis - son;
    return s;
}

// Empty when the record has no column of that name.
QString Metin(const QSqlQuery &q, const QSqlRecord &r, const char *alan)
{
    const int i = r.indexOf(QLatin1String(alan));
    return i < 0 ? QString() : q.value(i).toString();
}

// Parses the column's text, so NULL, blank or non-numeric text gives the default.
int Tam(const QSqlQuery &q, const QSqlRecord &r, const char *alan, int varsayilan = 0)
{
    bool ok = false;
    const int v = Metin(q, r, alan).trimmed().toInt(&ok);
    return ok ? v : varsayilan;
}

// An invalid QDate when the column is absent; any other value is converted by detail::TarihDegeri.
QDate Tarih(const QSqlQuery &q, const QSqlRecord &r, const char *alan)
{
    const int i = r.indexOf(QLatin1String(alan));
    return i < 0 ? QDate() : detail::TarihDegeri(q.value(i));
}

// Always returns false, so callers can write return Hata(...).
bool Hata(QString *hata, const QString &metin)
{
    if (hata)
        *hata = metin;
    return false;
}

// One person to check in PlanIsle: id, HesapGrupKodu as grup, the names, and the normalised number
// the message goes to.
struct Kisi {
    int id = 0;
    int grup = 0;
    QString adi, soyadi, telefon;
};

} // namespace

int DurumSorgula(const PuantajKurallari &k, const PersonelVerisi &v, int grupId, QString &saat, int kontrolTipi,
                 QDate tarih)
{
    // A negative shift group means there is no plan for the day, so nothing is reported, not even
    // an absence.
    const int vardiyaGrubu = GunPlaniBul(k, v, grupId, tarih);
    if (vardiyaGrubu < 0)
        return 0;
    // ilkGiris is in minutes while movements are in seconds, which is why it is multiplied by 60
    // below.
    const int ilkGiris = VardiyaIlkGirisBul(k, vardiyaGrubu, 0, false).dakika;
    // Only rows of the day with an entry at or after the group's earliest entry count; a row
    // without an entry is no movement, and a row without an exit ends at its entry.
    int giris = -1;
    QVector<int> cikislar;
    for (const Hareket &h : v.hareketler) {
        // Example: with ilkGiris 360, a row entering at 05:59 (21540 s) is below 21600 and is
        // skipped.
        if (h.tarih != tarih || h.girisSaniye < 0 || h.girisSaniye < ilkGiris * 60)
            continue;
        // giris ends up as the earliest counted entry in minutes, and every counted row adds one
        // exit.
        const int g = h.girisSaniye / 60;
        if (giris < 0 || g < giris)
            giris = g;
        cikislar.append((h.cikisSaniye < 0 ? h.girisSaniye : h.cikisSaniye) / 60);
    }
    // With no counted movement only an absence check can report, and it returns 1 rather than a
    // minute count.
    if (giris < 0)
        return kontrolTipi == Devamsizlik && Devamsiz(k, v, vardiyaGrubu, tarih) ? 1 : 0;
    const GecErken s = GecErkenBul(k, vardiyaGrubu, ilkGiris, giris, cikislar);
    // Each check kind reports only its own finding; for example, a late entry found during an
    // early-leave check returns 0.
    if (kontrolTipi == GecGelme && s.gec >= 1) {
        // saat is set only when a positive value is returned.
        saat = DakikaSaatSTR(giris);
        return s.gec;
    }
    if (kontrolTipi == ErkenCikma && s.erken >= 1) {
        saat = DakikaSaatSTR(s.cikis);
        return s.erken;
    }
    return 0;
}

// Loads the whole rule set and only this person's data for the single day, then uses the in-memory
// overload; an id with no data gets a default PersonelVerisi.
int DurumSorgula(QSqlDatabase db, int personelId, int grupId, QString &saat, int kontrolTipi, QDate tarih,
                 QString *hata)
{
    PuantajKurallari k;
    QHash<int, PersonelVerisi> veriler;
    if (!KurallariYukle(db, k, hata) || !PersonelVerisiYukle(db, {personelId}, tarih, tarih, veriler, hata))
        return -1;
    return DurumSorgula(k, veriler.value(personelId), grupId, saat, kontrolTipi, tarih);
}

QString YerTutuculariDoldur(const QString &kalip, const YerTutucular &degerler)
{
    QString sonuc;
    sonuc.reserve(kalip.size());
    // At a "[", the first placeholder in list order that starts the rest of the text wins.
    // Example: the template "[ADI] geldi" with ("[ADI]", "Ali Veli") gives "Ali Veli geldi", while
    // an unmatched "[X]" is copied one character at a time.
    for (qsizetype i = 0; i < kalip.size();) {
        if (kalip.at(i) == QLatin1Char('[')) {
            const QStringView kalan = QStringView(kalip).mid(i);
            const auto bulunan = std::find_if(degerler.cbegin(), degerler.cend(),
                                              [&](const auto &d) { return kalan.startsWith(d.first); });
            if (bulunan != degerler.cend()) {
                sonuc += bulunan->second;
                // Jumps past the key, so the inserted value is never scanned again, even if it
                // holds a "[".
                i += bulunan->first.size();
                continue;
            }
        }
        sonuc += kalip.at(i++);
    }
    return sonuc;
}

QString MesajMetni(const QString &kalip, const QString &adi, const QString &soyadi, const QString &tarih,
                   const QString &saat, int sure)
{
    const QString sureMetni = QString::number(sure);
    // Both the Turkish-letter and the ASCII spellings are listed because matching is exact and
    // case-sensitive; the screen's buttons insert the Turkish ones. [ADI] is the name and surname
    // joined by one space.
    return YerTutuculariDoldur(kalip, {{QStringLiteral("[ADI]"), adi + QLatin1Char(' ') + soyadi},
                                       {QStringLiteral("[TARİH]"), tarih},
                                       {QStringLiteral("[TARIH]"), tarih},
                                       {QStringLiteral("[SAAT]"), saat},
                                       {QStringLiteral("[SÜRE]"), sureMetni},
                                       {QStringLiteral("[SURE]"), sureMetni}});
}

QString TelefonDuzelt(const QString &numara)
{
    // Example: "(532) 111 22 33" keeps 5321112233, ten digits not starting with 0, and becomes
    // 05321112233. Eight digits or fewer never get the prefix.
    QString rakamlar;
    for (QChar c : numara)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            rakamlar += c;
    if (rakamlar.size() > 8 && rakamlar.at(0) != QLatin1Char('0'))
        rakamlar.prepend(QLatin1Char('0'));
    return rakamlar;
}

// The columns a plan may name are fixed here; a value outside the lists names none.
QString TelefonKolonu(int telefonAlani)
{
    // The index is the plan's TelefonAlani, and the column name is pasted into the SQL text, so
    // only these fixed names reach the query.
    static const char *const kolonlar[] = {"TelefonNo", "CepTelNo", "FaxNo"};
    return telefonAlani >= 0 && telefonAlani < 3 ? QLatin1String(kolonlar[telefonAlani]) : QString();
}

QString GrupKolonu(int gruplamaTipi)
{
    // The index is GruplamaTipi, in the same order as the kinds read by
    // MesajPlanDeposu::GrupListesi, so a plan's GrupID is compared with the column of its own
    // kind.
    static const char *const kolonlar[] = {"HesapGrupKodu", "Kurum",     "Departman", "Bolum",
                                           "AltBolum1",     "AltBolum2", "AltBolum3"};
    return gruplamaTipi >= 0 && gruplamaTipi < 7 ? QLatin1String(kolonlar[gruplamaTipi]) : QString();
}

bool Sayac::tik()
{
    // Traced: ticks 1 to 9 return false and ticks 10 to 59 return true. The tick that reaches 60
    // returns true and resets the count to 0, so the next round again begins with nine quiet
    // ticks.
    ++m_deger;
    if (m_deger < 10)
        return false;
    if (m_deger >= 60)
        m_deger = 0;
    return true;
}

bool MesajPlanMotoru::BekleyenPlanlar(QSqlDatabase db, const QDateTime &simdi, QVector<MesajPlani> &planlar,
                                      QString *hata)
{
    planlar.clear();
    // The day and the time both come from the caller's moment, not from the server clock, and the
    // same day text fills the last-sent, start and end comparisons.
    const QString gun = TarihSQL(simdi.date());
    // A plan never processed (no day yet) is due as well.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Db::exec(
            db,
            QStringLiteral("select * from Mesaj_Planlari where (SonGonderimTarihi<? or SonGonderimTarihi is null) "
                           "and (KontrolSaati<=?) and (BaslaTarih<=?) and ((isnull(BitisTarih)) or (BitisTarih>=?)) "
                           "order by KontrolSaati, ID"),
            {gun, SaatSTR(simdi), gun, gun}, hata, &q))
        return false;
    // The record is read once; the helpers look columns up in it by name.
    const QSqlRecord r = q.record();
    while (q.next()) {
        MesajPlani p;
        p.id = Tam(q, r, "ID");
        p.planAdi = Metin(q, r, "PlanAdi");
        p.kontrolTipi = Tam(q, r, "KontrolTipi");
        const int saniye = detail::SaniyeDegeri(q.value(r.indexOf(QLatin1String("KontrolSaati"))));
        // A check time that SaniyeDegeri cannot read (a negative result) becomes a null QTime.
        p.kontrolSaati = saniye < 0 ? QTime() : QTime(0, 0).addSecs(saniye);
        p.baslaTarih = Tarih(q, r, "BaslaTarih");
        p.bitisTarih = Tarih(q, r, "BitisTarih");
        p.sonGonderimTarihi = Tarih(q, r, "SonGonderimTarihi");
        // The flags are true only for the value 1; any other text, NULL included, gives false.
        p.tumPersonel = Tam(q, r, "TumPersonel") == 1;
        // An unreadable kind or phone field gives -1, which GrupKolonu and TelefonKolonu reject,
        // so PlanIsle reports the plan as invalid instead of picking a column.
        p.gruplamaTipi = Tam(q, r, "GruplamaTipi", -1);
        p.grupId = Tam(q, r, "GrupID");
        p.telefonAlani = Tam(q, r, "TelefonAlani", -1);
        p.yetkiliyeGonder = Tam(q, r, "YetkiliyeGonder") == 1;
        p.yetkiliTelefonu = Metin(q, r, "YetkiliTelefonu");
        p.mesajKalip = Metin(q, r, "MesajKalip");
        planlar.append(p);
    }
    return true;
}

bool MesajPlanMotoru::PlanlariIsle(QSqlDatabase db, const QDateTime &simdi, QString *hata)
{
    // The summary is reset on every pass, so ozet() describes only the latest call.
    m_ozet = Ozet();
    QVector<MesajPlani> planlar;
    if (!BekleyenPlanlar(db, simdi, planlar, hata))
        return false;
    // When no plans are due, the rules are not loaded at all.
    if (planlar.isEmpty())
        return true;
    PuantajKurallari kurallar;
    // The rules are loaded once and shared by every plan in the pass.
    if (!KurallariYukle(db, kurallar, hata))
        return false;
    for (const MesajPlani &plan : planlar) {
        // The stop flag is checked only between plans; a plan already under way runs on to its
        // commit or rollback.
        if (durdurIstegi && *durdurIstegi)
            break;
        // The first failing plan ends the pass, while earlier plans are already committed in their
        // own transactions.
        if (!PlanIsle(db, kurallar, plan, simdi.date(), hata))
            return false;
    }
    return true;
}

bool MesajPlanMotoru::PlanIsle(QSqlDatabase db, const PuantajKurallari &kurallar, const MesajPlani &plan, QDate gun,
                               QString *hata)
{
    // Both columns are checked before the transaction opens, so an invalid plan fails without
    // writing anything and its day stays unclaimed.
    const QString telefonKolonu = TelefonKolonu(plan.telefonAlani);
    if (telefonKolonu.isEmpty())
        return Hata(hata, QStringLiteral("\"%1\" mesaj planının telefon alanı geçersiz: %2")
                              .arg(plan.planAdi)
                              .arg(plan.telefonAlani));
    const QString grupKolonu = GrupKolonu(plan.gruplamaTipi);
    // The group column matters only when the plan is not for all staff.
    if (!plan.tumPersonel && grupKolonu.isEmpty())
        return Hata(hata, QStringLiteral("\"%1\" mesaj planının gruplama tipi geçersiz: %2")
                              .arg(plan.planAdi)
                              .arg(plan.gruplamaTipi));
    QString sorunu;
    if (!Db::begin(db, &sorunu))
        return Hata(hata, sorunu);
    // Every error after begin goes through geriAl, so the transaction is rolled back before the
    // error text is returned.
    auto geriAl = [&](const QString &metin) {
        Db::rollback(db);
        return Hata(hata, metin);
    };
    const QString gunSQL = TarihSQL(gun);

    // The day is claimed first: a second program that runs the same plan at the same time waits
    // here for this transaction and then finds the plan processed.
    QSqlQuery al(db);
    if (!Db::exec(db,
                  QStringLiteral("Update Mesaj_Planlari set SonGonderimTarihi=? where ID=? and "
                                 "(SonGonderimTarihi<? or SonGonderimTarihi is null)"),
                  {gunSQL, plan.id, gunSQL}, &sorunu, &al))
        return geriAl(sorunu);
    // No row changed, so the day is already claimed; the plan is skipped without error and is not
    // counted in the summary.
    if (al.numRowsAffected() < 1) {
        db.rollback();
        return true;
    }

    // The phone and group column names are spliced into the text, while the group id is a bound
    // value.
    QString sql = QStringLiteral("Select ID, KartNo, Adi, Soyadi, HesapGrupKodu, GirisTarihi, CikisTarihi, ") +
                  telefonKolonu + QStringLiteral(" as Telefon from Personel");
    QVariantList baglar;
    if (!plan.tumPersonel) {
        sql += QStringLiteral(" Where ") + grupKolonu + QStringLiteral("=?");
        baglar << plan.grupId;
    }
    sql += QStringLiteral(" Order By KartNo, ID");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Db::exec(db, sql, baglar, &sorunu, &q))
        return geriAl(sorunu);
    const QSqlRecord r = q.record();
    // With yetkiliyeGonder, every person's message goes to this one number, so each finding
    // becomes a separate message to it.
    const QString yetkili = plan.yetkiliTelefonu.trimmed();
    QVector<Kisi> kisiler;
    QList<qint64> ids;
    while (q.next()) {
        // Only persons employed on the day are checked: someone who left is not absent.
        const QDate giris = Tarih(q, r, "GirisTarihi");
        const QDate cikis = Tarih(q, r, "CikisTarihi");
        // A start date after the day, or an exit date before it, excludes the person. An exit date
        // earlier than 1900-04-09 is not treated as an exit.
        if ((giris.isValid() && giris > gun) || (cikis.isValid() && cikis >= QDate(1900, 4, 9) && cikis < gun))
            continue;
        Kisi k;
        k.telefon = TelefonDuzelt(plan.yetkiliyeGonder ? yetkili : Metin(q, r, "Telefon").trimmed());
        // A person without a usable number is skipped and is not counted in kisi.
        if (k.telefon.isEmpty())
            continue;
        k.id = Tam(q, r, "ID");
        k.grup = Tam(q, r, "HesapGrupKodu");
        k.adi = Metin(q, r, "Adi");
        k.soyadi = Metin(q, r, "Soyadi");
        kisiler.append(k);
        ids.append(k.id);
    }
    QHash<int, PersonelVerisi> veriler;
    // One load covers every collected person, for this day only.
    if (!PersonelVerisiYukle(db, ids, gun, gun, veriler, &sorunu))
        return geriAl(sorunu);

    const QString tarihMetni = detail::KisaTarih(gun);
    QVariantList satirlar;
    int mesaj = 0;
    for (const Kisi &k : kisiler) {
        QString saat;
        // Each positive result becomes one message and fills [SÜRE]: minutes for a late or early
        // finding, 1 for an absence.
        const int dakika = DurumSorgula(kurallar, veriler.value(k.id), k.grup, saat, plan.kontrolTipi, gun);
        if (dakika <= 0)
            continue;
        // Three bound values per message, in the order of the ? marks in one row below; this is
        // why the batches slice at i*3.
        satirlar << MesajMetni(plan.mesajKalip, k.adi, k.soyadi, tarihMetni, saat, dakika) << k.telefon << gunSQL;
        ++mesaj;
    }
    // Bound values in statements of at most 300 rows.
    constexpr int parti = 300;
    const QString satir = QStringLiteral("(?, ?, '0', '0', '1', '0', ?)");
    // Example: 650 messages go out in statements of 300, 300 and 50 rows, with slices of satirlar
    // starting at 0, 900 and 1800.
    for (int i = 0; i < mesaj; i += parti) {
        const int n = std::min(parti, mesaj - i);
        QStringList degerler(n, satir);
        if (!Db::exec(
                db,
                QStringLiteral("insert into Mesaj_Tampon (Mesaj, Telefonlar, HataKodu, Durum, Tip, GonderimSekli, "
                               "Tarih) values ") +
                    degerler.join(QLatin1Char(',')),
                satirlar.mid(i * 3, n * 3), &sorunu))
            return geriAl(sorunu);
    }
    if (!Db::commit(db, &sorunu))
        return Hata(hata, sorunu);
    // The counters rise only after the commit, so a failing plan adds nothing to the summary.
    ++m_ozet.plan;
    m_ozet.kisi += int(kisiler.size());
    m_ozet.mesaj += mesaj;
    return true;
}

} // namespace MesajPlan
