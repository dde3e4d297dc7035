/*
 * Looks up or creates one component on a scene object and drives the listed sockets from its
 * per-frame callback, holding them by bare pointer without owning them.
 */
#include "net/web_socket_manager.h"

#include <algorithm>

#include "net/web_socket.h"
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
  if (std::ranges::find(sockets, &socket) == sockets.end()) sockets.push_back(&socket);
}

void WebSocketManager::Remove(WebSocket& socket) {
  if (instance) std::erase(instance->sockets, &socket);
}

void WebSocketManager::OnCreate() { GetObject().KeepAcrossSceneLoads(); }

void WebSocketManager::OnUpdate() {
  // Back to front: with A, B and C listed, B leaving during its Update moves only C, which has
  // already run.
  std::for_each(sockets.rbegin(), sockets.rend(), [](WebSocket* socket) { socket->Update(); });
}

}  // namespace Quorvel
