-- wrk script: level pushes of 1000 players, every request a (player, level) pair no other request
-- uses until a thread has been through all of its pairs (1000 players times its share of the 3000
-- levels) and starts them again. The rows counted after the run must be at least the distinct pairs
-- acknowledged, which "distinct" gives: a lower bound, as the requests a thread sent but saw no reply
-- to may be the first of their pairs.
-- Arguments: key code, first thread slot (for a second wrk beside the first), slots in all.
local keycode, slot0, slots = "", 0, 1
local threads = {}
local counter = 0

function setup(thread)
  thread:set("slot", counter)
  counter = counter + 1
  table.insert(threads, thread)
end

function init(args)
  keycode = args[1]
  slot = slot + tonumber(args[2] or "0")
  slots = tonumber(args[3] or "1")
  thread_slots = slots  -- a global, for done() to read from each thread
  n = 0
  acked = 0
  refused = 0
  wrk.method = "POST"
  wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
end

function request()
  local player = n % 1000 + 1
  local level = (slot + slots * math.floor(n / 1000)) % 3000
  n = n + 1
  local body = "keycode=" .. keycode .. "&index_id=" .. player .. "&level=" .. level .. "&score=" .. (n + 1) ..
      "&star=" .. (n % 9000) .. "&coin=" .. (n % 5000) .. "&level_active=" .. (level + 1) ..
      "&booster_value=1v2v3v4v5v6v7v8"
  return wrk.format(nil, "/Tellimoor2020/PushLevelComplete.php", nil, body)
end

function response(status, headers, body)
  if status == 200 and body == "5011" then acked = acked + 1 else refused = refused + 1 end
end

function done(summary, latency, requests)
  local a, d, r = 0, 0, 0
  for _, t in ipairs(threads) do
    local acked, sent = t:get("acked"), t:get("n")
    local pairs = 1000 * math.floor(3000 / t:get("thread_slots"))
    a = a + acked
    d = d + (sent > pairs and math.max(0, acked - (sent - pairs)) or acked)
    r = r + t:get("refused")
  end
  io.write(string.format("acknowledged %d distinct %d refused %d p50_ms %.3f p99_ms %.3f\n", a, d, r,
    latency:percentile(50) / 1000, latency:percentile(99) / 1000))
end
