#pragma shader Hidden/FinalBlit
#pragma keywords _LINEAR_TO_SRGB_CONVERSION
#include "fullscreen.glsl"

#pragma pass FinalBlit
#ifdef FRAGMENT
void main() {
  outColor = texture(_MainTex, uv);
#ifdef _LINEAR_TO_SRGB_CONVERSION
  vec3 light = max(outColor.rgb, 0.0);
  outColor.rgb = mix(light * 12.92, 1.055 * pow(light, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, light));
#endif
}
#endif
