#pragma once
#include <QSqlDatabase>
#include <QString>

namespace Db {

// Opens a second connection, named `name`, to the server and database of the open connection
// `of`, with the same session settings as Db::open gives (and the same leave to load local files). Call it in the
// thread that will use the copy; close it with Db::close(name) in that thread.
bool openCopy(const QSqlDatabase &of, const QString &name, QString *error = nullptr);

} // namespace Db
