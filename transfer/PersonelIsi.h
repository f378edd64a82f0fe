#pragma once
#include <QString>
#include <array>
#include <vector>

// The input of one personnel job of the transfer program (send users to terminals, delete
// them, or bind a short message to them). The settings window fills it before it shows the
// terminal-selection window; every worker of the run reads it and none writes it.
namespace rl {

// One template of a terminal user (`cihaz_parmakizi`).
struct TParmakiziItem {
    qint64 PersonelID = 0; // cihaz_parmakizi.PersonelID
    quint8 ParmakNo = 0;   // fingers below 50, face 50..59
    QString Parmakizi;     // the template text as stored
    int PersonelIndex = 0; // position of the owning person in PersonelIsListesi
    quint8 ParmakTip = 0;  // 1 algorithm 9, 2 algorithm 10, 3 face, 6 FP_CLOCK finger
};

// One person of a job.
struct PersonelIsKaydi {
    static constexpr int MaxSablon = 101;
    static constexpr int MaxIsim = 30;
    static constexpr int MaxSifre = 10;
    static constexpr int YuzSlotu = 50;

    qint64 PersonelNo = 0;                  // terminal user number (message jobs: the card number)
    qint64 KartNo = 0;                      // 0 when the card is not a number
    QString Isim;                           // at most 30 characters
    QString Sifre;                          // at most 10 characters; "0" is kept as empty
    int Yetki = 0;                          // 0 Kullanıcı, 1 Kayıtçı, 2 Yetkili, 3 Supervisor
    bool Etkin = true;                      // false for a banned user (IzinDurum 2)
    std::array<int, MaxSablon> SablonIndex; // indexes into SablonListesi of the non-face templates
    int YuzIndex = -1;                      // index of the face template, -1 when none
    int SablonSayisi = 0;                   // used entries of SablonIndex
    int GrupNo = 1;                         // access group

    PersonelIsKaydi() { SablonIndex.fill(-1); }

    // Name and password as the terminal takes them: cut to their widths, "0" as no password.
    void setIsim(const QString &isim) { Isim = isim.left(MaxIsim); }
    void setSifre(const QString &sifre);
};

using PersonelIsListesi = std::vector<PersonelIsKaydi>;
using SablonListesi = std::vector<TParmakiziItem>;

// A message job's message.
struct MesajAyarlari {
    QString Metin;
    QString Baslangic;       // start of display, "yyyy-mm-dd hh:mm:ss"
    int AktifDakika = 60;    // minutes the message stays active
    int GosterimSaniye = 30; // display seconds (the terminals are not told)
};

// Everything a run reads.
struct PersonelIsGirdisi {
    PersonelIsListesi Personeller;
    SablonListesi Sablonlar; // shared by every person of the run
    int PersonelSayisi = 0;  // base of the progress percentage
    MesajAyarlari Mesaj;     // message jobs only

    // Appends a person (its PersonelIndex is the position it gets) and counts it.
    int PersonelEkle(const PersonelIsKaydi &kayit);
    // Appends a template of the person at `personelIndex`: slot 50 becomes its face, any other
    // slot takes its next template index. False (nothing added) for a person that does not
    // exist or whose template indexes are all used.
    bool SablonEkle(int personelIndex, TParmakiziItem sablon);
};

} // namespace rl
