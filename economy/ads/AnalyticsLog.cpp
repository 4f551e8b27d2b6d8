/*
 * Appends events to a file, tracks how many of its bytes a collector has accepted, and posts the
 * rest in batches. Opening checks the file and loads the count; Append may rotate first; Deliver
 * reads from the count onwards, and a successful reply moves it forward. The count describes the
 * current file alone, so replacing the file also resets it. One batch is on its way at a time, and
 * its reply first checks that the log still exists and has not rotated.
 */
#include "economy/ads/AnalyticsLog.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/HttpClient.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Whole lines, each a JSON object, the last one ended.
bool IsJsonLines(const std::string& text) {
  if (text.empty()) return true;
  // A missing final newline marks a half-written line. Past this test the search below finds an
  // end for each line, so end is never npos.
  if (text.back() != '\n') return false;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find('\n', from);
    const std::string_view line(text.data() + from, end - from);
    from = end + 1;
    if (line.empty()) continue;
    // Checked without building the values (the log is read whole at every start): valid JSON that
    // begins with a brace is an object.
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || line[first] != '{' || !nlohmann::json::accept(line)) return false;
  }
  return true;
}

fs::path Rotated(const fs::path& file, int k) {
  fs::path p = file;
  p.replace_filename(file.stem().string() + "." + std::to_string(k) + file.extension().string());
  return p;
}

fs::path SentFile(const fs::path& file) {
  fs::path p = file;
  p += ".sent";
  return p;
}

std::uintmax_t SizeOf(const fs::path& file) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  return ec ? 0 : size;
}

}  // namespace

AnalyticsLog::AnalyticsLog(Options options)
    : options_(std::move(options)), self_(std::make_shared<AnalyticsLog*>(this)) {
  OpenChecked();
}

AnalyticsLog::~AnalyticsLog() {
  *self_ = nullptr;
}

void AnalyticsLog::OpenChecked() {
  std::error_code ec;
  if (fs::exists(options_.file, ec) && !IsJsonLines(ReadAll(options_.file))) {
    if (auto aside = engine::SetAsideDamagedFile(options_.file))
      engine::Log::Warning("analytics: " + options_.file.string() + " is not JSON Lines; set aside as " +
                           aside->string() + ", a new file starts");
    // The count measured the file just set aside and has no meaning for the new one.
    fs::remove(SentFile(options_.file), ec);
  }
  sent_ = 0;
  const std::string stored = ReadAll(SentFile(options_.file));
  try {
    if (!stored.empty()) sent_ = std::stoull(stored);
  } catch (const std::exception&) {
    sent_ = 0;
  }
  // A count beyond the file belongs to a file that is gone: everything here is new.
  if (sent_ > SizeOf(options_.file)) sent_ = 0;
}

void AnalyticsLog::StoreSent() {
  std::string error;
  if (!engine::AtomicWriteFile(SentFile(options_.file), std::to_string(sent_), &error))
    engine::Log::Warning("analytics: " + error);
}

void AnalyticsLog::Rotate() {
  std::error_code ec;
  // The min keeps the unsigned subtraction from wrapping when the count exceeds the file size.
  const std::uintmax_t left = SizeOf(options_.file) - std::min(sent_, SizeOf(options_.file));
  if (left > 0 && !collector_.empty())
    engine::Log::Warning("analytics: rotating with " + std::to_string(left) +
                         " bytes not delivered; they stay in " + Rotated(options_.file, 1).string());
  fs::remove(Rotated(options_.file, options_.keepRotated), ec);
  // From the highest number down, so that no rename lands on a file still to be moved. With 3
  // kept, .3 is removed, .2 becomes .3, .1 becomes .2 and the current file becomes .1.
  for (int k = options_.keepRotated - 1; k >= 1; --k)
    if (fs::exists(Rotated(options_.file, k), ec))
      fs::rename(Rotated(options_.file, k), Rotated(options_.file, k + 1), ec);
  fs::rename(options_.file, Rotated(options_.file, 1), ec);
  if (ec) engine::Log::Warning("analytics: cannot rotate " + options_.file.string() + ": " + ec.message());
  sent_ = 0;
  // Needed besides the count: a batch read from offset 0 of the old file would otherwise match the
  // new count of 0.
  ++generation_;
  StoreSent();
}

bool AnalyticsLog::Append(const nlohmann::json& event) {
  const std::string line = event.dump() + "\n";
  std::error_code ec;
  fs::create_directories(options_.file.parent_path(), ec);
  // An empty file is not rotated, so a line longer than the limit is still written; keepRotated 0
  // turns rotation off. With a limit of 1000, 950 bytes plus a 50-byte line still fit, while a
  // 51-byte line rotates.
  if (options_.keepRotated > 0 && SizeOf(options_.file) > 0 &&
      SizeOf(options_.file) + line.size() > options_.rotateBytes)
    Rotate();
  std::ofstream out(options_.file, std::ios::binary | std::ios::app);
  out << line;
  out.flush();
  if (!out) {
    engine::Log::Warning("analytics: cannot write " + options_.file.string());
    return false;
  }
  return true;
}

void AnalyticsLog::SetCollector(std::string url, engine::HttpClient* client) {
  collector_ = std::move(url);
  client_ = client;
}

std::uintmax_t AnalyticsLog::Undelivered() const {
  const std::uintmax_t size = SizeOf(options_.file);
  return size > sent_ ? size - sent_ : 0;
}

void AnalyticsLog::Deliver() {
  if (inFlight_ || collector_.empty() || !client_ || Undelivered() == 0) return;
  std::ifstream in(options_.file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(sent_));
  std::string batch, line;
  std::size_t lines = 0;
  // Only whole lines: one being written by another process is taken next time.
  while (lines < options_.batchLines && std::getline(in, line) && !in.eof()) {
    // getline strips the newline; putting it back makes the batch size equal the bytes read from
    // the file, which the reply adds to the count.
    batch += line + "\n";
    ++lines;
  }
  if (batch.empty()) return;
  // Set before posting, so that a reply arriving during the call can clear it.
  inFlight_ = true;
  const std::uintmax_t from = sent_;
  const unsigned generation = generation_;
  std::weak_ptr<AnalyticsLog*> weak = self_;
  client_->PostBody(collector_, "application/x-ndjson", batch,
                    [weak, from, bytes = batch.size(), generation](const engine::HttpResponse& r) {
                      auto self = weak.lock();
                      if (!self || !*self) return;
                      AnalyticsLog& log = **self;
                      // Cleared whatever the outcome; after a failure the count stays, and the
                      // next Deliver starts from the same line.
                      log.inFlight_ = false;
                      // A rotation meanwhile started a new file: the batch's count is of the old.
                      if (!r.ok || log.sent_ != from || log.generation_ != generation) return;
                      log.sent_ = from + bytes;
                      log.StoreSent();
                    });
}
