-- The map, the players on it and the camera that follows ours.
local Chat = require "chat"
local CutSceneWindow = require "windows/cutscene_window"
local Dresser = require "world/dresser"
local Grids = require "walk_grids"
local Ground = require "world/ground"
local Keeper = require "world/keeper"
local Maps = require "map_config"
local Plates = require "world/plates"
local Server = require "server"
local Sound = require "sound"
local Spell = require "world/spell"
local View = require "world/view"
local Villager = require "world/villager"
local Walker = require "world/walker"

local World = {}

local Vector3 = Engine.Vector3
local MapEngine, MapLoads = Quorvel.WebGL.RSceneEngine, Quorvel.WebGL.RSceneLoads

local CAMERA_OFFSET = Vector3(0, 11.5, -17.5) -- until the follow camera takes over
local CAMPFIRES = { [1] = Vector3(-2.2, 0, -3) } -- By map.
local REPORT_SECONDS = 0.2

local walkers = {} -- By player id.
local currentMap
local hero, camera, campfire, campfireId, beacon -- Nil between maps.
local taps, eye -- The click manager's camera, which sees as the main one does, and the things one can tap.
local wanderer, wandering -- Someone who walks to and fro across the pond, swimming where it is deep, and its mover.

local WANDER_LEGS, WANDER_SPEED, WADING_DEPTH = { Vector3(-3.5, 0, 0.5), Vector3(6.5, 0, 0.5) }, 2.5, 0.3
local reported, nextReport = nil, 0
local FOLLOW_ROTATION -- How the camera looks while it follows; a look at the villager turns it.
local latestRequest = 0

-- Walking up to the lighthouse's door plays its cut-scene, once each visit of the map. Meanwhile the player and the
-- camera belong to the timeline, and taps and the stick do nothing.
local LIGHTHOUSE_DOOR, DOOR_RADIUS = Vector3(6, 0, 9.5), 2.5
local inCutScene, sawCutScene = false, false

local function WalkTo(goal)
  if inCutScene then return end
  if campfire and Spell.IsNear(hero.position, goal) then return Spell.Cast(hero.position, campfire.transform) end
  local path = Ground.FindPath(hero.position, goal)
  hero:Follow(path)
  print_log(("Walking a path of %d legs"):format(#path))
end

-- Where no click manager came with the taps, a tap meets the ground's plane instead.
local function OnTap(gesture)
  if RGUIClickManager.Instance or ClickManager.Instance then return end
  local goal = hero and Ground.Hit(camera:ScreenPointToRay(Vector3(gesture.position.x, gesture.position.y)))
  if goal then WalkTo(goal) end
end

-- The mover walks an entity object; the marker that shows it follows that object.
local function Wander(mover, walked)
  wanderer, wandering = Walker.New(Vector3(0, 0, 0)), walked.transform
  Plates.Show(wanderer.transform, "Lữ khách")
  local leg = 1
  mover.WaterHeight = WADING_DEPTH
  mover.CheckWater = true
  mover:SetEnterWaterCallBack(function(inWater) print_log(inWater and "The wanderer swims" or "The wanderer walks") end)
  mover:SetPosition(WANDER_LEGS[2])
  local function Next()
    leg = 3 - leg
    mover:RotateTo(WANDER_LEGS[leg], 6)
    mover:MoveTo(WANDER_LEGS[leg], WANDER_SPEED)
  end
  mover:SetMoveCallback(function(result) if result == 1 then Next() end end)
  Next()
end

-- Without the entity runtime a plain mover walks the wanderer over the pond's bed, and after one crossing it leaps
-- onto the cottage's roof in light body.
local LEAP_FROM, ROOF = Vector3(-4.5, 0, 4.5), Vector3(-4.5, 0, 8.5)
local function WanderClassic()
  wanderer = Walker.New(WANDER_LEGS[2])
  Plates.Show(wanderer.transform, "Lữ khách")
  -- A body for the leap, so that it comes down on what it meets; on the role layer, which the ground checks pass over.
  local figure = wanderer.transform.gameObject
  figure.layer = GameLayers.Role
  local body = figure:AddComponent(typeof(Engine.CapsuleCollider))
  body.center, body.radius, body.height = Vector3(0, 0.9, 0), 0.3, 1.8
  local mover, leg, crossings = figure:AddComponent(typeof(MoveableObject)), 1, 0
  mover.WaterHeight = WADING_DEPTH
  mover.CheckWater = true
  mover:SetEnterWaterCallBack(function(inWater) print_log(inWater and "The wanderer swims" or "The wanderer walks") end)
  mover:SetPosition(WANDER_LEGS[2])
  mover:SetStateChangeCallBack(function(state)
    print_log(("The wanderer's flight: %d at %.1f"):format(state:ToInt(), wanderer.transform.position.y))
    if state:ToInt() == QingGongState.OnGround:ToInt() then
      local at = wanderer.transform.position
      print_log(("The wanderer landed at height %.1f"):format(at.y))
    end
  end)
  local function Next()
    crossings = crossings + 1
    if crossings > 1 then
      mover:RotateTo(ROOF, 6)
      mover:MoveTo(LEAP_FROM, WANDER_SPEED)
      mover:SetMoveCallback(function(result)
        if result ~= 1 then return end
        mover.CheckWater = false
        mover.enableQingGong = true
        wanderer.transform.rotation = Engine.Quaternion.LookRotation(ROOF - LEAP_FROM)
        print_log("The wanderer leaps")
        mover:SimpleJump(Engine.Resources.Load("stage/leap", typeof(ActorQingGongObject)), ROOF, false)
      end)
      return
    end
    leg = 3 - leg
    mover:RotateTo(WANDER_LEGS[leg], 6)
    mover:MoveTo(WANDER_LEGS[leg], WANDER_SPEED)
  end
  mover:SetMoveCallback(function(result) if result == 1 then Next() end end)
  Next()
end

local cottage -- its transform, where its bell rings

-- Its bell rings from where it stands, at most three strokes at once.
local function OnCottageTapped()
  print_log("The cottage was tapped")
  if not cottage then return end
  print_log(Sound.PlayAt("bell", cottage.position) and "The cottage's bell rings" or "The bell refuses: three ring")
end
local function OnGroundTapped(hit) if hero then WalkTo(hit.point) end end

local function OnTapsMade(object)
  local names, parts = ScriptRGUI.IsRGUIEngineOpen() and object:GetComponent(typeof(Velmora.UINameTable)), {}
  if not names then -- the classic copy, without the entity runtime: its click manager and clickables are plain ones
    View.Attach(camera, nil, hero)
    eye = object.transform:Find("Eye").gameObject:GetComponent(typeof(Engine.Camera))
    eye.enabled = false
    cottage = object.transform:Find("Cottage")
    local clickable = cottage.gameObject:GetComponent(typeof(ClickableObject))
    if clickable then clickable:SetClickListener(OnCottageTapped) end
    if ClickManager.Instance then ClickManager.Instance:ListenClickGround(OnGroundTapped) end
    return WanderClassic()
  end
  for i = 0, names:GetCount() - 1 do parts[names:GetLinkNodeName(i)] = names:GetLinkNodeGo(i) end
  View.Attach(camera, parts, hero)
  eye = parts.Eye:GetComponent(typeof(Engine.Camera))
  eye.enabled = false
  cottage = parts.Cottage.transform
  local clickable = parts.Cottage:GetComponent(typeof(ClickableObject))
  if clickable then clickable:SetClickListener(OnCottageTapped) end
  local mover = parts.Wanderer:GetComponent(typeof(MoveableObject))
  if mover then Wander(mover, parts.Wanderer) end
  if RGUIClickManager.Instance then RGUIClickManager.Instance:ListenClickGround(OnGroundTapped) end
end

-- The server hears where we are a few times a second while we move, and where we stop.
local function Report()
  if hero.position == reported or (hero.isMoving and Engine.Time.time < nextReport) then return end
  reported, nextReport = hero.position, Engine.Time.time + REPORT_SECONDS
  Server.Send("Move", reported.x, reported.z)
end

local function PlayCutScene()
  inCutScene, sawCutScene = true, true
  hero:Steer(nil)
  hero:Follow({})
  CutSceneWindow:Open({ hero = hero.transform, camera = camera, onEnd = function()
    inCutScene = false
    View.Settle()
  end })
end

local function Update(deltaTime)
  if not hero then return end
  local wasMoving = hero.isMoving
  for _, walker in pairs(walkers) do
    if walker ~= hero or not inCutScene then walker:Update(deltaTime) end
  end
  Keeper.Update(deltaTime)
  local view, place = camera.transform, hero.position
  -- The cut-scene and a look at the villager each take the camera from its rig while they last.
  View.Hold(Villager.Update(deltaTime) or inCutScene)
  if not sawCutScene and Maps[currentMap].hasLighthouse and Vector3.Distance(place, LIGHTHOUSE_DOOR) < DOOR_RADIUS then
    PlayCutScene()
  end
  if wandering then wanderer.transform.position, wanderer.transform.rotation = wandering.position, wandering.rotation end
  if eye then
    eye.transform.position, eye.transform.rotation = view.position, view.rotation
    eye.fieldOfView = camera.fieldOfView
  end
  Report()
  if wasMoving and not hero.isMoving then print_log(("Stopped at %.1f, %.1f"):format(place.x, place.z)) end
end

local function Arrive(sceneId, playerId, playerName)
  local map = Maps[sceneId]
  currentMap = sceneId
  Ground.Load(map.grid or sceneId)
  -- A classic scene's sun is its hero light.
  local sun = map.classic and Engine.SceneObject.Find("Main/Hero light") or MapEngine.GetLinkTransform("Sun")
  sun:GetComponent(typeof(Engine.Light)).shadows = Engine.LightShadows.Soft
  hero = Walker.New(Vector3(map.start.x, 0, map.start.z), true)
  if CAMPFIRES[sceneId] then
    -- An entity template whose fire comes from the particle data of its blob.
    campfireId = GameObjects.Create("effects/campfire", "campfire.prefab", false, function(_, object)
      if not object then return end
      campfire = object
      campfire.transform.position = CAMPFIRES[sceneId]
    end, LoadPriority.High, nil)
  end
  walkers[playerId] = hero
  Plates.Show(hero.transform, playerName)
  Dresser.Place(Vector3(map.start.x + 2.2, 0, map.start.z - 2))
  -- An entity template, streamed in with its meshes, materials and light.
  beacon = GameObjects.Create("maps/props", "beacon.prefab", false, function(_, object)
    if object then object.transform.position = Vector3(map.start.x + 3, 0, map.start.z + 3) end
  end, LoadPriority.High, nil)
  if map.villager then Villager.Create(Vector3(map.villager.x, 0, map.villager.z)) end
  Keeper.Create(Vector3(map.start.x + 2.8, 0, map.start.z + 1))
  camera = Engine.SceneObject.FindWithTag("MainCamera"):GetComponent(typeof(Engine.Camera))
  FOLLOW_ROTATION = FOLLOW_ROTATION or camera.transform.rotation
  camera.enabled = true
  camera.transform.position = hero.position + CAMERA_OFFSET
  MapEngine.SetFocusTransform(hero.transform)
  taps = GameObjects.Create("uis/taps", "taps.prefab", false, function(_, object)
    if object then OnTapsMade(object) end
  end, LoadPriority.High, nil)
  print_log("Arrived in " .. map.title)
end

-- `onDone` hears whether the map is shown, unless we have left it again by then.
function World.Enter(sceneId, playerId, playerName, onDone)
  World.Leave()
  local request = latestRequest
  local function OnLoaded(success)
    if request ~= latestRequest then return end
    if success then Arrive(sceneId, playerId, playerName) end
    onDone(success)
  end
  -- A classic map is an engine scene that takes the place of the streamed map on screen.
  local classic = Maps[sceneId].classic
  if classic then return ClassicSceneLoads.LoadScene(classic, OnLoaded) end
  ClassicSceneLoads.UnloadScene()
  MapLoads.LoadScene(Grids[sceneId].name, OnLoaded)
end

function World.Leave()
  latestRequest = latestRequest + 1
  CutSceneWindow:Close()
  Plates.HideAll()
  for _, walker in pairs(walkers) do walker:Release() end
  Spell.Clear()
  Dresser.Clear()
  View.Detach()
  if camera then camera.enabled = false end
  if campfireId then GameObjects.Release(campfireId) end
  if wanderer then wanderer:Release() end
  if taps then GameObjects.Release(taps) end
  if beacon then GameObjects.Release(beacon) end
  Villager.Release()
  Keeper.Release()
  walkers, hero, camera, campfire, campfireId, beacon, reported = {}, nil, nil, nil, nil, nil, nil
  taps, eye, wanderer, wandering, cottage = nil, nil, nil, nil, nil
  inCutScene, sawCutScene = false, false
end

World.Dress = Dresser.Change
World.ToggleRide = Dresser.ToggleRide

-- The camera leaves our figure for a while to look at the villager.
function World.LookAtVillager()
  if camera then Villager.Look(camera) end
end

-- Up on the stick leads away from the camera. Zero lets go.
function World.Steer(x, z)
  if hero and not inCutScene then hero:Steer((x ~= 0 or z ~= 0) and View.Heading(x, z) or nil) end
end

function World.OnPlayerMoved(playerId, x, z)
  if not hero or walkers[playerId] == hero then return end
  local position = Vector3(x, 0, z)
  if not walkers[playerId] then
    walkers[playerId] = Walker.New(position)
    Plates.Show(walkers[playerId].transform, "Người chơi " .. playerId)
  end
  walkers[playerId]:Follow({ position })
end

function World.OnPlayerLeft(playerId)
  if not walkers[playerId] or walkers[playerId] == hero then return end
  Plates.Hide(walkers[playerId].transform)
  walkers[playerId]:Release()
  walkers[playerId] = nil
end

Spell.onHit = View.Shake -- the camera feels each hit
UpdateBeat:Add(Update)
Chat.commands["/villager"] = World.LookAtVillager
Chat.commands["/dash"] = Dresser.Dash
-- Walks up to the lighthouse's door, where its cut-scene plays once.
Chat.commands["/lighthouse"] = function() WalkTo(LIGHTHOUSE_DOOR) end
-- The statistics over the game, switched as a developer's command would switch them.
Chat.commands["/fps on"] = function() ExecuteGm("fps on") end
Chat.commands["/fps off"] = function() ExecuteGm("fps off") end
Engine.Gestures.On(Engine.GestureType.SimpleTap):AddListener(OnTap)

return World
