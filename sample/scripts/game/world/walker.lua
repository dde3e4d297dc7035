-- A player's figure. It follows a path, or goes where it is steered, and its animator idles, walks or runs by its speed.
local Ground = require "world/ground"

local Walker = {}
Walker.__index = Walker

local Vector3, Quaternion = Engine.Vector3, Engine.Quaternion

local SPEED, TURN_SPEED = 6, 720

local template = Engine.Resources.Load("stage/walker.glb", typeof(Engine.ObjectTemplate))

-- `acts`: the figure may play in cut-scenes. With the entity runtime on, such a copy is adopted by it, so that a
-- cut-scene of the runtime can take the figure into its animation tracks.
function Walker.New(position, acts)
  local adopted = acts and ScriptRGUI.IsRGUIEngineOpen()
  local figure = adopted and ScriptRGUI.GameObjectInstantiate(template.root, nil) or Engine.Object.Instantiate(template)
  figure.transform.position = position
  local animator = figure:GetComponent(typeof(Engine.Animator))
  -- Drawn, mirrored and casting a shadow.
  figure:GetComponentInChildren(typeof(Engine.SkinnedMeshRenderer)).renderingLayerMask = 7
  return setmetatable({ transform = figure.transform, animator = animator, position = position, path = {},
                        isMoving = false, adopted = adopted }, Walker)
end

-- An adopted copy is destroyed outright: the runtime's object pools are for objects built from its own templates,
-- and a fresh copy of the model is made for every figure.
function Walker:Release()
  local figure = self.transform.gameObject
  if self.adopted then return Engine.Object.DestroyImmediate(figure) end
  Engine.Object.Destroy(figure)
end

function Walker:Follow(path)
  self.path = path
end

-- `heading` is at most 1 long; nil lets go.
function Walker:Steer(heading)
  self.heading = heading
  if heading then self.path = {} end
end

-- Against an obstacle it slides along whichever axis is free.
local function Slide(from, step)
  for _, try in ipairs({ step, Vector3(step.x, 0, 0), Vector3(0, 0, step.z) }) do
    if Ground.IsFree(from + try) then return from + try end
  end
  return from
end

function Walker:NextPosition(distance)
  if self.heading then return Slide(self.position, self.heading * distance) end
  if not self.path[1] then return self.position end
  local position = Vector3.MoveTowards(self.position, self.path[1], distance)
  if position == self.path[1] then table.remove(self.path, 1) end
  return position
end

function Walker:Update(deltaTime)
  local from = self.position
  self.position = self:NextPosition(SPEED * deltaTime)
  self.isMoving = self.position ~= from

  if self.isMoving then
    local facing = Quaternion.LookRotation(self.position - from)
    self.transform.rotation = Quaternion.RotateTowards(self.transform.rotation, facing, TURN_SPEED * deltaTime)
  end
  if deltaTime > 0 then self.animator:SetFloat("speed", Vector3.Distance(from, self.position) / deltaTime) end
  self.transform:SetPosition(self.position.x, 0, self.position.z)
end

return Walker
