local Settings = require "settings"

local LoginWindow = require("windows/window").Define("login")

function LoginWindow:OnOpen(logIn, status)
  local field = self:Get("Name", Engine.UI.InputField)
  local function Enter()
    local name = field.text:match("^%s*(.-)%s*$")
    if name == "" then return self:SetStatus("Please type a name first.") end
    self:SetStatus("Connecting…")
    logIn(name)
  end
  field.text = Settings.Get("name")
  self:OnSubmit("Name", Enter)
  self:OnClick("Enter", Enter)
  self:SetStatus(status)
end

function LoginWindow:SetStatus(status)
  self:Get("Status", Engine.UI.Text).text = status
end

return LoginWindow
