// The body of a pass that shows a surface in its own colour.
#include "fog.glsl"

#ifdef VERTEX
void main() { PlaceVertex(); }
#else
void main() {
  vec4 color = SurfaceColor();
  outColor = vec4(ApplySceneFog(color.rgb, worldPosition), color.a);
}
#endif
