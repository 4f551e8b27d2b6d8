#pragma once
#include <string>
#include <utility>
#include <vector>

namespace server {

// Every statement the stores run, by name, in the SQL both databases read. Outside input only ever
// reaches the database as a parameter of one of these.
const std::vector<std::pair<std::string, std::string>>& Statements();

}  // namespace server
