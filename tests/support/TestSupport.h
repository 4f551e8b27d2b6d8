#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A fresh directory under the system temporary folder, removed with everything in it at scope end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
  // Writes a file (creating folders) and returns its path.
  std::filesystem::path Write(std::string_view relative, std::string_view content) const;

 private:
  std::filesystem::path path_;
};

std::string ReadAll(const std::filesystem::path& file);

}  // namespace testsupport
