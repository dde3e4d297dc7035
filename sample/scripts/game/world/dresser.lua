-- A figure beside the start whose body, face and hair the settings window changes, and who rides the pony next to it.
-- Its parts come from part models, which stay out of sight: only their render lists and bones are wanted.
local Dresser = {}

local Vector3 = Engine.Vector3

local SLOTS = { Body = "body", Face = "face", Hair = "hair" }
local PONY_OFFSET, HIDDEN = Vector3(-1.7, 0, -0.6), Vector3(0, -50, 0)

local spot, pony, parts, looks -- Nil between maps.

local function Load(name)
  return Engine.Resources.Load("dress/" .. name, typeof(Engine.ObjectTemplate))
end

local function Find(type)
  return spot:GetComponentInChildren(typeof(type))
end

function Dresser.Place(position)
  Dresser.Clear()
  spot = Engine.Object.Instantiate(Load("npc"))
  spot.transform.position = position
  pony = Engine.Object.Instantiate(Load("pony"))
  pony.transform.position = position + PONY_OFFSET
  parts, looks = {}, { Body = 1, Face = 1, Hair = 1 }
  for slot, file in pairs(SLOTS) do
    for look, suffix in ipairs({ "", "_b" }) do
      local part = Engine.Object.Instantiate(Load(file .. suffix))
      part.transform.position = HIDDEN
      parts[slot .. look] = part
    end
  end
end

function Dresser.Clear()
  for _, part in pairs(parts or {}) do Engine.Object.Destroy(part) end
  if spot then Engine.Object.Destroy(spot) end
  if pony then Engine.Object.Destroy(pony) end
  spot, pony, parts, looks = nil, nil, nil, nil
end

-- "Body", "Face" or "Hair": the other look of that part. Its number is the part's resource id.
function Dresser.Change(slot)
  if not spot then return end
  local look = 3 - looks[slot]
  local skin = Find(ChangeSkin)
  skin["Change" .. slot](skin, parts[slot .. look]:GetComponent(typeof(ActorRender)), look)
  looks[slot] = look
  print_log(("The figure wears %s %d"):format(SLOTS[slot], look))
end

function Dresser.ToggleRide()
  if not spot then return end
  local attachment = Find(ActorAttachment)
  if attachment:GetMount() then
    attachment:RemoveMount()
    print_log("The figure got off the pony")
  else
    attachment:AddMount(pony, false, "Seat")
    print_log("The figure rides the pony")
  end
end

-- The figure dashes along its row and comes back, leaving a trail of after-images that fade. It keeps time by the
-- clock, as the after-images do, however slowly the frames come.
local DASH, DASH_SECONDS, GHOSTS, GHOST_INTERVAL = Vector3(0.6, 0, 3), 2.4, 12, 0.25

function Dresser.Dash()
  if not spot or Dresser.isDashing then return end
  Dresser.isDashing = true
  local ghost = CharacterGhost.Bind(Find(ActorRender).gameObject)
  ghost:SetSpeedFactor(0.5)
  ghost:ShowGhost(1, GHOSTS, 1, GHOST_INTERVAL)
  print_log("The figure dashes")
  local dashed, start = spot, Engine.Time.realTime
  local function Elapsed() return Engine.Time.realTime - start end
  coroutine.start(function()
    local from, told = dashed.transform.position, false
    repeat
      coroutine.step()
      if dashed ~= spot then break end
      local share = math.min(Elapsed() / DASH_SECONDS, 1)
      dashed.transform.position = from + DASH * share
      if share >= 0.6 and not told then
        told = true
        print_log("The figure is well on its way")
      end
    until share >= 1
    while dashed == spot and Elapsed() < DASH_SECONDS + 1 do coroutine.step() end
    Dresser.isDashing = false
    if dashed ~= spot then return end
    dashed.transform.position = from
    print_log("The figure stopped")
  end)
end

return Dresser
