-- A figure beside the start whose body, face and hair the settings window changes, and who rides the pony next to it.
-- Its parts come from part models, which stay out of sight: only their render lists and bones are wanted. All are
-- entity templates with the entity runtime on, and their classic form with it off.
local Dresser = {}

local Vector3 = Engine.Vector3

local SLOTS = { Body = "body", Face = "face", Hair = "hair" }
local PONY_OFFSET, HIDDEN = Vector3(-1.7, 0, -0.6), Vector3(0, -50, 0)

local spot, pony, parts, looks, handles, controller -- Nil between maps.

local function Create(name, placed)
  local round = handles
  local id
  id = GameObjects.Create("dress", name .. ".prefab", false, function(_, go)
    if not go or handles ~= round then return end
    placed(go)
  end, LoadPriority.High, nil)
  handles[#handles + 1] = id
end

-- Asked for by its classic class, a node answers with its entity component.
local function Component(target, class)
  return target:GetComponentInChildren(typeof(class))
end

function Dresser.Place(position)
  Dresser.Clear()
  handles, parts, looks = {}, {}, { Body = 1, Face = 1, Hair = 1 }
  -- The figure's controller is fetched first: its bundle holds the stand-by clip that the animator plays at once.
  local round = handles
  AssetLoadPools.LoadAsset("dress", "npc_base.asset", typeof(Engine.RuntimeAnimatorController), function(id, asset)
    if handles ~= round then return AssetLoadPools.Release(id) end
    controller = id
    if not asset then return end
    Create("npc", function(go)
      spot = go
      go.transform.position = position
    end)
  end, LoadPriority.High, true, false)
  Create("pony", function(go)
    pony = go
    go.transform.position = position + PONY_OFFSET
  end)
  for slot, file in pairs(SLOTS) do
    for look, suffix in ipairs({ "", "_b" }) do
      Create(file .. suffix, function(go)
        go.transform.position = HIDDEN
        parts[slot .. look] = go
      end)
    end
  end
end

function Dresser.Clear()
  for _, id in ipairs(handles or {}) do GameObjects.Release(id) end
  if controller then AssetLoadPools.Release(controller) end
  spot, pony, parts, looks, handles, controller = nil, nil, nil, nil, nil, nil
end

-- "Body", "Face" or "Hair": the other look of that part. Its number is the part's resource id.
function Dresser.Change(slot)
  local look = looks and 3 - looks[slot]
  local part = parts and parts[slot .. (look or 1)]
  if not spot or not part then return end
  local skin = Component(spot, ChangeSkin)
  skin["Change" .. slot](skin, Component(part, ActorRender), look)
  looks[slot] = look
  print_log(("The figure wears %s %d"):format(SLOTS[slot], look))
end

function Dresser.ToggleRide()
  if not spot or not pony then return end
  local attachment = Component(spot, ActorAttachment)
  if attachment:GetMount() then
    attachment:RemoveMount()
    print_log("The figure got off the pony")
  else
    attachment:AddMount(pony, false, "Seat")
    print_log("The figure rides the pony")
  end
end

-- The figure dashes along its row and comes back, leaving a trail of after-images that fade when it is a classic one.
-- It keeps time by the clock, as the after-images do, however slowly the frames come.
local DASH, DASH_SECONDS, GHOSTS, GHOST_INTERVAL = Vector3(0.6, 0, 3), 2.4, 12, 0.25

function Dresser.Dash()
  if not spot or Dresser.isDashing then return end
  Dresser.isDashing = true
  -- The after-images trail a classic actor; a figure of the entity runtime leaves none.
  local render = not ScriptRGUI.IsRGUIEngineOpen() and Component(spot, ActorRender)
  if render then
    local ghost = CharacterGhost.Bind(render.gameObject)
    ghost:SetSpeedFactor(0.5)
    ghost:ShowGhost(1, GHOSTS, 1, GHOST_INTERVAL)
  end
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
