/*
 * Each bind overload registers a Binding through add: the editor, its field, a show function that
 * writes a dataset value into the widget and, for text, a limit function. It then connects the
 * widget's edit signal to store, which writes into the dataset's current row. The dataset's
 * signals run refresh, which calls every show with m_showing set so that signals raised by showing
 * are not stored back. m_storing keeps a write's own echo from rewriting the editor being typed
 * in. applyEnabled enables an editor only for a writable current row and its own editable flag,
 * and applyLimits hands column limits to the text editors.
 */
#include "platform/ui/FieldBinder.h"

#include "platform/db/DatasetModel.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/NumberText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTime>
#include <QTimer>
#include <QToolTip>
#include <QValidator>
#include <memory>

namespace {

bool sameValue(const QVariant &a, const QVariant &b)
{
    // Null equals only null; otherwise values are compared as text, so 3 and "3" count as the
    // same.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

QVariant nullValue()
{
    // A QString-typed QVariant that is null yet valid, which keeps it apart from the invalid
    // QVariant() that timeValue answers for an unreadable text.
    return QVariant(QMetaType::fromType<QString>());
}

// A combo's item of a value: compared as text, so that 3 and "3" are one code.
int itemOf(const QComboBox *box, const QVariant &value)
{
    for (int i = 0; i < box->count(); ++i) {
        const QVariant d = box->itemData(i);
        // A null value matches an item with no data or null data, such as a "none" entry; any
        // other value matches by text.
        if (value.isNull() ? !d.isValid() || d.isNull() : d.isValid() && d.toString() == value.toString())
            return i;
    }
    return -1;
}

constexpr int kLineEditLength = 32767; // QLineEdit's own maximum

// Refuses a text its column cannot hold (whole: a paste is not cut to fit), or one longer than
// the box's own length where the form gave it one.
class ColumnTextValidator : public QValidator
{
public:
    ColumnTextValidator(const Db::ColumnLimit &limit, int boxLength, QObject *parent)
        : QValidator(parent), m_limit(limit), m_boxLength(boxLength)
    {}
    void setLimit(const Db::ColumnLimit &limit) { m_limit = limit; }
    const Db::ColumnLimit &limit() const { return m_limit; }
    int boxLength() const { return m_boxLength; }
    State validate(QString &input, int &) const override
    {
        // The answer is never Intermediate, so a paste that does not fit is refused whole;
        // example: box length 10 and a 12-character paste gives Invalid.
        return m_limit.fits(input) && (m_boxLength < 0 || Db::characterCount(input) <= m_boxLength) ? Acceptable
                                                                                                    : Invalid;
    }

private:
    Db::ColumnLimit m_limit;
    int m_boxLength = -1;
};

QString limitTip(const Db::ColumnLimit &limit, int boxLength = -1)
{
    qint64 characters = limit.characters;
    // The smaller of the two limits is named; a column of 50 characters in a box of 20 gives 20,
    // and with neither a character count nor a box length the byte count is named.
    if (boxLength >= 0 && (characters < 0 || boxLength < characters))
        characters = boxLength;
    return characters >= 0 ? QStringLiteral("Bu alana en çok %1 karakter yazılabilir.").arg(characters)
                           : QStringLiteral("Bu alana daha uzun bir metin sığmaz (en çok %1 bayt).").arg(limit.bytes);
}

void showLimitTip(QWidget *editor, const QString &tip)
{
    QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())), tip, editor);
}

} // namespace

FieldBinder::FieldBinder(QObject *parent) : QObject(parent) {}

void FieldBinder::limitText(QLineEdit *edit, const Db::ColumnLimit &limit)
{
    // The validator installed here is recognised by its type; const_cast is needed because
    // validator() hands back a const pointer.
    auto *own = const_cast<ColumnTextValidator *>(dynamic_cast<const ColumnTextValidator *>(edit->validator()));
    // A box with an input mask or with someone else's validator is left alone.
    if (!edit->inputMask().isEmpty() || (edit->validator() && !own))
        return;
    // For a column that is not text, this validator is removed and the box gets its own length
    // back.
    if (!limit.isText()) {
        if (own) {
            if (own->boxLength() >= 0)
                edit->setMaxLength(own->boxLength());
            edit->setValidator(nullptr);
            delete own;
        }
        return;
    }
    if (own) {
        own->setLimit(limit);
        return;
    }
    // A length the form gave the box would cut a paste to fit: the validator takes it over.
    const int boxLength = edit->maxLength() < kLineEditLength ? edit->maxLength() : -1;
    edit->setMaxLength(kLineEditLength);
    auto *v = new ColumnTextValidator(limit, boxLength, edit);
    edit->setValidator(v);
    // The validator is the connection's context, so the tip stops when the validator is deleted.
    connect(edit, &QLineEdit::inputRejected, v,
            [edit, v] { showLimitTip(edit, limitTip(v->limit(), v->boxLength())); });
}

void FieldBinder::applyLimits()
{
    if (!m_dataset)
        return;
    for (const Binding &b : std::as_const(m_bindings))
        if (b.limit && b.editor)
            b.limit(m_dataset->columnLimit(b.field));
}

void FieldBinder::setDataset(DatasetModel *dataset)
{
    // Only the connections kept in m_connections are cut; other connections between this binder
    // and the dataset stay.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_dataset = dataset;
    if (dataset) {
        m_connections << connect(dataset, &DatasetModel::currentChanged, this, &FieldBinder::refresh);
        m_connections << connect(dataset, &QAbstractItemModel::modelReset, this, &FieldBinder::refresh);
        m_connections << connect(dataset, &DatasetModel::stateChanged, this, &FieldBinder::applyEnabled);
        // Only a change whose row range covers the current row refreshes the editors.
        m_connections << connect(dataset, &QAbstractItemModel::dataChanged, this,
                                 [this](const QModelIndex &from, const QModelIndex &to) {
                                     const int row = currentRow();
                                     if (row >= from.row() && row <= to.row())
                                         refresh();
                                 });
        // Another table may stand behind the dataset after a read.
        m_connections << connect(dataset, &DatasetModel::opened, this, &FieldBinder::applyLimits);
    }
    // Limits and values are applied even for a null dataset, so every editor then shows empty and
    // disabled.
    applyLimits();
    refresh();
}

int FieldBinder::currentRow() const
{
    // A closed dataset reads as no row (-1), which every show, store and enable path treats as
    // nothing to do.
    return m_dataset && m_dataset->isOpen() ? m_dataset->currentRow() : -1;
}

void FieldBinder::add(QWidget *editor, const QString &field, std::function<void(const QVariant &)> show,
                      std::function<void(const Db::ColumnLimit &)> limit)
{
    // A new binding starts editable.
    m_bindings.append({editor, field, std::move(show), true, std::move(limit)});
    Binding &b = m_bindings.last();
    if (b.limit && m_dataset)
        b.limit(m_dataset->columnLimit(field));
    // The editor shows the current value at once, or an empty QVariant when there is no row.
    b.show(currentRow() >= 0 ? m_dataset->value(currentRow(), field) : QVariant());
    applyEnabled();
}

void FieldBinder::store(const QString &field, const QVariant &value)
{
    const int row = currentRow();
    // A value raised by refresh itself, a missing row or a read-only dataset is never written.
    if (m_showing || row < 0 || m_dataset->isReadOnly())
        return;
    const QVariant old = m_dataset->value(row, field);
    // A null field left empty stays null: clearing a box on a null field does not write an empty
    // string.
    if (sameValue(old, value) || (old.isNull() && value.toString().isEmpty()))
        return;
    // m_storing makes the dataChanged of this write skip refresh, so the editor being typed in is
    // not rewritten.
    m_storing = true;
    m_dataset->setValue(row, field, value);
    m_storing = false;
    emit edited(field, value);
}

void FieldBinder::bind(QLineEdit *edit, const QString &field)
{
    add(
        edit, field,
        [edit](const QVariant &v) {
            // An equal text is not set again, so the cursor of a box being typed in does not jump.
            if (edit->text() == v.toString())
                return;
            edit->setText(v.toString());
            // A long value shows its beginning.
            if (!edit->hasFocus())
                edit->setCursorPosition(0);
        },
        [edit](const Db::ColumnLimit &l) { limitText(edit, l); });
    // textEdited comes only from the user, never from setText in show.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) { store(field, text); });
}

QString FieldBinder::timeText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    const QTime t = value.toTime();
    // Example: a QTime of 9:05 shows "09:05"; a value that is not a time shows its first five
    // characters.
    return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : value.toString().left(5);
}

// Three answers: nullValue for an empty mask, an invalid QVariant for a text that is no time yet,
// and "HH:mm:00" for a time. Examples: "__:__" gives null, "1_:__" gives invalid (the minutes are
// not two digits), "14:05" gives "14:05:00", and "25:00" gives invalid.
QVariant FieldBinder::timeValue(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    if (t.isEmpty() || t == QLatin1String(":"))
        return nullValue();
    const QStringList parts = t.split(QLatin1Char(':'));
    if (parts.size() != 2 || parts[0].isEmpty() || parts[1].size() != 2)
        return {};
    bool okH = false, okM = false;
    const int h = parts[0].toInt(&okH), m = parts[1].toInt(&okM);
    if (!okH || !okM || !QTime::isValid(h, m, 0))
        return {};
    return QTime(h, m).toString(QStringLiteral("HH:mm:00"));
}

void FieldBinder::bindTime(QLineEdit *edit, const QString &field)
{
    edit->setInputMask(QStringLiteral("99:99;_"));
    add(edit, field, [edit](const QVariant &v) {
        const QVariant shown = timeValue(edit->text());
        // The text is rewritten only when the box holds no readable time or a different one, so
        // "14:05" in the box against a stored "14:05:00" is left as typed.
        if (!shown.isValid() || !sameValue(shown, v.isNull() ? nullValue() : timeValue(timeText(v))))
            edit->setText(timeText(v));
    });
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &text) {
        const QVariant v = timeValue(text);
        // A half-typed time leaves the row unchanged.
        if (v.isValid())
            store(field, v);
    });
    // A time left half-typed shows the stored one again (the mask keeps editingFinished from
    // coming for it).
    edit->installEventFilter(this);
}

bool FieldBinder::eventFilter(QObject *object, QEvent *event)
{
    // Only a bound line edit whose text is no time is reset, to the stored value of its field on
    // the current row.
    if (event->type() == QEvent::FocusOut && currentRow() >= 0)
        for (const Binding &b : std::as_const(m_bindings))
            if (b.editor == object)
                if (auto *edit = qobject_cast<QLineEdit *>(object); edit && !timeValue(edit->text()).isValid())
                    edit->setText(timeText(m_dataset->value(currentRow(), b.field)));
    return QObject::eventFilter(object, event);
}

void FieldBinder::bindNumber(QLineEdit *edit, const QString &field, int decimals, bool negative)
{
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const NumberText::Rules rules{decimals, negative};
    // While a text is being typed the row holds what it reads as, so that Kaydet without leaving
    // the box writes it; while it is no number, the row holds the value it had before the typing.
    struct Typing {
        bool on = false;
        int row = -1;
        QVariant before;
    };
    // The shared state is held by all three lambdas below and lives as long as the last of them.
    auto typing = std::make_shared<Typing>();
    add(edit, field, [this, edit, decimals, typing](const QVariant &v) {
        // The row written or read again while its amount is being typed keeps the typed text.
        if (typing->on && typing->row == currentRow() && typing->row >= 0)
            return;
        typing->on = false;
        const QString shown = NumberText::show(v, decimals);
        if (edit->text() != shown)
            edit->setText(shown);
    });
    connect(edit, &QLineEdit::textEdited, this, [this, field, rules, typing](const QString &text) {
        if (currentRow() < 0)
            return;
        // The first keystroke, or the first on another row, remembers the value the row had before
        // typing.
        if (!typing->on || typing->row != currentRow()) {
            typing->on = true;
            typing->row = currentRow();
            typing->before = m_dataset->value(currentRow(), field);
        }
        const NumberText::Reading r = NumberText::read(text, rules);
        // A number is stored as its value, an empty text as null, and any other text puts back the
        // value from before the typing.
        store(field, r.isNumber() ? QVariant(r.value) : r.isEmpty() ? nullValue() : typing->before);
    });
    connect(edit, &QLineEdit::editingFinished, this, [this, edit, field, rules, typing] {
        if (currentRow() < 0)
            return;
        const bool typed = typing->on && typing->row == currentRow();
        typing->on = false;
        const NumberText::Reading r = NumberText::read(edit->text(), rules);
        // A text refused when typing ends puts back the earlier value; the warning waits for the
        // event loop and is dropped if the box is gone.
        if (typed && r.refused()) {
            store(field, typing->before);
            QTimer::singleShot(0, edit, [edit, m = r.message] {
                Mesaj::uyari(m + QStringLiteral("\n\nAlanın önceki değeri korundu."), QStringLiteral("UYARI"),
                             edit->window());
            });
        }
        // What the row now holds, as it will be saved.
        edit->setText(NumberText::show(m_dataset->value(currentRow(), field), rules.decimals));
    });
}

void FieldBinder::bind(QPlainTextEdit *edit, const QString &field)
{
    // The text last shown or taken, to go back to when an edit makes it too long for its column.
    struct State {
        Db::ColumnLimit limit;
        QString accepted;
        bool reverting = false;
    };
    auto state = std::make_shared<State>();
    add(
        edit, field,
        [edit, state](const QVariant &v) {
            state->accepted = v.toString();
            if (edit->toPlainText() != state->accepted)
                edit->setPlainText(state->accepted);
        },
        [state](const Db::ColumnLimit &l) { state->limit = l; });
    connect(edit, &QPlainTextEdit::textChanged, this, [this, edit, field, state] {
        if (m_showing || state->reverting)
            return;
        const QString text = edit->toPlainText();
        if (!state->limit.fits(text)) {
            // Refused whole, as a text box refuses it; the cursor stays where the edit began.
            const int at = edit->textCursor().position() - int(text.size() - state->accepted.size());
            // reverting makes the textChanged from this setPlainText return at once.
            state->reverting = true;
            edit->setPlainText(state->accepted);
            state->reverting = false;
            QTextCursor c = edit->textCursor();
            c.setPosition(qBound(0, at, int(state->accepted.size())));
            edit->setTextCursor(c);
            showLimitTip(edit, limitTip(state->limit));
            return;
        }
        state->accepted = text;
        store(field, text);
    });
}

void FieldBinder::bind(QComboBox *box, const QString &field)
{
    // A value with no matching item, or an invalid one, shows no selection (-1).
    add(box, field, [box](const QVariant &v) { box->setCurrentIndex(v.isValid() ? itemOf(box, v) : -1); });
    connect(box, &QComboBox::activated, this, [this, box, field](int index) {
        const QVariant d = box->itemData(index);
        // activated comes only from the user's choice; an item without data stores null.
        store(field, d.isValid() && !d.isNull() ? d : nullValue());
    });
}

void FieldBinder::bind(QCheckBox *box, const QString &field)
{
    // Any nonzero value shows as checked; a click stores 1 or 0.
    add(box, field, [box](const QVariant &v) { box->setChecked(v.toInt() != 0); });
    connect(box, &QCheckBox::clicked, this, [this, field](bool on) { store(field, on ? 1 : 0); });
}

void FieldBinder::bind(DateEdit *edit, const QString &field)
{
    add(edit, field, [edit](const QVariant &v) {
        QDate d = v.toDate();
        // A value that is no QDate is read from its first ten characters as yyyy-MM-dd, as the
        // text of a timestamp would be.
        if (!d.isValid())
            d = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
        if (edit->value() != d)
            edit->setValue(d);
    });
    connect(edit, &DateEdit::valueChanged, this, [this, field](const QDate &d) {
        // setValue during a show emits valueChanged, which m_showing makes this skip.
        if (!m_showing)
            store(field, d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : nullValue());
    });
}

void FieldBinder::setEditable(bool editable)
{
    for (Binding &b : m_bindings)
        b.editable = editable;
    applyEnabled();
}

void FieldBinder::setEditable(QWidget *editor, bool editable)
{
    for (Binding &b : m_bindings)
        if (b.editor == editor)
            b.editable = editable;
    applyEnabled();
}

bool FieldBinder::isEditable(QWidget *editor) const
{
    for (const Binding &b : m_bindings)
        if (b.editor == editor)
            return b.editable;
    // An editor that was never bound answers false.
    return false;
}

QWidget *FieldBinder::editor(const QString &field) const
{
    // Names are matched case-insensitively, and the first binding of a field wins.
    for (const Binding &b : m_bindings)
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.editor;
    return nullptr;
}

QStringList FieldBinder::fields() const
{
    QStringList l;
    for (const Binding &b : m_bindings)
        l << b.field;
    return l;
}

void FieldBinder::applyEnabled()
{
    // Editors are disabled with no current row or a read-only dataset, whatever their own flag
    // says.
    const bool writable = currentRow() >= 0 && !m_dataset->isReadOnly();
    for (const Binding &b : std::as_const(m_bindings))
        if (b.editor)
            b.editor->setEnabled(writable && b.editable);
}

void FieldBinder::refresh()
{
    // A refresh raised by a write of this binder is skipped, so the editor being typed in keeps
    // its text and cursor.
    if (m_storing)
        return;
    const int row = currentRow();
    m_showing = true;
    for (const Binding &b : std::as_const(m_bindings))
        if (b.editor)
            b.show(row >= 0 ? m_dataset->value(row, b.field) : QVariant());
    m_showing = false;
    applyEnabled();
}
