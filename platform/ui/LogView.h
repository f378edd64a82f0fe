#pragma once
// The log of a screen that stays fast however long a run: a list over a bounded model, fed in
// batches (BackgroundRunner::logLines hands over what the worker wrote since the last batch).
//
//   connect(runner, &BackgroundRunner::logLines, LogMemo, [this](const QStringList &l) {
//       LogMemo->appendLines(l, LogView::Hata);  // lines that say what went wrong
//   });
//   LogMemo->append(QStringLiteral("Aktarım başladı"));
//
// It keeps the first lines of a run and its last lines (half the capacity each) and, between
// them, one line telling how many were left out. Lines marked Hata that leave the last lines are
// kept before that line (up to half the capacity again), so what went wrong survives a long run
// of ordinary lines. An append costs the same whatever the log already holds: a batch is one
// insert for the view (and one removal once full), never a re-layout of every line.
#include <QAbstractListModel>
#include <QListView>
#include <QStringList>
#include <deque>

class LogModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit LogModel(QObject *parent = nullptr);

    void setCapacity(int lines);
    int capacity() const { return m_capacity; }
    void appendLines(const QStringList &lines, bool hata);
    void clear();
    // What the log shows, in order (the left-out line included).
    QStringList lines() const;
    qint64 omitted() const { return m_omitted; }
    qint64 appended() const { return m_appended; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    struct Line {
        QString text;
        bool hata = false;
    };
    const Line *lineAt(int row, bool *marker) const;
    int headLimit() const { return m_capacity / 2; }
    int tailLimit() const { return m_capacity - headLimit(); }
    int markerRows() const { return m_omitted > 0 ? 1 : 0; }
    int tailStart() const { return int(m_head.size() + m_kept.size()) + markerRows(); }

    int m_capacity = 10000;
    QVector<Line> m_head;    // the first lines of the run
    QVector<Line> m_kept;    // errors that left the last lines
    std::deque<Line> m_tail; // the last lines
    qint64 m_omitted = 0;
    qint64 m_appended = 0;
};

class LogView : public QListView
{
    Q_OBJECT
public:
    enum Tur { Duz, Hata };
    explicit LogView(QWidget *parent = nullptr);

    LogModel *logModel() const { return m_model; }
    void setCapacity(int lines) { m_model->setCapacity(lines); }

public slots:
    void append(const QString &line, LogView::Tur tur = Duz);
    void appendLines(const QStringList &lines, LogView::Tur tur = Duz);
    void clear();

public:
    QStringList lines() const { return m_model->lines(); }

protected:
    void updateGeometries() override;

private:
    LogModel *m_model;
    bool m_takip = true; // following the newest line
};
