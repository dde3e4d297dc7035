#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/io/bytes.h"
#include "platform/objects/callbacks/listeners.h"

namespace Quorvel {

class ReceiveBuffer;

/// One connection to the game server, and the per-frame delivery of its messages. Main thread only.
///
/// A client is connected once and cleared once; there is no reconnect or heartbeat. It must be owned by a shared_ptr.
/// The scheduler shares that ownership for as long as the client delivers, and the connection ends with the last
/// owner. So a restart, which wipes the scheduler and closes the script state, ends every connection.
class BaseNetClient : public std::enable_shared_from_this<BaseNetClient> {
 public:
  using ConnectDelegate = std::function<void(bool isCompleted)>;
  /// The body is valid until the handler returns.
  using ReceiveDelegate = std::function<void(Engine::ByteSpan body)>;
  using DisconnectDelegate = std::function<void()>;
  /// True means that it has called `setStop` with true, and will call it with false once the scene can be entered.
  using SceneChangeGate = std::function<bool(int32_t msgId, int32_t sceneId, std::function<void(bool)> setStop)>;

  /// Asked before each scene change is delivered. The start-up root points it at the scene engine.
  static inline SceneChangeGate tryStopMsgForLoadScene;
  /// Bytes of the bodies sent and delivered over web sockets.
  static inline int64_t totalTransportSize = 0;

  /// Off, there is no budget and no cap: all queued messages are delivered in one frame.
  static void SetUseProcessBudgetLimit(bool value);

  BaseNetClient() = default;
  BaseNetClient(const BaseNetClient&) = delete;
  BaseNetClient& operator=(const BaseNetClient&) = delete;
  virtual ~BaseNetClient() = default;

  virtual void Connect(const std::string& host, int32_t port, bool isWss, ConnectDelegate onConnect) = 0;
  /// Once the connect callback has reported success.
  virtual void StartReceive() = 0;
  /// Takes one body; the length prefix is added here.
  virtual void SendMsg(Engine::ByteSpan body) = 0;
  /// What was sent before it still goes out.
  virtual void Disconnect() = 0;
  /// Drops the handlers and the caps, and stops delivering.
  virtual void Clear();

  /// While stopped, messages are queued but not delivered. Resuming delivers at once, inside the call.
  virtual void SetStopProcess(bool isStop);
  /// The `maxCount`-th message of that id in a frame, the second at the earliest, is the frame's last.
  /// The first cap given for an id holds.
  void SetReadMsgMaxCount(int32_t msgId, int32_t maxCount);

  /// Bodies received and not yet delivered.
  size_t ReadMessageCount() const;

  Engine::Listeners<Engine::ByteSpan> ReceiveEvent;
  Engine::Listeners<> DisconnectEvent;

 protected:
  /// Keeps the callback and the address, and starts delivering each frame from an empty buffer.
  void BeginConnect(std::string newAddress, ConnectDelegate onConnect);
  static std::string FormatAddress(const std::string& host, int32_t port, bool isWss);
  bool IsDelivering() const { return handle_ != 0; }

  void ExecuteConnectEvent(bool isCompleted);
  void ExecuteDisconnectEvent();

  /// The frame's delivery.
  virtual void Update();
  /// Delivers all that is queued, regardless of budget, caps and failing handlers, unless processing is stopped.
  void DeliverRemaining();

  // Places for diagnostics in a delivery run.
  virtual void OnProcessStart() {}
  virtual void OnBodyFetched(Engine::ByteSpan /*body*/) {}
  virtual void OnProcessEnd() {}

  /// For logs and profiles.
  std::string address_;
  /// Null before a connect, and once there is nothing more to deliver from it.
  std::shared_ptr<ReceiveBuffer> receiveBuffer_;
  ConnectDelegate connectDelegate_;

 private:
  struct Cap {
    int32_t maxCount;
    int32_t countInFrame = 0;
  };

  void ProcessReadBuffer(bool isLimited);
  bool TryStopForSceneChange(Engine::ByteSpan body);
  /// Counts the message. True when it reaches the cap of its id.
  bool TryCompleteReadMsg(int32_t msgId);

  std::unordered_map<int32_t, Cap> caps_;
  Engine::ListenerId handle_ = 0;
  bool stopProcess_ = false;
  bool isProcessing_ = false;
};

}  // namespace Quorvel
