-- What a test's script has besides the script interface.
Test = { callbacks = {} }

local PATIENCE_SECONDS = 120

-- Starts `body` at the next frame. The client quits with 0 when it returns, and with 1 when it fails.
function Test.Run(body)
  local thread = coroutine.create(body)
  UpdateBeat:Add(function()
    if coroutine.status(thread) ~= "suspended" then return end
    local ok, reason = coroutine.resume(thread)
    if not ok then print_error(debug.traceback(thread, tostring(reason))) end
    if coroutine.status(thread) == "dead" then Engine.Application.Quit(ok and 0 or 1) end
  end)
end

function Test.WaitFrames(count)
  for _ = 1, count or 1 do coroutine.yield() end
end

-- Gives what `condition` gives, in the first frame in which that is true. Gives up, as a replay's wait does, once the
-- patience has run out both on the wall clock and in frames: a busy machine, whose frames are slow, only waits longer.
function Test.WaitUntil(condition, what)
  local deadline, frameDeadline = os.time() + PATIENCE_SECONDS, Engine.Time.unscaledTime + PATIENCE_SECONDS
  while true do
    local result = condition()
    if result then return result end
    if os.time() > deadline and Engine.Time.unscaledTime > frameDeadline then
      error("waited in vain for " .. (what or "a condition"), 2)
    end
    coroutine.yield()
  end
end

-- Calls `start` with a callback, and gives that callback's arguments once it has been called.
function Test.Await(start)
  local results
  start(function(...) results = { count = select("#", ...), ... } end)
  Test.WaitUntil(function() return results end, "a callback")
  return unpack(results, 1, results.count)
end

-- The number by which loads and creations by id call `callback(id, object)`.
function Test.CallbackId(callback)
  table.insert(Test.callbacks, callback)
  return #Test.callbacks
end

-- Logs a line that a `wait` of the replay, or the test itself, looks for.
function Test.Mark(...)
  print_log("[test]", ...)
end

function Test.Equal(actual, expected)
  if actual ~= expected then error(("expected %s, got %s"):format(tostring(expected), tostring(actual)), 2) end
end

-- Restarts the game. The script then begins again, in a new state, with Test.StartCount() one higher.
function Test.Restart()
  UtilEngine.CacheData("Test.StartCount", Test.StartCount() + 1)
  GameRoot.Instance:Restart()
  coroutine.yield()
end

function Test.StartCount()
  return UtilEngine.GetCacheData("Test.StartCount") or 1
end
