#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/io/bytes.h"
#include "platform/io/result.h"
#include "platform/math/color.h"

// Decoding of WAV, MP3, Ogg, MP4 and Matroska files that lie in memory.
namespace Engine {

/// Decoded sound, at the mixer's rate.
struct Sound {
  static constexpr int kRate = 48000;

  int channels = 1;              ///< One or two.
  std::vector<int16_t> samples;  ///< Interleaved.

  size_t FrameCount() const { return samples.size() / channels; }
};

/// The whole first sound track of a file.
Result<Sound> DecodeSound(ByteSpan file);

/// Steps through the pictures of a file's first video track.
class VideoDecoder {
 public:
  static Result<std::unique_ptr<VideoDecoder>> Open(Bytes file);
  ~VideoDecoder();

  ByteSpan File() const;
  int Width() const;
  int Height() const;

  enum class Progress { Unchanged, NewPicture, Ended };
  /// Moves on to the picture that shows `seconds` after the start. The video ends when its last picture has had its
  /// time.
  Result<Progress> AdvanceTo(double seconds);
  /// The present picture at any size, top row first.
  void CopyPicture(int width, int height, std::vector<Color32>& pixels);

 private:
  struct State;
  explicit VideoDecoder(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace Engine
