#pragma once
// A load beside a benchmark, started by the benchmark itself, so that a figure shows how the
// code behaves on a server with other work (as a customer's database server always has):
// a second connection that loops LOAD DATA of 20,000 rows into a table of a scratch schema,
// and a CPU burner on every core. Stops (and drops its schema) when it goes out of scope.
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class QProcess;
struct DbSettings;

class BenchYuk
{
public:
    // Starts nothing while `acik` is false (a quiet machine).
    BenchYuk(const DbSettings &sunucu, bool acik);
    ~BenchYuk();
    BenchYuk(const BenchYuk &) = delete;
    BenchYuk &operator=(const BenchYuk &) = delete;

    bool acik() const { return m_acik; }
    // What runs beside, for the figures' lines.
    QString tarif() const;
    // Loads the second connection finished so far.
    int yuklemeler() const { return m_yuklemeler; }
    // Why the load connection stopped, when it did.
    QString hata() const;

private:
    void yukle(const DbSettings &sunucu);

    bool m_acik = false;
    std::atomic<bool> m_dur{false};
    std::atomic<int> m_yuklemeler{0};
    std::vector<std::thread> m_isler;
    std::vector<std::unique_ptr<QProcess>> m_yakicilar;
    QString m_sema;
    QString m_hata;
};

// The machine's load averages ("1.23 0.98 0.75", as uptime shows them).
QString yukOrtalamasi();
