// The state and the vertex stage of a pass that a projector multiplies over surfaces that are drawn already.
#include "common.glsl"
#pragma blend DstColor Zero Zero One
#pragma zwrite Off
#pragma offset -1 -1

uniform mat4 _ProjectionMatrix;
VARYING vec4 projected;

float InsideUnitCube(vec3 place) { return float(clamp(place, 0.0, 1.0) == place); }

#ifdef VERTEX
void main() {
  vec3 position = ObjectToWorld(aPosition);
  projected = _ProjectionMatrix * vec4(position, 1.0);
  gl_Position = WorldToClip(position);
}
#endif
