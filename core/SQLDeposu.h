#pragma once
#include "platform/db/Database.h"
#include "platform/db/DatasetModel.h"
#include "platform/ui/GridExport.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <atomic>
#include <functional>
#include <memory>

// The export kinds of the SQL console's grids.
enum class SQLDisaAktarma { Excel, Html, Text, Xml };

// The SQL console's answer to a typed text.
struct SQLSonucu {
    bool bos = false;   // a blank text: nothing was done
    bool sorgu = false; // SELECT or SHOW: the result came in parts (SQLParca)
    bool basarili = false;
    bool iptal = false; // ended by İptal
    int sayi = 0;  // rows listed or rows affected
    QString mesaj; // the line of the error memo
};

// A part of a typed query's result as it is read: the first part names the fields (and their
// types), every part brings the rows read since the one before.
struct SQLParca {
    QStringList alanlar; // only in the first part
    QList<int> turler;   // QMetaType ids of the fields, with them
    QVector<QVector<QVariant>> satirlar;
};
using SQLParcaAlici = std::function<void(SQLParca &&)>;

// The rows of a typed query as the result grid shows them: fields and rows handed over in parts
// by the worker that reads them (see SQLDeposu::Calistir).
class SQLSonucModeli : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void parcaEkle(SQLParca &&parca);
    QStringList alanlar() const { return m_alanlar; }
    QList<int> turler() const { return m_turler; }
    QVariant deger(int satir, int sutun) const { return m_satirlar.value(satir).value(sutun); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_alanlar;
    QList<int> m_turler;
    QVector<QVector<QVariant>> m_satirlar;
};

// The store of the SQL console ("MySQL İşlemleri"): a connection of its own with the table list
// and a table's columns and rows; typed SQL, which runs in the console's session on a worker
// (Calistir). Widget-free: the screen binds its grids to the datasets and the result model.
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

    // Runs a typed text on `db`, the console's session (on the worker that owns it). A SELECT or
    // SHOW hands its fields and rows to `alici` in parts as they are read, so that the first rows
    // show at once; anything else is executed statement by statement and answers the rows
    // affected. `baglantiNo` gets the session's id on the server before anything runs, so that
    // İptal can end the statement there (SorguyuDurdur); `dur` is İptal's flag.
    static SQLSonucu Calistir(QSqlDatabase db, const QString &metin, const SQLParcaAlici &alici,
                              const std::atomic<bool> *dur = nullptr, std::atomic<qint64> *baglantiNo = nullptr);
    // Ends the statement that the session `baglantiNo` runs: "KILL QUERY" on another connection
    // `db` of the same user. A session that runs nothing (or is gone) is left alone.
    static bool SorguyuDurdur(QSqlDatabase db, qint64 baglantiNo, QString *hata = nullptr);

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
    std::unique_ptr<DatasetModel> m_tablolar, m_alanlar, m_veriler;
};

// The chooser's database list: "Show Databases" on a connection to the chosen server.
bool VeritabanlariListele(QSqlDatabase db, QStringList *veritabanlari, QString *hata = nullptr);
