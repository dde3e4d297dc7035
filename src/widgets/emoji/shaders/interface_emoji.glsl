// Glyphs, emoji and underlines in one draw; emoji_mesh.h says how the texture coordinates tell them apart.
#pragma shader UI/Emoji
#include "interface.glsl"

// No property, so that the stencil variants of a material, which may be older than the atlas, get it from the globals.
uniform sampler2D _EmojiTex;

#pragma pass Forward
#ifdef FRAGMENT
const float kFlashRadiansPerSecond = 6.0;

void main() {
  float coverage = texture(_MainTex, uv0.xy).a;
  vec4 emoji = texture(_EmojiTex, uv1.xy);
  vec4 color = vertexColor * _Color;
  if (uv1.x > 0.0) {
    color = vec4(emoji.rgb, emoji.a * color.a);
  } else if (uv0.xy != vec2(0.0)) {
    color.a *= coverage;
  }
  if (uv1.x < 0.0) color.a *= 0.6 + 0.4 * cos(_Time.y * kFlashRadiansPerSecond);
  Finish(color);
}
#endif
