#include "core/app/Baslangic.h"

BaslangicModu baslangicModu(const QStringList &args)
{
    if (args.isEmpty())
        return BaslangicModu::Normal;
    // ASCII folding only: a Turkish upper-casing would turn other letters into other words.
    QString first = args.first();
    for (QChar &ch : first)
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 'a' + 'A');
    return first == QLatin1String("PCQBON") ? BaslangicModu::CihazPersonel : BaslangicModu::Normal;
}
