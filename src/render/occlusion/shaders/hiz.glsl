// Builds the depth pyramid with draws. A level cannot be drawn while its texture is read, hence the copy back.
#pragma shader Hidden/Hiz
#include "fullscreen.glsl"

uniform vec4 _MainTexParams;  // z is the level to read
uniform vec4 _HizMipmapParams;  // 1 / width, 1 / height, width and height of the first level

float Fetch(ivec2 pixel) { return texelFetch(_MainTex, pixel, int(_MainTexParams.z)).r; }

#pragma pass FirstLevel
#include "hiz_reduce.glsl"
#ifdef FRAGMENT
// One step of a half float, which must not round towards the camera.
const float kRoundUp = 1.001;
void main() {
  outColor = vec4(min(FarthestUnder(_MainTex, ivec2(gl_FragCoord.xy), ivec2(_HizMipmapParams.zw)) * kRoundUp, 1.0));
}
#endif

#pragma pass Reduce
#ifdef FRAGMENT
void main() {
  ivec2 at = ivec2(gl_FragCoord.xy) * 2;
  outColor = vec4(max(max(Fetch(at), Fetch(at + ivec2(1, 0))), max(Fetch(at + ivec2(0, 1)), Fetch(at + 1))));
}
#endif

#pragma pass CopyBack
#ifdef FRAGMENT
void main() { outColor = vec4(Fetch(ivec2(gl_FragCoord.xy))); }
#endif
