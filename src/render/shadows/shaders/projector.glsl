// For a Projection: multiplies what lies in the projector's frustum by a picture, less so towards its far plane.
#pragma shader Quorvel/Projector
#pragma property _MainTex texture white
#pragma property _Color color 1 1 1 1
#include "projected.glsl"

uniform sampler2D _MainTex;
uniform vec4 _Color;

#pragma pass Forward
#ifdef FRAGMENT
void main() {
  vec3 place = vec3(projected.xy / projected.w, projected.z);
  vec4 picture = texture(_MainTex, place.xy) * _Color;
  outColor = vec4(mix(vec3(1.0), picture.rgb, picture.a * InsideUnitCube(place) * (1.0 - place.z)), 1.0);
}
#endif
