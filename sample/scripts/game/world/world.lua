-- The map, the players on it and the camera that follows ours.
local Grids = require "walk_grids"
local Ground = require "world/ground"
local Maps = require "map_config"
local Server = require "server"
local Spell = require "world/spell"
local Walker = require "world/walker"

local World = {}

local Vector3 = Engine.Vector3
local MapEngine, MapLoads = Quorvel.WebGL.RSceneEngine, Quorvel.WebGL.RSceneLoads

local CAMERA_OFFSET, CAMERA_STIFFNESS = Vector3(0, 11.5, -17.5), 6
local CAMPFIRES = { [1] = Vector3(-2.2, 0, -3) } -- By map.
local REPORT_SECONDS = 0.2

local walkers = {} -- By player id.
local hero, camera, campfire, campfireId, beacon -- Nil between maps.
local taps, eye -- The click manager's camera, which sees as the main one does, and the things one can tap.
local wanderer, wandering -- Someone who walks to and fro across the pond, swimming where it is deep, and its mover.

local WANDER_LEGS, WANDER_SPEED, WADING_DEPTH = { Vector3(-3.5, 0, 0.5), Vector3(6.5, 0, 0.5) }, 2.5, 0.3
local reported, nextReport = nil, 0
local latestRequest = 0

local function WalkTo(goal)
  if campfire and Spell.IsNear(hero.position, goal) then return Spell.Cast(hero.position, campfire.transform) end
  local path = Ground.FindPath(hero.position, goal)
  hero:Follow(path)
  print_log(("Walking a path of %d legs"):format(#path))
end

-- Without the entity runtime there is no click manager, and a tap meets the ground's plane instead.
local function OnTap(gesture)
  if RGUIClickManager.Instance then return end
  local goal = hero and Ground.Hit(camera:ScreenPointToRay(Vector3(gesture.position.x, gesture.position.y)))
  if goal then WalkTo(goal) end
end

-- The mover walks an entity object; the marker that shows it follows that object.
local function Wander(mover, walked)
  wanderer, wandering = Walker.New(Vector3(0, 0, 0)), walked.transform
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
  local mover, leg, crossings = wanderer.transform.gameObject:AddComponent(typeof(MoveableObject)), 1, 0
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

local function OnTapsMade(object)
  local names, parts = object:GetComponent(typeof(RGUINameTable)), {}
  if not names then return WanderClassic() end -- the classic copy, without the entity runtime
  for i = 0, names:GetCount() - 1 do parts[names:GetLinkNodeName(i)] = names:GetLinkNodeGo(i) end
  eye = parts.Eye:GetComponent(typeof(Engine.Camera))
  eye.enabled = false
  local cottage = parts.Cottage:GetComponent(typeof(RGUIClickableObject))
  if cottage then cottage:SetClickListener(function() print_log("The cottage was tapped") end) end
  local mover = parts.Wanderer:GetComponent(typeof(RGUIMoveableObject))
  if mover then Wander(mover, parts.Wanderer) end
  if RGUIClickManager.Instance then
    RGUIClickManager.Instance:ListenClickGround(function(hit) if hero then WalkTo(hit.point) end end)
  end
end

-- The server hears where we are a few times a second while we move, and where we stop.
local function Report()
  if hero.position == reported or (hero.isMoving and Engine.Time.time < nextReport) then return end
  reported, nextReport = hero.position, Engine.Time.time + REPORT_SECONDS
  Server.Send("Move", reported.x, reported.z)
end

local function Update(deltaTime)
  if not hero then return end
  local wasMoving = hero.isMoving
  for _, walker in pairs(walkers) do walker:Update(deltaTime) end
  local view, place = camera.transform, hero.position
  view.position = Vector3.Lerp(view.position, place + CAMERA_OFFSET, CAMERA_STIFFNESS * deltaTime)
  if wandering then wanderer.transform.position, wanderer.transform.rotation = wandering.position, wandering.rotation end
  if eye then
    eye.transform.position, eye.transform.rotation = view.position, view.rotation
    eye.fieldOfView = camera.fieldOfView
  end
  Report()
  if wasMoving and not hero.isMoving then print_log(("Stopped at %.1f, %.1f"):format(place.x, place.z)) end
end

local function Arrive(sceneId, playerId)
  local map = Maps[sceneId]
  Ground.Load(sceneId)
  MapEngine.GetLinkTransform("Sun"):GetComponent(typeof(Engine.Light)).shadows = Engine.LightShadows.Soft
  hero = Walker.New(Vector3(map.start.x, 0, map.start.z))
  if CAMPFIRES[sceneId] then
    -- An entity template whose fire comes from the particle data of its blob.
    campfireId = GameObjects.Create("effects/campfire", "campfire.prefab", false, function(_, object)
      if not object then return end
      campfire = object
      campfire.transform.position = CAMPFIRES[sceneId]
    end, LoadPriority.High, nil)
  end
  walkers[playerId] = hero
  -- An entity template, streamed in with its meshes, materials and light.
  beacon = GameObjects.Create("maps/props", "beacon.prefab", false, function(_, object)
    if object then object.transform.position = Vector3(map.start.x + 3, 0, map.start.z + 3) end
  end, LoadPriority.High, nil)
  camera = Engine.SceneObject.FindWithTag("MainCamera"):GetComponent(typeof(Engine.Camera))
  camera.enabled = true
  camera.transform.position = hero.position + CAMERA_OFFSET
  MapEngine.SetFocusTransform(hero.transform)
  taps = GameObjects.Create("uis/taps", "taps.prefab", false, function(_, object)
    if object then OnTapsMade(object) end
  end, LoadPriority.High, nil)
  print_log("Arrived in " .. map.title)
end

-- `onDone` hears whether the map is shown, unless we have left it again by then.
function World.Enter(sceneId, playerId, onDone)
  World.Leave()
  local request = latestRequest
  MapLoads.LoadScene(Grids[sceneId].name, function(success)
    if request ~= latestRequest then return end
    if success then Arrive(sceneId, playerId) end
    onDone(success)
  end)
end

function World.Leave()
  latestRequest = latestRequest + 1
  for _, walker in pairs(walkers) do walker:Release() end
  Spell.Clear()
  if camera then camera.enabled = false end
  if campfireId then GameObjects.Release(campfireId) end
  if wanderer then wanderer:Release() end
  if taps then GameObjects.Release(taps) end
  if beacon then GameObjects.Release(beacon) end
  walkers, hero, camera, campfire, campfireId, beacon, reported = {}, nil, nil, nil, nil, nil, nil
  taps, eye, wanderer, wandering = nil, nil, nil, nil
end

-- The camera looks along z, so the stick's axes are the world's. Zero lets go.
function World.Steer(x, z)
  if hero then hero:Steer((x ~= 0 or z ~= 0) and Vector3(x, 0, z) or nil) end
end

function World.OnPlayerMoved(playerId, x, z)
  if not hero or walkers[playerId] == hero then return end
  local position = Vector3(x, 0, z)
  walkers[playerId] = walkers[playerId] or Walker.New(position)
  walkers[playerId]:Follow({ position })
end

function World.OnPlayerLeft(playerId)
  if not walkers[playerId] or walkers[playerId] == hero then return end
  walkers[playerId]:Release()
  walkers[playerId] = nil
end

UpdateBeat:Add(Update)
Engine.Gestures.On(Engine.GestureType.SimpleTap):AddListener(OnTap)

return World
