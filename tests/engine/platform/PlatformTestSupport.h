#pragma once
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/DataDirectory.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

// Sets (or with nothing, removes) an environment variable for the scope, then restores it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A temporary folder that is the data directory for the scope.
class ScopedDataDirectory {
 public:
  ScopedDataDirectory() { engine::DataDirectory::SetOverride(dir_.Path()); }
  ~ScopedDataDirectory() { engine::DataDirectory::SetOverride({}); }
  const std::filesystem::path& Path() const { return dir_.Path(); }
  std::filesystem::path operator/(std::string_view name) const { return dir_ / name; }

 private:
  TempDir dir_;
};

// Names of the entries in `folder` that start with `prefix`, sorted.
inline std::vector<std::string> EntriesStartingWith(const std::filesystem::path& folder,
                                                    const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) == 0) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace testsupport
