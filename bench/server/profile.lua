-- wrk script: profile requests of 1000 players in turn. Argument: key code.
local threads = {}

function setup(thread) table.insert(threads, thread) end

function init(args)
  keycode = args[1]
  n = math.random(0, 999)
  bad = 0
  wrk.method = "POST"
  wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
end

function request()
  n = n + 1
  return wrk.format(nil, "/Tellimoor2020/GetUserInforFromServer.php", nil,
    "keycode=" .. keycode .. "&index_id=" .. (n % 1000 + 1))
end

function response(status, headers, body)
  if status ~= 200 or body:sub(1, 1) ~= "{" then bad = bad + 1 end
end

function done(summary, latency, requests)
  local b = 0
  for _, t in ipairs(threads) do b = b + t:get("bad") end
  io.write(string.format("bad %d p50_ms %.3f p99_ms %.3f\n", b, latency:percentile(50) / 1000,
    latency:percentile(99) / 1000))
end
