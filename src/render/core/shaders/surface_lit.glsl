// The body of a lit pass. With SIMPLE_LIGHTING defined there are no highlights, no additional lights and no
// ambient occlusion; with ALPHA_MULTIPLIER defined the shader's _AlphaMultiplier scales the alpha.
#include "lighting.glsl"
#include "fog.glsl"
#pragma keywords _SCREEN_SPACE_OCCLUSION

uniform vec4 _SpecColor;
uniform float _Shininess;
uniform vec4 _EmissionColor;
uniform float _ReceiveShadows;
uniform sampler2D _ScreenSpaceOcclusionTexture;
uniform vec4 _ScreenSpaceOcclusionColor;

VARYING vec3 worldNormal;
VARYING vec2 lightmapUv;

#ifdef VERTEX
void main() {
  PlaceVertex();
  worldNormal = TransformNormal(ObjectMatrix(), SkinDirection(aNormal));
  lightmapUv = LightmapUv();
}
#else
void main() {
  vec4 base = SurfaceColor();
  Surface surface = Surface(worldPosition, normalize(worldNormal), base.rgb, vec3(0.0), _Shininess);
#ifndef SIMPLE_LIGHTING
  surface.specular = _SpecColor.rgb;
#endif
  vec3 color = base.rgb * IndirectLight(surface.normal, lightmapUv);
  color += MainLight(surface) * mix(1.0, MainLightShadow(worldPosition), _ReceiveShadows);
#ifndef SIMPLE_LIGHTING
  color += AdditionalLights(surface);
#ifdef _SCREEN_SPACE_OCCLUSION
  float open = texture(_ScreenSpaceOcclusionTexture, ScreenUv(worldPosition)).r;
  color *= mix(_ScreenSpaceOcclusionColor.rgb, vec3(1.0), open);
#endif
#endif
  outColor = vec4(ApplySceneFog(color + _EmissionColor.rgb, worldPosition), base.a);
#ifdef ACTOR_POST_EFFECTS
  outColor = ApplyPostEffects(outColor, uv);
#endif
#ifdef ALPHA_MULTIPLIER
  outColor.a *= _AlphaMultiplier;
#endif
}
#endif
