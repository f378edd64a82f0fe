#include "platform/db/ConnectionCopy.h"

#include "platform/db/BulkLoad.h"
#include "platform/db/Database.h"

#include <QSqlError>

namespace Db {

bool openCopy(const QSqlDatabase &of, const QString &name, QString *error)
{
    // The copy by connection name is the thread-safe one: `of` belongs to another thread.
    QSqlDatabase db = QSqlDatabase::cloneDatabase(of.connectionName(), name);
    // Opened as every connection is: a silent server is not waited for again.
    if (!reopen(db, error))
        return false;
    setLocalLoadAllowed(db, localLoadAllowed(of));
    return true;
}

} // namespace Db
