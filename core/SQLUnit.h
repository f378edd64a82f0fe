#pragma once
#include "core/SQLDeposu.h"
#include "platform/ui/FormBase.h"

#include <QPointer>
#include <atomic>
#include <memory>

class BackgroundRunner;
class DataGrid;
class DatasetNavigator;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

// "MySQL İşlemleri": a small database console on a connection of its own. The table list of
// the database at the left; "SQL Sorgu" runs the typed SQL (F9 or "Çalıştır") and shows the
// result grid or the rows affected; "Tablo İşlemleri" shows a table's columns and its rows,
// editable when the table has a one-column key. SQL texts are saved and loaded, result and row
// grids exported; "Veritabanı" points the console at another server or database.
//
// The typed SQL runs in the console's own session (so that SET, USE and a transaction typed in
// one run hold for the next) on a worker that keeps it: the window stays alive, the first rows
// of a long result show while the rest is read, and "Çalıştır" becomes "İptal", which ends the
// statement on the server (KILL QUERY through a second connection).
class TSQLForm : public FormBase
{
    Q_OBJECT
public:
    explicit TSQLForm(QWidget *parent = nullptr);
    ~TSQLForm() override;

    QPushButton *KaydetButon = nullptr;
    QPushButton *CalistirButon = nullptr;
    QPushButton *AcButon = nullptr;
    QPushButton *ExcelButon = nullptr;
    QPushButton *HtmlButon = nullptr;
    QPushButton *TextButon = nullptr;
    QPushButton *XMLButon = nullptr;
    QPushButton *VeritabaniButon = nullptr;
    QLineEdit *VeritabaniEdit = nullptr;
    DataGrid *TabloGrid = nullptr;
    QTabWidget *AnaSayfalar = nullptr;
    QWidget *SorguTab = nullptr;
    QTabWidget *SorguSayfalar = nullptr;
    QWidget *SorguSubTab = nullptr;
    QPlainTextEdit *SQLMemo = nullptr;
    QLineEdit *AlanIsimleriEdit = nullptr;
    QWidget *SonucSubTab = nullptr;
    DataGrid *SonucGrid = nullptr;
    QPlainTextEdit *HataMemo = nullptr;
    QWidget *TabloTab = nullptr;
    QTabWidget *TabloSayfalar = nullptr;
    QWidget *AlanlarSubTab = nullptr;
    DataGrid *AlanGrid = nullptr;
    QWidget *VerilerSubTab = nullptr;
    DataGrid *VeriGrid = nullptr;
    DatasetNavigator *VeriNavigator = nullptr;

    // The connection the console copies when it first shows ("Baglanti", the data module's).
    QString kaynakBaglanti = QStringLiteral("Baglanti");
    SQLDeposu &depo() { return m_depo; }

    // The console's own connection with these values; the table list follows.
    bool Baglan(const DbSettings &ayarlar);

    // The handlers. A typed text runs on the worker; sorguIsleyici() tells when it has ended.
    void CalistirButonClick();
    BackgroundRunner *sorguIsleyici() const { return m_sorguIsleyici; }
    // The result the grid shows (the last query that gave one).
    SQLSonucModeli *sonuc() const { return m_sonuc.get(); }
    void TabloCiftTiklandi(const QString &tablo);
    void KaydetButonClick();
    void AcButonClick();
    void DisaAktar(SQLDisaAktarma tur);
    void VeritabaniButonClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *nesne, QEvent *olay) override;

private:
    void tablolariGoster();
    void dugmeleriAyarla();
    DataGrid *disaAktarilanGrid() const;
    void parcaGeldi(SQLParca &&parca);
    void sonucuGoster();
    void sorguBitti(const SQLSonucu &s);
    void sorguyuDurdur();

    SQLDeposu m_depo;
    BackgroundRunner *m_sorguIsleyici = nullptr; // the typed SQL's session
    BackgroundRunner *m_durdurucu = nullptr;     // KILL QUERY on a second connection
    std::shared_ptr<std::atomic<qint64>> m_baglantiNo = std::make_shared<std::atomic<qint64>>(0);
    std::unique_ptr<SQLSonucModeli> m_sonuc;     // shown
    std::unique_ptr<SQLSonucModeli> m_gelen;     // being read; shown once its fields come
    QString m_alanIsimleriMetni;                 // the field-names box of the run
};

// The start-up instance the SQL console command shows.
inline QPointer<TSQLForm> SQLForm;
