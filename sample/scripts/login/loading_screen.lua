-- The client fills the loading screen's bar up to 70%. From there on the screen is ours.
local LoadingScreen = {}

local names = Engine.SceneObject.Find("GameRoot/UILayer/Loading"):GetComponent(Velmora.UINameTable)

local function Part(name, class)
  return names:Find(name):GetComponent(class)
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

function LoadingScreen.Ask(text, buttonLabel, onPress)
  local button = Part("box_btn", Engine.UI.Button)
  button.onClick:RemoveAllListeners()
  button.onClick:AddListener(onPress)
  Part("title", Engine.UI.Text).text = "Quorvel"
  Part("box_content", Engine.UI.Text).text = text
  Part("btn_name", Engine.UI.Text).text = buttonLabel
  names:Find("MessageBox"):SetActive(true)
end

return LoadingScreen
