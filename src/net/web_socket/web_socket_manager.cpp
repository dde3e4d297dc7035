/*
 * Keeps a single scene component that passes its frame update on to the registered sockets; the
 * list holds plain pointers and owns none of them.
 */
#include "net/web_socket/web_socket_manager.h"

#include <algorithm>

#include "net/web_socket/web_socket.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {
namespace {

constexpr std::string_view kObjectName = "[EngineWebSocket]";

Ref<WebSocketManager> instance;

}  // namespace

WebSocketManager& WebSocketManager::Instance() {
  if (!instance) {
    SceneObject* object = SceneObject::Find(fmt::format("/{}", kObjectName));
    if (!object) object = New<SceneObject>(kObjectName);
    instance = object->GetOrAddComponent<WebSocketManager>();
  }
  return *instance;
}

void WebSocketManager::Add(WebSocket& socket) {
  if (std::ranges::find(sockets_, &socket) == sockets_.end()) sockets_.push_back(&socket);
}

void WebSocketManager::Remove(WebSocket& socket) {
  if (instance) std::erase(instance->sockets_, &socket);
}

void WebSocketManager::OnCreate() { GetObject().KeepAcrossSceneLoads(); }

void WebSocketManager::OnUpdate() {
  // Runs from the back: when a socket drops out during its own Update, only entries that have had
  // their turn shift down.
  std::for_each(sockets_.rbegin(), sockets_.rend(), [](WebSocket* socket) { socket->Update(); });
}

}  // namespace Quorvel
