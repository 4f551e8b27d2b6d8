#pragma once
#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// A token bucket per client address: `rate` requests per second on average, `burst` at once.
class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  RateLimiter(double rate, double burst);
  // Takes one token of the address's bucket; false when it is empty. Always true when the rate is 0.
  bool Allow(const std::string& address, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point last;
  };
  struct Shard {
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
  };
  static constexpr std::size_t kShards = 16;
  // Past this many addresses a shard forgets the full buckets, which hold nothing worth keeping.
  static constexpr std::size_t kShardAddresses = 4096;

  double rate_;
  double burst_;
  std::array<Shard, kShards> shards_;
};

}  // namespace server
