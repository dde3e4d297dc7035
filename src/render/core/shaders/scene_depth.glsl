// For passes over the whole image: the depth texture, and the world position of its pixels.
uniform sampler2D _CameraDepthTexture;
uniform mat4 _InverseViewProjection;

float SceneDepth(vec2 screenUv) { return textureLod(_CameraDepthTexture, screenUv, 0.0).r; }

vec3 ScreenToWorld(vec2 screenUv, float depth) {
  vec4 position = _InverseViewProjection * vec4(vec3(screenUv, depth) * 2.0 - 1.0, 1.0);
  return position.xyz / position.w;
}
