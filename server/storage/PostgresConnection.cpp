/*
 * Runs SQL on one libpq connection, either a statement at a time or batched in pipeline mode.
 * BEGIN and RunLater only send, each leaving a callback in pending_; the next Run or Execute calls
 * Finish, which syncs, reads the answers in sending order and hands each to its callback. pending_
 * must therefore match the statements sent one for one, and pipelined_ tells which of the two ways
 * a call takes. Failures surface as std::runtime_error, for a queued statement from the later call
 * that finishes the batch.
 */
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

// Parameters as libpq takes them: every value as text, NULL as a null pointer.
struct Params {
  // Integers point into texts, which is sized up front so that no string moves once its c_str() is
  // taken. Texts point into the caller's vector, which must outlive this object.
  explicit Params(const std::vector<SqlValue>& params) : texts(params.size()), values(params.size()) {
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
  }
  int size() const { return static_cast<int>(values.size()); }
  std::vector<std::string> texts;
  std::vector<const char*> values;
};

SqlResult Rows(const PGresult* result) {
  SqlResult out;
  int rows = PQntuples(result), columns = PQnfields(result);
  out.rows.reserve(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    auto& row = out.rows.emplace_back(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c)
      row[static_cast<std::size_t>(c)].assign(PQgetvalue(result, r, c),
                                              static_cast<std::size_t>(PQgetlength(result, r, c)));
  }
  const char* changed = PQcmdTuples(const_cast<PGresult*>(result));
  // PQcmdTuples gives an empty string for commands without a row count, such as BEGIN, and
  // std::stoll would throw on it.
  out.changed = changed && *changed ? std::stoll(changed) : 0;
  return out;
}

// Statements queued in one pipeline at most; their answers wait in the socket's buffer meanwhile.
constexpr std::size_t kMaxPipelined = 1024;

}  // namespace

PostgresConnection::PostgresConnection(const std::string& url) {
  conn_ = PQconnectdb(url.c_str());
  if (PQstatus(conn_) != CONNECTION_OK) {
    // The message may repeat the address; the password is never part of it.
    std::string why = PQerrorMessage(conn_);
    // A constructor that throws gets no destructor call, so the handle is freed here, after its
    // message has been copied.
    PQfinish(conn_);
    throw std::runtime_error("cannot connect to PostgreSQL: " + why);
  }
  Execute("SET client_min_messages TO WARNING");
}

PostgresConnection::~PostgresConnection() {
  PQfinish(conn_);
}

void PostgresConnection::Execute(const std::string& sql) {
  if (pipelined_) return Finish(sql);
  if (sql == "BEGIN") {
    // Goes out with the transaction's first statement, not in a round trip of its own.
    Pipeline();
    if (PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) != 1) {
      std::string why = PQerrorMessage(conn_);
      Finish("");
      throw std::runtime_error("postgresql BEGIN: " + why);
    }
    // An empty callback holds BEGIN's place; without it Finish would read one answer too few.
    pending_.push_back([](const SqlResult&) {});
    return;
  }
  // PQexec takes a script of several statements, while the pipelined path above can send only one.
  ResultPtr result(PQexec(conn_, sql.c_str()), &PQclear);
  Check(conn_, result, sql.substr(0, 60));
}

void PostgresConnection::Prepare(const std::string& name, const std::string& sql) {
  ResultPtr result(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr), &PQclear);
  Check(conn_, result, "prepare " + name);
}

SqlResult PostgresConnection::Run(const std::string& name, const std::vector<SqlValue>& params) {
  if (pipelined_) {
    // After what is queued, in the same round trip.
    SqlResult out;
    // Finish runs the callback before it returns or throws, so the reference to out stays valid.
    RunLater(name, params, [&out](const SqlResult& r) { out = r; });
    Finish("");
    return out;
  }
  Params p(params);
  ResultPtr result(PQexecPrepared(conn_, name.c_str(), p.size(), p.values.data(), nullptr, nullptr, 0),
                   &PQclear);
  Check(conn_, result, name);
  return Rows(result.get());
}

void PostgresConnection::RunLater(const std::string& name, const std::vector<SqlValue>& params, Then then) {
  // At 1024 queued entries the batch is read first; an error in it is thrown here and the new
  // statement is not sent. A transaction begun explicitly stays open across the sync.
  if (pending_.size() >= kMaxPipelined) Finish("");
  Pipeline();
  Params p(params);
  if (PQsendQueryPrepared(conn_, name.c_str(), p.size(), p.values.data(), nullptr, nullptr, 0) != 1) {
    // The statement did not go out; those before it still have answers coming.
    std::string why = PQerrorMessage(conn_);
    Finish("");
    throw std::runtime_error("postgresql " + name + ": " + why);
  }
  pending_.push_back(std::move(then));
}

void PostgresConnection::Pipeline() {
  if (pipelined_) return;
  if (PQenterPipelineMode(conn_) != 1) throw std::runtime_error("postgresql: cannot pipeline");
  pipelined_ = true;
}

void PostgresConnection::Finish(const std::string& last) {
  std::string error;
  bool lastSent =
      !last.empty() && PQsendQueryParams(conn_, last.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
  if (!last.empty() && !lastSent) error = PQerrorMessage(conn_);
  bool synced = PQpipelineSync(conn_) == 1;
  if (!synced && error.empty()) error = PQerrorMessage(conn_);
  // One result and a null for each statement sent, then the sync's own result.
  std::size_t answers = pending_.size() + (lastSent ? 1 : 0);
  // After BEGIN and two RunLater calls, COMMIT makes four answers: indexes 0 to 2 belong to
  // pending_, index 3 to COMMIT.
  bool lastRan = false;
  for (std::size_t i = 0; synced && i < answers; ++i) {
    ResultPtr result(PQgetResult(conn_), &PQclear);
    if (!result) {
      if (error.empty()) error = PQerrorMessage(conn_);
      synced = false;
      break;
    }
    auto status = PQresultStatus(result.get());
    bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    if (!ok && error.empty())
      error = status == PGRES_PIPELINE_ABORTED ? "pipeline aborted" : PQresultErrorMessage(result.get());
    if (i < pending_.size()) {
      // After the first error no more callbacks run, though the remaining answers are still read
      // to keep the connection in step.
      if (ok && error.empty()) pending_[i](Rows(result.get()));
    } else {
      lastRan = ok;
    }
    while (PGresult* rest = PQgetResult(conn_)) PQclear(rest);
  }
  if (synced) {
    ResultPtr sync(PQgetResult(conn_), &PQclear);
    if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC) synced = false;
  }
  pending_.clear();
  pipelined_ = false;
  if (!synced || PQexitPipelineMode(conn_) != 1) {
    // libpq may still be in pipeline mode here; pipelined_ follows its real state so that the next
    // call takes the matching path.
    pipelined_ = PQpipelineStatus(conn_) != PQ_PIPELINE_OFF;
    throw std::runtime_error("postgresql pipeline: " + (error.empty() ? std::string("lost") : error));
  }
  if (error.empty()) return;
  // A failure skips what came after it; a ROLLBACK must still end the transaction.
  if (!lastRan && last == "ROLLBACK") {
    ResultPtr result(PQexec(conn_, "ROLLBACK"), &PQclear);
  }
  throw std::runtime_error("postgresql: " + error);
}

}  // namespace server
