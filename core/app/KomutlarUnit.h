#pragma once
#include "core/GenelAyarUnit.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

class DatasetModel;
class TAnaForm;

// What a command of the main window opens, by command name.
using KomutAcici = std::function<void()>;
using KomutAcicilari = QHash<QString, KomutAcici>;

// The screen-permission flags a command needs, each exactly 1 (empty: no check).
QList<int> KomutYetkileri(const QString &komut);
// The commands bound here: every command of the window except those the window runs itself
// (change user, exit, help, message plans).
QStringList BaglananKomutlar();

// Where the personnel command leads with the module switches: the personnel cards with the
// attendance screens on, else the access-control personnel with that module on, else nowhere.
enum class PersonelDali { PersonelKarti, AccessPersonel, Yok };
PersonelDali PersonelACDali(bool orvanGoster, bool accessKontrol);

// The screens of this build: the code lists, the program settings, the backup, the SQL console,
// the transfer screen (also in cafeteria mode), the personnel cards, the result review
// ("Puantaj Kontrol"), the bulk money entries and the wage raise. A command of a screen that is
// not built has no entry. The personnel command's entry is the personnel card; its
// access-control branch uses the entry of "AC_PersonelAC", which opens the same screen.
KomutAcicilari VarsayilanKomutAcicilari(TAnaForm &anaForm);

// Binds every command to its permission check and its screen. A command without a screen is
// disabled; a refused user gets Yetkisiz and nothing opens.
void KomutlariBagla(TAnaForm &anaForm, const KomutAcicilari &acicilar);
// Creates the start-up forms the commands show and binds the screens of this build.
void KomutlariBagla(TAnaForm &anaForm);

// The start-up instance of the program settings, shown modally and never freed.
inline QPointer<TGenelAyarForm> GenelAyarForm;

namespace KomutlarDetay {
void hataGoster(const QString &metin, QWidget *parent);
}

// Creates a form of the class, lets `hazirla` set it up, shows it modally and frees it, also
// when creating, preparing or showing it fails (the failure is shown as the program shows
// any other). `ornek` holds the form while it lives and is cleared when it goes.
template <class Form>
int FormModalAc(QWidget *parent = nullptr, const std::function<void(Form &)> &hazirla = {},
                QPointer<Form> *ornek = nullptr)
{
    try {
        std::unique_ptr<Form> form(new Form(parent));
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        if (ornek)
            *ornek = form.get();
        if (hazirla)
            hazirla(*form);
        return form->exec();
    } catch (const std::exception &e) {
        KomutlarDetay::hataGoster(QString::fromLocal8Bit(e.what()), parent);
    } catch (...) {
        KomutlarDetay::hataGoster(QStringLiteral("Beklenmeyen bir hata oluştu."), parent);
    }
    return QDialog::Rejected;
}

// The code-list editor over one of the data module's datasets, under the given caption.
int TanimFormAc(DatasetModel &veri, const QString &baslik, QWidget *parent = nullptr);

// Shows a start-up instance modally; it stays for the next time.
int BaslangicFormuAc(QDialog *form);
