-- The villager by the path, and a look at it when asked for: the camera flies in from afar, so that the villager
-- streams in level by level; then it turns grey, takes a red tint, fades out and comes back.
local Villager = {}

local Vector3, Color = Engine.Vector3, Engine.Color

local FLIGHT_SECONDS, FROM_AFAR, CLOSE_UP = 7, Vector3(0, 14, -52), Vector3(0, 2.4, -4.6)
local LEVELS = { villager = 0, villager_lod1 = 1, villager_lod2 = 2 }
local TINT = Color(1, 0.42, 0.4, 1)

local handle, object, render, filter -- Nil between maps.
local shownLevel, look -- The level last logged; the look in progress, if any.

-- The level shown, by the mesh that the attachment put on; 3 is none.
local function ShownLevel()
  local mesh = filter and filter.sharedMesh
  return mesh and LEVELS[mesh.name] or 3
end

function Villager.Create(at)
  handle = GameObjects.Create("maps/props", "villager.prefab", false, function(_, made)
    if not made then return end
    object = made
    object.transform.position = at
    render = made:GetComponent(typeof(ActorRender))
    filter = made:GetComponent(typeof(Engine.MeshFilter))
    -- The cheapest level first: its bounds let the size on screen choose the level from then on.
    render:SetUseMeshLODLevel(2)
    render:SetIsUseLODCulling(true, 0)
    print_log("The villager stands by the path")
  end, LoadPriority.High, nil)
end

function Villager.Release()
  if handle then GameObjects.Release(handle) end
  handle, object, render, filter, shownLevel, look = nil, nil, nil, nil, nil, nil
end

-- The steps of a look, each after the one before has run for its seconds.
local function Steps()
  return {
    { seconds = FLIGHT_SECONDS, run = function() print_log("The camera flies to the villager") end, flies = true },
    { seconds = 1.5, run = function()
      render:SetIsGray(true)
      print_log("The villager turns grey")
    end },
    { seconds = 1.5, run = function()
      render:SetIsGray(false)
      render:SetIsMultiColor(true, TINT)
      print_log("The villager takes a red tint")
    end },
    { seconds = 2.5, run = function()
      render:SetIsMultiColor(false, Color.white)
      print_log("The villager fades out")
      render:PlayFadeEffect(false, 1.6, function()
        object:SetActive(false)
        print_log("The villager faded out")
      end)
    end },
    { seconds = 2.5, run = function()
      object:SetActive(true)
      print_log("The villager fades in")
      render:PlayFadeEffect(true, 1.6, function() print_log("The villager faded in") end)
    end },
    { seconds = 0, run = function() print_log("The look at the villager is over") end },
  }
end

function Villager.Look(camera)
  if not render or look then return end
  look = { camera = camera.transform, steps = Steps(), step = 0, left = 0 }
  look.from = object.transform.position + FROM_AFAR
end

-- True while the look holds the camera.
function Villager.Update(deltaTime)
  if not object then return false end
  local level = ShownLevel()
  if level ~= shownLevel then
    shownLevel = level
    print_log(("The villager shows level %d"):format(level))
  end
  if not look then return false end
  look.left = look.left - deltaTime
  if look.left <= 0 then
    look.step = look.step + 1
    local step = look.steps[look.step]
    if not step then
      look = nil
      return false
    end
    step.run()
    look.left, look.flight = step.seconds, step.flies and 0 or nil
  end
  local target = object.transform.position + Vector3(0, 1.2, 0)
  if look.flight then
    look.flight = math.min(look.flight + deltaTime / FLIGHT_SECONDS, 1)
    local t = 1 - (1 - look.flight) ^ 3
    look.camera.position = Vector3.Lerp(look.from, object.transform.position + CLOSE_UP, t)
  end
  look.camera:LookAt(target)
  return true
end

return Villager
