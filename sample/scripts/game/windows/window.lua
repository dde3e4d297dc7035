-- What all windows share. The window "bag" is made from content/uis/bag/bag.entity.json. Its script gives it an
-- OnOpen, which gets the arguments of Open, and if need be an OnClose.
local Sound = require "sound"

local Window = {}
Window.__index = Window

local POP_SCALE, POP_SECONDS = 0.92, 0.12

local layer = Engine.SceneObject.Find("GameRoot/UILayer").transform
local camera = Engine.SceneObject.Find("GameRoot/UICamera"):GetComponent(typeof(Engine.Camera))
local windows = {}

-- The camera of the interface, for windows whose parts turn screen points into their own.
Window.camera = camera

function Window.Define(name)
  windows[name] = setmetatable({ name = name }, Window)
  return windows[name]
end

function Window.CloseAll()
  for _, window in pairs(windows) do window:Close() end
end

local function NamedParts(object)
  local names, parts = ScriptRGUI.IsRGUIEngineOpen() and object:GetComponent(typeof(Velmora.UINameTable)), {}
  if names then
    for i = 0, names:GetCount() - 1 do parts[names:GetLinkNodeName(i)] = names:GetLinkNodeGo(i) end
    return parts
  end
  -- With the entity runtime off the window is a classic one.
  names = object:GetComponent(typeof(Velmora.UINameTable))
  for i = 0, names:GetCount() - 1 do
    local name, widget = names:GetBindPair2(i)
    parts[name] = widget
  end
  return parts
end

local function Pop(panel)
  panel:SetLocalScale(POP_SCALE, POP_SCALE, 1)
  panel:DOScale(1, POP_SECONDS):SetEase(Engine.Tweening.Ease.OutBack)
end

-- The window may have to be downloaded first. Until it is there, `parts` is nil; it can be closed all the same.
function Window:Open(...)
  self:Close()
  local arguments = { ... }
  self.id = GameObjects.Create("uis/" .. self.name, self.name .. ".prefab", false, function(_, object)
    if not object then return end
    -- The entity runtime gives a window the interface camera itself; a classic one draws without a camera, and so
    -- could show no 3D model, until it is given one.
    local canvas = object:GetComponent(typeof(Engine.Canvas))
    if canvas and not canvas.worldCamera then canvas.worldCamera = camera end
    -- With the entity runtime off, windows are classic ones.
    self.isClassic = not ScriptRGUI.IsRGUIEngineOpen()
    self.parts = NamedParts(object)
    if self.parts.Panel then Pop(self.parts.Panel.transform) end
    if self.parts.Close then self:OnClick("Close", self.Close) end
    self:OnOpen(unpack(arguments))
    print_log(("The %s window is open"):format(self.name))
  end, LoadPriority.High, layer)
end

function Window:Close()
  if not self.id then return end
  if self.parts and self.OnClose then self:OnClose() end
  GameObjects.Release(self.id)
  self.id, self.parts = nil, nil
end

-- A component of a part that the window's name table lists, asked for by its classic class: with the entity runtime
-- on, the node answers with the entity component in its place.
function Window:Get(part, class)
  return self.parts[part]:GetComponent(typeof(class))
end

-- `handler` gets the window.
function Window:OnClick(part, handler)
  self:Get(part, Engine.UI.Button):AddClickListener(function()
    Sound.Play("click")
    handler(self)
  end)
end

-- Calls `handler` when Return ends the editing of an input field.
function Window:OnSubmit(part, handler)
  self:Get(part, Engine.UI.InputField).onEndEdit:AddListener(function()
    if Engine.Input.GetKeyDown(Engine.KeyCode.Return) then handler(self) end
  end)
end

return Window
