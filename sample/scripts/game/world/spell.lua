-- Tapping our own walker casts a spell at the campfire: a magic circle opens under the walker, and an effect flies to
-- the fire and bursts on arrival. The entity runtime flies it with its own projectile, the classic one with the
-- classic projectile that the same data gives.
local Spell = {}

local Vector2, Vector3 = Engine.Vector2, Engine.Vector3

local TAP_RADIUS, CAST_HEIGHT = 1.5, 1.2
local CIRCLE_SIZE, CIRCLE_SECONDS = 3.2, 2.5
local hitTemplate = Engine.Resources.Load("stage/spell_hit", typeof(Engine.ObjectTemplate))
local circleTemplate = Engine.Resources.Load("stage/circle", typeof(Engine.ObjectTemplate))

local casts = {} -- Creation ids of the spells in flight.
local circles = {} -- The magic circles open now, and when each closes.
Spell.onHit = nil -- heard as each spell lands

-- Whether a tap that meets the ground here lands on the walker who stands there.
function Spell.IsNear(position, point)
  local dx, dz = point.x - position.x, point.z - position.z
  return dx * dx + dz * dz < TAP_RADIUS * TAP_RADIUS
end

-- The circle turns once over the cast, sized to the walker's reach and turned to face the fire.
local function OpenCircle(at, target)
  local circle = Engine.Object.Instantiate(circleTemplate)
  circle.transform.position = at
  local fazhen = circle:GetComponent(typeof(Fazhen))
  fazhen:SetSize(Vector2(CIRCLE_SIZE, CIRCLE_SIZE))
  local toward = target.position - at
  fazhen:SetRotateY(math.deg(math.atan2(toward.x, toward.z)))
  fazhen:Play(0, CIRCLE_SECONDS)
  circles[#circles + 1] = { object = circle, closes = Engine.Time.time + CIRCLE_SECONDS }
end

function Spell.Cast(from, target)
  OpenCircle(from, target)
  local id
  id = GameObjects.Create("effects/spell", "spell.prefab", false, function(_, object)
    if not object then return end
    object.transform.position = from + Vector3(0, CAST_HEIGHT, 0)
    local function Hit()
      local hit = Engine.Object.Instantiate(hitTemplate)
      hit.transform.position = target.position + Vector3(0, 0.5, 0)
      print_log("The spell hit the campfire")
      if Spell.onHit then Spell.onHit() end
    end
    local function Done()
      casts[id] = nil
      GameObjects.Release(id)
    end
    local flight = object:GetComponent(typeof(Projectile))
    flight:Play(Vector3(1, 1, 1), target, 0, Hit, Done)
    print_log("Cast a spell")
  end, LoadPriority.High, nil)
  casts[id] = true
end

function Spell.Clear()
  for id in pairs(casts) do GameObjects.Release(id) end
  for _, circle in ipairs(circles) do Engine.Object.Destroy(circle.object) end
  casts, circles = {}, {}
end

local function Update()
  for i = #circles, 1, -1 do
    if Engine.Time.time >= circles[i].closes then
      Engine.Object.Destroy(circles[i].object)
      table.remove(circles, i)
    end
  end
end

UpdateBeat:Add(Update)

return Spell
