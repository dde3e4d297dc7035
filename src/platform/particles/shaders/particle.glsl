#pragma shader Quorvel/Particle
// Draws particles with one instanced draw: each copy reads its particle from _ParticleData, eight texels a particle
// (position and age, size and random pick, turn, colour, sheet frame, velocity, two custom values), _ParticleRow
// particles a row.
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
uniform vec4 _ParticleStretch;      // length per size, per speed, per camera speed; freeform
uniform float _ParticleStretchOwnTurn; // 1: a stretched particle keeps its own turn; 0: it lies along its flight
uniform vec4 _ParticleCameraVelocity;
uniform vec4 _ParticleAlignment;    // view, world, local, facing, velocity; rolls with the camera
uniform vec4 _ParticlePivot;        // in sizes, along the particle's own axes
uniform vec4 _ParticleFlip;         // the share mirrored on each axis
uniform vec4 _ParticleSizeLimits;   // least and most share of the screen's height
uniform vec4 _ParticleLocalAxes[2]; // the system's right and up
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

// A number from 0 up to 1 for each particle and salt, apart from the pick that its random settings use.
float Hash(float pick, float salt) { return fract(sin(pick * 91.7 + salt * 12.9898) * 43758.5453); }

// How much to scale a particle of this size so that it covers no less and no more of the screen's height than the
// limits say.
float SizeLimit(vec3 position, float size) {
  float share = size * abs(_Projection[1][1]) / (2.0 * max(abs(WorldToClip(position).w), 1e-5));
  if (share <= 0.0) return 1.0;
  return clamp(share, _ParticleSizeLimits.x, max(_ParticleSizeLimits.x, _ParticleSizeLimits.y)) / share;
}

void main() {
  int index = gl_InstanceID;
  vec3 position = Fetch(index, 0).xyz;
  vec4 sizeAndPick = Fetch(index, 1);
  vec3 turn = Fetch(index, 2).xyz;
  vec4 sheet = Fetch(index, 4);
  vec3 velocity = Fetch(index, 5).xyz;
  int mode = int(_ParticleRenderMode + 0.5);
  int alignment = int(_ParticleAlignment.x + 0.5);
  vec3 right = vec3(_View[0][0], _View[1][0], _View[2][0]);
  vec3 up = vec3(_View[0][1], _View[1][1], _View[2][1]);
  vec3 toCamera = _ProjectionParams.z > 0.5 ? vec3(_View[0][2], _View[1][2], _View[2][2])
                                             : normalize(_WorldSpaceCameraPos.xyz - position);
  float pick = sizeAndPick.w;
  vec3 mirror = vec3(Hash(pick, 1.0) < _ParticleFlip.x ? -1.0 : 1.0, Hash(pick, 2.0) < _ParticleFlip.y ? -1.0 : 1.0,
                     Hash(pick, 3.0) < _ParticleFlip.z ? -1.0 : 1.0);
  vec3 size = sizeAndPick.xyz;
  size *= SizeLimit(position, max(size.x, size.y));
  vec2 corner = aPosition.xy + _ParticlePivot.xy;
  vec2 texture0 = aUv0.xy;
  if (mirror.x < 0.0) texture0.x = 1.0 - texture0.x;
  if (mirror.y < 0.0) texture0.y = 1.0 - texture0.y;
  if (mode == 4) {
    worldPosition = position + Euler(turn) * ((aPosition * mirror + _ParticlePivot.xyz) * size);
    texture0 = aUv0.xy;
  } else if (mode == 1) {
    float speed = length(velocity);
    vec3 along = speed > 1e-5 ? velocity / speed : up;
    float stretch = size.y * _ParticleStretch.x + speed * _ParticleStretch.y +
                    length(_ParticleCameraVelocity.xyz) * _ParticleStretch.z;
    if (_ParticleStretch.w > 0.5) {
      // Freeform: stretched as far as the flight shows across the view, and never thinner than it is wide, so that
      // one seen end-on stays a square.
      vec3 across = along - dot(along, toCamera) * toCamera;
      float shown = length(across);
      along = shown > 1e-4 ? across / shown : up;
      stretch = max(stretch * shown, size.x);
    }
    if (_ParticleStretchOwnTurn < 0.5) {
      vec3 side = cross(along, toCamera);
      side = length(side) > 1e-6 ? normalize(side) : right;
      worldPosition = position + side * (corner.x * size.x) + along * ((corner.y - 0.5) * stretch);
    } else {
      // As long, but lying in the view plane at the particle's own turn, its length along its own up.
      vec2 plane = Turn(vec2(corner.x * size.x, (corner.y - 0.5) * stretch), turn.z);
      worldPosition = position + right * plane.x + up * plane.y;
    }
  } else {
    vec2 plane = Turn(corner * size.xy, turn.z);
    if (mode == 2) {
      worldPosition = position + vec3(plane.x, 0.0, plane.y);
    } else if (mode == 3) {
      vec3 side = normalize(vec3(right.x, 0.0, right.z) + vec3(1e-6, 0.0, 0.0));
      worldPosition = position + side * plane.x + vec3(0.0, plane.y, 0.0);
    } else {
      if (alignment == 1) {
        right = vec3(1.0, 0.0, 0.0);
        up = vec3(0.0, 1.0, 0.0);
      } else if (alignment == 2) {
        right = _ParticleLocalAxes[0].xyz;
        up = _ParticleLocalAxes[1].xyz;
      } else if (alignment == 3 || alignment == 4) {
        float speed = length(velocity);
        vec3 axis = alignment == 4 && speed > 1e-5 ? velocity / speed : up;
        vec3 side = cross(toCamera, axis);
        if (length(side) > 1e-6) {
          right = normalize(side);
          up = alignment == 4 ? axis : cross(right, toCamera);
        }
      } else if (_ParticleAlignment.y < 0.5) {
        // No roll: the billboard's right stays level.
        vec3 level = vec3(right.x, 0.0, right.z);
        if (length(level) > 1e-5) {
          right = normalize(level);
          up = normalize(up - dot(up, right) * right);
        }
      }
      worldPosition = position + right * plane.x + up * plane.y;
    }
  }
  uv = ScaleOffset(ScaleOffset(texture0, sheet), _MainTex_ST);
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
