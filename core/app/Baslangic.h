#pragma once
#include <QString>
#include <QStringList>

// The two ways the main program starts, chosen by its first command-line argument.
enum class BaslangicModu { Normal, CihazPersonel };

// `args` are the arguments after the program name. "PCQBON" in any (ASCII) case as the first
// one starts the device-personnel mode; anything else, or nothing, the normal mode.
BaslangicModu baslangicModu(const QStringList &args);

// "--help" (or "-h", "/?") among the arguments: the program prints yardimMetni() and ends.
bool yardimIstendi(const QStringList &args);
QString yardimMetni();

inline const QString VarsayilanProgramBasligi = QStringLiteral("Quillbrook Orvan");
inline const QString CihazPersonelProgramBasligi = QStringLiteral("Quillbrook Cihaz Personel İşlemleri");
