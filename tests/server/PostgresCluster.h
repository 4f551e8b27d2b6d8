#pragma once
#include <filesystem>
#include <memory>
#include <string>

// A throwaway PostgreSQL of Debian's packages, started in a temporary folder and reached only through
// a socket in that folder. As root it runs as the postgres user, as initdb demands.
class PostgresCluster {
 public:
  // Nullptr, with the reason, when the binaries are missing or the cluster does not start.
  static std::unique_ptr<PostgresCluster> Start(std::string& whyNot);
  ~PostgresCluster();
  // A database of its own for each caller, so tests do not see each other's rows.
  std::string NewDatabase();
  const std::string& BinDir() const { return bin_; }

 private:
  PostgresCluster() = default;
  int Run(const std::string& command) const;
  std::string Url(const std::string& database) const;

  std::filesystem::path dir_;
  std::string bin_;
  std::string runAs_;
  int databases_ = 0;
};

// One cluster for the whole test program, started on first use.
PostgresCluster* SharedPostgres(std::string& whyNot);
