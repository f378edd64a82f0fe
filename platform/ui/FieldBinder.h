#pragma once
// Editors that show and change the fields of a dataset's current row, as the data-aware editors
// of the program's forms do:
//
//   auto *b = new FieldBinder(this);
//   b->setDataset(&Datalar->PersonelTable);
//   b->bind(KartNoEdit, "KartNo");              // QLineEdit: the text
//   b->bindTime(GirisSaatEdit, "GirisSaat");    // "HH:mm" typed, "HH:mm:00" stored, blank = NULL
//   b->bindNumber(AylikEdit, "AylikUcreti", 2); // "29.650,00"; typed as NumberText reads it
//   b->bind(KurumEdit, "Kurum");                // QComboBox: the item's data (none = NULL)
//   b->bind(SaatlikBox, "GunIciIzin");          // QCheckBox: 1 / 0
//   b->bind(GirisTarihiEdit, "GirisTarihi");    // DateEdit: "yyyy-MM-dd", blank = NULL
//   b->setEditable(KurumEdit, false);           // from the rights
//
// What the user changes goes into the current row at once; the dataset writes the row when it
// is left or posted (the navigator's Kaydet). An editor is enabled only while it is editable,
// a row is current and the dataset is not read-only. A value typed over an empty field that
// leaves it empty changes nothing. A text editor takes no more than its column holds (the
// dataset's columnLimit()): what would go beyond is refused whole, with a tip that says why.
#include "platform/db/ColumnLimits.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

class DatasetModel;
class DateEdit;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

class FieldBinder : public QObject
{
    Q_OBJECT
public:
    explicit FieldBinder(QObject *parent = nullptr);

    void setDataset(DatasetModel *dataset);
    DatasetModel *dataset() const { return m_dataset; }

    void bind(QLineEdit *edit, const QString &field);
    // A time of day in a box masked "99:99": a half-typed time is not stored, and the box shows
    // the stored time again when it is left.
    void bindTime(QLineEdit *edit, const QString &field);
    // An amount or decimal number as NumberText shows and reads it ("29.650,00"), stored as text
    // with a decimal point and `decimals` digits; `negative` for a field that takes deductions. A
    // text that is no number (or could be two) is refused with a message when the box is left,
    // and the row keeps the value it had before the typing began; a blank box stores NULL.
    void bindNumber(QLineEdit *edit, const QString &field, int decimals, bool negative = false);
    void bind(QPlainTextEdit *edit, const QString &field);
    void bind(QComboBox *box, const QString &field);
    void bind(QCheckBox *box, const QString &field);
    void bind(DateEdit *edit, const QString &field);

    // Whether editors may take input (all of them, or one); editors are editable by default.
    void setEditable(bool editable);
    void setEditable(QWidget *editor, bool editable);
    bool isEditable(QWidget *editor) const;
    // The editor bound to a field (null when none), and the bound fields in binding order.
    QWidget *editor(const QString &field) const;
    QStringList fields() const;

    // Shows the current row again (the dataset's signals do this by themselves).
    void refresh();

    // A text box that takes no more than the column holds: typing stops at the limit, and a
    // paste or a text that would go beyond it is refused whole, with a tip that says so. A box
    // with a mask or a validator of its own keeps them; a limit of no text column removes ours.
    // The data grid's editors get the same.
    static void limitText(QLineEdit *edit, const Db::ColumnLimit &limit);

    // The text of a time value for a box masked "99:99" ("" for none).
    static QString timeText(const QVariant &value);
    // The stored value of a time typed in such a box: "HH:mm:00", NULL for a blank box, and an
    // invalid QVariant for a half-typed or impossible time.
    static QVariant timeValue(const QString &text);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

signals:
    // The user changed a field of the current row (after the value went into the row).
    void edited(const QString &field, const QVariant &value);

private:
    struct Binding {
        QPointer<QWidget> editor;
        QString field;
        std::function<void(const QVariant &)> show;
        bool editable = true;
        std::function<void(const Db::ColumnLimit &)> limit; // text editors: what the column holds
    };
    void add(QWidget *editor, const QString &field, std::function<void(const QVariant &)> show,
             std::function<void(const Db::ColumnLimit &)> limit = {});
    void applyLimits();
    void store(const QString &field, const QVariant &value);
    void applyEnabled();
    int currentRow() const;

    QPointer<DatasetModel> m_dataset;
    QList<Binding> m_bindings;
    QList<QMetaObject::Connection> m_connections;
    bool m_showing = false;
    bool m_storing = false;
};
