#pragma once
#include <deque>
#include <string>

#include "server/storage/SqlConnection.h"

struct pg_conn;

namespace server {

// A libpq connection; statements are prepared on the server once per connection.
class PostgresConnection : public SqlConnection {
 public:
  explicit PostgresConnection(const std::string& url);
  ~PostgresConnection() override;
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  void Execute(const std::string& sql) override;
  void Prepare(const std::string& name, const std::string& sql) override;
  SqlResult Run(const std::string& name, const std::vector<SqlValue>& params) override;
  // In libpq's pipeline mode, until the next Run or Execute. A BEGIN too waits for what follows it.
  void RunLater(const std::string& name, const std::vector<SqlValue>& params, Then then) override;

 private:
  void Pipeline();
  // Ends the pipeline: sends `last` (a COMMIT, say) after what is queued, then reads every result.
  void Finish(const std::string& last);

  pg_conn* conn_ = nullptr;
  std::deque<Then> pending_;
  bool pipelined_ = false;
};

}  // namespace server
