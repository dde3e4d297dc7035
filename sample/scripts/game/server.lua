-- The connection to the game server, and its messages as docs/sample-protocol.md lists them.
local Server = {}

-- The formats are those of the struct library, for what follows the id. "Hc0" is a text.
local MESSAGES = {
  Login = { id = 1000, format = "Hc0" },
  LoginResult = { id = 1001, format = "i4" },
  EnterScene = { id = 1100, format = "Hi4" },
  ChangeScene = { id = 1101, format = "i4" },
  Move = { id = 1200, format = "ff" },
  PlayerMoved = { id = 1201, format = "i4ff" },
  PlayerLeft = { id = 1202, format = "i4" },
  Chat = { id = 1300, format = "Hc0" },
  ChatLine = { id = 1301, format = "i4Hc0Hc0" },
}

local Net = WebGLSocketNetClient
local client
local readers = {}

local function OnMessage(body)
  local read = readers[struct.unpack("<H", body)]
  if read then read(body) end
end

-- `handler` gets the fields of each such message.
function Server.On(name, handler)
  local message = MESSAGES[name]
  readers[message.id] = function(body) handler(select(2, struct.unpack("<H" .. message.format, body))) end
end

function Server.Send(name, ...)
  local message, values = MESSAGES[name], {}
  for _, value in ipairs({ ... }) do
    if type(value) == "string" then table.insert(values, #value) end
    table.insert(values, value)
  end
  if client then client:SendMsg(struct.pack("<H" .. message.format, message.id, unpack(values))) end
end

function Server.Disconnect()
  if not client then return end
  local old = client
  client = nil
  old:Disconnect()
  old:Clear()
end

-- `onLost` is called once, whether the connection cannot be made or breaks later.
function Server.Connect(transport, onConnected, onLost)
  Server.Disconnect()
  Net.SetUseApplicationWebSocket(transport == "WebSocket")
  local own = Net.CreateNetClient()
  client = own
  local function OnLost()
    if client ~= own then return end
    Server.Disconnect()
    onLost()
  end
  Net.ListenMessage(own, OnMessage)
  Net.ListenDisconnect(own, OnLost)

  local address = require("cjson").decode(GameRoot.GetQueryContent()).game_server
  own:Connect(address.host, Net.IsUseWebSocket() and address.ws_port or address.tcp_port, false, function(success)
    if not success then return OnLost() end
    own:StartReceive()
    onConnected()
  end)
end

function Server.Transport()
  return Net.IsUseWebSocket() and "WebSocket" or "TCP"
end

return Server
