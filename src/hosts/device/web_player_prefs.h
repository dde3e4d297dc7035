#pragma once

#include "loading/player_prefs.h"

namespace Quorvel {

/// Stored settings in the host page's storage. Without a page nothing is kept, and every read gives its fallback.
class WebPlayerPrefs final : public PrefsStore {
 public:
  static WebPlayerPrefs& Instance();

  void SetInt(std::string_view key, int32_t value) override;
  int32_t GetInt(std::string_view key, int32_t fallback) override;
  void SetFloat(std::string_view key, float value) override;
  float GetFloat(std::string_view key, float fallback) override;
  void SetString(std::string_view key, std::string_view value) override;
  std::string GetString(std::string_view key, std::string_view fallback) override;
  void DeleteKey(std::string_view key) override;
  bool HasKey(std::string_view key) override;
};

}  // namespace Quorvel
