-- A classic window (content/uis/panels/panels.prefab.json) that shows the interface effect shader: a bevelled panel, a
-- picture sharp and blurred, a grey button beside a coloured one, and details that open as an accordion. A classic
-- template is made only with the entity runtime off.
local ChatWindow = require "windows/chat_window"

local PanelsWindow = require("windows/window").Define("panels")

function PanelsWindow:OnOpen()
  self:OnClick("Ready", function() print_log("Ready was pressed") end)
  self:OnClick("Locked", function() print_log("The grey button still answers") end)
end

ChatWindow.AddClassicCommand("/panels", PanelsWindow, "panels")

return PanelsWindow
