#pragma once
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/GridExport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// The export kinds of the SQL console's grids.
enum class SQLDisaAktarma { Excel, Html, Text, Xml };

// The SQL console's answer to a typed text.
struct SQLSonucu {
    bool bos = false;   // a blank text: nothing was done
    bool sorgu = false; // SELECT or SHOW: the result is in the query dataset
    bool basarili = false;
    int sayi = 0;  // rows listed or rows affected
    QString mesaj; // the line of the error memo
};

// The store of the SQL console ("MySQL İşlemleri"): a connection of its own, the table list,
// a table's columns and rows, typed SQL. Widget-free: the screen binds its grids to the datasets.
class SQLDeposu
{
public:
    explicit SQLDeposu(const QString &baglantiAdi = QStringLiteral("TabloData"));
    ~SQLDeposu();

    // Closes the own connection and opens it with these values; the table list follows.
    bool Baglan(const DbSettings &ayarlar, QString *hata = nullptr);
    void Kapat();
    bool bagliMi() const;
    QSqlDatabase db() const;
    QString veritabani() const;

    // The table list ("Show Tables"), in the column "Tables_in_" + database name.
    DatasetModel &TabloListesi() { return *m_tablolar; }
    QString TabloListesiAlani() const;
    bool TablolariAc(QString *hata = nullptr);

    // A table's columns ("show fields from"), captioned "Alan Adı", "Tipi", "Null", "Anahtar",
    // "Varsayılan", "Ekstra", and its rows ("select * from"). The rows are editable when the table
    // has a primary key of one column, read-only otherwise.
    DatasetModel &AlanListesi() { return *m_alanlar; }
    DatasetModel &TabloVerileri() { return *m_veriler; }
    static QStringList AlanListesiBasliklari();
    bool TabloAc(const QString &tablo, QString *hata = nullptr);

    // Runs a typed text. A SELECT or SHOW opens the query dataset (which is replaced only when
    // the query succeeded, so a failure leaves the previous result); anything else is executed
    // statement by statement and answers the rows affected.
    SQLSonucu Calistir(const QString &metin);
    DatasetModel &Sorgu() { return *m_sorgu; }

    // The first word of the text (split at blanks, tabs and line breaks), upper-cased, is SELECT
    // or SHOW.
    static bool SorguMu(const QString &metin);
    // Captions of a result: the field-names box split at ",", one per column in order; the
    // remaining columns keep their field names.
    static QStringList SonucBasliklari(const QString &alanIsimleri, const QStringList &alanlar);

    // The name a saved SQL text gets: ".txt" appended with the first filter, ".sql" with the
    // second, whatever the chosen name ends with.
    static QString KayitDosyaAdi(const QString &secilen, int filtre);
    // The filter of the SQL text dialogs and of each export.
    static QString KayitFiltresi();
    static QString DisaAktarmaFiltresi(SQLDisaAktarma tur);
    // The export's file name: the kind's extension added when the chosen name lacks it.
    static QString DisaAktarmaDosyaAdi(const QString &secilen, SQLDisaAktarma tur);
    // The grid export's format for a kind.
    static GridExport::Format DisaAktarmaBicimi(SQLDisaAktarma tur);

private:
    std::unique_ptr<DatasetModel> yeniVeriKumesi(const QString &ad, const QString &sql) const;

    QString m_baglanti;
    std::unique_ptr<DatasetModel> m_tablolar, m_alanlar, m_veriler, m_sorgu;
    // The result before the last one: kept until the next query, so that a grid still bound to
    // it never sees it go.
    std::unique_ptr<DatasetModel> m_onceki;
};

// The chooser's database list: "Show Databases" on a connection to the chosen server.
bool VeritabanlariListele(QSqlDatabase db, QStringList *veritabanlari, QString *hata = nullptr);
