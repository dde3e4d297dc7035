/*
 * Makes the client that the transport flag asks for, and for a web socket client on one of the
 * checked hosts also tells the host page whether it runs on Android or iOS.
 */
#include "net/clients/socket_net_client.h"

#include "foundation/log/logs.h"
#include "hosts/device/webgl_device.h"
#include "net/clients/net_client.h"
#include "net/clients/web_socket_net_client.h"

namespace Quorvel {

std::shared_ptr<BaseNetClient> WebGLSocketNetClient::CreateNetClient() {
  if (!useApplicationWebSocket) return std::make_shared<NetClient>();

  // Goes out at error level although the text itself says that it is no error.
  WebGLLogs::LogError(WebGLLogType::Error_One, "不是报错 >> 使用了Websocket");
  auto client = std::make_shared<WebSocketNetClient>();
  // On a host that matches neither branch, the page is told nothing.
  if (WebGLDevice::IsAndroidByteGame() || WebGLDevice::IsAndroidJD()) {
    client->SetPlatformType(WebSocketNetClient::PlatformType::Android);
  } else if (WebGLDevice::IsIosByteGame() || WebGLDevice::IsIosJD()) {
    client->SetPlatformType(WebSocketNetClient::PlatformType::Ios);
  }
  return client;
}

}  // namespace Quorvel
