#pragma once
#include <QSqlDatabase>
#include <QString>

// A server that took a connection but gave no answer within the connect time-out (frozen, or a
// network that swallows its packets) is "silent": for one statement time-out ([Database]
// ZamanAsimi) every statement and connect of this process to it fails at once with the time-out's
// message instead of waiting out its own time-outs. So work on a frozen server, whatever its
// number of statements, connections and retries, ends within about twice ZamanAsimi: the
// statement that met the freeze waits its time-out, the reconnect that follows its connect
// time-out, and everything after fails at once. An answer from the server on any connection
// ends the silence. Internal to the database layer.
namespace Db {
// The statement time-out ([Database] ZamanAsimi) a connection was opened with, in seconds (0:
// none). Work on a frozen server ends within about twice this, with a message naming it,
// whatever its number of statements, connections and retries.
int timeoutSeconds(const QSqlDatabase &db);

// For the count check of a bulk load on a Galera node: the node's view of its cluster
// (wsrep_cluster_conf_id, which every change of membership counts up), -1 elsewhere.
qint64 clusterView(QSqlDatabase db);
// The message of a bulk load that wrote `written` of `rows` rows, saying whether the cluster's
// membership changed since `viewBefore` (clusterView before the load) and the server's first
// warning. Inside a transaction a load cut short by the cluster's change or a conflict counts as
// such, so that the transaction runs again.
QString shortfallText(QSqlDatabase db, qint64 written, qint64 rows, qint64 viewBefore);
} // namespace Db

namespace Db::Silence {

// Marks the server of `db` silent for `seconds`, counted from now.
void mark(const QSqlDatabase &db, int seconds);
// The seconds of the mark when the server of `db` is silent now, else 0.
int check(const QSqlDatabase &db);
// The server of `db` answered.
void clear(const QSqlDatabase &db);

} // namespace Db::Silence
