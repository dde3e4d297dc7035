-- The player's choices, which last from one run to the next. `quorvel --set sample_quality=Low` makes one too.
local Sound = require "sound"

local Settings = {}

local DEFAULTS = { name = "", quality = "High", volume = 0.6, transport = "WebSocket" }
local QUALITY_LEVELS = { Low = 0, Medium = 1, High = 2 }

local Prefs = WebGLPlayerPrefs

function Settings.Get(key)
  local get = type(DEFAULTS[key]) == "number" and Prefs.GetFloat or Prefs.GetString
  return get("sample_" .. key, DEFAULTS[key])
end

function Settings.Set(key, value)
  local set = type(DEFAULTS[key]) == "number" and Prefs.SetFloat or Prefs.SetString
  set("sample_" .. key, value)
  Settings.Apply()
end

function Settings.Apply()
  QualityConfig.QualityLevel = QUALITY_LEVELS[Settings.Get("quality")] or QUALITY_LEVELS.High
  Sound.SetVolume(Settings.Get("volume"))
end

return Settings
