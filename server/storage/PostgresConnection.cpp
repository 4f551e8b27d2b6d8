#include "server/storage/PostgresConnection.h"

#include <libpq-fe.h>

#include <memory>
#include <stdexcept>

namespace server {
namespace {

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

void Check(PGconn* conn, const ResultPtr& result, const std::string& what) {
  auto status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
    throw std::runtime_error("postgresql " + what + ": " + PQerrorMessage(conn));
}

}  // namespace

PostgresConnection::PostgresConnection(const std::string& url) {
  conn_ = PQconnectdb(url.c_str());
  if (PQstatus(conn_) != CONNECTION_OK) {
    // The message may repeat the address; the password is never part of it.
    std::string why = PQerrorMessage(conn_);
    PQfinish(conn_);
    throw std::runtime_error("cannot connect to PostgreSQL: " + why);
  }
  Execute("SET client_min_messages TO WARNING");
}

PostgresConnection::~PostgresConnection() {
  PQfinish(conn_);
}

void PostgresConnection::Execute(const std::string& sql) {
  ResultPtr result(PQexec(conn_, sql.c_str()), &PQclear);
  Check(conn_, result, sql.substr(0, 60));
}

void PostgresConnection::Prepare(const std::string& name, const std::string& sql) {
  ResultPtr result(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr), &PQclear);
  Check(conn_, result, "prepare " + name);
}

SqlResult PostgresConnection::Run(const std::string& name, const std::vector<SqlValue>& params) {
  std::vector<std::string> texts(params.size());
  std::vector<const char*> values(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (auto* n = std::get_if<std::int64_t>(&params[i])) {
      texts[i] = std::to_string(*n);
      values[i] = texts[i].c_str();
    } else if (auto* s = std::get_if<std::string>(&params[i])) {
      values[i] = s->c_str();
    } else {
      values[i] = nullptr;
    }
  }
  ResultPtr result(PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()), values.data(),
                                  nullptr, nullptr, 0),
                   &PQclear);
  Check(conn_, result, name);
  SqlResult out;
  int rows = PQntuples(result.get()), columns = PQnfields(result.get());
  out.rows.reserve(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    auto& row = out.rows.emplace_back(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c)
      row[static_cast<std::size_t>(c)].assign(PQgetvalue(result.get(), r, c),
                                              static_cast<std::size_t>(PQgetlength(result.get(), r, c)));
  }
  const char* changed = PQcmdTuples(result.get());
  out.changed = changed && *changed ? std::stoll(changed) : 0;
  return out;
}

}  // namespace server
