-- Tapping our own walker casts a spell at the campfire: an entity effect that flies there and bursts on arrival.
local Spell = {}

local Vector3 = Engine.Vector3

local TAP_RADIUS, CAST_HEIGHT, LANDING_SECONDS = 1.5, 1.2, 1
local glowTemplate = Engine.Resources.Load("stage/spell", typeof(Engine.ObjectTemplate))
local hitTemplate = Engine.Resources.Load("stage/spell_hit", typeof(Engine.ObjectTemplate))

local casts = {} -- Creation ids of the spells in flight.
Spell.onHit = nil -- heard as each spell lands

-- Whether a tap that meets the ground here lands on the walker who stands there.
function Spell.IsNear(position, point)
  local dx, dz = point.x - position.x, point.z - position.z
  return dx * dx + dz * dz < TAP_RADIUS * TAP_RADIUS
end

local landings = {} -- Without the entity runtime: when each spell lands, and what it does then.

function Spell.Cast(from, target)
  local id
  id = GameObjects.Create("effects/spell", "spell.prefab", false, function(_, object)
    if not object then return end
    object.transform.position = from + Vector3(0, CAST_HEIGHT, 0)
    -- The glow rides below the spell's node, so its effect control plays it.
    local glow = Engine.Object.Instantiate(glowTemplate, object.transform)
    glow.transform.localPosition = Vector3(0, 0, 0)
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
    local flight = object:GetComponent(typeof(RGUIProjectileSingle))
    if flight then
      flight:Play(Vector3(1, 1, 1), target, 0, Hit, Done)
    else
      -- Classic objects have no projectile yet: the glow stays where the spell starts, and it lands a moment later.
      glow:GetComponent(typeof(Engine.ParticleSystem)):Play()
      landings[#landings + 1] = { at = Engine.Time.time + LANDING_SECONDS, hit = Hit, done = Done }
    end
    print_log("Cast a spell")
  end, LoadPriority.High, nil)
  casts[id] = true
end

function Spell.Clear()
  for id in pairs(casts) do GameObjects.Release(id) end
  casts, landings = {}, {}
end

local function Update()
  for i = #landings, 1, -1 do
    local landing = landings[i]
    if Engine.Time.time >= landing.at then
      table.remove(landings, i)
      landing.hit()
      landing.done()
    end
  end
end

UpdateBeat:Add(Update)

return Spell
