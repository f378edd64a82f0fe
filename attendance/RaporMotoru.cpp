/*
 * Builds the ordered name/value variables that report scripts receive, reads their "<?---"
 * progress lines, and turns their output and failures into what the viewer and the user see.
 * RaporMotoru runs one script at a time. Each free function appends one caller's variables in that
 * caller's order, sharing the connection and display block in ortakDegiskenler. baslat makes a
 * PhpRun, wires its progress lines to `ilerleme` and its end to `bitti`, and keeps it in m_run
 * until the finished handler clears it. iptalEt sets m_iptal, so later progress is dropped and the
 * finished run reports Iptal whatever it produced.
 */
#include "attendance/RaporMotoru.h"

#include "core/Fonksiyonlar.h"

#include <QFileInfo>

namespace {

// Trim as the variable names and progress lines are trimmed: blanks and control characters.
uint kod(QChar c)
{
    // The two kod overloads let kirp compare QString and QByteArray characters alike.
    return c.unicode();
}
uint kod(char c)
{
    // Widened through uchar, so UTF-8 bytes above 0x7F count as large values and are not trimmed
    // as if they were negative.
    return uchar(c);
}

// Drops every code unit at or below 0x20 from both ends, so space, tab, CR, LF and NUL all go: "
// ab\r\n" gives "ab", and an all-blank text gives an empty one.
template <typename Metin> Metin kirp(const Metin &s)
{
    qsizetype bas = 0, son = s.size();
    while (bas < son && kod(s.at(bas)) <= 0x20)
        ++bas;
    while (son > bas && kod(s.at(son - 1)) <= 0x20)
        --son;
    return s.mid(bas, son - bas);
}

// The variable name that carries the database password; RaporHatasi looks for it to mask its
// value.
const QString Parola = QStringLiteral("db_pass");

// Shared by the three callers: everything from cpkartno to db_port.
void ortakDegiskenler(TRaporDegiskenleri &d, bool renkler, const DbSettings &b)
{
    d.VarEkle(QStringLiteral("cpkartno"), 1);
    d.VarEkle(QStringLiteral("cpsicilno"), 1);
    d.VarEkle(QStringLiteral("genelhareket_fontsize"), 8);
    d.VarEkleSTR(QStringLiteral("genelhareket_fonttip"), QStringLiteral("Arial"));
    d.VarEkle(QStringLiteral("sayfa_genislik"), 700);
    d.VarEkle(QStringLiteral("elle_mudahale_goster"), 0);
    d.VarEkle(QStringLiteral("cihazlari_goster"), 0);
    d.VarEkle(QStringLiteral("gecgelme_erkencikma_goster"), 1);
    d.VarEkle(QStringLiteral("fazla_mesaileri_goster"), 1);
    d.VarEkle(QStringLiteral("personel_gruptip"), 0);
    if (renkler) {
        d.VarEkleSTR(QStringLiteral("gec_erken_rengi"), QStringLiteral("#A0A0F0"));
        d.VarEkleSTR(QStringLiteral("devamsiz_rengi"), QStringLiteral("#0000FF"));
    }
    d.VarEkleSTR(QStringLiteral("db_host"), b.host);
    d.VarEkleSTR(QStringLiteral("db_name"), b.database);
    d.VarEkleSTR(QStringLiteral("db_user"), b.user);
    d.VarEkleSTR(Parola, b.password);
    d.VarEkleSTR(QStringLiteral("db_port"), QString::number(b.port));
}

void kullaniciDegiskenleri(TRaporDegiskenleri &d, const RaporKullanicisi &k)
{
    d.VarEkle(QStringLiteral("userid"), k.userid);
    d.VarEkle(QStringLiteral("tumgruplar"), k.tumgruplar);
    d.VarEkle(QStringLiteral("gruptip"), k.gruptip);
}

void tarihDegiskenleri(TRaporDegiskenleri &d, const QDate &baslangic, const QDate &bitis)
{
    d.VarEkleSTR(QStringLiteral("baslangic"), TarihSQL(baslangic));
    d.VarEkleSTR(QStringLiteral("bitis"), TarihSQL(bitis));
    d.VarEkleSTR(QStringLiteral("orderby"), QStringLiteral("KartNo"));
}

} // namespace

// Integers reach the script as decimal text, like every other variable.
void TRaporDegiskenleri::VarEkle(const QString &ad, int deger)
{
    VarEkleSTR(ad, QString::number(deger));
}

void TRaporDegiskenleri::VarEkleSTR(const QString &ad, const QString &deger)
{
    // Only the name is trimmed; the value is kept as given, blanks included, and a repeated name
    // is appended again rather than replaced.
    m_liste.append({kirp(ad), deger});
}

void TRaporDegiskenleri::VarEkleBoolean(const QString &ad, bool deger)
{
    // The words "True" and "False", not 1 and 0.
    VarEkleSTR(ad, deger ? QStringLiteral("True") : QStringLiteral("False"));
}

QString TRaporDegiskenleri::deger(const QString &ad) const
{
    // Searched from the end because the script sees the later pair of a repeated name: after
    // "gelen" is added twice, the second value is returned.
    for (auto it = m_liste.crbegin(); it != m_liste.crend(); ++it)
        if (it->first == ad)
            return it->second;
    return QString();
}

bool IlerlemeSatiriMi(const QByteArray &yazilan)
{
    // Trimmed first, so a line with leading blanks or a trailing CR LF still counts.
    return kirp(yazilan).startsWith("<?---");
}

bool IlerlemeDegeri(const QByteArray &satir, int *konum)
{
    QString metin = QString::fromUtf8(kirp(satir));
    // Each "---" becomes a line break, so "<?---45---x" splits into "<?", "45" and "x", and 45 is
    // the position. A second field that is not a number gives 0.
    metin.replace(QStringLiteral("---"), QStringLiteral("\n"));
    const QStringList alanlar = Satirlar(metin);
    // A bare "<?---" has fewer than two fields: false, and *konum is left untouched.
    if (alanlar.size() < 2)
        return false;
    *konum = StrToIntDef(alanlar.at(1), 0);
    return true;
}

QString RaporCiktisiMetni(const QByteArray &cikti)
{
    // The lines as Satirlar reads them (CR, LF or CR LF end one; the text ends at a NUL), made
    // on the bytes, where every one of these is a byte of its own, and decoded once: a long
    // report is not held as a list of lines beside two copies of itself.
    const qsizetype nul = cikti.indexOf('\0');
    const qsizetype son = nul < 0 ? cikti.size() : nul;
    QByteArray satirlar;
    // Room for the output, about one byte in 32 for LFs growing into CR LF, and the final CR LF.
    satirlar.reserve(son + son / 32 + 2);
    // Bytes "a\rb\n\nc" become "a\r\nb\r\n\r\nc\r\n": a lone CR or LF ends a line, CR LF counts
    // once, and the empty line stays.
    for (qsizetype i = 0; i < son;) {
        const char c = cikti.at(i++);
        if (c != '\r' && c != '\n') {
            satirlar += c;
            continue;
        }
        if (c == '\r' && i < son && cikti.at(i) == '\n')
            ++i;
        satirlar += "\r\n";
    }
    // An empty output stays empty; otherwise the last line gets its CR LF too.
    if (!satirlar.isEmpty() && !satirlar.endsWith("\r\n"))
        satirlar += "\r\n";
    return QString::fromUtf8(satirlar);
}

QString RaporHatasi(const PhpRunResult &sonuc, const PhpEngine::Variables &degiskenler)
{
    QString ayrinti = sonuc.errors.join(QLatin1Char('\n')).trimmed();
    // The exit status stands in only when there are no error lines, e.g. "Betik 255 çıkış koduyla
    // bitti.".
    if (ayrinti.isEmpty())
        ayrinti = QStringLiteral("Betik %1 çıkış koduyla bitti.").arg(sonuc.exitStatus);
    const auto ayar = [](const char *anahtar, const char *birim) {
        return QStringLiteral("\n(Bu sınır Ayarlar.ini dosyasının [Rapor] bölümündeki %1 ayarıyla değiştirilebilir; "
                              "birimi %2.)")
            .arg(QLatin1String(anahtar), QString::fromUtf8(birim));
    };
    // Names the Ayarlar.ini setting and unit of whichever limit ended the run; a run with no limit
    // gets no hint.
    switch (sonuc.limit) {
    case PhpRunResult::Limit::Time:
        ayrinti += ayar("BetikSureSiniri", "saniye");
        break;
    case PhpRunResult::Limit::Memory:
        ayrinti += ayar("BetikBellekSiniri", "MB");
        break;
    case PhpRunResult::Limit::Output:
        ayrinti += ayar("BetikCiktiSiniri", "MB");
        break;
    case PhpRunResult::Limit::None:
        break;
    }
    // Every password the variables carry is kept out of what the user is shown.
    for (const auto &[ad, deger] : degiskenler)
        if (ad == Parola && !deger.isEmpty())
            ayrinti.replace(deger, QStringLiteral("****"));
    return QStringLiteral("Rapor hazırlanamadı:\n") + ayrinti;
}

void RaporBaslangicDegiskenleri(TRaporDegiskenleri &d)
{
    d.VarEkle(QStringLiteral("sonlandir"), 0);
    d.VarEkle(QStringLiteral("bar_durum"), 13780);
    d.VarEkle(QStringLiteral("bar_max"), 100);
}

void RaporEkraniDegiskenleri(TRaporDegiskenleri &d, const RaporEkraniGirdisi &g)
{
    // Appended only when the screen set it, so when present it is the first of these variables.
    if (g.bordroAlanlari)
        d.VarEkleSTR(QStringLiteral("bordro_alanlari"), *g.bordroAlanlari);
    for (const NesneDegiskeni &n : g.nesneler) {
        if (n.tamsayi)
            d.VarEkle(n.ad, n.sayi);
        else
            d.VarEkleSTR(n.ad, n.metin);
    }
    d.VarEkleBoolean(QStringLiteral("pbargoster"), false);
    kullaniciDegiskenleri(d, g.kullanici);
    ortakDegiskenler(d, g.renkler, g.baglanti);
    // With tumPersonel, gelen is sent empty rather than left out, whatever personelListesi holds.
    d.VarEkleSTR(QStringLiteral("gelen"), g.tumPersonel ? QString() : g.personelListesi);
    d.VarEkle(QStringLiteral("aylik"), g.aylik ? 1 : 0);
    tarihDegiskenleri(d, g.baslangic, g.bitis);
}

void ZamanlanmisRaporDegiskenleri(TRaporDegiskenleri &d, const ZamanlanmisRaporGirdisi &g)
{
    d.VarEkleBoolean(QStringLiteral("pbargoster"), false);
    // The recipient's three values come as tumgruplar, gruptip, userid, an order unlike the
    // screens'. gelen is always empty.
    d.VarEkle(QStringLiteral("tumgruplar"), g.alici.tumgruplar);
    d.VarEkle(QStringLiteral("gruptip"), g.alici.gruptip);
    d.VarEkle(QStringLiteral("userid"), g.alici.userid);
    ortakDegiskenler(d, false, g.baglanti);
    d.VarEkleSTR(QStringLiteral("gelen"), QString());
    tarihDegiskenleri(d, g.baslangic, g.bitis);
}

void HareketRaporuDegiskenleri(TRaporDegiskenleri &d, const HareketRaporuGirdisi &g)
{
    d.VarEkleSTR(QStringLiteral("gelen"), g.gelen);
    d.VarEkleBoolean(QStringLiteral("pbargoster"), false);
    kullaniciDegiskenleri(d, g.kullanici);
    ortakDegiskenler(d, g.renkler, g.baglanti);
    tarihDegiskenleri(d, g.baslangic, g.bitis);
}

// ---------------------------------------------------------------------------------------------
RaporMotoru::RaporMotoru(QObject *parent) : QObject(parent) {}

RaporMotoru::~RaporMotoru() = default; // a run still going is cancelled (its script ended) with its PhpRun

bool RaporMotoru::RunPHP(const QString &dosya, QString *hata)
{
    // ekran true: a successful result also becomes SonRaporCiktisi.
    return baslat(dosya, true, hata);
}

bool RaporMotoru::RunMailPHP(const QString &dosya, QString *hata)
{
    return baslat(dosya, false, hata);
}

void RaporMotoru::iptalEt()
{
    // Set even with no run, so IptalIstendi reads true until the next baslat clears it.
    m_iptal = true;
    if (m_run)
        m_run->cancel();
}

bool RaporMotoru::baslat(const QString &dosya, bool ekran, QString *hata)
{
    const auto reddet = [hata](const QString &neden) {
        if (hata)
            *hata = neden;
        return false;
    };
    // m_run is cleared in the finished handler, so a start during a run, even a cancelled one, is
    // refused until `bitti`.
    if (m_run)
        return reddet(QStringLiteral("Bir rapor hâlâ çalışıyor. Lütfen bitmesini bekleyin."));
    if (!QFileInfo(dosya).isFile())
        return reddet(QStringLiteral("Rapor dosyası bulunamadı: ") + dosya);

    m_iptal = false;
    auto *run = new PhpRun(this);
    run->setProgressClassifier(&IlerlemeSatiriMi);
    connect(run, &PhpRun::progressLine, this, [this](const QByteArray &satir) {
        int konum = 0;
        // DurumGoster is read at each line, so clearing it mid-run silences the lines after; a
        // line without a second field emits nothing.
        if (DurumGoster && !m_iptal && IlerlemeDegeri(satir, &konum))
            emit ilerleme(konum);
    });
    connect(run, &PhpRun::finished, this,
            [this, run, ekran, degiskenler = Degiskenler.liste()](const PhpRun::Result &r) {
                RaporSonucu s;
                // m_iptal outranks success: an iptalEt after the script finished writing still
                // gives Iptal and no text.
                if (r.cancelled || m_iptal) {
                    s.durum = RaporSonucu::Iptal;
                } else if (!r.ok) {
                    s.hata = RaporHatasi(r, degiskenler);
                } else {
                    s.durum = RaporSonucu::Tamam;
                    s.metin = RaporCiktisiMetni(r.output);
                    if (ekran)
                        SonRaporCiktisi = s.metin;
                }
                // deleteLater, since the run is still emitting this signal. m_run is cleared
                // before `bitti`, so a handler of `bitti` can start the next report.
                run->deleteLater();
                m_run = nullptr;
                emit bitti(s);
            });
    QString neden;
    if (!run->start(dosya, Degiskenler.liste(), &neden)) {
        // A run that cannot start is deleted here and never signals.
        delete run;
        return reddet(neden);
    }
    m_run = run;
    return true;
}
