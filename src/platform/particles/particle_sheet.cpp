/*
 * Turns a particle's age, share of life, speed and random pick into the scale and offset that cut
 * one frame out of its texture. SheetFrame finds how many frames there are, FrameAt picks one of
 * them, and SheetFrame turns that number into a sprite's rectangle or a grid cell. Nothing is kept
 * between calls, so equal inputs give the same frame.
 */
#include "platform/particles/particle_sheet.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas/sprite.h"
#include "platform/math/scalar.h"

namespace Engine {
namespace {

constexpr Vector4 kWhole{1, 1, 0, 0};

/// The frame, 0 to frames - 1, that the module's clock points at.
int FrameAt(const ParticleTextureSheetModule& m, int frames, float t, float age, float speed, float pick) {
  const float start = m.startFrame.Evaluate(0, pick);
  const float count = static_cast<float>(frames);
  float at = 0;
  switch (m.timeMode) {
    case ParticleSheetTimeMode::Lifetime: {
      const float cycle = std::fmod(t * std::max(m.cycleCount, 0.f), 1.f);
      // The start frame counts in frames, the curve in shares of the sheet: with 4 frames, 0.5 and
      // start 1 give (0.5 + 0.25) * 4 = 3.
      at = (m.frameOverTime.Evaluate(cycle, pick) + start / count) * count;
      break;
    }
    case ParticleSheetTimeMode::Speed:
      // The speed range runs once across every frame.
      at = Math::InverseLerp(m.speedRange.x, m.speedRange.y, speed) * count + start;
      break;
    case ParticleSheetTimeMode::FPS: {
      // The clock goes round the frames for as long as the particle lives.
      const double frame = std::floor(static_cast<double>(age) * std::max(m.fps, 0.f) + start);
      if (!std::isfinite(frame)) return 0;
      // Floor wraps negative frames too: of 4 frames, 10 becomes 2 and -1 becomes 3.
      const double wrapped = frame - std::floor(frame / count) * count;
      return std::clamp(static_cast<int>(wrapped), 0, frames - 1);
    }
  }
  if (!std::isfinite(at)) return 0;
  // Unlike FPS, these modes hold the last frame past the end. The inner clamp comes first so that
  // a huge value still fits an int.
  return std::clamp(Math::FloorToInt(std::clamp(at, -1.f, count)), 0, frames - 1);
}

}  // namespace

Vector4 SheetFrame(const ParticleTextureSheetModule& m, float t, float age, float speed, float pick) {
  if ((m.uvChannelMask & 1) == 0) return kWhole;
  if (m.mode == ParticleSheetMode::Sprites) {
    // Each frame is a sprite of the texture that the renderer draws with; one without a texture shows it whole.
    const int frames = static_cast<int>(std::min<size_t>(m.sprites.size(), 1u << 20));
    if (frames == 0) return kWhole;
    const Sprite* sprite = m.sprites[FrameAt(m, frames, t, age, speed, pick)].Get();
    if (!sprite || !sprite->GetTexture()) return kWhole;
    const Vector4 uv = sprite->OuterUV();
    return {uv.z - uv.x, uv.w - uv.y, uv.x, uv.y};
  }
  // At least 1, since both are divisors below; at most 4096, so that their product, 2^24, fits an
  // int and a float exactly.
  const int columns = std::clamp(m.tilesX, 1, 1 << 12), rows = std::clamp(m.tilesY, 1, 1 << 12);
  const bool row = m.animation == ParticleSheetAnimation::SingleRow;
  int frame = FrameAt(m, row ? columns : columns * rows, t, age, speed, pick);
  if (row) {
    int line = 0;
    switch (m.rowMode) {
      case ParticleSheetRowMode::Custom: line = std::clamp(m.rowIndex, 0, rows - 1); break;
      case ParticleSheetRowMode::Random:
        // A pick of 1 would give a row past the last.
        line = std::min(rows - 1, Math::FloorToInt(pick * static_cast<float>(rows)));
        break;
      case ParticleSheetRowMode::MeshIndex: line = 0; break;
    }
    frame += line * columns;
  }
  const int column = frame % columns, line = frame / columns;
  return {1.f / static_cast<float>(columns), 1.f / static_cast<float>(rows),
          static_cast<float>(column) / static_cast<float>(columns),
          static_cast<float>(rows - 1 - line) / static_cast<float>(rows)};
}

}  // namespace Engine
