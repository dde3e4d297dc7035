local LoadingScreen = require "loading_screen"

local Game = {}

function Game.Start()
  LoadingScreen.SetTip("Content version " .. GameRoot.GetAssetVersion())
  LoadingScreen.Ask("These words come from a downloaded script.", "Restart", function() GameRoot.Instance:Restart() end)
  print_log("The game is running")
end

return Game
