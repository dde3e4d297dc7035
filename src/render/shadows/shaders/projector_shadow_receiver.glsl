// For the projector of a QZShadowProject: tints the surfaces that lie behind the casters.
#pragma shader Quorvel/ProjectorShadowReceiver
#pragma property _Color color 0 0 0 0.5
#include "projected.glsl"

uniform sampler2D _ProjectionShadowTexture;
uniform vec4 _Color;

#pragma pass Forward
#ifdef FRAGMENT
void main() {
  vec3 place = projected.xyz / projected.w * 0.5 + 0.5;
  float covered = texture(_ProjectionShadowTexture, place.xy).r * InsideUnitCube(place);
  outColor = vec4(mix(vec3(1.0), _Color.rgb, _Color.a * covered), 1.0);
}
#endif
