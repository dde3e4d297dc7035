-- A small skirmish: two heroes at the bottom of the field shoot at three monsters at the top, who spit back, until one
-- side falls. The engine's fight scene does the hit tests each frame; this script moves, fires and keeps the score.
-- Monster spit joins the scene as bonuses: heroes and hero shots are tested against those, so a spit that meets a
-- hero wounds it, and one that meets a shot cancels out with it.
local Chat = require "chat"

local FightWindow = require("windows/window").Define("fight")

local Vector3 = Engine.Vector3
local HERO, SHOT, MONSTER, SPIT = 1, 2, 3, 4  -- the scene's levels
local SQUARE, CIRCLE = 1, 2                   -- its shapes
local FIELD_TOP, FIELD_BOTTOM = 400, -400
local STEP = 1 / 50                           -- the game moves by fixed steps, one a frame

-- Each piece of the game is a plain scene object in the field's plane, with its shape; the window's picture of it
-- follows it.
local function Piece(self, part, id, shape, size, level, hits)
  local object = Engine.SceneObject("Skirmish " .. part)
  local piece = {
    object = object,
    shape = object:AddComponent(typeof(SmallGameFightSceneObj)),
    picture = self.parts[part],
    id = id,
    level = level,
    hits = hits,
  }
  piece.shape.ClientObjId = id
  piece.shape:SetTriggerInfo(shape, size, size, 0, 0)
  piece.shape:SetChcekRange(size / 2)
  self.pieces[id] = piece
  return piece
end

local function Place(piece, x, y)
  piece.x, piece.y = x, y
  piece.object.transform.position = Vector3(x, y, 0)
  piece.picture.transform.localPosition = Vector3(x, y, 0)
end

local function Show(piece, shown)
  piece.shape.IsVaild = shown
  piece.picture:SetActive(shown)
end

function FightWindow:OnOpen()
  self.pieces, self.frame = {}, 0
  self.heroes, self.monsters, self.shots, self.spits = {}, {}, {}, {}
  local sceneObject = Engine.SceneObject("Skirmish")
  self.scene = sceneObject:AddComponent(typeof(SmallGameFightSceneMgr))
  self.scene:SetRect(-300, FIELD_BOTTOM, 600, FIELD_TOP - FIELD_BOTTOM)
  self.sceneObject = sceneObject

  for i = 1, 2 do
    local hero = Piece(self, "Hero" .. i, i, SQUARE, 56, HERO, 3)
    hero.home = i == 1 and -130 or 130
    Place(hero, hero.home, -320)
    Show(hero, true)
    self.scene:TryAdd(hero.shape, HERO)
    self.heroes[i] = hero
  end
  for i = 1, 3 do
    local monster = Piece(self, "Monster" .. i, 10 + i, CIRCLE, 72, MONSTER, 4)
    monster.home = (i - 2) * 180
    Place(monster, monster.home, 300)
    Show(monster, true)
    monster.shape:SetTriggerCallBack(function(by) self:MonsterHit(monster, by) end)
    self.scene:TryAdd(monster.shape, MONSTER)
    self.monsters[i] = monster
  end
  for i = 1, 12 do
    local shot = Piece(self, "Shot" .. i, 100 + i, CIRCLE, 16, SHOT)
    shot.shape:SetLimitTriggerInfo(1)  -- a shot hits one thing
    Show(shot, false)
    self.shots[i] = shot
  end
  for i = 1, 8 do
    local spit = Piece(self, "Spit" .. i, 200 + i, CIRCLE, 20, SPIT)
    spit.shape:SetTriggerCallBack(function(by) self:SpitHit(spit, by) end)
    Show(spit, false)
    self.spits[i] = spit
  end

  self.scene:SetOnceEndCallBack(function() self:Step() end)
  self.scene:SetIsPlay()
  self:ShowScore()
  print_log("The skirmish begins")
end

-- Shots and spit leave the scene's lists by themselves once they are no longer valid.
local function Fire(pool, scene, level, x, y, dx, dy)
  for _, piece in ipairs(pool) do
    if not piece.shape.IsVaild then
      piece.dx, piece.dy = dx, dy
      piece.shape:ClearAllTriggerInfo()
      Place(piece, x, y)
      Show(piece, true)
      scene:TryAdd(piece.shape, level)
      return
    end
  end
end

local function Alive(list)
  local alive = {}
  for _, piece in ipairs(list) do
    if piece.hits > 0 then alive[#alive + 1] = piece end
  end
  return alive
end

function FightWindow:Step()
  self.frame = self.frame + 1
  local t = self.frame * STEP
  for i, hero in ipairs(Alive(self.heroes)) do
    Place(hero, hero.home + 70 * math.sin(1.7 * t + i), hero.y)
    if (self.frame + 12 * i) % 20 == 0 then Fire(self.shots, self.scene, SHOT, hero.x, hero.y + 36, 0, 11) end
  end
  local heroes = Alive(self.heroes)
  for i, monster in ipairs(Alive(self.monsters)) do
    Place(monster, monster.home + 60 * math.sin(0.9 * t + 2 * i), monster.y)
    if #heroes > 0 and (self.frame + 17 * i) % 45 == 0 then
      local target = heroes[(math.floor(self.frame / 45) + i) % #heroes + 1]
      local dx = (target.x - monster.x) / 110
      Fire(self.spits, self.scene, SPIT, monster.x, monster.y - 40, dx, -6)
    end
  end
  for _, pool in ipairs({ self.shots, self.spits }) do
    for _, piece in ipairs(pool) do
      if piece.shape.IsVaild then
        Place(piece, piece.x + piece.dx, piece.y + piece.dy)
        if piece.y > FIELD_TOP or piece.y < FIELD_BOTTOM then Show(piece, false) end
      end
    end
  end
end

function FightWindow:MonsterHit(monster, by)
  Show(self.pieces[by], false)
  monster.hits = monster.hits - 1
  if monster.hits == 0 then Show(monster, false) end
  self:ShowScore()
end

function FightWindow:SpitHit(spit, by)
  Show(spit, false)
  local other = self.pieces[by]
  if other.level == SHOT then return Show(other, false) end
  other.hits = other.hits - 1
  if other.hits == 0 then
    Show(other, false)
    self.scene:TryRemove(other.shape, HERO)  -- heroes stay in their list until the script takes them out
  end
  self:ShowScore()
end

function FightWindow:ShowScore()
  local function Total(list)
    local total = 0
    for _, piece in ipairs(list) do total = total + piece.hits end
    return total
  end
  local heroes, monsters = Total(self.heroes), Total(self.monsters)
  self:Get("Score", Engine.UI.Text).text = ("Heroes %d  ·  Monsters %d"):format(heroes, monsters)
  if heroes > 0 and monsters > 0 then return end
  self.scene:SetIsStop()
  local winners = heroes > 0 and "heroes" or "monsters"
  self:Get("Score", Engine.UI.Text).text = ("The %s won"):format(winners)
  print_log(("The skirmish is over: the %s won after %d frames"):format(winners, self.frame))
end

function FightWindow:OnClose()
  for _, piece in pairs(self.pieces) do Engine.Object.Destroy(piece.object) end
  Engine.Object.Destroy(self.sceneObject)
  self.pieces, self.scene, self.sceneObject = nil, nil, nil
end

Chat.commands["/fight"] = function() FightWindow:Open() end

return FightWindow
