-- The course of the game: from the login into a map, from map to map, and back to the login if the server is lost.
local Chat = require "chat"
local CurtainWindow = require "windows/curtain_window"
local HudWindow = require "windows/hud_window"
local LoadingScreen = require "loading_screen"
local LoginWindow = require "windows/login_window"
local Maps = require "map_config"
local Server = require "server"
local Settings = require "settings"
local Sound = require "sound"
local Window = require "windows/window"
local World = require "world/world"

local Game = {}

local Phase = WebGLGameEngineEvent
local player = {}

local function ShowLogin(status)
  Server.Disconnect()
  World.Leave()
  Window.CloseAll()
  LoadingScreen.SetVisible(true)
  Phase.OnExcute("LoginStep_OpenLoginView")
  LoginWindow:Open(Game.LogIn, status)
end

local function OnLoginResult(playerId)
  if playerId == 0 then return LoginWindow:SetStatus("The server refuses that name.") end
  player.id = playerId
  Settings.Set("name", player.name)
  print_log(("Logged in as %s over %s"):format(player.name, Server.Transport()))
end

local function OnMapShown(map)
  Phase.OnCloseLoadingSceneView()
  Phase.OnExcute("LoginStep_EnterGameScene")
  LoadingScreen.SetVisible(false)
  HudWindow:Open(player.name, map)
  CurtainWindow:Close()
  Sound.PlayMusic("theme")
end

local function OnEnterScene(_, sceneId)
  local map = Maps[sceneId]
  if not map then return ShowLogin("The server names a map that we do not have.") end
  Window.CloseAll()
  CurtainWindow:Open(map.title)
  Phase.OnOpenLoadingSceneView()
  World.Enter(sceneId, player.id, player.name, function(success)
    if success then OnMapShown(map) else ShowLogin("The map could not be downloaded.") end
  end)
end

function Game.LogIn(name)
  player.name = name
  Phase.OnExcute("LoginStep_StartGame")
  Server.Connect(Settings.Get("transport"), function() Server.Send("Login", name) end,
    function() ShowLogin("There is no connection to the server.") end)
end

function Game.Start()
  Settings.Apply()
  -- The tour plays its steps for classic windows only after this line.
  print_log(ScriptRGUI.IsRGUIEngineOpen() and "The windows are entity nodes" or "The windows are classic widgets")
  Server.On("LoginResult", OnLoginResult)
  Server.On("EnterScene", OnEnterScene)
  Server.On("ChatLine", Chat.OnLine)
  Server.On("PlayerMoved", World.OnPlayerMoved)
  Server.On("PlayerLeft", World.OnPlayerLeft)
  LoadingScreen.HideProgress()
  GameRoot.Instance:DestoryLoaderView()
  ShowLogin("Content version " .. GameRoot.GetAssetVersion():sub(1, 8))
end

return Game
