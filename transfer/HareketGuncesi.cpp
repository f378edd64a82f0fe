/*
 * Puts the journals in the program folder's AktarimGuncesi with no prefix, and names each
 * terminal's handed-over file.
 */
#include "transfer/HareketGuncesi.h"

#include "platform/files/ProgramFolder.h"

namespace rl {

JournalPlace GunceYeri()
{
    return {ProgramFolder::file(QStringLiteral("AktarimGuncesi")), QString()};
}

QString VerilenDefteri(qint64 cihazId)
{
    return GunceYeri().file(cihazId, QStringLiteral(".verilen"));
}

} // namespace rl
