local Chat = require "chat"
local Server = require "server"

local ChatWindow = require("windows/window").Define("chat")

-- Pictures of content/uis/emoji_atlas.
local EMOJI = { "smile", "laugh", "cool", "wow", "sad", "heart", "star" }

function ChatWindow:OnOpen()
  self:FillPicker()
  self:OnSubmit("Draft", self.Send)
  self:OnClick("Send", self.Send)
  Chat.listeners[self] = self.ShowLines
  self:ShowLines()
end

function ChatWindow:OnClose()
  Chat.listeners[self] = nil
end

-- The picker is one text, in which each emoji is a button.
function ChatWindow:FillPicker()
  local picker, draft = self:Get("Picker", EmojiTextSpace.EmojiText), self:Get("Draft", Engine.UI.InputField)
  local buttons = {}
  for number, name in ipairs(EMOJI) do buttons[number] = ("<button><%d>[%s]</button>"):format(number, name) end
  picker.text = table.concat(buttons, "  ")
  for number, name in ipairs(EMOJI) do
    picker:AddClickListener(function() draft.text = ("%s[%s]"):format(draft.text, name) end, number)
  end
end

function ChatWindow:Send()
  local draft = self:Get("Draft", Engine.UI.InputField)
  local command = Chat.commands[draft.text]
  if command then
    command()
  elseif draft.text:find("%S") then
    Server.Send("Chat", draft.text)
  end
  draft.text = ""
end

function ChatWindow:ShowLines()
  self:Get("Lines", EmojiTextSpace.EmojiText).text = table.concat(Chat.lines, "\n")
end

-- Makes a chat command that opens a window of classic widgets, which can be made only with the entity runtime off.
function ChatWindow.AddClassicCommand(command, window, name)
  Chat.commands[command] = function()
    if ChatWindow.isClassic then return window:Open() end
    print_log(("The %s window needs the entity runtime off"):format(name))
  end
end

return ChatWindow
