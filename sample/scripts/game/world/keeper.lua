-- The keeper, an actor whose controller has four layers. Its states play small stand-by clips until the actor
-- controller has fetched their full clips, each a download of its own; meanwhile it stands in with the last full clip
-- that came. It goes through a round of idling, walking, running, waving, riding and getting down.
local Keeper = {}

local Vector3, Quaternion = Engine.Vector3, Engine.Quaternion

local ROUND = {
  { ends = 3, speed = 0, say = "The keeper idles" },
  { ends = 7, speed = 2, say = "The keeper walks" },
  { ends = 10, speed = 6, say = "The keeper runs" },
  { ends = 13, speed = 0, status = 1, say = "The keeper waves" },
  { ends = 17, speed = 0, mount = true, say = "The keeper rides" },
  { ends = 19, speed = 0, dismount = true, say = "The keeper gets down" },
}
local RADIUS = 1.2

local made, object, animator, centre, clock, step, angle

local function OnMade(go, at)
  object, centre, clock, step, angle = go, at, 0, 0, 0
  go.transform.position = at
  animator = go:GetComponent(typeof(Engine.Animator))
  if animator and animator.GetAnimator then animator = animator:GetAnimator() end
  local controller = go:GetComponent(typeof(ActorAnimController))
  -- The ride's clips are asked for ahead, so that it starts with them.
  if controller then
    controller:PreActiveClip("ride_standby,dismount_standby", false, function()
      print_log("The keeper's riding clips are in")
    end)
  end
end

-- The controller is fetched first: its bundle holds the stand-by clips that the template's animator plays at once.
function Keeper.Create(at)
  local round = {}
  made = round
  AssetLoadPools.LoadAsset("npc", "keeper_moves.asset", typeof(Engine.RuntimeAnimatorController), function(id, asset)
    if made ~= round then return AssetLoadPools.Release(id) end
    round.asset = id
    if not asset then return end
    round.object = GameObjects.Create("npc", "keeper.prefab", false, function(_, go)
      if go and made == round then OnMade(go, at) end
    end, LoadPriority.High, nil)
  end, LoadPriority.High, true, false)
end

function Keeper.Update(deltaTime)
  if not animator then return end
  clock = clock + deltaTime
  local index = 1
  while ROUND[index] and clock >= ROUND[index].ends do index = index + 1 end
  if not ROUND[index] then clock, index = 0, 1 end
  local now = ROUND[index]
  if index ~= step then
    step = index
    animator:SetInteger("status", now.status or 0)
    animator:SetBool("mount", now.mount or false)
    if now.dismount then animator:SetTrigger("MountDown") end
    print_log(now.say)
  end
  animator:SetFloat("speed", now.speed)
  if now.speed > 0 then
    angle = angle + now.speed / RADIUS * deltaTime
    local place = centre + Vector3(math.cos(angle) * RADIUS - RADIUS, 0, math.sin(angle) * RADIUS)
    local heading = Vector3(-math.sin(angle), 0, math.cos(angle))
    object.transform.position = place
    object.transform.rotation = Quaternion.LookRotation(heading)
  end
end

function Keeper.Release()
  if made and made.object then GameObjects.Release(made.object) end
  if made and made.asset then AssetLoadPools.Release(made.asset) end
  made, object, animator = nil, nil, nil
end

return Keeper
