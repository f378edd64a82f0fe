#pragma once
// The per-group terminal filters of the import engine: for the filter kind of the settings
// table (TransferCihazFiltreTip: 0 off, 1 work group, 2 company, 3 department, 4 section, 5-7
// code lists 1-3) each group has one row of transfer_cihaz_filtre per terminal, and its persons
// may punch only on the terminals whose Aktar is 1.
#include <QList>
#include <QSqlDatabase>
#include <QString>

struct FiltreGrubu {
    qint64 ID = 0;
    QString Adi;
};

struct CihazFiltreSatiri {
    qint64 id = 0;
    qint64 CihazNo = 0;
    QString CihazAdi; // Adi of the terminal in cihazlar ("" when no such terminal)
    bool Aktar = false;
};

class TransferCihazFiltreDeposu
{
public:
    explicit TransferCihazFiltreDeposu(QSqlDatabase db) : m_db(db) {}

    // The radio caption and the name column's caption of a filter kind (0-7).
    static QString TipBasligi(int tip);
    static QString SutunBasligi(int tip);
    // The statement of the kind's group list (ID and the name field), "" for kind 0, and the
    // name field.
    static QString GrupSql(int tip);
    static QString GrupAdSutunu(int tip);
    // The statement of one group's rows (id, CihazNo, Aktar): binds the kind, then the group.
    static QString SatirSql();

    // The kind stored in genel_ayarlar (0 when the row is missing).
    bool FiltreTipi(int *tip, QString *hata = nullptr);
    // Stores the kind (adds the settings row when it is missing).
    bool FiltreTipiKaydet(int tip, QString *hata = nullptr);

    // The groups of the kind's list, by id (none for kind 0).
    bool Gruplar(int tip, QList<FiltreGrubu> *gruplar, QString *hata = nullptr);

    // Makes the group's rows complete: one row per terminal of cihazlar; a terminal without one
    // gets a row with Aktar 0, a terminal with several keeps its oldest.
    bool GrubuTamamla(int tip, qint64 grupId, QString *hata = nullptr);
    // The group's rows ordered by terminal, then id.
    bool Satirlar(int tip, qint64 grupId, QList<CihazFiltreSatiri> *satirlar, QString *hata = nullptr);

    // Aktar of one row.
    bool AktarYaz(qint64 id, bool aktar, QString *hata = nullptr);
    enum class Toplu { Sec, Kaldir, Ters };
    // Aktar of the given rows at once: all set, all cleared or each inverted.
    bool AktarTopluYaz(const QList<qint64> &idler, Toplu islem, QString *hata = nullptr);

private:
    QSqlDatabase m_db;
};
