-- A classic window (content/uis/maps/maps.prefab.json) of the maps: pages that snap to the middle, each showing its
-- island in a picture from the content server, and a loop of five numbered cards that has no ends. It lies inside the
-- screen's safe area, clear of a notch (`--set desktop_notch=80` makes one). A classic template is made only with the
-- entity runtime off.
local ChatWindow = require "windows/chat_window"
local Maps = require "map_config"

local MapsWindow = require("windows/window").Define("maps")

local PICTURES = { "meadow.png", "frost.png", "frost.png" }
local LOOP_ITEMS, LOOP_SECONDS = 5, 0.3

local function Part(object, name, class) return object.transform:Find(name):GetComponent(typeof(class)) end

function MapsWindow:ShowPages()
  local source = self:Get("Pages", PageViewSimpleDelegate)
  source.NumberOfCellsDel = function() return #Maps end
  -- Pages are made as they come into view and destroyed as they leave, as copies of the hidden template "Page".
  source.CellRefreshDel = function(index, page)
    page:SetActive(true)
    local map = Maps[index + 1]
    local title = map.classic and map.title .. " (classic)" or map.title
    Part(page, "Name", Engine.UI.Text).text = title
    local function Shown() print_log(("The maps window shows %s"):format(title)) end
    -- A map added later may have no picture yet; its page shows its name alone.
    local picture = PICTURES[index + 1]
    if picture then Part(page, "Picture", RawImageAttach):LoadTexture("uis/maps", picture, Shown) else Shown() end
  end
  -- The list starts with its middle page in view; the first is the one to begin with.
  local list = self:Get("Pages", Velmora.ListView)
  list:Reload(function() list:JumpToIndex(0, 0, 0) end)
end

function MapsWindow:ShowLoop()
  local loop = self:Get("Loop", LoopScrollView)
  -- Indexes run on past both ends; each child shows the item that its index comes round to. The children are copies
  -- of the hidden template "Cell", hidden too until they are filled.
  loop:AddFlushListener(function(child, index)
    child:SetActive(true)
    Part(child, "Label", Engine.UI.Text).text = tostring(index % LOOP_ITEMS + 1)
  end)
  loop:FlushAllChild()
  local function Step(steps)
    loop:Move(steps, LOOP_SECONDS, function() print_log(("The loop moved by %d"):format(steps)) end)
  end
  self:OnClick("Back", function() Step(-1) end)
  self:OnClick("Forward", function() Step(1) end)
end

function MapsWindow:OnOpen()
  self:ShowPages()
  self:ShowLoop()
  print_log(SafeAreaAdpater.IsHasSafeArea() and "The maps window keeps to the safe area"
    or "The maps window has the whole screen")
end

ChatWindow.AddClassicCommand("/maps", MapsWindow, "maps")

return MapsWindow
