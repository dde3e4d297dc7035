// What nearly every shader needs: vertex inputs, the colour output, matrices and fog.

uniform mat4 _ObjectToWorld;
uniform mat4 _View;
uniform mat4 _Projection;
uniform mat4 _ViewProjection;
uniform vec4 _Time;                 // seconds times 0.05, 1, 2, 3
uniform vec4 _WorldSpaceCameraPos;
uniform vec4 _ScreenParams;         // width, height, 1 + 1 / width, 1 + 1 / height
uniform vec4 _ProjectionParams;     // near, far, 1 when orthographic
uniform vec4 _FogColor;
uniform vec4 _FogParams;            // mode (0 when off), density, start, end

#ifdef VERTEX
#define VARYING out
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aTangent;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aUv0;
layout(location = 5) in vec4 aUv1;
layout(location = 6) in vec4 aUv2;
layout(location = 7) in vec4 aUv3;
layout(location = 8) in vec4 aBoneIndices;
layout(location = 9) in vec4 aBoneWeights;

// A skinned renderer's bones, three rows of a matrix from the mesh at rest to the mesh posed, and how many weights of a
// vertex count. Zero bones leave the mesh as it is.
uniform vec4 _SkinRows[192];
uniform float _SkinWeights;

mat4 SkinMatrix() {
  if (_SkinWeights < 0.5) return mat4(1.0);
  mat4 sum = mat4(0.0);
  float total = 0.0;
  for (int i = 0; i < 4; ++i) {
    if (float(i) >= _SkinWeights) break;
    float weight = aBoneWeights[i];
    int row = int(aBoneIndices[i]) * 3;
    // Rows in, columns out: the transpose turns the three rows and (0, 0, 0, 1) into the matrix.
    sum += weight * transpose(mat4(_SkinRows[row], _SkinRows[row + 1], _SkinRows[row + 2], vec4(0.0, 0.0, 0.0, 1.0)));
    total += weight;
  }
  return total > 0.0 ? sum / total : mat4(1.0);
}
vec3 SkinPosition(vec3 position) { return (SkinMatrix() * vec4(position, 1.0)).xyz; }
vec3 SkinDirection(vec3 direction) { return mat3(SkinMatrix()) * direction; }
// A colour pass may test for exactly the depth that a depth pass wrote.
invariant gl_Position;
#else
#define VARYING in
layout(location = 0) out vec4 outColor;
#endif

vec3 ObjectToWorld(vec3 position) { return (_ObjectToWorld * vec4(position, 1.0)).xyz; }
vec4 WorldToClip(vec3 position) { return _ViewProjection * vec4(position, 1.0); }
vec4 ObjectToClip(vec3 position) { return WorldToClip(ObjectToWorld(position)); }
vec2 ScaleOffset(vec2 uv, vec4 scaleOffset) { return uv * scaleOffset.xy + scaleOffset.zw; }

// Where a world position lies in the camera's image, from 0 to 1.
vec2 ScreenUv(vec3 position) {
  vec4 clip = WorldToClip(position);
  return clip.xy / clip.w * 0.5 + 0.5;
}

// Uses the cofactors, which are right under uneven scale and need no inverse.
vec3 TransformNormal(mat4 matrix, vec3 normal) {
  vec3 x = matrix[0].xyz, y = matrix[1].xyz, z = matrix[2].xyz;
  return normalize(mat3(cross(y, z), cross(z, x), cross(x, y)) * normal) * sign(dot(x, cross(y, z)));
}

// The distance in front of the camera, from a world position or from a value of a depth texture.
float ViewDepth(vec3 worldPosition) { return -(_View * vec4(worldPosition, 1.0)).z; }
float ViewDepthFromBuffer(float depth) {
  float nearClip = _ProjectionParams.x, farClip = _ProjectionParams.y;
  return _ProjectionParams.z > 0.5 ? mix(nearClip, farClip, depth) : nearClip * farClip / mix(farClip, nearClip, depth);
}

vec3 ApplyFog(vec3 color, float viewDepth) {
  float mode = _FogParams.x;
  if (mode < 0.5) return color;
  float thickness = _FogParams.y * viewDepth;
  float clearness = mode < 1.5 ? (_FogParams.w - viewDepth) / max(_FogParams.w - _FogParams.z, 0.0001)
                               : exp(mode < 2.5 ? -thickness : -thickness * thickness);
  return mix(_FogColor.rgb, color, clamp(clearness, 0.0, 1.0));
}
