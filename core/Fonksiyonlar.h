#pragma once
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>

// Shared conversion and text routines of the main program: dates and times to and from the
// texts that go into SQL, minutes since midnight, numbers with a decimal point, splitting a
// text at a separator, the table-existence test, the process list and the program's version.

// Day 0 of the old date scale: a date-time whose date could not be read carries this date.
inline QDate SifirTarih()
{
    return QDate(1899, 12, 30);
}

// "yyyy-mm-dd"; the time part is ignored. An invalid date gives "0000-00-00".
QString TarihSQL(const QDate &tarih);
QString TarihSQL(const QDateTime &tarih);
// The same as TarihSQL (the transfer-file reader calls this copy).
QString TarihSQL2(const QDate &tarih);
QString TarihSQL2(const QDateTime &tarih);
// The date of "yyyy-mm-dd" (pieces split at "-"); invalid when the pieces are not a date.
QDate SQLTarih(const QString &metin);

// "HH:mm:ss" on the 24-hour clock.
QString SaatSTR(const QTime &saat);
QString SaatSTR(const QDateTime &saat);
// "hh:mm" or "hh:mm:ss" read with ':' as separator; midnight when the text is not a time.
QTime SaatCevir(const QString &metin);
// hours * 60 + minutes; seconds are dropped.
int ZamanDakika(const QTime &saat);
int ZamanDakika(const QDateTime &saat);
// 0 for an empty text, else the text read as a time of day (midnight when unreadable) in minutes.
int SaatSTRDakika(const QString &metin);
// "hh:mm:ss" of a count of seconds (a TIME column's value); no wrap at a day.
QString SaniyeSaatSTR(int saniye);
// "hh:mm" of a count of minutes; three digits of hours from 100 hours on; no wrap at a day.
QString DakikaSaatSTR(int dakika);
// "hh:mm" of a span given in days: the hours of the fractional day and the minutes.
QString SureSTR(double gun);
// The date read with the pattern's order of y, m and d and the separator (day 0 when
// unreadable) plus the time read with ':' (midnight when unreadable).
QDateTime TarihSaatBirlestir(const QString &tarih, const QString &saat, const QString &tarihBicimi, QChar ayirici);
// Same, also telling which halves could be read.
QDateTime TarihSaatBirlestir(const QString &tarih, const QString &saat, const QString &tarihBicimi, QChar ayirici,
                             bool *tarihOkundu, bool *saatOkundu);

// Shortest general text of a number (up to 15 significant digits), '.' as decimal separator.
QString NoktaliSayi(double sayi);
// Fixed-point text with the given decimals, '.' as decimal separator, no grouping.
QString FormatliSayi(int basamak, double sayi);

// The 0-based piece of a text cut at the separator the way a string list takes multi-line
// text (line breaks split too, a trailing break gives no empty last piece); "" out of range.
QString Parcala(const QString &metin, const QString &ayirici, int index);
QString Parcala2(const QString &metin, const QString &ayirici1, const QString &ayirici2, int index);
int ParcaSayisi(const QString &metin, const QString &ayirici);
// All pieces at once (what the three routines above index into).
QStringList Parcalar(const QString &metin, const QString &ayirici);
// The lines of a text as a string list takes it: breaks at CR, LF or CR LF, no empty line after
// a final break.
QStringList Satirlar(const QString &metin);

// True when "Show tables" of the connection lists the name, compared without regard to case.
bool TabloVarmi(QSqlDatabase db, const QString &tablo);
// The same on the data module's connection (false when there is no data module).
bool TabloVarmi(const QString &tablo);

// Appends the executable file name of every running process (full names, not the short
// kernel names).
void ProsesListesi(QStringList &liste);
// True when a running process has that executable file name (case-insensitive; a name given
// with ".exe" also matches the program without it).
bool ProgramCalisiyormu(const QString &dosyaAdi);
// "FileVersion"/"ProductVersion" and "FileDescription" of the program's own file, from the
// build; "" for any other file or value name.
QString VersiyonBilgisiAl(const QString &dosyaAdi, const QString &degerAdi);

// Parses one saved terminal log line of the fixed formats 0-3 (other formats and lines of 10
// characters or fewer leave the outputs as they were). Always answers true; `cozuldu` tells
// whether the line was parsed with a readable date and time.
bool HareketSatiriCoz(const QString &satir, int format, const QString &girisSTR, const QString &cikisSTR,
                      QString &terminalNo, QDateTime &tarihSaat, QString &nedenKodu, QString &saat, QString &tarih,
                      QString &yon, QString &kartNo, bool *cozuldu = nullptr);

// Integer of a text, the default when the text is not a number (leading/trailing blanks allowed).
int StrToIntDef(const QString &metin, int varsayilan);
