// Ambient occlusion from the depth texture: a noisy estimate, then three blurs that stop at edges. White is open.
#pragma shader Hidden/SSAO
#include "fullscreen.glsl"
#include "scene_depth.glsl"

uniform vec4 _SSAOParams;  // intensity, radius, size as a share of the camera's, samples

// Two taps either side of this pixel, weighted by how near to its depth they lie.
vec4 BlurAlong(vec2 texels) {
  vec2 stride = texels / vec2(textureSize(_MainTex, 0));
  float depth = ViewDepthFromBuffer(SceneDepth(uv));
  float sum = 0.0, total = 0.0;
  for (float tap = -2.0; tap <= 2.0; tap += 1.0) {
    vec2 place = uv + stride * tap;
    float gap = abs(ViewDepthFromBuffer(SceneDepth(place)) - depth) / max(_SSAOParams.y, 0.0001);
    float weight = (3.0 - abs(tap)) * max(1.0 - gap, 0.0);
    sum += textureLod(_MainTex, place, 0.0).r * weight;
    total += weight;
  }
  return vec4(sum / total);
}

#pragma pass Estimate
#ifdef FRAGMENT
const float kGoldenAngle = 2.39996;
const int kMostSamples = 32;

vec3 PositionAt(vec2 place) {
  vec2 size = vec2(textureSize(_CameraDepthTexture, 0));
  place = (clamp(floor(place * size), vec2(0.0), size - 1.0) + 0.5) / size;
  return ScreenToWorld(place, SceneDepth(place));
}

// Towards the nearer neighbour, so that an edge does not tilt the normal.
vec3 Tangent(vec3 position, vec2 stride) {
  vec3 ahead = PositionAt(uv + stride) - position, behind = position - PositionAt(uv - stride);
  return behind == vec3(0.0) || (ahead != vec3(0.0) && dot(ahead, ahead) < dot(behind, behind)) ? ahead : behind;
}

void main() {
  outColor = vec4(1.0);
  float depth = SceneDepth(uv), radius = _SSAOParams.y;
  int count = min(int(_SSAOParams.w), kMostSamples);
  if (depth >= 1.0 || count <= 0 || radius <= 0.0) return;

  vec3 position = PositionAt(uv);
  vec2 texel = 1.0 / vec2(textureSize(_CameraDepthTexture, 0));
  vec3 normal = normalize(cross(Tangent(position, vec2(0.0, texel.y)), Tangent(position, vec2(texel.x, 0.0))));
  vec2 reach = radius / vec2(distance(ScreenToWorld(uv + vec2(1.0, 0.0), depth), position),
                             distance(ScreenToWorld(uv + vec2(0.0, 1.0), depth), position));
  float turn = 6.2831853 * fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));

  float hidden = 0.0;
  for (int i = 0; i < count; ++i) {
    float angle = turn + kGoldenAngle * float(i);
    vec2 place = uv + vec2(cos(angle), sin(angle)) * reach * sqrt((float(i) + 0.5) / float(count));
    vec3 toSample = PositionAt(place) - position;
    float away = length(toSample) + 0.0001;
    float rise = (dot(toSample, normal) - 0.05 * radius) / away;
    hidden += max(rise, 0.0) * (1.0 - smoothstep(radius, 2.0 * radius, away));
  }
  outColor = vec4(clamp(1.0 - 2.0 * _SSAOParams.x * hidden / float(count), 0.0, 1.0));
}
#endif

#pragma pass BlurAcross
#ifdef FRAGMENT
void main() { outColor = BlurAlong(vec2(1.0, 0.0)); }
#endif

#pragma pass BlurUpwards
#ifdef FRAGMENT
void main() { outColor = BlurAlong(vec2(0.0, 1.0)); }
#endif

#pragma pass BlurDiagonally
#ifdef FRAGMENT
void main() { outColor = BlurAlong(vec2(0.5, 0.5)); }
#endif
