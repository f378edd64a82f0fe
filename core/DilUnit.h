#pragma once
#include <QString>

class IniFile;
class QWidget;

// Captions of the main program from a language file: Dosyalar\<Dil>.ini, one section per form
// (named by the form's objectName; the main window uses "AnaSayfa"), key "FormCaption" for
// the form's caption and one key per named component. A caption the file does not hold yet
// (missing or empty) is written into it with the caption the form has, so running each screen
// once yields a complete file to translate.
//
// Components and the text they take, found among the form's descendants in creation order
// (a child dialog is a form of its own and is left out):
//   QAction (menu items, bar buttons, navigation items)  text
//   QMenu (sub-menus)                                    title
//   QLabel, QAbstractButton, QGroupBox                   text / title
//   a page of a QTabWidget or QToolBox                   its tab or page text
//   QButtonGroup (radio group)      key name + button id, the button's text (per item)
//   QComboBox (image combo box)     key name + item value (the item's integer data, else its
//                                   index), the item's text (per item)
//   DataGrid: one key per column of its description (DataGrid::columnKey, by default the grid's
//   name followed by the field), the column's caption.
//   QAbstractItemView with the dynamic property "sutunAdlari" (a QStringList naming each
//   column) gives one key per named column for the header caption.
// Objects without a name, or with Qt's own "qt_" names, are not translated.

// The open language file (null until loaded). Screens read their own label sections from it.
IniFile *DilDosyasi();

// Opens Dosyalar\<ProgramAyarlari.Dil>.ini; when it has a section AnaSayfa, translates the main
// window with that section, installs the translation of every form created from now on (the
// FormBase hook) and answers true. Otherwise answers false and nothing is translated or
// written. Sets ProgramAyarlari.DilDosyasiYuklu to the answer.
bool DilDosyasiYukle(QWidget *anaForm);

// Translates one form with a section of the open language file.
void FormDilUygula(QWidget *form, const QString &bolum);

// Closes the language file and removes the hook (for a program that reloads its settings).
void DilDosyasiKapat();
