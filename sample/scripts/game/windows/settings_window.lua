local Server = require "server"
local Settings = require "settings"
local FightWindow = require "windows/fight_window"
local Sound = require "sound"
local World = require "world/world"

local SettingsWindow = require("windows/window").Define("settings")

function SettingsWindow:OnOpen()
  self:BindChoice("Quality", "quality")
  self:BindChoice("Transport", "transport")

  local volume = self:Get("Volume", Engine.UI.Slider)
  volume.value = Settings.Get("volume")
  volume.onValueChanged:AddListener(function(value) Settings.Set("volume", value) end)

  self:OnClick("Restart", function() GameRoot.Instance:Restart() end)
  -- The figure beside the start: another look of one part, or on and off its pony.
  for _, slot in ipairs({ "Body", "Face", "Hair" }) do self:OnClick(slot, function() World.Dress(slot) end) end
  self:OnClick("Ride", World.ToggleRide)
  -- The second map again, as a classic scene.
  self:OnClick("Classic", function() Server.Send("ChangeScene", 3) end)
  -- The skirmish takes the screen: the settings close first.
  self:OnClick("Skirmish", function()
    self:Close()
    FightWindow:Open()
  end)
  if self.isClassic then self:BindExtras(volume) end
end

-- With the entity runtime off the settings have a second page, whose sections open and close as an accordion; the
-- entity runtime keeps to the first.
function SettingsWindow:BindExtras(volume)
  local extras = self.parts.Extras
  self.parts.More:SetActive(true)
  self:OnClick("More", function() extras:SetActive(true) end)
  self:OnClick("Back", function() extras:SetActive(false) end)
  for part, level in pairs({ Mute = 0, Full = 1 }) do
    self:OnClick(part, function()
      volume.value = level
      print_log(("The volume is now %d"):format(level))
    end)
  end
end

function SettingsWindow:OnClose()
  WebGLPlayerPrefs.Save()
end

-- The part's children are toggles, each named after the value that it stands for.
function SettingsWindow:BindChoice(part, key)
  for _, toggle in ipairs(self.parts[part]:GetComponentsInChildren(typeof(Engine.UI.Toggle))) do
    local value = toggle.gameObject.name
    toggle.isOn = value == Settings.Get(key)
    toggle:AddValueChangedListener(function(isOn)
      if not isOn or value == Settings.Get(key) then return end
      Sound.Play("click")
      Settings.Set(key, value)
      print_log(("The %s is now %s"):format(key, value))
    end)
  end
end

return SettingsWindow
