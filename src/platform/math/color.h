/*
 * Holds colours in two forms, floats for arithmetic and bytes for storage, with the conversions
 * between them. Arithmetic and blending happen on Color, and the Color32 blend goes there and back
 * through ToColor and ToColor32. Float results aren't clamped until they become bytes. None of
 * these conversions changes between sRGB and linear light; callers ask for that with Linear or
 * Srgb.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/math/vector.h"

namespace Engine {

/// Channels from 0 to 1, or above for bright light. Opaque black by default, so `Color{r, g, b}` is opaque.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  /// From sRGB to linear light, and back. Alpha is kept.
  Color Linear() const { return {Math::SrgbToLinear(r), Math::SrgbToLinear(g), Math::SrgbToLinear(b), a}; }
  Color Srgb() const { return {Math::LinearToSrgb(r), Math::LinearToSrgb(g), Math::LinearToSrgb(b), a}; }

  // Any index other than 0, 1 or 2 reaches alpha.
  constexpr float& operator[](int channel) { return channel == 0 ? r : (channel == 1 ? g : (channel == 2 ? b : a)); }
  constexpr float operator[](int channel) const {
    return channel == 0 ? r : (channel == 1 ? g : (channel == 2 ? b : a));
  }
  // Exact, so results of arithmetic are better compared with Near.
  constexpr bool operator==(const Color&) const = default;
};

/// One byte a channel, as vertices and pixels store it.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;

  static constexpr Color32 White() { return {255, 255, 255, 255}; }
  static constexpr Color32 Black() { return {0, 0, 0, 255}; }
  static constexpr Color32 Clear() { return {0, 0, 0, 0}; }

  constexpr bool operator==(const Color32&) const = default;
};

// Alpha takes part like the other channels: the sum of two opaque colours has alpha 2.
constexpr Color operator+(Color p, Color q) { return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a}; }
constexpr Color operator-(Color p, Color q) { return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a}; }
constexpr Color operator*(Color p, Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }
// Scales alpha too. Halving an opaque colour leaves alpha at 0.5; WithAlpha puts it back.
constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, Color c) { return c * s; }
constexpr Color operator/(Color c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
constexpr Color& operator*=(Color& p, Color q) { return p = p * q; }

constexpr Vector4 ToVector4(Color c) { return {c.r, c.g, c.b, c.a}; }
constexpr Color ToColor(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
// Dividing by 255, not 256, makes a full byte exactly 1.
constexpr Color ToColor(Color32 c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }
/// Clamps and rounds one channel; NaN gives 0.
inline uint8_t ToByte(float channel) { return Math::ToInt<uint8_t>(Math::Round(channel * 255)); }
inline Color32 ToColor32(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Runs on past both ends: from 0 to 1 at t = 2 a channel gives 2.
constexpr Color LerpUnclamped(Color from, Color to, float t) { return from + (to - from) * t; }
constexpr Color Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Math::Clamp01(t)); }
// Blends as floats because a byte can't hold a negative difference. From 0 to 255 at 0.2 gives 51.
inline Color32 Lerp(Color32 from, Color32 to, float t) { return ToColor32(Lerp(ToColor(from), ToColor(to), t)); }
constexpr bool Near(Color p, Color q) { return Near(ToVector4(p), ToVector4(q)); }

/// Reads "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA".
std::optional<Color32> ParseHexColor(std::string_view text);

}  // namespace Engine
