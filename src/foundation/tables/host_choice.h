#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace Quorvel {

/// Where the client runs: a browser, a native app or one of the mini-game hosts.
enum class WebGLPlatType {
  Web = 0,
  Weixin = 1,
  Android = 2,
  IOS = 3,
  Windows = 4,
  Editor = 5,
  HwQuick = 6,
  ByteGame = 7,
  OPPO = 8,
  VIVO = 9,
  XIAOMI = 10,
  MGC = 11,
  Alipay = 12,
  Honor = 13,
  JD = 14,
  BiliGame = 15,
  Kwai = 16,
  Harmony = 17,
  GameBox4399 = 18,
};

/// The names of the hosts, indexed by their numbers.
inline constexpr std::array<std::string_view, 19> kPlatTypeNames = {
    "Web",    "Weixin", "Android", "IOS",   "Windows", "Editor",   "HwQuick", "ByteGame", "OPPO",       "VIVO",
    "XIAOMI", "MGC",    "Alipay",  "Honor", "JD",      "BiliGame", "Kwai",    "Harmony",  "GameBox4399"};

std::string_view ToString(WebGLPlatType host);
std::optional<WebGLPlatType> ParsePlatType(std::string_view name);

/// The host tests. The build fixes the host; the channel agent copies it here for the layers beneath it.
/// Until then the host is Editor, for which every test is false.
class HostChoice {
 public:
  static inline WebGLPlatType platType = WebGLPlatType::Editor;

  static int GetPlatType() { return static_cast<int>(platType); }

  static bool IsWeb() { return platType == WebGLPlatType::Web; }
  static bool IsWeixin() { return platType == WebGLPlatType::Weixin; }
  static bool IsHwQuick() { return platType == WebGLPlatType::HwQuick; }
  static bool IsByteGame() { return platType == WebGLPlatType::ByteGame; }
  static bool IsOPPO() { return platType == WebGLPlatType::OPPO; }
  static bool IsVIVO() { return platType == WebGLPlatType::VIVO; }
  static bool IsXIAOMI() { return platType == WebGLPlatType::XIAOMI; }
  static bool IsMgc() { return platType == WebGLPlatType::MGC; }
  static bool IsAlipay() { return platType == WebGLPlatType::Alipay; }
  static bool IsHonor() { return platType == WebGLPlatType::Honor; }
  static bool IsJD() { return platType == WebGLPlatType::JD; }
  static bool IsBiliGame() { return platType == WebGLPlatType::BiliGame; }
  static bool IsKwai() { return platType == WebGLPlatType::Kwai; }
  static bool Is4399() { return platType == WebGLPlatType::GameBox4399; }
  static bool IsWindows() { return platType == WebGLPlatType::Windows; }
  /// Any of the native apps.
  static bool IsApp() {
    using enum WebGLPlatType;
    return platType == Android || platType == IOS || platType == Windows || platType == Harmony;
  }
};

}  // namespace Quorvel
