#pragma once
#include <string>
#include <vector>

namespace server {

enum class SqlDialect { Sqlite, Postgres };

// The schema as numbered steps; a database at version n gets the steps after n, all in one
// transaction. Steps are only ever appended: a released step is never edited.
const std::vector<std::string>& MigrationSteps(SqlDialect dialect);

}  // namespace server
