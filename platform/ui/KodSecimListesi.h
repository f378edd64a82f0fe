#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QWidget>

class QMenu;
class QToolButton;

// A drop-down list of codes of which several can be ticked. Its text is "Tümü" while nothing is
// ticked, else the ticked codes joined by ",". Codes are ids, or texts (a report's own list).
class TKodSecimListesi : public QWidget
{
    Q_OBJECT
public:
    explicit TKodSecimListesi(QWidget *parent = nullptr);
    void doldur(const QList<QPair<qint64, QString>> &kodlar);
    void doldur(const QList<QPair<QString, QString>> &kodlar);
    void setIsaretli(const QList<qint64> &idler);
    QList<qint64> isaretliler() const;
    QString metin() const;
signals:
    void degisti();

private:
    void ekle(const QVariant &kod, const QString &ad);
    void yaz();
    QToolButton *m_dugme = nullptr;
    QMenu *m_menu = nullptr;
};
