-- What lies over the map: the player's card, the stick, and the ways to the other windows.
local BagWindow = require "windows/bag_window"
local Chat = require "chat"
local ChatWindow = require "windows/chat_window"
require "windows/fight_window"  -- the chat command "/fight"
require "windows/maps_window"  -- the chat command "/maps"
require "windows/panels_window"  -- the chat command "/panels"
require "windows/cards_window"  -- the chat command "/cards"
local Server = require "server"
local SettingsWindow = require "windows/settings_window"
local World = require "world/world"

local HudWindow = require("windows/window").Define("hud")

local STICK_RADIUS = 70

function HudWindow:OnOpen(playerName, map)
  self:Get("PlayerName", Engine.UI.Text).text = playerName
  self:Get("MapName", Engine.UI.Text).text = map.title
  self:OnClick("Bag", function() BagWindow:Open() end)
  self:OnClick("Chat", function() ChatWindow:Open() end)
  self:OnClick("Settings", function() SettingsWindow:Open() end)
  self:OnClick("Travel", function() Server.Send("ChangeScene", map.next) end)

  -- The stick hears every touch, also those on a window that covers it.
  local stick = self:Get("Stick", UIJoystick)
  stick:AddDragUpdateListener(function(x, y)
    if BagWindow.parts or ChatWindow.parts or SettingsWindow.parts then return end
    World.Steer(x / STICK_RADIUS, y / STICK_RADIUS)
  end)
  stick:AddDragEndListener(function() World.Steer(0, 0) end)

  Chat.listeners[self] = self.ShowLastLine
  self:ShowLastLine()
end

function HudWindow:OnClose()
  Chat.listeners[self] = nil
end

function HudWindow:ShowLastLine()
  self:Get("LastLine", EmojiTextSpace.EmojiText).text = Chat.lines[#Chat.lines]
end

return HudWindow
