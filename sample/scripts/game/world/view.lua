-- The camera that follows our walker. With the entity runtime the rig is a node of the map's taps template, which
-- carries the follow camera and the shake; without it, a plain object gets the classic components. Either way the
-- scene camera rides on the rig: a drag orbits it, the wheel and a pinch zoom, and it turns behind the walker by itself.
local View = {}

local Vector3 = Engine.Vector3

local rigTemplate = Engine.Resources.Load("stage/camera_rig", typeof(Engine.ObjectTemplate))
local WHEEL_ZOOM = 40 -- pinch units to a notch of the wheel
local LIFT_REPORT = 0.5 -- how far above its orbit the ground must hold the camera before we say so

local follow, shake, rig, ride, madeRig, walker -- ride: the scene camera's hold on the rig
local lifted, lastReach, lastDistance, still = false, 0, 0, 0
local STILL_FRAMES = 20 -- before the camera counts as having come to rest

local REST_PITCH, REST_DISTANCE = 24, 16 -- how the rig first looks at the walker
local SETTLE_TURN, SETTLE_ZOOM = 60, 100 -- glide speeds back to that look: about 18 degrees and 10 units a second

local function Ride(camera, newRig, newFollow, newShake, followed)
  rig, follow, shake, walker = newRig, newFollow, newShake, followed
  ride = camera.gameObject:AddComponent(typeof(AttachTransform))
  ride.target = rig
  follow.Distance = REST_DISTANCE
  follow.Target = walker.transform
  follow:SyncImmediate()
  print_log("The camera follows the walker")
end

-- `parts` are the taps template's named nodes, or nil without the entity runtime. While `followed` walks, the camera
-- turns behind it by itself.
function View.Attach(camera, parts, followed)
  if parts and parts.Rig then
    return Ride(camera, parts.Rig.transform, parts.Rig:GetComponent(typeof(CameraFollow)), RGUICameraShake, followed)
  end
  local object = Engine.Object.Instantiate(rigTemplate)
  madeRig = object
  local classic = object:GetComponent(typeof(CameraFollow))
  Ride(camera, object.transform, classic, CameraShake, followed)
end

function View.Detach()
  if ride then Engine.Object.Destroy(ride) end
  if madeRig then Engine.Object.Destroy(madeRig) end
  follow, shake, rig, ride, madeRig, walker, lifted, lastReach = nil, nil, nil, nil, nil, nil, false, 0
end

-- While `held`, the camera is left where something else puts it; then it rides the rig again.
function View.Hold(held)
  if ride then ride.enabled = not held end
end

-- The rig glides back to the look it started with. A drag may have brought the camera low and close, where a rise of
-- the ground between hides the walker; after a cut-scene the player is shown whole again.
function View.Settle()
  if not follow then return end
  follow.SwipeSpeedX, follow.NeedSwipeRotX, follow.NeedSwipeX = SETTLE_TURN, REST_PITCH, true
  follow.SwipeSpeedDis, follow.NeedSwipeDisValue, follow.NeedSwipeDis = SETTLE_ZOOM, REST_DISTANCE, true
end

function View.Shake()
  if shake then shake.Shake() end
end

-- The stick's axes turned by the camera's heading, so that up on the stick leads away from the camera.
function View.Heading(x, z)
  if not rig then return Vector3(x, 0, z) end
  local forward = rig.forward
  forward = Vector3(forward.x, 0, forward.z).normalized
  return Vector3(forward.z, 0, -forward.x) * x + forward * z
end

-- Drags and pinches count in 1280ths of the screen's height, so that a gesture turns as far on every screen.
local function Scale()
  return 1280 / Engine.Screen.height
end

local function OnSwipe(gesture)
  if follow then follow:Swipe(gesture.swipeVector.x * Scale(), gesture.swipeVector.y * Scale()) end
end

local function OnPinch(gesture)
  if follow then follow:Pinch(gesture.deltaPinch * Scale()) end
end

local function Update()
  if not follow then return end
  local wheel = Engine.Input.mouseScrollDelta.y
  if wheel ~= 0 then follow:Pinch(wheel * WHEEL_ZOOM) end
  follow.AutoRotation = walker.isMoving
  -- The orbit keeps the rig at its distance from the focus, unless the ground under it holds it higher.
  local focal = follow.Target.position + follow.TargetOffset
  local reach = (rig.position - focal).length
  local resting = math.abs(reach - lastReach) < 0.01 and follow.Distance == lastDistance
  still = resting and still + 1 or 0
  lastReach, lastDistance = reach, follow.Distance
  local nowLifted = still >= STILL_FRAMES and reach > follow.Distance + LIFT_REPORT
  if nowLifted and not lifted then print_log(("The camera keeps above the hill at %.1f"):format(rig.position.y)) end
  lifted = nowLifted
end

Engine.Gestures.On(Engine.GestureType.Swipe):AddListener(OnSwipe)
Engine.Gestures.On(Engine.GestureType.Pinch):AddListener(OnPinch)
UpdateBeat:Add(Update)

return View
