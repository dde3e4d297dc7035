-- Hides the change from one map to the next.
local CurtainWindow = require("windows/window").Define("curtain")

function CurtainWindow:OnOpen(destination)
  self:Get("Destination", Engine.UI.Text).text = destination
end

return CurtainWindow
