-- A player's marker. It follows a path, or goes where it is steered.
local Ground = require "world/ground"

local Walker = {}
Walker.__index = Walker

local Vector3, Quaternion = Engine.Vector3, Engine.Quaternion

local SPEED, TURN_SPEED = 6, 720
local HOP_HEIGHT, HOPS_PER_SECOND = 0.18, 4

local template = Engine.Resources.Load("stage/marker", typeof(Engine.ObjectTemplate))

function Walker.New(position)
  local marker = Engine.Object.Instantiate(template)
  marker.transform.position = position
  return setmetatable({ transform = marker.transform, position = position, path = {}, isMoving = false }, Walker)
end

function Walker:Release()
  Engine.Object.Destroy(self.transform.gameObject)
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

  local hop = 0
  if self.isMoving then
    hop = HOP_HEIGHT * math.abs(math.sin(Engine.Time.time * HOPS_PER_SECOND * math.pi))
    local facing = Quaternion.LookRotation(self.position - from)
    self.transform.rotation = Quaternion.RotateTowards(self.transform.rotation, facing, TURN_SPEED * deltaTime)
  end
  self.transform:SetPosition(self.position.x, hop, self.position.z)
end

return Walker
