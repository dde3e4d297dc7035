-- Ten thousand items in a list that only ever has the handful of rows that fit on the screen.
local Items = require "item_config"
local Sound = require "sound"

local BagWindow = require("windows/window").Define("bag")

-- Items count from 0, as the list's rows do.
local function ItemAt(index)
  local function Pick(list) return list[index % #list + 1] end
  local kind = Pick(Items.kinds)
  return {
    number = index + 1,
    kind = kind,
    name = Pick(Items.origins) .. " " .. kind,
    rarity = Pick(Items.rarities),
    count = index * 37 % 99 + 1,
  }
end

-- Rare items sparkle: an effect inside the window, clipped by the list and faded with the panel.
local sparkleTemplate = Engine.Resources.Load("stage/sparkle", typeof(Engine.ObjectTemplate))
local FADE_SECONDS = 0.3

-- The dressed figure from beside the start turns slowly above the list, drawn between the panel and the badge in front
-- of it. Its controller is fetched first, as the world's figure does. The embers at its feet come through an anchor:
-- they wait until the figure itself shows, and then join it inside the window.
function BagWindow:ShowFigure()
  local preview = self.parts.Preview
  local model = preview:GetComponent(typeof(UI3DModel))
  local round = {}
  self.round = round
  AssetLoadPools.LoadAsset("dress", "npc_base.asset", typeof(Engine.RuntimeAnimatorController), function(id, asset)
    if self.round ~= round then return AssetLoadPools.Release(id) end
    self.controller = id
    if not asset then return end
    self.figureId = GameObjects.Create("dress", "npc.prefab", false, function(_, go)
      if self.round ~= round or not go then return end
      go.transform.localPosition = Engine.Vector3(0, -35, 100)
      go.transform.localScale = Engine.Vector3(52, 52, 52)
      self.turn = go.transform:DOLocalRotate(Engine.Vector3(0, 360, 0), 6, Engine.Tweening.RotateMode.FastBeyond360)
        :SetEase(Engine.Tweening.Ease.Linear):SetLoops(-1)
      -- The actor itself, whose animation controller learns that it is shown in a window, with its sparks on.
      self.model, self.figure = model, go.transform:Find("Npc").gameObject
      self.figure.transform:Find("Aura").gameObject:SetActive(true)
      -- Its interface materials first: choosing them later would put the scene's back over the window's copies.
      local render = go:GetComponentInChildren(typeof(ActorRender))
      render:SetMaterialQuality(1)
      model:OnAddGameobject(self.figure)
      print_log("The dressed figure is in the bag")
    end, LoadPriority.High, preview.transform)
  end, LoadPriority.High, true, false)
end

-- The figure is no part of the window's own content, so it goes with the window by hand.
function BagWindow:OnClose()
  if self.fade then self.fade:Kill() end
  if self.turn then self.turn:Kill() end
  if self.figure then self.model:OnRemoveGameObject(self.figure) end
  if self.figureId then GameObjects.Release(self.figureId) end
  if self.controller then AssetLoadPools.Release(self.controller) end
  self.fade, self.turn, self.model, self.figure, self.figureId, self.controller, self.round = nil
end

function BagWindow:OnOpen()
  local list = self:Get("List", RecyclingScroller)
  local source = self:Get("List", ListViewSimpleDelegate)
  source.NumberOfCellsDel = function() return Items.count end
  source.CellRefreshDel = function(cell, index) self:FillRow(cell.transform, ItemAt(index)) end
  list:ReloadData()
  self:OnClick("Jump", function() list:ReloadData(1) end)
  self:Get("Summary", Engine.UI.Text).text = Items.count .. " items"
  self:ShowFigure()
  local fade = self:Get("Panel", Engine.CanvasGroup)
  fade.alpha = 0
  self.fade = fade:DOFade(1, FADE_SECONDS)
end

-- A row is used again and again, so everything about it is set anew.
function BagWindow:FillRow(row, item)
  local function Part(name, class) return row:Find(name):GetComponent(typeof(class)) end
  Part("Icon", ImageAttach):LoadSprite("uis/items_atlas", item.kind)
  Part("Name", Engine.UI.Text).text = ("<color=%s>%s</color>"):format(item.rarity.color, item.name)
  Part("Detail", Engine.UI.Text).text = ("%s · No. %d"):format(item.rarity.name, item.number)
  Part("Count", Engine.UI.Text).text = "×" .. item.count
  row:GetComponent(typeof(Engine.UI.Button)):SetClickListener(function() self:Choose(item) end)
  -- The effect takes its particles when it first shows, so they go in before that, once for each row.
  local sparkle = row:Find("Sparkle")
  local isRare = item.rarity.name == "Rare"
  if isRare and sparkle.childCount == 0 then Engine.Object.Instantiate(sparkleTemplate, sparkle) end
  sparkle.gameObject:SetActive(isRare)
end

function BagWindow:Choose(item)
  Sound.Play("click")
  self:Get("Summary", Engine.UI.Text).text = "In hand: " .. item.name
  print_log(("Chose item %d, %s"):format(item.number, item.name))
end

return BagWindow
