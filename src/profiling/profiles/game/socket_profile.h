#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "profiling/base_profile.h"

namespace Quorvel {

/// The game server's traffic while recording: per message id the count, the largest message and the bytes, and the
/// connection's events under five reserved ids. The clients may call from their socket threads, so the tables are
/// shared, behind one lock, and outlive the profile object; only a game stop empties them.
class WebGLSocketProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLSocketProfiles;
  static constexpr uint16_t kReqConnect = 65000, kConnect = 65001, kReqClose = 65002, kClose = 65003, kError = 65004;

  void OnGameStop() override;
  void Start() override;
  /// Uploads the event list, then the statistics, whose outcome `callback` hears.
  void Stop(ProfileCallback callback) override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLSocketProfile"; }

  static bool IsOpen();
  // Any thread; each does nothing while not recording.
  static void OnSendMsg(uint16_t msgCode, int byteSize);
  static void OnReceiveMsg(uint16_t msgCode, int byteSize);
  static void OnReqConnect(std::string_view address);
  static void OnSocketConnect(std::string_view address);
  static void OnReqCloseSocket(std::string_view address, std::string_view reason);
  static void OnSocketClose(std::string_view address, std::string_view statusCode, std::string_view reason);
  static void OnSocketError(std::string_view address, std::string_view error);

  static std::string EventReport();
  static std::string MessageReport();
};

}  // namespace Quorvel
