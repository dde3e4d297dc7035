-- Where one can walk on the present map, in world units. The walk grid is centred on the origin, and level.
local Grids = require "walk_grids" -- The packer writes this one, from the maps' masks.

local Ground = {}

local CELL_SIZE = 0.5

local grid = GridFindWay()

local function CellOf(point)
  return math.floor(point.x / CELL_SIZE + grid.Width / 2), math.floor(point.z / CELL_SIZE + grid.Height / 2)
end

local function PointOf(x, y)
  return Engine.Vector3((x + 0.5 - grid.Width / 2) * CELL_SIZE, 0, (y + 0.5 - grid.Height / 2) * CELL_SIZE)
end

function Ground.Load(sceneId)
  local size = Grids[sceneId]
  grid:LoadData(sceneId, size.width, size.height, nil, size.valuedCount)
end

function Ground.IsFree(point)
  return not grid:IsBlock(CellOf(point))
end

-- Nil for a ray into the sky.
function Ground.Hit(ray)
  if ray.direction.y < 0 then return ray:PointAt(-ray.origin.y / ray.direction.y) end
end

-- The turning points of a way to `goal`, or to the last free place before it. Empty if there is no way.
function Ground.FindPath(start, goal)
  local path = {}
  local startX, startY = CellOf(start)
  local goalX, goalY = CellOf(goal)
  if grid:IsBlock(goalX, goalY) then goalX, goalY = grid:GetLineEndXY2(startX, startY, goalX, goalY) end
  if not grid:FindWay(startX, startY, goalX, goalY) then return path end
  grid:GenerateInflexPoints(0)
  for i = 1, grid:GetPathLenth() - 1 do path[i] = PointOf(grid:GetPathPoint(i)) end
  return path
end

return Ground
