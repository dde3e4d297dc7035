// The guide mask's spotlight: darkens the rectangle it covers except for a hole round the segment between its two
// centres. Centres are fractions of the rectangle. The radius is in fractions of its side along the segment (of its
// width for a lone centre), and the other side is measured in the same units, so that the hole stays round.
#pragma shader UI/GuideMask
#include "interface.glsl"
#pragma property _Radius float 2
#pragma property _Center_X float 0.5
#pragma property _Center_Y float 0.5
#pragma property _Center_XR float 0.5
#pragma property _Center_YR float 0.5

uniform float _Radius;
uniform float _Center_X;
uniform float _Center_Y;
uniform float _Center_XR;
uniform float _Center_YR;

#pragma pass Forward
#ifdef FRAGMENT
const float kSoftEdge = 0.012;

void main() {
  // The rectangle's sides in pixels go as the inverse of how fast its coordinates change across the screen.
  float across = length(dFdx(uv0.xy)), down = length(dFdy(uv0.xy));
  bool upright = abs(_Center_YR - _Center_Y) > abs(_Center_XR - _Center_X);
  vec2 scale = upright ? vec2(across > 0.0 ? down / across : 1.0, 1.0) : vec2(1.0, down > 0.0 ? across / down : 1.0);
  vec2 point = uv0.xy * scale;
  vec2 a = vec2(_Center_X, _Center_Y) * scale, b = vec2(_Center_XR, _Center_YR) * scale;
  vec2 along = b - a;
  float t = dot(along, along) > 0.0 ? clamp(dot(point - a, along) / dot(along, along), 0.0, 1.0) : 0.0;
  float distance = length(point - a - t * along);
  vec4 color = vertexColor * _Color;
  color.a *= smoothstep(_Radius - kSoftEdge, _Radius + kSoftEdge, distance);
  Finish(color);
}
#endif
