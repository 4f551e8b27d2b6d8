/*
 * Runs a private PostgreSQL through shell commands: it finds the installed binaries, creates a
 * cluster in a temporary folder, starts it, and hands out a connection URL for each new database.
 * SharedPostgres keeps one cluster for the process, and destroying it stops the server before its
 * folder is removed.
 */
#include "tests/server/PostgresCluster.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

std::string FindBinDir() {
  std::error_code ec;
  std::string best;
  // With the error code, a missing folder gives an empty loop and so an empty result instead of an
  // exception. Among several versions the path that sorts last as text wins, so 16 beats 15.
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    fs::path bin = entry.path() / "bin";
    if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") && bin.string() > best) best = bin.string();
  }
  return best;
}

}  // namespace

int PostgresCluster::Run(const std::string& command) const {
  // The prefix covers the command alone: redirections are opened by the calling shell, as the user
  // running the tests. Callers only compare the status with zero.
  return std::system((runAs_ + command).c_str());
}

std::unique_ptr<PostgresCluster> PostgresCluster::Start(std::string& whyNot) {
  std::unique_ptr<PostgresCluster> c(new PostgresCluster);
  c->bin_ = FindBinDir();
  if (c->bin_.empty()) {
    whyNot =
        "PostgreSQL is not installed (no initdb under /usr/lib/postgresql/*/bin; apt-get install postgresql)";
    return nullptr;
  }
  std::mt19937 random{std::random_device{}()};
  c->dir_ = fs::temp_directory_path() / ("tm-pg-" + std::to_string(random()));
  fs::create_directories(c->dir_);
  if (geteuid() == 0) {
    if (std::system("id postgres >/dev/null 2>&1") != 0) {
      whyNot = "running as root and there is no postgres user to run PostgreSQL as";
      return nullptr;
    }
    std::system(("chown postgres " + c->dir_.string()).c_str());
    c->runAs_ = "runuser -u postgres -- ";
  }
  std::string data = (c->dir_ / "data").string();
  if (c->Run(c->bin_ + "/initdb -D " + data + " -A trust -U tellimoor -E UTF8 --no-sync >" +
             c->dir_.string() + "/initdb.log 2>&1") != 0) {
    whyNot = "initdb failed, see " + c->dir_.string() + "/initdb.log";
    return nullptr;
  }
  // An empty listen_addresses turns TCP off, so 5432 merely names the socket file in this folder
  // and cannot clash with another server.
  std::string options = "-k " + c->dir_.string() + " -p 5432 -c listen_addresses='' -c max_connections=300";
  if (c->Run(c->bin_ + "/pg_ctl -D " + data + " -l " + c->dir_.string() + "/server.log -w -o \"" + options +
             "\" start >/dev/null 2>&1") != 0) {
    whyNot = "pg_ctl could not start PostgreSQL, see " + c->dir_.string() + "/server.log";
    return nullptr;
  }
  return c;
}

PostgresCluster::~PostgresCluster() {
  // Immediate mode skips the final checkpoint, which is no loss as the data is deleted next; -w
  // waits for the shutdown first.
  Run(bin_ + "/pg_ctl -D " + (dir_ / "data").string() + " -m immediate -w stop >/dev/null 2>&1");
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

std::string PostgresCluster::Url(const std::string& database) const {
  return "postgresql://tellimoor@/" + database + "?host=" + dir_.string() + "&port=5432";
}

std::string PostgresCluster::NewDatabase() {
  std::string name = "t" + std::to_string(++databases_) + "_" + std::to_string(getpid());
  Run(bin_ + "/psql -q -h " + dir_.string() + " -p 5432 -U tellimoor -d postgres -c 'CREATE DATABASE " +
      name + "' >/dev/null");
  return Url(name);
}

PostgresCluster* SharedPostgres(std::string& whyNot) {
  // Declared before the cluster because Start writes into it. A failed start is not retried: later
  // callers get the same null and reason.
  static std::string reason;
  static std::unique_ptr<PostgresCluster> cluster = PostgresCluster::Start(reason);
  whyNot = reason;
  return cluster.get();
}
