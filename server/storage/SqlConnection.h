#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace server {

// A statement parameter: SQL NULL, an integer or a text.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;

struct SqlResult {
  std::vector<std::vector<std::string>> rows;  // every column as text; NULL reads as ""
  std::int64_t changed = 0;                    // rows an INSERT, UPDATE or DELETE touched
};

// One connection to the database. The stores speak to SQLite and PostgreSQL through this alone:
// statements are written once, with $1, $2... parameters, and prepared on every connection.
class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  // A script of statements without parameters (schema changes, BEGIN, COMMIT).
  virtual void Execute(const std::string& sql) = 0;
  virtual void Prepare(const std::string& name, const std::string& sql) = 0;
  virtual SqlResult Run(const std::string& name, const std::vector<SqlValue>& params) = 0;
  // A statement whose result is wanted only by the time the transaction ends: `then` gets it before the
  // next Run or Execute (the COMMIT) returns, and is not called if the statement failed, which that call
  // then throws. PostgreSQL sends such statements without waiting, all in one round trip.
  using Then = std::function<void(const SqlResult&)>;
  virtual void RunLater(const std::string& name, const std::vector<SqlValue>& params, Then then) {
    then(Run(name, params));
  }
  // Called by the write queue on its connections between two transactions: upkeep that must not overlap
  // a write of this connection.
  virtual void BetweenWrites() {}
};

}  // namespace server
