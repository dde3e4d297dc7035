-- A classic window (content/uis/cards/cards.prefab.json): a shadowed title, a curved caption over a counter drawn with
-- a digit atlas, a card whose foil the player scratches away, a note with an underline, a flashing word and an emoji
-- button, a cheer with a long emoji and a winking one, whose shadow leaves the emoji out, and then a spotlight that
-- shrinks onto the button that claims the prize. A classic template is made only with the entity runtime off.
local ChatWindow = require "windows/chat_window"
local Window = require "windows/window"

local CardsWindow = Window.Define("cards")

local TICK_SECONDS = 0.1
local NOTE = "<line>Scratch the foil</line> to see your prize [star]\n<flash>Be quick!</flash>  "
  .. "<button><1>[heart] <line>the rules</line></button>"

-- A long emoji, three cells of the atlas wide, and a face that winks: the script swaps its two pictures.
local CHEER = "[hooray] <color=#FFE070>Hooray</color> [%s]"
local WINK = { "smile", "laugh" }
local TICKS_A_WINK = 5

function CardsWindow:Count()
  local counter, cheer, ticks = self:Get("Counter", ImageFont), self:Get("Cheer", EmojiTextSpace.EmojiText), 0
  cheer.text = CHEER:format(WINK[1])
  self.counting = coroutine.start(function()
    while true do
      coroutine.wait(TICK_SECONDS)
      ticks = ticks + 1
      counter.Text = tostring(ticks)
      cheer.text = CHEER:format(WINK[math.floor(ticks / TICKS_A_WINK) % #WINK + 1])
      if ticks == TICKS_A_WINK then print_log("The face winks") end
    end
  end)
end

-- The spotlight follows the button from the whole window's rectangle, as the interface camera sees both.
function CardsWindow:Spotlight()
  local guide = self.parts.Guide
  guide:SetActive(true)
  local mask = guide:GetComponent(typeof(GuideMask))
  mask.uiRect = self.parts.Claim.transform
  mask.rootRect = guide.transform.parent
  mask.cam = Window.camera
  mask:DoChangeEffect()
  print_log("The spotlight is on the claim button")
end

function CardsWindow:OnOpen()
  self:Count()
  local note = self:Get("Notes", EmojiTextSpace.EmojiText)
  note.text = NOTE
  note:AddClickListener(function() print_log("The rules say: scratch, then claim") end, 1)

  local foil = self:Get("Foil", EraseHandler)
  foil.mainCamera = Window.camera
  foil.eraseFinishEvent = function()
    print_log("The card is scratched")
    self:Spotlight()
  end
  self:OnClick("Claim", function()
    self.parts.Guide:SetActive(false)
    print_log("The prize is claimed")
  end)
end

function CardsWindow:OnClose()
  coroutine.stop(self.counting)
end

ChatWindow.AddClassicCommand("/cards", CardsWindow, "cards")

return CardsWindow
