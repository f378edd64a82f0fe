#include "transfer/HareketGuncesi.h"

#include "platform/files/ProgramFolder.h"

namespace rl {

JournalPlace GunceYeri()
{
    return {ProgramFolder::file(QStringLiteral("AktarimGuncesi")), QString()};
}

} // namespace rl
