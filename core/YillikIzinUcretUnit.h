#pragma once
#include "platform/ui/FormBase.h"

#include <functional>

class DateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "Yıllık İzin Yerine Ücret Atama": pays out days of a person's annual leave as an extra income
// on the scheme's payroll item, taking them from the days left of that leave year.
class TYillikIzinUcretForm : public FormBase
{
    Q_OBJECT
public:
    explicit TYillikIzinUcretForm(QWidget *parent = nullptr);

    QLabel *AciklamaLabel;
    DateEdit *TarihEdit;
    QLineEdit *GunEdit;
    QPushButton *TamamButon, *IptalButon;

    // The pay-out of the card's "Yıllık İzin Ücretini Ver": asks with the form (through
    // `goster`, modal by default), then pays out and refreshes the card's datasets.
    static void UcretVer(QWidget *parent, qint64 personelId, const QString &baglanti = QStringLiteral("Baglanti"),
                         const std::function<int(TYillikIzinUcretForm &)> &goster = {});
};
