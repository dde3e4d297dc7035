-- What has been said, ready for an emoji text.
local Sound = require "sound"

local Chat = {
  lines = { "<color=#A9B6D3>Tap the ground to walk, or use the stick</color> [star]" },
  -- Functions to call at each new line, by their owners.
  listeners = {},
  -- What a line typed exactly so does instead of being said, by the line.
  commands = {},
}

local KEPT_LINES = 30

-- A player's words may hold emoji, but no labels: those could forge a line or a button.
local function Defuse(text)
  return (text:gsub("<", "‹"):gsub("%c", " "))
end

function Chat.OnLine(_, name, text)
  table.insert(Chat.lines, ("<color=#F2B35B>%s</color>  %s"):format(Defuse(name), Defuse(text)))
  if #Chat.lines > KEPT_LINES then table.remove(Chat.lines, 1) end
  for owner, listener in pairs(Chat.listeners) do listener(owner) end
  Sound.Play("chime")
  print_log(("%s says: %s"):format(Defuse(name), Defuse(text)))
end

return Chat
