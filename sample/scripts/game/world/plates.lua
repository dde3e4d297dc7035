-- Names over the figures: each plate follows its figure on the screen, and shrinks and fades as it walks away.
local Plates = {}

local layer = Engine.SceneObject.Find("GameRoot/UILayer").transform
local camera = Engine.SceneObject.Find("GameRoot/UICamera"):GetComponent(typeof(Engine.Camera))
local plates = {} -- By figure.

function Plates.Show(figure, name)
  Plates.Hide(figure)
  local plate = { figure = figure }
  plates[figure] = plate
  plate.id = GameObjects.Create("uis/plate", "plate.prefab", false, function(_, object)
    if not object or plates[figure] ~= plate then return end
    -- Through the interface camera, like the windows, so that the plates sort below them and the screen's fade
    -- darkens them too; a canvas without a camera would draw over everything.
    local canvas = object:GetComponent(typeof(Engine.Canvas))
    if canvas and not canvas.worldCamera then canvas.worldCamera = camera end
    local names = ScriptRGUI.IsRGUIEngineOpen() and object:GetComponent(typeof(Velmora.UINameTable))
    local label = names and names:GetLinkNodeGo(0) or object.transform:Find("Label").gameObject
    label:GetComponent(typeof(Engine.UI.Text)).text = name
    local head = figure:Find("PlateAnchor")
    if not head then
      head = Engine.SceneObject("PlateAnchor").transform
      head:SetParent(figure, false)
      head.localPosition = Engine.Vector3(0, 2.2, 0)
    end
    label:GetComponent(typeof(UIFollowTarget)).Target = head
    label:GetComponent(typeof(UIFollowDistance)).TargetTransform = head
  end, LoadPriority.High, layer)
end

function Plates.Hide(figure)
  local plate = plates[figure]
  if not plate then return end
  GameObjects.Release(plate.id)
  plates[figure] = nil
end

function Plates.HideAll()
  for figure in pairs(plates) do Plates.Hide(figure) end
end

return Plates
