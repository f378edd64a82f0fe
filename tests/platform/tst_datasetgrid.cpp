// The grid over a dataset: the column description, the filter row and the header's sort in the
// dataset's SQL, details that read only while shown, and the navigator's row-level editing.
#include "platform/db/DatasetModel.h"
#include "platform/db/SqlScript.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DatasetNavigator.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/Klavye.h"
#include "tests/support/TestDatabase.h"

#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>
#include <memory>

// One database serves the whole run, and init rebuilds its tables before each test. Message boxes
// are caught in a list instead of being shown.
class TestDatasetGrid : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_db;
    // Every message-box request is appended here and answered with Tamam. init clears the list, so
    // a test can assert that there were no messages or exactly one.
    QList<Mesaj::Istek> m_mesajlar;

    // The script may hold several statements separated by semicolons, as the later tests pass.
    bool run(const QString &sql) { return Db::execScript(m_db->db(), sql); }
    QString conn() const { return m_db->connectionName(); }
    // Counts the kisi rows that match a where clause; count("1") counts them all.
    int count(const QString &where)
    {
        return Db::scalar(m_db->db(), QStringLiteral("select count(*) from kisi where ") + where).toInt();
    }
    // What the grid shows, row by row: the shown columns' texts joined by '|'.
    static QStringList shown(DataGrid &g)
    {
        QStringList rows;
        for (int r = 0; r < g.shownRowCount(); ++r) {
            QStringList cells;
            for (int c : g.shownColumns()) {
                const QModelIndex i = g.proxy()->index(r, c);
                const QVariant check = i.data(Qt::CheckStateRole);
                cells << (check.isValid()
                              ? (check.toInt() == Qt::Checked ? QStringLiteral("[x]") : QStringLiteral("[ ]"))
                              : i.data().toString());
            }
            rows << cells.join(u'|');
        }
        return rows;
    }
    static QStringList captions(DataGrid &g)
    {
        QStringList l;
        for (int c : g.shownColumns())
            l << g.proxy()->headerData(c, Qt::Horizontal).toString();
        return l;
    }
    // The description shared by two tests. KartNo is read-only. Grup shows the Adi of the grup row
    // with the same ID, Durum maps codes 1 and 2 through a fixed list, and three columns use
    // formats. ID is not named here, and the caption check shows that it is not among the shown
    // columns.
    static GridColumns kisiSutunlari(DatasetModel *gruplar)
    {
        return {GridColumn("KartNo", "Kart No").readOnly(),
                GridColumn("Adi", "Adı"),
                GridColumn("Grup", "Grubu").lookup(gruplar, "ID", "Adi"),
                GridColumn("Giris", "Giriş").formatted(ColumnFormat::Date),
                GridColumn("Sure", "Süre").formatted(ColumnFormat::Minutes),
                GridColumn("Aktif", "Aktif").formatted(ColumnFormat::Tick),
                GridColumn("Durum", "Durum").lookup({{1, "Çalışıyor"}, {2, "Ayrıldı"}})};
    }

private slots:
    void initTestCase()
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Empty);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // Every message box is recorded and answered Tamam, so no test waits on a dialog.
        Mesaj::setInterceptor([this](const Mesaj::Istek &i) {
            m_mesajlar << i;
            return Mesaj::Tamam;
        });
    }
    void cleanupTestCase()
    {
        // Both interceptors are removed, so dialogs after the run behave normally again.
        Mesaj::setInterceptor({});
        DosyaSecimi::setInterceptor({});
    }
    void init()
    {
        m_mesajlar.clear();
        // All three tables are dropped and recreated for each test, so rows that one test edits or
        // deletes never reach the next.
        QVERIFY(run(QStringLiteral("drop table if exists kisi, grup, hareket")));
        QVERIFY(run(QStringLiteral("create table grup (ID int primary key, Adi varchar(20))")));
        QVERIFY(run(QStringLiteral(
            "create table kisi (ID int auto_increment primary key, KartNo varchar(10) unique, Adi varchar(20), "
            "Grup int, Giris date, Sure int, Aktif tinyint, Durum int)")));
        QVERIFY(run(QStringLiteral("create table hareket (ID int auto_increment primary key, PersonelID int, Saat "
                                   "varchar(8))")));
        QVERIFY(run(QStringLiteral("insert into grup values (1, 'Merkez'), (2, 'Fabrika')")));
        // The expectations below come from these values. Sure 90, 485 and 5 minutes are shown as
        // 01:30, 08:05 and 00:05, and 2024-03-05 is shown as 05.03.2024.
        QVERIFY(run(QStringLiteral(
            "insert into kisi values (1, '001', 'Cem', 1, '2024-03-05', 90, 1, 1), (2, '002', 'Çağla', 2, "
            "'2023-11-20', 485, 0, 2), (3, '003', 'Ayşe', 2, '2024-03-17', 5, 1, 1)")));
        QVERIFY(run(QStringLiteral(
            "insert into hareket (PersonelID, Saat) values (1, '08:00'), (1, '17:00'), (2, '09:00'), (3, '07:30')")));
    }

    // The description decides the columns, their order, captions and shown texts; keys and
    // read-only columns cannot be edited; the export writes what the grid shows.
    void columnDescription()
    {
        DatasetModel gruplar("GrupTable", conn(), "select * from grup order by ID");
        DatasetModel kisi("KisiTable", conn(), "select * from kisi order by ID");
        QVERIFY(gruplar.open());
        DataGrid g;
        g.setObjectName("KisiGrid");
        g.setColumns(kisiSutunlari(&gruplar));
        g.setModel(&kisi);
        // The dataset is opened only after the grid has the description and the model, so the
        // columns are laid out once the fields are known.
        QVERIFY(kisi.open()); // fields that come after the description are placed all the same
        QCOMPARE(captions(g), (QStringList{"Kart No", "Adı", "Grubu", "Giriş", "Süre", "Aktif", "Durum"}));
        QCOMPARE(shown(g), (QStringList{"001|Cem|Merkez|05.03.2024|01:30|[x]|Çalışıyor",
                                        "002|Çağla|Fabrika|20.11.2023|08:05|[ ]|Ayrıldı",
                                        "003|Ayşe|Fabrika|17.03.2024|00:05|[x]|Çalışıyor"}));
        // A column key is the grid's object name followed by the field name.
        QCOMPARE(g.columnKey(0), QStringLiteral("KisiGridKartNo"));
        g.setColumnCaption(1, QStringLiteral("Name"));
        QCOMPARE(captions(g).at(1), QStringLiteral("Name"));

        auto flags = [&](const char *field) { return g.proxy()->index(0, kisi.fieldIndex(field)).flags(); };
        QVERIFY(!(flags("KartNo") & Qt::ItemIsEditable));
        QVERIFY(flags("Adi") & Qt::ItemIsEditable);
        QVERIFY(flags("Aktif") & Qt::ItemIsUserCheckable);
        // The primary key is not editable even at the model level, without any grid description.
        QVERIFY(!(kisi.flags(kisi.index(0, kisi.fieldIndex("ID"))) & Qt::ItemIsEditable));
        // A tick is edited by its check box and stays in the row until the row is posted.
        QVERIFY(g.proxy()->setData(g.proxy()->index(1, kisi.fieldIndex("Aktif")), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(kisi.value(1, "Aktif").toInt(), 1);
        QVERIFY(kisi.post(1));
        QCOMPARE(count("ID=2 and Aktif=1"), 1);

        QTemporaryDir dir;
        const QString file = dir.filePath("kisiler.txt");
        // The save dialog is answered with the temporary file, and any other kind of request gets
        // an empty result.
        DosyaSecimi::setInterceptor([&](const DosyaSecimi::Istek &i) {
            DosyaSecimi::Sonuc s;
            if (i.tur == DosyaSecimi::Kaydet)
                s.yollar << file;
            return s;
        });
        g.exportDialog();
        DosyaSecimi::setInterceptor({});
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        // The header carries "Name", so the export uses the caption as changed at runtime and not
        // the one in the description.
        QCOMPARE(lines.at(0), QStringLiteral("Kart No\tName\tGrubu\tGiriş\tSüre\tAktif\tDurum"));
        // Only the first five cells of the first data row are compared: formatted date, minutes
        // and the looked-up group name.
        QVERIFY2(lines.at(1).startsWith(QStringLiteral("001\tCem\tMerkez\t05.03.2024\t01:30")),
                 qPrintable(lines.at(1)));
    }

    // The filter row of a grid over a dataset narrows the dataset in SQL, matching the shown
    // texts (formats and lookups), and keeps its editors across the re-reads.
    void filterRowGoesToSql_data()
    {
        // "ÇAĞ" finds Çağla only through Turkish case folding. "03.2024" and "08:" match the shown
        // date and minute texts, not the stored values. "fab" and "ayrı" match looked-up names, so
        // the SQL must map names back to codes. "%" must not act as a LIKE wildcard.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("Turkish case") << "Adi"
                                      << "ÇAĞ" << QStringList{"Çağla"};
        QTest::newRow("date as shown") << "Giris"
                                       << "03.2024" << QStringList{"Cem", "Ayşe"};
        QTest::newRow("minutes as shown") << "Sure"
                                          << "08:" << QStringList{"Çağla"};
        QTest::newRow("lookup from a dataset") << "Grup"
                                               << "fab" << QStringList{"Çağla", "Ayşe"};
        QTest::newRow("lookup from a list") << "Durum"
                                            << "ayrı" << QStringList{"Çağla"};
        QTest::newRow("lookup that matches nothing") << "Grup"
                                                     << "yok" << QStringList{};
        QTest::newRow("percent is a character") << "Adi"
                                                << "%" << QStringList{};
    }
    void filterRowGoesToSql()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        DatasetModel gruplar("GrupTable", conn(), "select * from grup order by ID");
        DatasetModel kisi("KisiTable", conn(), "select * from kisi order by ID");
        QVERIFY(gruplar.open());
        QVERIFY(kisi.open());
        DataGrid g;
        g.setColumns(kisiSutunlari(&gruplar));
        g.setModel(&kisi);
        QLineEdit *edit = g.filterEdit(kisi.fieldIndex(field));
        QVERIFY(edit);
        QSignalSpy resets(&kisi, &QAbstractItemModel::modelReset);
        edit->setText(text);
        // Each change of the filter text makes the dataset read again exactly once.
        QCOMPARE(resets.count(), 1); // read again, in SQL
        QStringList got;
        for (int r = 0; r < kisi.recordCount(); ++r)
            got << kisi.value(r, "Adi").toString();
        QCOMPARE(got, names);
        QCOMPARE(g.shownRowCount(), int(names.size()));
        // The same editor object survives the reset, so the filter row is not rebuilt.
        QCOMPARE(g.filterEdit(kisi.fieldIndex(field)), edit);
        // No message box may appear, not even for a filter that matches nothing.
        QVERIFY(m_mesajlar.isEmpty());
        g.clearFilters();
        // Clearing the filters reads all three rows back.
        QCOMPARE(kisi.recordCount(), 3);
    }

    // A click on a header sorts in SQL, in Turkish order (Ç after C); a second click reverses.
    void headerSortsInSql()
    {
        DatasetModel kisi("KisiTable", conn(), "select * from kisi order by ID");
        QVERIFY(kisi.open());
        DataGrid g;
        g.setModel(&kisi);
        g.view()->sortByColumn(kisi.fieldIndex("Adi"), Qt::AscendingOrder);
        auto adlar = [&] {
            QStringList l;
            for (int r = 0; r < g.shownRowCount(); ++r)
                l << g.proxy()->index(r, kisi.fieldIndex("Adi")).data().toString();
            return l;
        };
        QCOMPARE(adlar(), (QStringList{"Ayşe", "Cem", "Çağla"}));
        // The order the dataset sends to the server names the backquoted field. An ascending order
        // adds nothing after it.
        QCOMPARE(kisi.sqlOrder(), QStringLiteral("`Adi`"));
        g.view()->sortByColumn(kisi.fieldIndex("Adi"), Qt::DescendingOrder);
        // The second sort on the same column reverses the order, with Ç still placed after C.
        QCOMPARE(adlar(), (QStringList{"Çağla", "Cem", "Ayşe"}));
    }

    // Bound to a second grid (or the same one again), Ctrl+Delete still deletes the row.
    void navigatorBoundTwiceStillDeletes()
    {
        DatasetModel kisi("KisiTable", conn(), "select * from kisi order by ID");
        QVERIFY(kisi.open());
        QWidget w;
        auto *g = new DataGrid(&w);
        g->setModel(&kisi);
        // The grid is owned by w, and the navigator is bound to the same grid twice.
        DatasetNavigator nav(&w);
        nav.setDataset(&kisi);
        nav.setGrid(g);
        nav.setGrid(g);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        g->view()->setFocus();
        g->view()->setCurrentIndex(g->proxy()->index(1, 1));
        // Ctrl+Delete on shown row 1, which holds ID 2, must delete exactly that row even after
        // the repeated binding. Any box that appears is answered by the interceptor.
        QTest::keyClick(g->view(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(count("1"), 2);
        QCOMPARE(count("ID=2"), 0);
    }

    // A date with its weekday, and a cell coloured by a rule over its row.
    void weekdayAndColour()
    {
        DatasetModel kisi("KisiTable", conn(), "select * from kisi order by ID");
        QVERIFY(kisi.open());
        DataGrid g;
        // The colour rule receives the model and a row, and it reads Sure from that row. Rows with
        // more than 60 minutes, 90 and 485 here, get blue. The row with 5 minutes gets an invalid
        // QColor.
        g.setColumns({GridColumn("Giris", "Giriş").formatted(ColumnFormat::DateDay),
                      GridColumn("Adi", "Adı").colored([](const QAbstractItemModel &m, int r) {
                          const auto *d = qobject_cast<const DatasetModel *>(&m);
                          return d->value(r, "Sure").toInt() > 60 ? QColor(Qt::blue) : QColor();
                      })});
        g.setModel(&kisi);
        QCOMPARE(shown(g),
                 (QStringList{"05.03.2024, Salı|Cem", "20.11.2023, Pazartesi|Çağla", "17.03.2024, Pazar|Ayşe"}));
        const int adi = kisi.fieldIndex("Adi");
        QCOMPARE(g.proxy()->index(0, adi).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        // An invalid colour leaves no foreground value at all, so the view uses its default.
        QVERIFY(!g.proxy()->index(2, adi).data(Qt::ForegroundRole).isValid());
        // The filter matches the date part.
        g.setFilterText(kisi.fieldIndex("Giris"), "17.03");
        // The filter text matches inside the shown date, and the weekday after it does not get in
        // the way.
        QCOMPARE(shown(g), QStringList{"17.03.2024, Pazar|Ayşe"});
    }

    // A column may set where its text stands; the others keep their kind's place.
    void alignment()
    {
        DatasetModel kisi("KisiTable", conn(), "select * from kisi order by ID");
        QVERIFY(kisi.open());
        DataGrid g;
        g.setColumns({GridColumn("Sure").formatted(ColumnFormat::Minutes).aligned(Qt::AlignCenter),
                      GridColumn("Aktif").formatted(ColumnFormat::Tick), GridColumn("Adi")});
        g.setModel(&kisi);
        const auto yer = [&](const char *alan) {
            return g.proxy()->index(0, kisi.fieldIndex(alan)).data(Qt::TextAlignmentRole);
        };
        // The explicit alignment overrides what the minutes format would give.
        QCOMPARE(yer("Sure").toInt(), int(Qt::AlignCenter));
        // A tick column is centred by its kind, even without an aligned call.
        QCOMPARE(yer("Aktif").toInt(), int(Qt::AlignCenter));
        // A plain text column gives no alignment value, leaving the view's default in place.
        QVERIFY(!yer("Adi").isValid());
    }

    // A code list read again is shown with its new names, left-aligned like text.
    void lookupFollowsItsCodeList()
    {
        DatasetModel gruplar("GrupTable", conn(), "select * from grup order by ID");
        DatasetModel kisi("KisiTable", conn(), "select * from kisi order by ID");
        QVERIFY(gruplar.open());
        QVERIFY(kisi.open());
        DataGrid g;
        g.setColumns({GridColumn("Grup", "Grubu").lookup(&gruplar, "ID", "Adi")});
        g.setModel(&kisi);
        QCOMPARE(shown(g).value(0), QStringLiteral("Merkez"));
        QVERIFY(run("update grup set Adi = 'Genel Müdürlük' where ID = 1"));
        // Only the group dataset is refreshed; kisi is not read again, yet the grid shows the new
        // name.
        QVERIFY(gruplar.refresh());
        QCOMPARE(shown(g).value(0), QStringLiteral("Genel Müdürlük"));
        // A lookup over an int field is aligned like text, to the left and vertically centred.
        QCOMPARE(g.proxy()->index(0, kisi.fieldIndex("Grup")).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignLeft | Qt::AlignVCenter));
    }

    // A screen's own work for a button: the click and Ctrl+Delete run it, and only while the
    // button could be pressed.
    void navigatorButtonsOwnWork()
    {
        DatasetModel kisi("KisiTable", conn(), "select * from kisi order by ID");
        QVERIFY(kisi.open());
        QWidget w;
        auto *g = new DataGrid(&w);
        g->setModel(&kisi);
        DatasetNavigator nav(&w);
        nav.setDataset(&kisi);
        nav.setGrid(g);
        int eklenen = 0, silinen = 0;
        // Custom work replaces the button's own action: the click runs the counter and adds no
        // row, so recordCount stays 3.
        nav.setIslem(DatasetNavigator::Ekle, [&] { ++eklenen; });
        nav.setIslem(DatasetNavigator::Sil, [&] { ++silinen; });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        nav.dugme(DatasetNavigator::Ekle)->click();
        QCOMPARE(eklenen, 1);
        QCOMPARE(kisi.recordCount(), 3);
        g->view()->setFocus();
        g->view()->setCurrentIndex(g->proxy()->index(1, 1));
        // Ctrl+Delete also runs the custom Sil work, and the row stays in the table.
        QTest::keyClick(g->view(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(silinen, 1);
        QCOMPARE(count("1"), 3);
        // With the second flag false, Ctrl+Delete runs nothing and the counter stays at 1.
        nav.setIzinler(true, false, true);
        QTest::keyClick(g->view(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(silinen, 1);
        // Given back, the buttons do their own work again.
        nav.setIslem(DatasetNavigator::Ekle, {});
        nav.dugme(DatasetNavigator::Ekle)->click();
        QCOMPARE(kisi.recordCount(), 4);
    }

    // Leaving a row the server refuses: one box with the server's text, and the grid stays on
    // the row as typed, for correction.
    void refusedPostIsShownAndTheRowKept()
    {
        DatasetModel kisi("KisiTable", conn(), "select * from kisi order by ID");
        QVERIFY(kisi.open());
        DataGrid g;
        g.setModel(&kisi);
        DatasetNavigator nav;
        nav.setDataset(&kisi);
        nav.setGrid(&g);
        const int kart = kisi.fieldIndex("KartNo");
        g.view()->setCurrentIndex(g.proxy()->index(0, kart));
        // KartNo is unique, and row 2 already holds "003", so posting this row must fail.
        QVERIFY(g.proxy()->setData(g.proxy()->index(0, kart), QStringLiteral("003")));
        QVERIFY(nav.dugme(DatasetNavigator::Kaydet)->isEnabled());
        // Moving to another row makes the changed row post. The refusal produces one message, and
        // the move does not happen.
        g.view()->setCurrentIndex(g.proxy()->index(2, kart));
        QCOMPARE(m_mesajlar.size(), 1);
        // The reason in Turkish; the server's own words behind "Ayrıntılar".
        QVERIFY2(m_mesajlar[0].metin.contains(QStringLiteral("Aynı anahtarla bir kayıt zaten var.")) &&
                     !m_mesajlar[0].metin.contains(QStringLiteral("Duplicate")),
                 qPrintable(m_mesajlar[0].metin));
        QVERIFY2(m_mesajlar[0].ayrinti.contains(QStringLiteral("Duplicate entry '003'")),
                 qPrintable(m_mesajlar[0].ayrinti));
        QCOMPARE(g.view()->currentIndex().row(), 0);
        QCOMPARE(kisi.currentRow(), 0);
        // The typed value stays in the model while the table still holds "001", so the user can
        // correct it.
        QCOMPARE(kisi.value(0, "KartNo").toString(), QStringLiteral("003"));
        QCOMPARE(count("ID=1 and KartNo='001'"), 1);
        // Corrected, the row goes through when it is left.
        QVERIFY(g.proxy()->setData(g.proxy()->index(0, kart), QStringLiteral("009")));
        g.view()->setCurrentIndex(g.proxy()->index(2, kart));
        QCOMPARE(count("ID=1 and KartNo='009'"), 1);
        // The corrected row posts when it is left, and no second message appears.
        QCOMPARE(m_mesajlar.size(), 1);
    }

    // A text cell's editor takes no more than the column holds: typing stops at the limit and a
    // paste beyond it is refused whole, each with a tip; what the editor shows is what is stored.
    void textCellTakesTheColumnsLength()
    {
        DatasetModel kisi("KisiTable", conn(), "select * from kisi order by ID");
        QVERIFY(kisi.open());
        DataGrid g;
        g.setModel(&kisi);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QModelIndex i = g.proxy()->index(0, kisi.fieldIndex("Adi"));
        QAbstractItemDelegate *d = g.view()->itemDelegateForIndex(i);
        // The editor is made by the delegate directly rather than through the view's edit trigger,
        // and the unique_ptr owns it.
        std::unique_ptr<QWidget> editor(d->createEditor(g.view()->viewport(), QStyleOptionViewItem(), i));
        auto *edit = qobject_cast<QLineEdit *>(editor.get());
        QVERIFY(edit);
        d->setEditorData(edit, i);
        edit->show();
        edit->setFocus();
        edit->selectAll();
        harfHarfYaz(edit, QStringLiteral("Gülşen Yılmazoğlu Karadeniz")); // 27 letters
        // Adi is varchar(20): the first 20 characters are kept, "Gülşen" (6) + space +
        // "Yılmazoğlu" (10) + space + "Ka" (2).
        QCOMPARE(edit->text(), QStringLiteral("Gülşen Yılmazoğlu Ka"));
        QCOMPARE(QToolTip::text(), QStringLiteral("Bu alana en çok 20 karakter yazılabilir."));
        QToolTip::hideText();
        edit->setText(QStringLiteral("Cem"));
        edit->selectAll();
        edit->insert(QStringLiteral("Ahmet Cemalettin Kürşat")); // a paste: 23 letters
        // The 23-character insert is refused whole and does not replace the selection, so the text
        // stays "Cem".
        QCOMPARE(edit->text(), QStringLiteral("Cem"));
        QCOMPARE(QToolTip::text(), QStringLiteral("Bu alana en çok 20 karakter yazılabilir."));
        // The cursor moves to the end without a selection, so the next insert appends and leaves
        // 10 characters, within the limit.
        edit->end(false);
        edit->insert(QStringLiteral(" Kürşat"));
        d->setModelData(edit, g.proxy(), i);
        QVERIFY(kisi.post(0));
        QCOMPARE(count("ID=1 and Adi='Cem Kürşat'"), 1);
        // Another text column has its own limit; a number column none of ours.
        const QModelIndex kart = g.proxy()->index(0, kisi.fieldIndex("KartNo"));
        std::unique_ptr<QWidget> kartEditor(d->createEditor(g.view()->viewport(), QStyleOptionViewItem(), kart));
        auto *kartEdit = qobject_cast<QLineEdit *>(kartEditor.get());
        QVERIFY(kartEdit && kartEdit->validator());
        QString on(10, u'9'), onBir(11, u'9');
        int at = 0;
        QCOMPARE(kartEdit->validator()->validate(on, at), QValidator::Acceptable);
        QCOMPARE(kartEdit->validator()->validate(onBir, at), QValidator::Invalid);
        // Sure is an int column, so its editor is either not a QLineEdit or has no validator
        // attached.
        const QModelIndex sure = g.proxy()->index(0, kisi.fieldIndex("Sure"));
        std::unique_ptr<QWidget> sureEditor(d->createEditor(g.view()->viewport(), QStyleOptionViewItem(), sure));
        QVERIFY(!qobject_cast<QLineEdit *>(sureEditor.get()) ||
                !qobject_cast<QLineEdit *>(sureEditor.get())->validator());
        // The length tips are tooltips only and never raise a message box.
        QVERIFY(m_mesajlar.isEmpty());
    }

    // A detail's Ekle is off while the master row is new and unsaved.
    void detailAddWaitsForTheMaster()
    {
        DatasetModel kisi("KisiTable", conn(), "select * from kisi order by ID");
        DatasetModel har("HareketTable", conn(), "select * from hareket order by ID");
        // Detail rows follow the master's ID through PersonelID.
        har.setMaster(&kisi, "ID", "PersonelID");
        QVERIFY(kisi.open());
        QVERIFY(har.open());
        DatasetNavigator kisiNav, harNav;
        kisiNav.setDataset(&kisi);
        harNav.setDataset(&har);
        QToolButton *harEkle = harNav.dugme(DatasetNavigator::Ekle);
        QVERIFY(harEkle->isEnabled());
        kisiNav.ekle();
        // A new master row that is not yet saved turns the detail's Ekle off.
        QVERIFY(!harEkle->isEnabled());
        harNav.ekle();
        // Calling ekle anyway adds no detail row.
        QCOMPARE(har.recordCount(), 0);
        kisi.setValue(kisi.currentRow(), "KartNo", QStringLiteral("044"));
        // Saving the master gives it its ID, and Ekle is enabled again.
        QVERIFY(kisiNav.kaydet());
        QVERIFY(harEkle->isEnabled());
        harNav.ekle();
        har.setValue(har.currentRow(), "Saat", QStringLiteral("10:00"));
        QVERIFY(harNav.kaydet());
        // The join proves that the new detail row got the ID of the master saved just before.
        QCOMPARE(Db::scalar(m_db->db(), "select k.KartNo from hareket h join kisi k on k.ID = h.PersonelID "
                                        "where h.Saat = '10:00'")
                     .toString(),
                 QStringLiteral("044"));
        // Rights can keep it off.
        harNav.setIzinler(false, true, true);
        QVERIFY(!harEkle->isEnabled());
    }

    // A detail grid on a page not shown does not read as the master moves; shown, it reads once.
    void hiddenDetailGridWaits()
    {
        DatasetModel kisi("KisiTable", conn(), "select * from kisi order by ID");
        DatasetModel har("HareketTable", conn(), "select * from hareket order by ID");
        har.setMaster(&kisi, "ID", "PersonelID");
        QVERIFY(kisi.open());
        QVERIFY(har.open());
        QTabWidget sayfalar;
        auto *kisiGrid = new DataGrid;
        auto *harGrid = new DataGrid;
        kisiGrid->setModel(&kisi);
        harGrid->setModel(&har);
        sayfalar.addTab(kisiGrid, "Kişiler");
        sayfalar.addTab(harGrid, "Hareketler");
        sayfalar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sayfalar));
        // The detail grid is on the second page, which is not current, so its dataset waits.
        QVERIFY(har.isDeferred());
        QSignalSpy resets(&har, &QAbstractItemModel::modelReset);
        // Four moves of the master cause no read while the detail page is hidden. The last move
        // leaves row 2, ID 3, current.
        for (int r : {1, 2, 1, 2})
            kisi.setCurrentRow(r);
        QCOMPARE(resets.count(), 0);
        sayfalar.setCurrentIndex(1);
        // Showing the page reads once, for the current master only: ID 3 has a single movement at
        // 07:30.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(harGrid->shownRowCount(), 1);
        QCOMPARE(har.value(0, "Saat").toString(), QStringLiteral("07:30"));
        kisi.setCurrentRow(0); // shown: follows at once, and the grid keeps its filter editors
        QLineEdit *edit = harGrid->filterEdit(0);
        kisi.setCurrentRow(1);
        // Shown, the detail reads at each of the two moves, so the reset count goes from 1 to 3.
        QCOMPARE(resets.count(), 3);
        QCOMPARE(harGrid->filterEdit(0), edit);
    }

    // Two fields may look up two different fields of one dataset (the person's name, the
    // approver's card).
    void twoLookupsIntoOneDataset()
    {
        QVERIFY(run("drop table if exists onay; create table onay (ID int primary key, PersonelID int, OnaylayanID "
                    "int); insert into onay values (1, 1, 2), (2, 3, 1)"));
        DatasetModel kisi("KisiTable", conn(), "select * from kisi order by ID");
        DatasetModel onay("OnayTable", conn(), "select * from onay order by ID");
        QVERIFY(kisi.open());
        QVERIFY(onay.open());
        DataGrid g;
        g.setColumns({GridColumn("PersonelID", "Adı").lookup(&kisi, "ID", "Adi"),
                      GridColumn("OnaylayanID", "Onaylayan").lookup(&kisi, "ID", "KartNo")});
        g.setModel(&onay);
        // Row 1 shows the name of person 1 and the card of person 2. Row 2 shows the name of
        // person 3 and the card of person 1. The same dataset serves both columns, each with its
        // own shown field.
        QCOMPARE(shown(g), (QStringList{"Cem|002", "Ayşe|001"}));
    }

    // A time column is typed as hours and minutes: a blank box stores NULL, a half-typed or
    // impossible time changes nothing.
    void timeColumnTyped_data()
    {
        // The row starts at 08:30. ifnull turns a NULL into the text "NULL" for the comparison,
        // and a rejected entry leaves 08:30:00.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("time") << "17:45"
                              << "17:45:00";
        QTest::newRow("blank") << ""
                               << "NULL";
        QTest::newRow("half typed") << "17:4"
                                    << "08:30:00";
        QTest::newRow("impossible") << "25:10"
                                    << "08:30:00";
    }
    void timeColumnTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QVERIFY(run("drop table if exists zaman; create table zaman (ID int primary key, Saat time); insert into "
                    "zaman values (1, '08:30')"));
        DatasetModel zaman("ZamanTable", conn(), "select * from zaman");
        QVERIFY(zaman.open());
        DataGrid g;
        g.setColumns({GridColumn("Saat", "Saat").formatted(ColumnFormat::Time)});
        g.setModel(&zaman);
        const QModelIndex i = g.proxy()->index(0, zaman.fieldIndex("Saat"));
        // The Time format shows hours and minutes without seconds, in the cell and in the editor
        // alike.
        QCOMPARE(i.data().toString(), QStringLiteral("08:30"));
        QAbstractItemDelegate *d = g.view()->itemDelegateForIndex(i);
        std::unique_ptr<QWidget> editor(d->createEditor(g.view()->viewport(), QStyleOptionViewItem(), i));
        auto *edit = qobject_cast<QLineEdit *>(editor.get());
        QVERIFY(edit);
        d->setEditorData(edit, i);
        QCOMPARE(edit->text(), QStringLiteral("08:30"));
        edit->setText(typed);
        d->setModelData(edit, g.proxy(), i);
        QVERIFY(zaman.post(0));
        QCOMPARE(Db::scalar(m_db->db(), "select ifnull(Saat, 'NULL') from zaman").toString(), stored);
    }

    // A number column shows its own digits but is typed with as many as it asks for: a
    // multiplier shown as 1,33 keeps the 1,33333 typed into it.
    void numberColumnTypedWithItsDigits_data()
    {
        // The stored value 1.5 is shown as "1,50" with two digits and as "2" with none. Typed text
        // uses a decimal comma and is stored with a point.
        QTest::addColumn<int>("shownDigits");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("two shown") << 2 << "1,50" << "1,33333" << "1.33333";
        QTest::newRow("none shown") << 0 << "2" << "150,125" << "150.125";
    }
    void numberColumnTypedWithItsDigits()
    {
        QFETCH(int, shownDigits);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QVERIFY(run("drop table if exists carpan; create table carpan (ID int primary key, Carpan float(12,5)); "
                    "insert into carpan values (1, 1.5)"));
        DatasetModel carpan("CarpanTable", conn(), "select * from carpan");
        QVERIFY(carpan.open());
        DataGrid g;
        // typedWith(5) gives the editor five decimals, independent of the digits shown in the
        // cell.
        g.setColumns({GridColumn("Carpan", "Çarpan").formatted(ColumnFormat::Number, shownDigits).typedWith(5)});
        g.setModel(&carpan);
        const QModelIndex i = g.proxy()->index(0, carpan.fieldIndex("Carpan"));
        QCOMPARE(i.data().toString(), shown);
        QAbstractItemDelegate *d = g.view()->itemDelegateForIndex(i);
        std::unique_ptr<QWidget> editor(d->createEditor(g.view()->viewport(), QStyleOptionViewItem(), i));
        auto *edit = qobject_cast<QLineEdit *>(editor.get());
        QVERIFY(edit);
        d->setEditorData(edit, i);
        // The editor shows all five typed digits, "1,50000", whatever the shown digit count.
        QCOMPARE(edit->text(), QStringLiteral("1,50000"));
        edit->setText(typed);
        d->setModelData(edit, g.proxy(), i);
        QVERIFY(carpan.post(0));
        // The cast reads the float column back with exactly five decimals, so the stored value can
        // be compared as text.
        QCOMPARE(Db::scalar(m_db->db(), "select cast(Carpan as decimal(12,5)) from carpan").toString(), stored);
    }
};

QTEST_MAIN(TestDatasetGrid)
#include "tst_datasetgrid.moc"
