// Darkens the opaque image wherever the main light does not reach.
#pragma shader Hidden/ScreenShadow
#pragma keywords _MAIN_LIGHT_SHADOWS_SCREEN
#include "fullscreen.glsl"
#include "shadows.glsl"
#include "scene_depth.glsl"

uniform float _ScreenShadowIntensity;

#pragma pass ScreenShadow
#ifdef FRAGMENT
void main() {
  outColor = texture(_MainTex, uv);
  float depth = SceneDepth(uv);
  if (depth < 1.0) outColor.rgb *= mix(1.0, MainLightShadow(ScreenToWorld(uv, depth)), _ScreenShadowIntensity);
}
#endif
