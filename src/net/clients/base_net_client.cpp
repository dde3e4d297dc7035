#include "net/clients/base_net_client.h"

#include <algorithm>

#include "foundation/profile_hooks.h"
#include "foundation/time/srp_scheduler.h"
#include "net/net_settings.h"
#include "net/wire/framing.h"

namespace Quorvel {
namespace {

constexpr size_t kMinReadMsgCountPerFrame = 10;
constexpr size_t kMaxReadMsgCountPerFrame = 200;
constexpr size_t kBacklogShare = 5;

bool isUseProcessBudgetLimit = true;

/// A share of the backlog, so that it drains without one frame taking all of it.
size_t Budget(size_t queued) {
  return std::clamp(queued / kBacklogShare, kMinReadMsgCountPerFrame, kMaxReadMsgCountPerFrame);
}

class RaisedFlag {
 public:
  explicit RaisedFlag(bool& flag) : flag_(flag) { flag = true; }
  RaisedFlag(const RaisedFlag&) = delete;
  RaisedFlag& operator=(const RaisedFlag&) = delete;
  ~RaisedFlag() { flag_ = false; }

 private:
  bool& flag_;
};

}  // namespace

void BaseNetClient::SetUseProcessBudgetLimit(bool value) { isUseProcessBudgetLimit = value; }

void BaseNetClient::Clear() {
  const auto pinned = shared_from_this();
  ReceiveEvent.Clear();
  DisconnectEvent.Clear();
  caps_.clear();
  receiveBuffer_.reset();
  if (IsDelivering()) SRPScheduler::Instance().RemoveFrameListener(std::exchange(handle_, 0));
}

void BaseNetClient::SetStopProcess(bool isStop) {
  stopProcess_ = isStop;
  if (!isStop && IsDelivering() && ReadMessageCount() > 0) Update();
}

void BaseNetClient::SetReadMsgMaxCount(int32_t msgId, int32_t maxCount) { caps_.try_emplace(msgId, Cap{maxCount}); }

size_t BaseNetClient::ReadMessageCount() const { return receiveBuffer_ ? receiveBuffer_->MessageCount() : 0; }

void BaseNetClient::BeginConnect(std::string newAddress, ConnectDelegate onConnect) {
  address_ = std::move(newAddress);
  connectDelegate_ = std::move(onConnect);
  receiveBuffer_ = std::make_shared<ReceiveBuffer>(NetSettings::MaxBodySize());
  if (!IsDelivering()) {
    handle_ = SRPScheduler::Instance().AddFrameListener([self = shared_from_this()] { self->Update(); });
  }
}

std::string BaseNetClient::FormatAddress(const std::string& host, int32_t port, bool isWss) {
  return fmt::format("{}://{}:{}", isWss ? "wss" : "ws", host, port);
}

void BaseNetClient::ExecuteConnectEvent(bool isCompleted) {
  // Taken out first: the callback may connect again, and a script's would otherwise keep its own client alive.
  if (const ConnectDelegate callback = std::exchange(connectDelegate_, nullptr)) callback(isCompleted);
}

void BaseNetClient::ExecuteDisconnectEvent() { DisconnectEvent.Invoke(); }

void BaseNetClient::Update() { ProcessReadBuffer(true); }

void BaseNetClient::DeliverRemaining() {
  for (size_t before = 0; ReadMessageCount() > 0 && ReadMessageCount() != before;) {
    before = ReadMessageCount();
    Engine::Guarded([this] { ProcessReadBuffer(false); });
  }
}

void BaseNetClient::ProcessReadBuffer(bool isLimited) {
  // A handler that resumes processing starts no second run: the one under way goes on.
  if (stopProcess_ || isProcessing_ || ReadMessageCount() == 0) return;
  // A handler may clear or drop the client while it reads its body.
  const auto pinned = shared_from_this();
  const std::shared_ptr<ReceiveBuffer> buffer = receiveBuffer_;
  const RaisedFlag processing(isProcessing_);

  for (auto& [id, cap] : caps_) cap.countInFrame = 0;
  size_t budget = buffer->MessageCount();
  if (isLimited && isUseProcessBudgetLimit) budget = std::min(budget, Budget(budget));

  OnProcessStart();
  // Each message asks again: a handler may have stopped processing, cleared the client or drained its queue.
  for (; budget > 0 && !stopProcess_ && receiveBuffer_ == buffer && buffer->MessageCount() > 0; --budget) {
    const Engine::ByteSpan body = buffer->PeekBuffer();
    const uint16_t id = MessageId(body);
    if (id == kSceneChangeMsgId && TryStopForSceneChange(body)) return;

    buffer->ConsumeBuffer();
    OnBodyFetched(body);
    const bool isCapReached = TryCompleteReadMsg(id);
    if (auto* profile = ProfileHooks::listener) profile->OnReceiveMsg(id, static_cast<int>(body.size()));
    ReceiveEvent.Invoke(body);
    if (isCapReached && isLimited && isUseProcessBudgetLimit) break;
  }
  OnProcessEnd();
}

bool BaseNetClient::TryStopForSceneChange(Engine::ByteSpan body) {
  if (!tryStopMsgForLoadScene) return false;
  // The scene's download may outlast the client.
  return tryStopMsgForLoadScene(kSceneChangeMsgId, AnnouncedSceneId(body), [weak = weak_from_this()](bool isStop) {
    if (const auto self = weak.lock()) self->SetStopProcess(isStop);
  });
}

bool BaseNetClient::TryCompleteReadMsg(int32_t msgId) {
  const auto found = caps_.find(msgId);
  if (found == caps_.end()) return false;
  Cap& cap = found->second;
  return ++cap.countInFrame > 1 && cap.countInFrame >= cap.maxCount;
}

}  // namespace Quorvel
