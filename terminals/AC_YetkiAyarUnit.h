#pragma once
#include "platform/ui/FormBase.h"

#include <array>

class DataGrid;
class DatasetModel;
class DatasetNavigator;
class FieldBinder;
class QCheckBox;
class QComboBox;
class QTabWidget;

// "Grup Geçiş Yetkileri Ayarları": the personnel groups of the configured grouping; for the
// focused group one pass permission per door terminal, each with a day profile per weekday and
// "Her zaman geçiş izni ver"; on the second tab the day profiles and their time windows.
class TAC_YetkiAyarForm : public FormBase
{
    Q_OBJECT
public:
    // `grupTipi` -1 reads [AccessKontrol] AccessGrupTipi.
    explicit TAC_YetkiAyarForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"),
                               int grupTipi = -1);
    ~TAC_YetkiAyarForm() override;

    int grupTipi() const { return m_grupTipi; }

    QTabWidget *Sayfalar = nullptr;
    QWidget *YetkiSayfa = nullptr, *GunSayfa = nullptr;
    DataGrid *GrupGrid = nullptr;
    DataGrid *YetkiGrid = nullptr;
    DatasetNavigator *YetkiNavigator = nullptr;
    std::array<QComboBox *, 7> GunEditleri{}; // Pazartesi .. Pazar
    QCheckBox *TamYetkiliBox = nullptr;
    DataGrid *GunGrid = nullptr, *GunDetayGrid = nullptr;
    DatasetNavigator *GunNavigator = nullptr, *GunDetayNavigator = nullptr;

    DatasetModel *gruplar() const { return m_gruplar; }
    DatasetModel *yetkiler() const { return m_yetkiler; }
    DatasetModel *gunler() const { return m_gunler; }
    DatasetModel *gunDetaylari() const { return m_gunDetay; }

    void done(int sonuc) override;

public slots:
    // Lists (and completes) the permissions of the focused group.
    void GrupDegisti();

private:
    void gunListeleriniDoldur();

    int m_grupTipi = 3;
    DatasetModel *m_gruplar = nullptr, *m_yetkiler = nullptr, *m_cihazlar = nullptr, *m_gunler = nullptr,
                 *m_gunDetay = nullptr;
    FieldBinder *m_baglayici = nullptr;
    qint64 m_grup = -1;
};
