-- The client runs this script first. It defines the functions that the client calls, and fetches the rest of the game.
local LoadingScreen = require "loading_screen"

local RETRY_SECONDS = 5

function GameUpdate()
  if Engine.Input.GetKeyDown(Engine.KeyCode.Escape) then Engine.Application.Quit(0) end
end

-- Every profile report's file name starts with this.
function GetLuaProfileName()
  return "sample"
end

-- The profiles read the script heap through this.
function Collectgarbage(option)
  return collectgarbage(option)
end

-- A developer's tool sends its commands here through the client. "fps on" and "fps off" switch the statistics
-- over the game.
function ExecuteGm(command)
  local switch = command:match("^fps (%a+)$")
  if switch == "on" or switch == "off" then ScriptCall.ShowFps(switch == "on") end
  print_log(("Ran the command: %s"):format(command))
end

-- The client asks this when the server announces a map, in order to download it before we hear of it.
function RsceneEngine_GetSceneName(sceneId)
  local grid = require("walk_grids")[sceneId]
  return grid and grid.name or ""
end

-- Fetches and unpacks one group of script packs, moving the bar between two of its marks.
local function Fetch(download, from, to, onDone)
  local function OnProgress(fraction)
    LoadingScreen.SetProgress(from + (to - from) * fraction)
  end
  download(GameRoot.Instance, OnProgress, function(success)
    if success then return onDone() end
    LoadingScreen.SetTip("The download failed. Trying again…")
    coroutine.start(function()
      coroutine.wait(RETRY_SECONDS)
      GameRoot.Instance:Restart()
    end)
  end)
end

WebGLChannelAgent.SetTargetFramerate(60)
Fetch(GameRoot.DownloadLuaBundles, 0.7, 0.8, function()
  Fetch(GameRoot.DownloadGameLuaBundles, 0.8, 1, function() require("game").Start() end)
end)
