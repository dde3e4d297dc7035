local Settings = require "settings"
local Sound = require "sound"

local SettingsWindow = require("windows/window").Define("settings")

function SettingsWindow:OnOpen()
  self:BindChoice("Quality", "quality")
  self:BindChoice("Transport", "transport")

  local volume = self:Get("Volume", Engine.UI.Slider)
  volume.value = Settings.Get("volume")
  volume.onValueChanged:AddListener(function(value) Settings.Set("volume", value) end)

  self:OnClick("Restart", function() GameRoot.Instance:Restart() end)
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
