#pragma once
#include "platform/ui/FormBase.h"

#include <QString>
#include <array>

class DataGrid;
class DatasetModel;
class DatasetNavigator;
class FieldBinder;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class TYetkiProfilForm;

// "Kullanıcı Ayarları": the program users with their name, new password, mail address and
// program profile, and either full rights on all personnel groups or, per group of one grouping
// column, a group-right profile. The two profile editors open from here.
class TKullaniciForm : public FormBase
{
    Q_OBJECT
public:
    // `baglanti`: the named connection of the program.
    explicit TKullaniciForm(QWidget *parent = nullptr, const QString &baglanti = QStringLiteral("Baglanti"));
    ~TKullaniciForm() override;

    // The titles of the three free code lists (the data module's, when there is one).
    std::array<QString, 3> DigerKodBasliklari;

    DatasetModel *KullaniciTable = nullptr;
    DatasetModel *ProgramYetkiTable = nullptr; // profiles for the program-profile list
    DatasetModel *GrupYetkiTable = nullptr;    // profiles for the group grid
    DatasetModel *GrupTable = nullptr;         // the focused user's groups with a profile each

    DataGrid *KullaniciGrid = nullptr;
    DatasetNavigator *KullaniciNavigator = nullptr;
    QGroupBox *KullaniciGrup = nullptr;
    QLabel *KullaniciAdiLabel = nullptr, *ParolaLabel = nullptr, *MailAdresLabel = nullptr,
           *ProgramYetkisiLabel = nullptr, *YetkiGruplamaTipiLabel = nullptr;
    QLineEdit *KullaniciAdiEdit = nullptr, *ParolaEdit = nullptr, *MailAdresEdit = nullptr;
    QComboBox *ProgramYetkisiEdit = nullptr;
    QCheckBox *GruplaraTamYetkiliBox = nullptr;
    QComboBox *YetkiGruplamaTipiEdit = nullptr;
    DataGrid *GrupGrid = nullptr;
    DatasetNavigator *GrupNavigator = nullptr;
    QPushButton *ProgramYetkiButon = nullptr, *GrupYetkiButon = nullptr;
    FieldBinder *Baglayici = nullptr;

    // Handlers, also for tests.
    // The grouping chosen in the list: written to the user at once, the grid shows its groups.
    void YetkiGruplamaTipiClick();
    // Vazgeç of either navigator: one assignment per user and group is left (the newest).
    void MukerrerleriTemizle(bool grupGridiDe);
    void ProgramYetkiButonClick();
    void GrupYetkiButonClick();

    // Users and group rights being edited are written first; a refusal keeps the form open.
    void done(int sonuc) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    int kullaniciId() const;
    void kullaniciDegisti();
    // Fills the group grid for the grouping shown in the list; `yaz` first writes that grouping
    // to the user.
    void grupGridiDoldur(bool yaz);
    void gruplamaListesiniDoldur();
    void programYetkileriniDoldur();
    void etkinlestir();
    void grupSecildi(const QModelIndex &ilk, const QModelIndex &son);
    // Shows a profile editor and reads the profiles it may have changed again.
    void profilleriDuzenle(TYetkiProfilForm &editor, DatasetModel *profiller);
    void hataGoster(const QString &hata);

    QString m_baglanti;
    bool m_gosterildi = false;
    int m_grupKullanici = -1; // the user whose groups the grid shows
};
