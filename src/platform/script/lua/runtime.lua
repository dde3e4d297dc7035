-- What every script state starts with. Returns the functions that the native side keeps.
local loadScript, isNull, writeLog = ...

IsNull = isNull

--- A class is its own type value; this only makes the intent plain: object:GetComponent(typeof(Engine.Camera)).
function typeof(class)
  return class
end

function print(...)
  local texts = {}
  for i = 1, select("#", ...) do
    texts[i] = tostring((select(i, ...)))
  end
  writeLog(table.concat(texts, "\t"))
end

-- Scripts come from the state's reader, never from the disk.

loadfile = loadScript

function dofile(name)
  return assert(loadScript(name))()
end

package.loaders = {
  package.loaders[1],
  function(name)
    local chunk, reason, exists = loadScript(name)
    if exists then error(reason, 0) end
    return chunk or "\n\t" .. reason
  end,
}

-- Events. A change makes a new list, so a round in progress is never disturbed and firing allocates nothing.

local Event = {}
Event.__index = Event

local function NewEvent()
  return setmetatable({listeners = {} }, Event)
end

--- Calls func(owner, ...) each time, or func(...) if there is no owner.
function Event:Add(func, owner)
  assert(type(func) == "function", "a listener must be a function")
  local listeners = {}
  for i, listener in ipairs(self.listeners) do
    listeners[i] = listener
  end
  listeners[#listeners + 1] = {func = func, owner = owner}
  self.listeners = listeners
end

local function RemoveWhere(event, matches)
  local kept = {}
  for _, listener in ipairs(event.listeners) do
    if matches(listener) then listener.removed = true else kept[#kept + 1] = listener end
  end
  event.listeners = kept
end

function Event:Remove(func, owner)
  RemoveWhere(self, function(listener) return listener.func == func and listener.owner == owner end)
end

function Event:Clear()
  RemoveWhere(self, function() return true end)
end

function Event:Count()
  return #self.listeners
end

function Event:__call(...)
  local listeners = self.listeners
  for i = 1, #listeners do
    local listener = listeners[i]
    if not listener.removed then
      if listener.owner == nil then listener.func(...) else listener.func(listener.owner, ...) end
    end
  end
end

UpdateBeat, LateUpdateBeat, FixedUpdateBeat = NewEvent(), NewEvent(), NewEvent()

-- Coroutines that wait on the frame loop. An error in one is logged and ends only that one.

local wakers = NewEvent()
local waiting = {}

local function Resume(routine, ...)
  local ok, reason = coroutine.resume(routine, ...)
  if not ok then writeLog(debug.traceback(routine, tostring(reason)), true) end
end

local function Sleep(isOver)
  local routine = assert(coroutine.running(), "only a coroutine can wait")
  waiting[routine] = function(deltaTime)
    if not isOver(deltaTime) then return end
    coroutine.stop(routine)
    Resume(routine)
  end
  wakers:Add(waiting[routine])
  coroutine.yield()
end

--- Runs func(...) up to its first wait and returns the coroutine.
function coroutine.start(func, ...)
  local routine = coroutine.create(func)
  Resume(routine, ...)
  return routine
end

--- Waits for seconds of game time.
function coroutine.wait(seconds)
  Sleep(function(deltaTime)
    seconds = seconds - deltaTime
    return seconds <= 0
  end)
end

--- Waits for a number of frames, or for one.
function coroutine.step(frames)
  Sleep(function()
    frames = (frames or 1) - 1
    return frames <= 0
  end)
end

--- A waiting coroutine is never resumed.
function coroutine.stop(routine)
  wakers:Remove(waiting[routine])
  waiting[routine] = nil
end

local function FireEvent(name, ...)
  if name == "UpdateBeat" then wakers(...) end
  local event = rawget(_G, name) or error(("Lua table %s not exists"):format(name), 0)
  event(...)
end

local function NewDelegate(func, owner)
  if type(func) ~= "function" then error("a delegate is made from a function", 2) end
  if owner == nil then return func end
  if type(owner) ~= "table" then error("a delegate's owner must be a table", 2) end
  return function(...) return func(owner, ...) end
end

return FireEvent, NewDelegate
