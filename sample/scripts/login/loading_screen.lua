-- The client fills the loading screen's bar up to 70%. From there on the screen is ours.
-- It is no entity, and SetActive reaches only those, so its components are switched instead.
local LoadingScreen = {}

local screen = Engine.SceneObject.Find("GameRoot/UILayer/Loading")
local names = screen:GetComponent(typeof(Velmora.UINameTable))

local function Part(name, class)
  return names:Find(name):GetComponent(typeof(class))
end

-- The bar never goes back, although a group of packs reports its fetching and then its unpacking.
function LoadingScreen.SetProgress(fraction)
  local bar = Part("Slider", Engine.UI.Slider)
  bar.value = math.max(bar.value, fraction)
  Part("ProgressTxt", Engine.UI.Text).text = ("%d%%"):format(bar.value * 100 + 0.5)
end

function LoadingScreen.SetTip(text)
  Part("TipsTxt", Engine.UI.Text).text = text
end

-- Leaves the picture and the logo, as the login window's backdrop.
function LoadingScreen.HideProgress()
  Part("Status", Engine.CanvasGroup).alpha = 0
end

function LoadingScreen.SetVisible(isVisible)
  screen:GetComponent(typeof(Engine.Canvas)).enabled = isVisible
end

return LoadingScreen
