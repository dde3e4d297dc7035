/*
 * Makes the network clients available to scripts: a module of functions that choose, create and
 * listen to a client, and the classes whose methods the scripts then call on it. A created client
 * passes through NewClient, whose conversion picks the script class that fits the transport.
 */
#include "net/net_bindings.h"

#include "net/clients/socket_net_client.h"
#include "net/clients/web_socket_net_client.h"
#include "net/web_socket/web_socket.h"
#include "platform/script/script_module.h"

namespace Quorvel {
namespace {

/// A client that reaches the scripts with all the members its transport offers.
struct NewClient {
  std::shared_ptr<BaseNetClient> client;
};

}  // namespace
}  // namespace Quorvel

// Has to stand before BindNet, whose registration of CreateNetClient relies on it. A plain pointer
// to the base class would hide ConnectByAddress and `socket` from the scripts.
template <>
struct Engine::ScriptConvert<Quorvel::NewClient> {
  static void Push(lua_State* L, const Quorvel::NewClient& made) {
    // Null for a client over TCP, which is then pushed as a BaseNetClient. For a web socket client
    // the cast pointer shares ownership with the original.
    const auto overWebSocket = std::dynamic_pointer_cast<Quorvel::WebSocketNetClient>(made.client);
    overWebSocket ? PushToScript(L, overWebSocket) : PushToScript(L, made.client);
  }
};

namespace Quorvel {
namespace {

/// The handler gets (body, length), the body as a byte string.
ScriptFunction ListenMessage(BaseNetClient& client, const ScriptFunction& handler) {
  // The lambda holds its own copy of the handler, because the reference ends with this call while
  // the event fires later. The script gets back the handler it passed in.
  client.ReceiveEvent.Add([handler](ByteSpan body) { handler(body, body.size()); });
  return handler;
}

ScriptFunction ListenDisconnect(BaseNetClient& client, const ScriptFunction& handler) {
  client.DisconnectEvent.Add(handler);
  return handler;
}

}  // namespace

// The order of calls is CreateNetClient, ListenMessage and ListenDisconnect, Connect, StartReceive once connected,
// SendMsg, Disconnect, Clear.
void BindNet(ScriptModule& globals) {
  // These functions take the client as an argument instead of being its methods, so they serve
  // either transport.
  globals.Module("WebGLSocketNetClient")
      .Function("SetUseApplicationWebSocket", &WebGLSocketNetClient::SetUseApplicationWebSocket)
      .Function("IsUseWebSocket", &WebGLSocketNetClient::IsUseWebSocket)
      .Function("CreateNetClient", [] { return NewClient{WebGLSocketNetClient::CreateNetClient()}; })
      .Function("ListenMessage", &ListenMessage)
      .Function("ListenDisconnect", &ListenDisconnect)
      .Delegates({"ReceiveMessageDelegate"});

  ScriptModule m = globals.Module("Quorvel.WebGL");
  // Bound through the base class, so calls such as Connect and SendMsg reach the override of
  // whichever client the script holds.
  m.Class<BaseNetClient>("BaseNetClient")
      .Method("Connect", &BaseNetClient::Connect)
      .Method("StartReceive", &BaseNetClient::StartReceive)
      .Method("SendMsg", &BaseNetClient::SendMsg)
      .Method("Disconnect", &BaseNetClient::Disconnect)
      .Method("Clear", &BaseNetClient::Clear)
      .Method("SetStopProcess", &BaseNetClient::SetStopProcess)
      .Method("SetReadMsgMaxCount", &BaseNetClient::SetReadMsgMaxCount)
      .Function("SetUseProcessBudgetLimit", &BaseNetClient::SetUseProcessBudgetLimit)
      .Variable("totalTransportSize", &BaseNetClient::totalTransportSize)
      .Delegates({"ReceiveDelegate", "DisconnectDelegate", "ConnectDelegate"});
  // Registered without members: scripts can keep and compare what the `socket` field returns, but
  // this binding gives them nothing to call on it.
  m.Class<WebSocket>("WebSocket");
  // Naming BaseNetClient as the base gives a web socket client the methods bound above as well.
  m.Class<WebSocketNetClient, BaseNetClient>("WebSocketNetClient")
      .Method("ConnectByAddress", &WebSocketNetClient::ConnectByAddress)
      .Field("socket", &WebSocketNetClient::socket);
}

}  // namespace Quorvel
