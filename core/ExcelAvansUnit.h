#pragma once
#include "core/ExcelAvansDeposu.h"
#include "platform/ui/BackgroundRunner.h"
#include "platform/ui/FormBase.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QStringList>
#include <memory>

class DataGrid;
class DateEdit;
class LogView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The rows of the loaded sheet as the grid shows them: columns A..J, then the hidden marker
// column (`v_isaret_sutun`, "1" for a heading row). Heading rows are the rows above the start
// row; marked columns are the ones in use.
class ExcelSatirModeli : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setSatirlar(QList<ExcelAvansDeposu::Satir> satirlar);
    const QList<ExcelAvansDeposu::Satir> &satirlar() const { return m_satirlar; }
    void setBaslangic(int baslangicSatir);
    void setAktifSutunlar(const QList<int> &sutunlar);
    // The captions of A..J.
    void setBasliklar(const QStringList &basliklar);
    bool baslikMi(int satir) const { return satir < m_baslangic - 1; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ExcelAvansDeposu::Satir> m_satirlar;
    int m_baslangic = 2;
    QList<int> m_aktif;
    QStringList m_basliklar;
};

// "Excelden Avans-Kesinti Aktarma" / "Excelden Prim-Ek Kazanç Aktarma": money entries of many
// persons from the first worksheet of a workbook (.xls or .xlsx), by the columns the user says
// hold the card (or registry) number, the date and the amount. The caller sets the public
// fields, then shows it. The settings stay locked until "Ayarları Değiştir"; "Aktar" works
// while they are locked. Every sheet row passed over is listed with its reason.
class TExcelAvansForm : public FormBase
{
    Q_OBJECT
public:
    explicit TExcelAvansForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));
    ~TExcelAvansForm() override;

    // Set by the caller before showing.
    QDate AktarimTarihi;
    qint64 BordroAlaniID = 0;
    QString AciklamaMetni;
    QString YetkiAlani = QStringLiteral("AvansMudahale"); // or "PrimMudahale"
    QString TabloAdi = QStringLiteral("PersonelKesintiler");
    int Tur = 1; // 1 deductions, 2 extra incomes

    QLabel *DosyaLabel, *KartNoLabel, *SicilNoLabel, *TarihLabel, *UcretLabel, *BaslangicLabel, *AktarimTarihLabel,
        *UyariLabel, *SonucLabel;
    QLineEdit *DosyaAdiEdit;
    QPushButton *DegistirButon, *KaydetButon, *IptalButon, *AktarButon, *AyarButon;
    QComboBox *KartNoBox, *SicilNoBox, *TarihBox, *UcretBox;
    QGroupBox *AyarGrup, *EslestirmeBox;
    QRadioButton *KartNoRadio, *SicilNoRadio;
    QCheckBox *TarihDosyaBox, *SilBox;
    QSpinBox *BaslangicEdit;
    DateEdit *TarihEdit;
    QWidget *UyariPanel;
    QProgressBar *DurumBar;
    ExcelSatirModeli *v_Excel;
    DataGrid *ExcelGrid;
    LogView *AtlananMemo;
    BackgroundRunner *Runner;

    // The steps of showing the screen: settings, controls, lock, load (run once by the first
    // show; tests may call it before).
    void EkraniHazirla();
    // Handlers, also for tests. A load asked for by the user says a missing workbook in a
    // message; the one of the opening says it in the screen.
    void ExceldenAl(bool acilis = false);
    void DegistirButonClick();
    void KaydetButonClick();
    void IptalButonClick();
    void AyarButonClick();
    void AktarButonClick();
    void BaslangicEditChange();
    void EslestirmeDegisti();
    void TarihDosyaDegisti();
    void SutunSecildi();

    const ExcelAvansDeposu::Ayarlar &ayarlar() const { return m_ayar; }
    bool kilitli() const { return m_kilitli; }
    ExcelAvansDeposu::Sonuc sonSonuc() const { return m_sonuc; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void NesneleriDuzenle();
    void TabloDuzenle();
    void AktifPasif(bool acik);
    void BoxListeHazirla(int sutun, int satir, const QString &metin);
    void basliklariYenile();
    void kilitle();
    void panelGoster(bool goster);
    void tarihGorunumu();
    void isBitti(const BackgroundRunner::Result &sonuc);
    QString yetkiKosulu() const;

    QString m_baglanti;
    ExcelAvansDeposu::Ayarlar m_ayar, m_yedek;
    ExcelAvansDeposu::Sonuc m_sonuc;
    bool m_kilitli = true;
    bool m_hazir = false;
    bool m_kuruluyor = false;
    struct Calisma;
    std::unique_ptr<Calisma> m_calisma;
};
