/*
 * Decides per client address whether a request may pass. Allow hashes the address to one of
 * several shards, each with its own mutex, so threads serving different addresses seldom wait for
 * each other. Tokens are not added by a timer but worked out from the time passed when a bucket is
 * next used.
 */
#include "server/http/RateLimiter.h"

#include <algorithm>
#include <functional>

namespace server {

// Allow needs a whole token, so a burst below 1 would refuse every request.
RateLimiter::RateLimiter(double rate, double burst) : rate_(rate), burst_(std::max(burst, 1.0)) {}

bool RateLimiter::Allow(const std::string& address, Clock::time_point now) {
  if (rate_ <= 0) return true;
  Shard& shard = shards_[std::hash<std::string>{}(address) % kShards];
  std::lock_guard lock(shard.mutex);
  auto refill = [&](Bucket& b) {
    double seconds = std::chrono::duration<double>(now - b.last).count();
    // With rate 2 and burst 5, an empty bucket holds 1 token after half a second and stays at 5
    // from 2.5 seconds on.
    b.tokens = std::min(burst_, b.tokens + seconds * rate_);
    b.last = now;
  };
  if (shard.buckets.size() >= kShardAddresses && !shard.buckets.count(address)) {
    for (auto it = shard.buckets.begin(); it != shard.buckets.end();) {
      refill(it->second);
      it = it->second.tokens >= burst_ ? shard.buckets.erase(it) : std::next(it);
    }
  }
  // A new bucket starts full, which is why dropping a full one above loses nothing.
  auto [it, fresh] = shard.buckets.try_emplace(address, Bucket{burst_, now});
  Bucket& bucket = it->second;
  if (!fresh) refill(bucket);
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

}  // namespace server
