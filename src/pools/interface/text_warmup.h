#pragma once

#include <string>
#include <vector>

#include "platform/assets/asset.h"

namespace Engine {
class Archive;
}

namespace Quorvel {

/// Only `textList` counts in the client; the rest is for whoever collects that list.
class TextWarmupSetting : public Asset {
  ENGINE_OBJECT(TextWarmupSetting, Asset);

 public:
  static constexpr std::string_view kAssetName = "textwarmup.asset";

  struct TextItem {
    std::string fontName;
    int32_t fontSize = 0;
    std::string content;

    void Describe(Fields& f);
  };

  void Describe(Fields& f) override;

  bool isUseCollect = false;
  std::vector<std::string> fontNames;
  std::vector<TextItem> textList;
  std::vector<std::string> collectSets;
};

/// Has the default font draw the glyphs of the first windows ahead of time, in short slices, shortest text first.
class TextWarmup {
 public:
  /// Reads the setting from the start-up bundle.
  static void Initialize(Archive& bundle);
  static void Clear();

  /// Both in seconds. The slices wait for the default font.
  static void StartWarmup(float delay, float interval);
  static void StopWarmup();
  static void Update();
  static bool IsAllWamupComplete();
};

}  // namespace Quorvel
