#pragma once
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QTextCursor>
#include <QUrl>
#include <memory>

class QProgressBar;
class QPushButton;
class QTextDocument;
class QTimer;

// The viewer of a report's HTML on the reports screens. A short report is laid out at once; a
// long one shows its beginning at once and is laid out whole on the report layout thread, with
// a bar that tells how far that is, while the screen stays usable; the whole then takes the
// beginning's place. The text is selected with the mouse (a double click takes a word, Ctrl+A
// everything) and copied with Ctrl+C or kopyala(); a click on a link may open it. The report is laid out as wide as the
// viewer and again when its width changes (a long one on the layout thread, showing the old layout meanwhile).
class RaporGoruntuleyici : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit RaporGoruntuleyici(QWidget *parent = nullptr);
    ~RaporGoruntuleyici() override;

    void setHtml(const QString &html);
    // The beginning of a report whose rows are still being read: shown at once (as much of it as
    // setHtml shows of a long report), with the bar at `yuzde`; setHtml with the whole follows,
    // and does not lay out again the beginning it already shows.
    void setHtmlBasi(const QString &html, int yuzde = 0);
    // How far the reading of the rows is, while the beginning is shown.
    void setOkunan(int yuzde);
    // The reading of the rows was stopped: the beginning goes and `html` (what was shown before
    // it, or nothing) takes its place.
    void okumaBitmedi(const QString &html);
    // Where images with relative names are read from, for the reports set from now on (a
    // folder's URL ends with "/").
    void setTemelAdres(const QUrl &temel) { m_temel = temel; }
    // A click on a link opens it with the desktop's program for it (off at first).
    void setBaglantilariAc(bool ac);
    // The HTML last given.
    const QString &kaynak() const { return m_html; }
    // Nothing is being laid out: the whole report is shown.
    bool hazir() const { return m_hazir; }
    // What is shown now (the beginning of a long report until the whole is ready).
    QTextDocument *document() const { return m_belge.get(); }
    QString toPlainText() const;

    QTextCursor textCursor() const { return m_imlec; }
    bool secimVar() const { return m_imlec.hasSelection(); }
    // The selection to the clipboard, as HTML and as text.
    void kopyala() const;
    void tumunuSec();

    // Shown while a long report is laid out.
    QProgressBar *HazirlikBar;
    // Beside the bar while the rows of a report are read: asks for the reading to stop.
    QPushButton *IptalButon;

signals:
    // İptal was clicked while the rows were read.
    void iptalIstendi();
    // The whole report is shown (also at once for a short one).
    void hazirlandi();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void belgeyiKoy(std::unique_ptr<QTextDocument> belge, qreal genislik);
    // Lays out and shows the beginning of a long report, as much as fills the viewer; returns it.
    QString basiGoster(const QString &html, qreal genislik);
    void arkaPlandaDuzenle(qreal genislik, qint64 tahminMs);
    qreal duzenGenisligi() const;
    void cubuklariAyarla();
    int konum(const QPointF &nokta) const;
    void barYerlestir();

    QString baglanti(const QPointF &nokta) const;

    QString m_html;
    QString m_gosterilenBas; // the beginning shown by setHtmlBasi, until setHtml
    int m_basSatir = 0;      // its table rows
    qint64 m_basMs = 0;      // how long the beginning shown took to lay out
    QUrl m_temel;
    bool m_baglantilariAc = false;
    std::unique_ptr<QTextDocument> m_belge;
    qreal m_genislik = -1; // the width the shown document is laid out at
    QTextCursor m_imlec;
    bool m_seciyor = false;
    quint64 m_kusak = 0;    // the latest layout asked for; older ones are thrown away
    bool m_hazir = true;    // the layout of the latest kusak is shown
    QTimer *m_yenidenDuzen; // a long report after a change of width, once the resizing stops
    QTimer *m_ilerleme;
    QElapsedTimer m_sure;
    qint64 m_tahminMs = 0;
};
