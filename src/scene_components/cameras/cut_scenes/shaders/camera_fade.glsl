#pragma shader Quorvel/CameraFade
// The camera fade's own look: the image goes over to `_Color` as "_Process" falls from 1 to 0, and comes back as it
// rises again.
#pragma property _Color color 0 0 0 1
#pragma property _Process float 1
#include "fullscreen.glsl"

uniform vec4 _Color;
uniform float _Process;

#pragma pass Forward
#ifdef FRAGMENT
void main() {
  vec4 image = texture(_MainTex, uv);
  outColor = vec4(mix(_Color.rgb, image.rgb, clamp(_Process, 0.0, 1.0)), image.a);
}
#endif
