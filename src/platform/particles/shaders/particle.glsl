#pragma shader Quorvel/Particle
// Draws particles with one instanced draw: each copy reads its particle from _ParticleData, eight texels a particle
// (position, size, turn, colour, sheet frame, velocity, two custom values), _ParticleRow particles a row.
#include "common.glsl"
#include "fog.glsl"
#pragma queue Transparent
#pragma property _MainTex texture white
#pragma property _TintColor color 1 1 1 1
#pragma property _SrcBlend float 5
#pragma property _DstBlend float 10
#pragma property _ZWrite float 0
#pragma property _Cull float 0
#pragma property _InvFade float 1
#pragma property _ZTest float 4
#pragma property _AlphaMultiplier float 1
#pragma property _ClipRect vector 0 0 0 0
#pragma property _Stencil float 0
#pragma property _StencilComp float 8
#pragma property _StencilOp float 0
#pragma property _StencilReadMask float 255
#pragma property _StencilWriteMask float 255
#pragma keywords SOFTPARTICLES_ON
#pragma blend [_SrcBlend] [_DstBlend] One [_DstBlend]
#pragma zwrite [_ZWrite]
#pragma cull [_Cull]
#pragma ztest [_ZTest]
#pragma stencil ref [_Stencil] comp [_StencilComp] pass [_StencilOp] readmask [_StencilReadMask] writemask [_StencilWriteMask]

uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _TintColor;
uniform highp sampler2D _ParticleData;
uniform float _ParticleRow;
uniform float _ParticleRenderMode;  // billboard, stretched, horizontal, vertical, mesh
uniform vec4 _ParticleStretch;      // length per size, length per speed
uniform sampler2D _CameraDepthTexture;
uniform float _InvFade;
uniform float _AlphaMultiplier;
uniform vec4 _ClipRect;  // left, bottom, right, top in screen pixels; empty for none (an interface effect sets it)

VARYING vec2 uv;
VARYING vec4 tint;
VARYING vec3 worldPosition;
VARYING vec4 custom1;
VARYING vec4 custom2;

#ifdef VERTEX
vec4 Fetch(int index, int field) {
  int row = int(_ParticleRow);
  return texelFetch(_ParticleData, ivec2((index % row) * 8 + field, index / row), 0);
}

vec2 Turn(vec2 v, float degrees) {
  float a = radians(degrees);
  float c = cos(a), s = sin(a);
  return vec2(c * v.x + s * v.y, -s * v.x + c * v.y);
}

mat3 Euler(vec3 degrees) {
  vec3 r = radians(degrees);
  float cx = cos(r.x), sx = sin(r.x), cy = cos(r.y), sy = sin(r.y), cz = cos(r.z), sz = sin(r.z);
  mat3 x = mat3(1, 0, 0, 0, cx, sx, 0, -sx, cx);
  mat3 y = mat3(cy, 0, -sy, 0, 1, 0, sy, 0, cy);
  mat3 z = mat3(cz, sz, 0, -sz, cz, 0, 0, 0, 1);
  return y * x * z;
}

void main() {
  int index = gl_InstanceID;
  vec3 position = Fetch(index, 0).xyz;
  vec3 size = Fetch(index, 1).xyz;
  vec3 turn = Fetch(index, 2).xyz;
  vec4 sheet = Fetch(index, 4);
  vec3 velocity = Fetch(index, 5).xyz;
  int mode = int(_ParticleRenderMode + 0.5);
  vec3 right = vec3(_View[0][0], _View[1][0], _View[2][0]);
  vec3 up = vec3(_View[0][1], _View[1][1], _View[2][1]);
  vec2 corner = aPosition.xy;
  if (mode == 4) {
    worldPosition = position + Euler(turn) * (aPosition * size);
  } else if (mode == 1) {
    vec3 toCamera = _ProjectionParams.z > 0.5 ? -vec3(_View[0][2], _View[1][2], _View[2][2])
                                               : _WorldSpaceCameraPos.xyz - position;
    float speed = length(velocity);
    vec3 along = speed > 1e-5 ? velocity / speed : up;
    vec3 side = cross(along, toCamera);
    side = length(side) > 1e-6 ? normalize(side) : right;
    float stretch = size.y * _ParticleStretch.x + speed * _ParticleStretch.y;
    worldPosition = position + side * (corner.x * size.x) + along * ((corner.y - 0.5) * stretch);
  } else {
    vec2 plane = Turn(corner * size.xy, turn.z);
    if (mode == 2) {
      worldPosition = position + vec3(plane.x, 0.0, plane.y);
    } else if (mode == 3) {
      vec3 side = normalize(vec3(right.x, 0.0, right.z) + vec3(1e-6, 0.0, 0.0));
      worldPosition = position + side * plane.x + vec3(0.0, plane.y, 0.0);
    } else {
      worldPosition = position + right * plane.x + up * plane.y;
    }
  }
  uv = ScaleOffset(ScaleOffset(aUv0.xy, sheet), _MainTex_ST);
  tint = Fetch(index, 3) * _TintColor;
  custom1 = Fetch(index, 6);
  custom2 = Fetch(index, 7);
  gl_Position = WorldToClip(worldPosition);
}
#else
void main() {
  vec4 color = texture(_MainTex, uv) * tint;
#ifdef SOFTPARTICLES_ON
  vec2 screenUv = gl_FragCoord.xy / _ScreenParams.xy;
  float scene = ViewDepthFromBuffer(texture(_CameraDepthTexture, screenUv).r);
  color.a *= clamp(_InvFade * (scene - ViewDepth(worldPosition)), 0.0, 1.0);
#endif
  if (_ClipRect.z > _ClipRect.x) {
    vec2 inside = step(_ClipRect.xy, gl_FragCoord.xy) * step(gl_FragCoord.xy, _ClipRect.zw);
    color.a *= inside.x * inside.y;
  }
  color.a *= _AlphaMultiplier;
  outColor = vec4(ApplySceneFog(color.rgb, worldPosition), color.a);
}
#endif

#pragma pass Forward
#pragma pass Forward_Mid
#pragma pass BaseOnly
