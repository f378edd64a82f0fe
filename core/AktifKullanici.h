#pragma once
#include <QList>
#include <QString>
#include <array>

// The id list text that goes after "in": each id in single quotes, separated by commas, in
// parentheses; "('')" when there is none, so that it matches nothing and never fails as SQL.
// Built from integers only.
inline QString TirnakliIdListesi(const QList<qint64> &idler)
{
    if (idler.isEmpty())
        return QStringLiteral("('')");
    QString s = QStringLiteral("(");
    for (int i = 0; i < idler.size(); ++i) {
        if (i)
            s += QLatin1Char(',');
        s += QLatin1Char('\'') + QString::number(idler[i]) + QLatin1Char('\'');
    }
    return s + QLatin1Char(')');
}

// The state of the logged-in user that every screen of the main program reads. Only the login
// writes it; a change of user resets it whole before the new user's values are set.
struct TAktifKullanici {
    int AktifKullaniciID = 0;
    QString AktifKullaniciAdi;            // at most 30 characters
    quint8 AktifGruplaraTamYetkili = 0;   // non-zero: rights on every personnel group
    quint8 AktifYetkiGruplamaTipi = 0;    // 1 Kurum .. 7 HesapGrupKodu
    // Index 0 full rights, 1..31 the screen columns of the profile, 32..58 only with all others.
    // A screen is allowed when its byte is exactly 1.
    std::array<quint8, 59> ProgramYetkileri{};

    // The allowed-group lists as SQL list texts ("('3','7')", "('')" when none), and the same
    // ids as integers for callers that build their SQL from numbers.
    struct GrupListesi {
        QString sql = QStringLiteral("('')");
        QList<qint64> idler;
        static GrupListesi olustur(const QList<qint64> &idler) { return {TirnakliIdListesi(idler), idler}; }
    };
    GrupListesi PersonelGorGruplari, HareketGorGruplari, IzinGorGruplari, UcretGorGruplari, AvansGorGruplari,
        PrimGorGruplari, PersonelGeriAlGruplari, BordroHesapGruplari, OzelPlanGorGruplari;
    QString PersonelFiltreSQL;
    int TransferCihazFiltreTip = 0;

    // Forgets everything of the user (a change of user starts from here).
    void sifirla() { *this = TAktifKullanici(); }

    bool yetkili(int index) const { return index >= 0 && index < 59 && ProgramYetkileri[index] == 1; }
};

// The one logged-in user of the program.
inline TAktifKullanici AktifKullanici;
