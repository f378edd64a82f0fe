#include "transfer/HareketGuncesi.h"

#include "platform/devices/TerminalLink.h"
#include "platform/files/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace rl {

namespace {

using TerminalProtocol::decodeLine;
using TerminalProtocol::encodeLine;
using TerminalProtocol::toInt;

constexpr int kSurum = 1;
const QString kUzanti = QStringLiteral(".gnc");
const QString kGunBicimi = QStringLiteral("yyyy-MM-dd");

QString dosya(qint64 cihazId, const QString &uzanti)
{
    return QDir(HareketGuncesi::Klasor()).filePath(QString::number(cihazId) + uzanti);
}

QByteArray num(qint64 n)
{
    return QByteArray::number(n);
}

QByteArray satir(const QByteArrayList &alanlar)
{
    QByteArray s = encodeLine(alanlar);
    s.chop(1); // AppendFile adds the line feed
    return s;
}

QByteArray gun(const QDate &d)
{
    return d.isValid() ? d.toString(kGunBicimi).toLatin1() : QByteArray();
}

QDate gunOku(const QByteArray &m)
{
    return QDate::fromString(QString::fromLatin1(m), kGunBicimi);
}

} // namespace

QString KayitAnahtari(const CihazHareketi &h)
{
    return QStringLiteral("%1|%2-%3-%4 %5:%6|%7|%8")
        .arg(h.PersonelMetni.trimmed())
        .arg(h.yil)
        .arg(h.ay)
        .arg(h.gun)
        .arg(h.saat)
        .arg(h.dakika)
        .arg(h.GirisCikis)
        .arg(h.OnayTipi);
}

QString HareketGuncesi::Klasor()
{
    return ProgramFolder::file(QStringLiteral("AktarimGuncesi"));
}

bool HareketGuncesi::Ac(const GunceBasligi &b, QString *hata)
{
    if (!makeFolder(Klasor(), hata))
        return false;
    const QString ad =
        QStringLiteral("%1-%2").arg(b.CihazID).arg(b.Baslangic.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
    QString yol = QDir(Klasor()).filePath(ad + kUzanti);
    for (int i = 1; QFileInfo::exists(yol); ++i)
        yol = QDir(Klasor()).filePath(QStringLiteral("%1-%2%3").arg(ad).arg(i).arg(kUzanti));
    if (!m_dosya.open(yol) || !m_dosya.tryLock() ||
        !m_dosya.append(satir({"G", num(kSurum), num(b.CihazID), num(b.CihazNo), num(b.CihazTipi), b.CihazHarf.toUtf8(),
                               num(b.GirisCikisModu), b.Baslangic.toString(Qt::ISODateWithMs).toLatin1(),
                               gun(b.OncekiListeleme)})) ||
        !m_dosya.sync()) {
        if (hata)
            *hata = m_dosya.error();
        m_dosya.close();
        return false;
    }
    return true;
}

bool HareketGuncesi::Yaz(const CihazHareketi &h)
{
    QByteArrayList alanlar{"K",
                           h.PersonelMetni.toUtf8(),
                           num(h.yil),
                           num(h.ay),
                           num(h.gun),
                           num(h.saat),
                           num(h.dakika),
                           num(h.saniye),
                           num(h.GirisCikis),
                           num(h.OnayTipi),
                           num(h.Bozuk ? 1 : 0)};
    alanlar += h.Ham;
    return m_dosya.append(satir(alanlar));
}

bool HareketGuncesi::Devral(const QString &yol)
{
    if (m_dosya.open(yol) && m_dosya.tryLock())
        return true;
    m_dosya.close();
    return false;
}

bool HareketGuncesi::ListelemeBitti(int okunan)
{
    return m_dosya.append(satir({"S", num(okunan)})) && m_dosya.sync();
}

bool HareketGuncesi::Sil(QString *hata)
{
    const bool ok = GunceSil(m_dosya.path(), hata);
    m_dosya.close();
    return ok;
}

bool GunceOku(const QString &yol, OkunanGunce *g, QString *hata)
{
    QByteArray veri;
    if (!readFile(yol, &veri, hata))
        return false;
    *g = OkunanGunce();
    g->Dosya = yol;
    bool baslikVar = false;
    // A line cut by a crash is the last one and has no line feed: it is left out.
    const qsizetype son = veri.lastIndexOf('\n');
    for (const QByteArray &s : veri.left(son + 1).split('\n')) {
        const QByteArrayList a = decodeLine(s);
        if (a.isEmpty())
            continue;
        if (a.first() == "G" && a.size() >= 9) {
            baslikVar = true;
            GunceBasligi &b = g->Baslik;
            b.CihazID = toInt(a[2]);
            b.CihazNo = int(toInt(a[3]));
            b.CihazTipi = int(toInt(a[4]));
            b.CihazHarf = QString::fromUtf8(a[5]);
            b.GirisCikisModu = int(toInt(a[6]));
            b.Baslangic = QDateTime::fromString(QString::fromLatin1(a[7]), Qt::ISODateWithMs);
            b.OncekiListeleme = gunOku(a[8]);
        } else if (a.first() == "K" && a.size() >= 11) {
            CihazHareketi h;
            h.PersonelMetni = QString::fromUtf8(a[1]);
            int *alan[] = {&h.yil, &h.ay, &h.gun, &h.saat, &h.dakika, &h.saniye, &h.GirisCikis, &h.OnayTipi};
            for (int i = 0; i < 8; ++i)
                *alan[i] = int(toInt(a[2 + i]));
            h.Bozuk = toInt(a[10]) != 0;
            h.Ham = a.mid(11);
            bool sayi = false;
            h.PersonelNo = h.PersonelMetni.trimmed().toLongLong(&sayi);
            if (!sayi)
                h.PersonelNo = 0;
            g->Kayitlar << h;
        } else if (a.first() == "S") {
            g->Tamam = true;
        }
    }
    if (!baslikVar) {
        if (hata)
            *hata = QStringLiteral("%1: günce dosyasının başlığı okunamadı").arg(QDir::toNativeSeparators(yol));
        return false;
    }
    return true;
}

QList<OkunanGunce> BekleyenGunceler(QStringList *hatalar)
{
    QList<OkunanGunce> gunceler;
    const QDir klasor(HareketGuncesi::Klasor());
    // Names begin with the terminal id and the time: the time orders one terminal's downloads.
    QFileInfoList dosyalar = klasor.entryInfoList({QStringLiteral("*") + kUzanti}, QDir::Files);
    std::sort(dosyalar.begin(), dosyalar.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const QString ta = a.fileName().section(QLatin1Char('-'), 1), tb = b.fileName().section(QLatin1Char('-'), 1);
        return ta != tb ? ta < tb : a.fileName() < b.fileName();
    });
    for (const QFileInfo &f : std::as_const(dosyalar)) {
        auto sahip = std::make_shared<HareketGuncesi>();
        if (!sahip->Devral(f.absoluteFilePath()))
            continue; // a live run writes it
        OkunanGunce g;
        QString hata;
        if (GunceOku(f.absoluteFilePath(), &g, &hata)) {
            g.Sahip = sahip;
            gunceler << g;
        } else if (hatalar) {
            *hatalar << hata;
        }
    }
    return gunceler;
}

bool GunceSil(const QString &yol, QString *hata)
{
    if (QFile::remove(yol) || !QFileInfo::exists(yol))
        return true;
    if (hata)
        *hata = QStringLiteral("%1: silinemedi").arg(QDir::toNativeSeparators(yol));
    return false;
}

bool EksikPencere::BiliniyorMu(const QString &anahtar)
{
    auto it = Bilinen.find(anahtar);
    if (it == Bilinen.end() || *it <= 0)
        return false;
    if (--*it == 0)
        Bilinen.erase(it);
    return true;
}

void EksikPencere::Birlestir(const EksikPencere &d)
{
    if (!d.Var)
        return;
    if (!Var)
        Baslangic = d.Baslangic;
    else if (!d.Baslangic.isValid() || (Baslangic.isValid() && d.Baslangic < Baslangic))
        Baslangic = d.Baslangic;
    Var = true;
    for (auto it = d.Bilinen.cbegin(); it != d.Bilinen.cend(); ++it)
        Bilinen[it.key()] = qMax(Bilinen.value(it.key()), it.value());
}

EksikPencere EksikPencereOku(qint64 cihazId)
{
    EksikPencere p;
    QByteArray veri;
    if (!QFileInfo::exists(dosya(cihazId, QStringLiteral(".eksik"))) ||
        !readFile(dosya(cihazId, QStringLiteral(".eksik")), &veri))
        return p;
    for (const QByteArray &s : veri.split('\n')) {
        const QByteArrayList a = decodeLine(s);
        if (a.size() >= 2 && a[0] == "P") {
            p.Var = true;
            p.Baslangic = gunOku(a[1]);
        } else if (a.size() >= 3 && a[0] == "K") {
            p.Bilinen[QString::fromUtf8(a[1])] += int(toInt(a[2]));
        }
    }
    return p;
}

bool EksikPencereYaz(qint64 cihazId, const EksikPencere &p, QString *hata)
{
    QByteArray veri = encodeLine({"P", gun(p.Baslangic)});
    for (auto it = p.Bilinen.cbegin(); it != p.Bilinen.cend(); ++it)
        veri += encodeLine({"K", it.key().toUtf8(), num(it.value())});
    return makeFolder(HareketGuncesi::Klasor(), hata) &&
           saveFileAtomically(dosya(cihazId, QStringLiteral(".eksik")), veri, hata);
}

bool EksikPencereSil(qint64 cihazId, QString *hata)
{
    return GunceSil(dosya(cihazId, QStringLiteral(".eksik")), hata);
}

EksikPencere KesikGuncePenceresi(const OkunanGunce &g)
{
    EksikPencere p;
    // The day of the last good record before each place where records went missing: before the
    // first garbled record, and at the end of a listing cut short.
    QDate sonIyi, ilkSorun;
    bool sorunVar = false, iyiyeKadar = true;
    for (const CihazHareketi &h : g.Kayitlar) {
        if (h.Bozuk) {
            if (!sorunVar) {
                ilkSorun = sonIyi;
                iyiyeKadar = sonIyi.isValid();
            }
            sorunVar = true;
        } else if (h.Tarih().isValid()) {
            sonIyi = h.Tarih();
        }
    }
    if (!g.Tamam) {
        if (!sorunVar) {
            ilkSorun = sonIyi;
            iyiyeKadar = sonIyi.isValid();
        }
        sorunVar = true;
    }
    if (!sorunVar)
        return p;
    p.Var = true;
    if (iyiyeKadar)
        p.Baslangic = ilkSorun;
    else if (g.Baslik.OncekiListeleme.isValid())
        p.Baslangic = g.Baslik.OncekiListeleme.addDays(-1); // the terminal's clock may run behind
    for (const CihazHareketi &h : g.Kayitlar)
        if (!h.Bozuk && h.Tarih().isValid() && p.Icinde(h.Tarih()))
            ++p.Bilinen[KayitAnahtari(h)];
    return p;
}

QDate SonListeleme(qint64 cihazId)
{
    QByteArray veri;
    if (!QFileInfo::exists(dosya(cihazId, QStringLiteral(".son"))) ||
        !readFile(dosya(cihazId, QStringLiteral(".son")), &veri))
        return {};
    return gunOku(veri.trimmed());
}

bool SonListelemeYaz(qint64 cihazId, const QDate &g, QString *hata)
{
    return makeFolder(HareketGuncesi::Klasor(), hata) &&
           saveFileAtomically(dosya(cihazId, QStringLiteral(".son")), gun(g) + '\n', hata);
}

} // namespace rl
