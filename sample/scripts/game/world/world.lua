-- The map, the players on it and the camera that follows ours.
local Grids = require "walk_grids"
local Ground = require "world/ground"
local Maps = require "map_config"
local Server = require "server"
local Walker = require "world/walker"

local World = {}

local Vector3 = Engine.Vector3
local MapEngine, MapLoads = Quorvel.WebGL.RSceneEngine, Quorvel.WebGL.RSceneLoads

local CAMERA_OFFSET, CAMERA_STIFFNESS = Vector3(0, 11.5, -17.5), 6
local CAMPFIRES = { [1] = Vector3(-2.2, 0, -3) } -- By map.
local campfireTemplate = Engine.Resources.Load("stage/campfire", typeof(Engine.ObjectTemplate))
local REPORT_SECONDS = 0.2

local walkers = {} -- By player id.
local hero, camera, campfire, beacon -- Nil between maps.
local reported, nextReport = nil, 0
local latestRequest = 0

local function OnTap(gesture)
  local goal = hero and Ground.Hit(camera:ScreenPointToRay(Vector3(gesture.position.x, gesture.position.y)))
  if not goal then return end
  local path = Ground.FindPath(hero.position, goal)
  hero:Follow(path)
  print_log(("Walking a path of %d legs"):format(#path))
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
  local eye, place = camera.transform, hero.position
  eye.position = Vector3.Lerp(eye.position, place + CAMERA_OFFSET, CAMERA_STIFFNESS * deltaTime)
  Report()
  if wasMoving and not hero.isMoving then print_log(("Stopped at %.1f, %.1f"):format(place.x, place.z)) end
end

local function Arrive(sceneId, playerId)
  local map = Maps[sceneId]
  Ground.Load(sceneId)
  MapEngine.GetLinkTransform("Sun"):GetComponent(typeof(Engine.Light)).shadows = Engine.LightShadows.Soft
  hero = Walker.New(Vector3(map.start.x, 0, map.start.z))
  if CAMPFIRES[sceneId] then
    campfire = Engine.Object.Instantiate(campfireTemplate)
    campfire.transform.position = CAMPFIRES[sceneId]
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
  if camera then camera.enabled = false end
  if campfire then Engine.Object.Destroy(campfire) end
  if beacon then GameObjects.Release(beacon) end
  walkers, hero, camera, campfire, beacon, reported = {}, nil, nil, nil, nil, nil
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
