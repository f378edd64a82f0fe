/*
 * Applies a language file's captions to a form and its named descendants, and writes back into the
 * file every caption it does not yet hold. DilDosyasiYukle opens the file into one static slot
 * shared by every function here, translates the main window with section AnaSayfa, and installs a
 * FormBase hook that runs FormDilUygula on later forms with the form's objectName as section.
 * FormDilUygula sets the window title, then agacCevir walks the children depth-first, bilesenCevir
 * picks the text to use by the object's type, and ceviri reads or writes one key. DilDosyasiKapat
 * removes the hook before it drops the file.
 */
#include "core/DilUnit.h"

#include "core/ProgramAyarlariUnit.h"
#include "platform/files/ProgramFolder.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormBase.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBox>
#include <functional>
#include <memory>

namespace {

// Section of the main window. A file without it is refused by DilDosyasiYukle, and FormDilUygula
// compares against it case-insensitively.
const QString kAnaSayfa = QStringLiteral("AnaSayfa");

// A function-local static, so the slot exists from its first use. DilDosyasiYukle fills it and
// DilDosyasiKapat empties it.
std::unique_ptr<IniFile> &dilDosyasi()
{
    static std::unique_ptr<IniFile> dosya;
    return dosya;
}

// One caption: a non-empty text in the file replaces it; otherwise the current caption goes
// into the file (an empty key that would stay empty is left alone, so nothing is rewritten
// for nothing).
void ceviri(IniFile &ini, const QString &bolum, const QString &anahtar, const QString &mevcut,
            const std::function<void(const QString &)> &ata)
{
    // The default is an empty string, so a missing key and a key with an empty value both count as
    // untranslated.
    const QString deger = ini.readString(bolum, anahtar, QString());
    if (!deger.isEmpty()) {
        ata(deger);
        return;
    }
    // A missing key is still written, even with an empty caption, so the key appears in the file
    // for a translator. Only an existing empty key next to an empty caption is skipped.
    if (mevcut.isEmpty() && ini.valueExists(bolum, anahtar))
        return;
    ini.writeString(bolum, anahtar, mevcut);
}

// The "qt_" test is case-sensitive. Besides filtering the walk, this also decides whether a
// button's group counts as named.
bool adliMi(const QObject *o)
{
    const QString ad = o->objectName();
    return !ad.isEmpty() && !ad.startsWith(QLatin1String("qt_"));
}

// The tab widget or tool box that shows `sayfa` as one of its pages (the page sits a few
// levels below it, in the container's own stack or scroll area).
void sayfaCevir(IniFile &ini, const QString &bolum, QWidget *sayfa)
{
    // Looks at most four parents up and stops at the first tab widget or tool box, even if indexOf
    // does not find the page there. An outer container is never tried. For a tab page, level 0 is
    // usually the tab widget's internal stack, and the tab widget is found at level 1.
    QWidget *ust = sayfa->parentWidget();
    for (int seviye = 0; ust && seviye < 4; ++seviye, ust = ust->parentWidget()) {
        if (auto *tab = qobject_cast<QTabWidget *>(ust)) {
            const int i = tab->indexOf(sayfa);
            if (i >= 0)
                ceviri(ini, bolum, sayfa->objectName(), tab->tabText(i),
                       [&](const QString &t) { tab->setTabText(i, t); });
            return;
        }
        if (auto *kutu = qobject_cast<QToolBox *>(ust)) {
            const int i = kutu->indexOf(sayfa);
            if (i >= 0)
                ceviri(ini, bolum, sayfa->objectName(), kutu->itemText(i),
                       [&](const QString &t) { kutu->setItemText(i, t); });
            return;
        }
    }
}

void bilesenCevir(IniFile &ini, const QString &bolum, QObject *o)
{
    const QString ad = o->objectName();
    // QAction, QButtonGroup, DataGrid and QMenu return early, so none of them reaches the page
    // check at the end. Only the widget branches below fall through to sayfaCevir.
    if (auto *eylem = qobject_cast<QAction *>(o)) {
        ceviri(ini, bolum, ad, eylem->text(), [&](const QString &t) { eylem->setText(t); });
        return;
    }
    if (auto *grup = qobject_cast<QButtonGroup *>(o)) {
        for (QAbstractButton *b : grup->buttons()) {
            // The key is the group's name followed by the button's id. For example, group
            // "TurGrup" with a button of id 2 gives "TurGrup2".
            const QString anahtar = ad + QString::number(grup->id(b));
            ceviri(ini, bolum, anahtar, b->text(), [&](const QString &t) { b->setText(t); });
        }
        return;
    }
    if (auto *grid = qobject_cast<DataGrid *>(o)) {
        // Each column is keyed by DataGrid::columnKey, not by the grid's own name.
        for (int i = 0; i < grid->columns().size(); ++i)
            ceviri(ini, bolum, grid->columnKey(i), grid->columns().at(i).caption,
                   [&](const QString &t) { grid->setColumnCaption(i, t); });
        return;
    }
    if (auto *menu = qobject_cast<QMenu *>(o)) {
        ceviri(ini, bolum, ad, menu->title(), [&](const QString &t) { menu->setTitle(t); });
        return;
    }
    if (auto *etiket = qobject_cast<QLabel *>(o)) {
        ceviri(ini, bolum, ad, etiket->text(), [&](const QString &t) { etiket->setText(t); });
    } else if (auto *dugme = qobject_cast<QAbstractButton *>(o)) {
        // The items of a named radio group are translated through the group.
        if (!(dugme->group() && adliMi(dugme->group())))
            ceviri(ini, bolum, ad, dugme->text(), [&](const QString &t) { dugme->setText(t); });
    } else if (auto *kutu = qobject_cast<QGroupBox *>(o)) {
        ceviri(ini, bolum, ad, kutu->title(), [&](const QString &t) { kutu->setTitle(t); });
    } else if (auto *liste = qobject_cast<QComboBox *>(o)) {
        for (int i = 0; i < liste->count(); ++i) {
            bool sayi = false;
            const int deger = liste->itemData(i).toInt(&sayi);
            // For example, box "KartNoBox" with item data 5 gives "KartNoBox5". An item whose data
            // is not an integer uses its index, so index 3 gives "KartNoBox3".
            const QString anahtar = ad + QString::number(sayi ? deger : i);
            ceviri(ini, bolum, anahtar, liste->itemText(i), [&](const QString &t) { liste->setItemText(i, t); });
        }
    } else if (auto *izgara = qobject_cast<QAbstractItemView *>(o)) {
        // Only columns that the property names and the model has are handled. Empty names in the
        // list are skipped.
        const QStringList sutunlar = izgara->property("sutunAdlari").toStringList();
        if (QAbstractItemModel *model = izgara->model()) {
            for (int c = 0; c < sutunlar.size() && c < model->columnCount(); ++c) {
                if (sutunlar[c].isEmpty())
                    continue;
                ceviri(ini, bolum, sutunlar[c], model->headerData(c, Qt::Horizontal).toString(),
                       [&](const QString &t) { model->setHeaderData(c, Qt::Horizontal, t); });
            }
        }
    }
    // Any named widget that reached here is also checked as a possible tab or tool-box page.
    if (auto *w = qobject_cast<QWidget *>(o))
        sayfaCevir(ini, bolum, w);
}

// Widgets whose children are their own inner parts (a tab bar's scroll buttons, a grid's
// headers, a combo box's list), not components of the form.
bool icParcali(const QObject *o)
{
    // Only the children are skipped. The object itself is still translated, because agacCevir
    // calls bilesenCevir before this test.
    return qobject_cast<const QTabBar *>(o) || qobject_cast<const QAbstractItemView *>(o) ||
           qobject_cast<const DataGrid *>(o) || qobject_cast<const QComboBox *>(o) ||
           qobject_cast<const QAbstractSpinBox *>(o) || qobject_cast<const QLineEdit *>(o);
}

// Every descendant in creation order, stopping at child dialogs (forms of their own).
void agacCevir(IniFile &ini, const QString &bolum, QObject *ebeveyn)
{
    const QObjectList cocuklar = ebeveyn->children();
    for (QObject *o : cocuklar) {
        if (qobject_cast<QDialog *>(o))
            continue;
        // An unnamed object is not translated, but its children are still walked, so named widgets
        // inside unnamed containers are reached.
        if (adliMi(o))
            bilesenCevir(ini, bolum, o);
        if (!icParcali(o))
            agacCevir(ini, bolum, o);
    }
}

} // namespace

IniFile *DilDosyasi()
{
    return dilDosyasi().get();
}

void FormDilUygula(QWidget *form, const QString &bolum)
{
    IniFile *ini = DilDosyasi();
    // With no file loaded, a null form or an empty section, nothing is read or written. Through
    // the hook, this means a form without an objectName is never translated.
    if (!ini || !form || bolum.isEmpty())
        return;
    // The main window's caption is never taken from the file.
    if (bolum.compare(kAnaSayfa, Qt::CaseInsensitive) != 0)
        ceviri(*ini, bolum, QStringLiteral("FormCaption"), form->windowTitle(),
               [&](const QString &t) { form->setWindowTitle(t); });
    agacCevir(*ini, bolum, form);
}

bool DilDosyasiYukle(QWidget *anaForm)
{
    // Closing first means that any early false below leaves no file open and DilDosyasiYuklu
    // false.
    DilDosyasiKapat();
    const QString dil = ProgramAyarlari.Dil.trimmed();
    if (dil.isEmpty())
        return false;
    // The folder is ProgramKlasoru when it is set, otherwise ProgramFolder::path(). For example,
    // Dil "English" gives "Dosyalar\English.ini" under that folder.
    const QString yol = ProgramFolder::resolve(
        ProgramAyarlari.ProgramKlasoru.isEmpty() ? ProgramFolder::path() : ProgramAyarlari.ProgramKlasoru,
        QStringLiteral("Dosyalar\\") + dil + QStringLiteral(".ini"));
    if (!QFileInfo(yol).isFile())
        return false;
    auto dosya = std::make_unique<IniFile>(yol);
    // Without AnaSayfa, the opened file is dropped before it reaches the slot, so no caption is
    // written to it.
    if (!dosya->sectionExists(kAnaSayfa))
        return false;
    // Stored before FormDilUygula runs, because FormDilUygula reaches the file only through
    // DilDosyasi().
    dilDosyasi() = std::move(dosya);
    ProgramAyarlari.DilDosyasiYuklu = true;
    FormDilUygula(anaForm, kAnaSayfa);
    // The hook checks DilDosyasiYuklu each time it is called, not only when it is installed.
    FormBase::setCevirici([](QWidget *form) {
        if (ProgramAyarlari.DilDosyasiYuklu)
            FormDilUygula(form, form->objectName());
    });
    return true;
}

void DilDosyasiKapat()
{
    FormBase::setCevirici(nullptr);
    dilDosyasi().reset();
    ProgramAyarlari.DilDosyasiYuklu = false;
}
