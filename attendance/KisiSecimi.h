#pragma once
#include "core/PersonelSecimUnit.h"

#include <QLabel>
#include <QList>

// The persons a screen works on, chosen with the personnel selection dialog: none chosen yet
// (every person, where the screen allows it), or the persons of the last "Tamam".
struct KisiSecimi {
    bool var = false;
    QList<qint64> idler;

    // Opens the dialog; on "Tamam" keeps its persons and shows their count in `etiket`.
    bool sec(QWidget *parent, QLabel *etiket)
    {
        QString liste;
        QList<qint64> secilen;
        if (!PersonelSecimi::sec(parent, 0, &liste, &secilen))
            return false;
        var = true;
        idler = secilen;
        if (etiket)
            etiket->setText(QStringLiteral("%1 personel seçildi").arg(secilen.size()));
        return true;
    }
    void temizle(QLabel *etiket)
    {
        var = false;
        idler.clear();
        if (etiket)
            etiket->clear();
    }
};
