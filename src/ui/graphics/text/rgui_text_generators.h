#pragma once

#include <array>
#include <string>

#include "platform/canvas/text/text_generator.h"

namespace Quorvel {

/// One string under one set of settings, with all that has been worked out for it. It is either an entry of the cache,
/// which any number of texts may hold, or one text's own.
class TextGeneratorItem : public Object {
  ENGINE_OBJECT(TextGeneratorItem, Object);

 public:
  std::u16string_view Text() const { return text_; }
  bool IsEqualSetting(const TextGenerationSettings& settings) const { return Near(settings_, settings); }
  /// Only for an item that is no entry.
  void Assign(std::u16string_view text, const TextGenerationSettings& settings);

  /// Lays the string out if that is due.
  const TextGenerator& Populated();
  /// Names the vertices, for sharing the meshes made of them. 0 for an own item and for a long string.
  int VerticesId();
  /// The width (axis 0) or height, in pixels.
  float PreferredSize(int axis);

 private:
  friend class RGUITextGenerators;

  static constexpr float kNotMeasured = -1;

  void Invalidate();

  std::u16string text_;
  TextGenerationSettings settings_;
  TextGenerator generator_;
  std::array<float, 2> preferredSizes_{kNotMeasured, kNotMeasured};
  int verticesId_ = 0;
  bool isEntry_ = false;
  int refCount_ = 0;
  float lastReleaseTime_ = 0;
};

/// Shares layouts between equal texts, and keeps the unused ones for a while, for windows that open again.
class RGUITextGenerators {
 public:
  /// How many settings one string is cached under. Further ones get items of their own.
  static constexpr size_t kVariantsPerText = 6;

  /// Sets the keep time by the device's memory.
  static void Initialize();
  /// Frees idle entries, a few in each frame.
  static void Update();
  static void OnGameStop();

  /// Give it back with ReleaseGenerator.
  static TextGeneratorItem& GetGenerator(std::u16string_view text, const TextGenerationSettings& settings,
                                         bool isUseCached);
  /// Null is harmless.
  static void ReleaseGenerator(TextGeneratorItem* item);
  /// Some font's texture coordinates have gone stale.
  static void OnRebuildForFont();

  static int TotalGeneratorCount();
  static int UsingGeneratorCount();

 private:
  static TextGeneratorItem* GetOrCreate(std::u16string_view text, const TextGenerationSettings& settings);
  static void Free(TextGeneratorItem& item);
};

}  // namespace Quorvel
