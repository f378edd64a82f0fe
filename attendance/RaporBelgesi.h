#pragma once
#include <QFont>
#include <QString>
#include <QTextDocument>
#include <QUrl>
#include <functional>
#include <memory>

class QObject;

// A report's HTML made into a laid-out QTextDocument. Parsing and laying out a long report take
// seconds (a table of 2,000 rows and 42 columns about 8 s), so the screens do it on the report
// layout thread: one thread kept for the program run, because a layout keeps the fonts of the
// thread that made it, and those must outlive the layout when it is drawn on the UI thread.
//
//   auto belge = std::make_shared<std::unique_ptr<QTextDocument>>();
//   RaporBelgesi::ArkaPlanda(this,
//       [=] { *belge = RaporBelgesi::Olustur(html, font(), genislik); },   // layout thread
//       [=] { goster(std::move(*belge)); });                              // UI thread, unless
//                                                                         // `this` is gone
namespace RaporBelgesi {

// Reports up to this many characters are laid out at once on the UI thread (well under 0.1 s).
constexpr qsizetype KisaRaporSiniri = 64 * 1024;

// A document of `html` with `yazi` as its default font, laid out `genislik` wide (below 0: not
// laid out); its images and style sheets with relative names are read from `temel` (none when
// empty). Made on the calling thread and moved to the UI thread when it is done, so that the UI
// thread may use it from then on.
std::unique_ptr<QTextDocument> Olustur(const QString &html, const QFont &yazi, qreal genislik,
                                       const QUrl &temel = QUrl());

// The beginning of a long report to show while the whole is laid out: up to the end of its
// `satir`-th table row (rows of any table, counted from the start) when that ends within
// `enFazla` characters, else up to the last tag that ends within `sinir` characters; the whole
// text when it is not longer than that. The parser closes what the cut leaves open.
QString Bas(const QString &html, int satir = 60, qsizetype enFazla = 256 * 1024, qsizetype sinir = 32 * 1024);

// Runs `is` on the report layout thread, after the work queued before it, then `bitti` on the
// UI thread unless `baglam` (an object of the UI thread) is gone by then, or was null. What `is`
// holds is freed on the layout thread as soon as it has run, what `bitti` holds on the UI thread
// afterwards, run or not. A document that `is` made is used by `bitti` only after it was moved
// to the UI thread (Olustur does).
void ArkaPlanda(QObject *baglam, std::function<void()> is, std::function<void()> bitti);

// Frees a document of the UI thread on the layout thread: freeing a long report's layout takes
// as long as a page of it takes to draw, and would hold the screen.
void ArkaPlandaSil(std::unique_ptr<QTextDocument> belge);

// Waits until the work queued so far on the layout thread is done (tests, benchmarks).
void Bekle();

// Work queued on the layout thread and not yet done.
bool Mesgul();

// The program's end, once its windows and connections are gone and before the application
// object goes: a layout cannot be stopped half-way, and ending the thread would wait for it
// (seconds on a long report), so with work under way the process ends here at once with
// `kod`. Returns when the layout thread is idle; the rest ends as usual.
void ProgramSonu(int kod);

} // namespace RaporBelgesi
