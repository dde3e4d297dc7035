// The body of a lit pass. With SIMPLE_LIGHTING defined there are no highlights and no additional lights.
#include "lighting.glsl"

uniform vec4 _SpecColor;
uniform float _Shininess;
uniform vec4 _EmissionColor;

VARYING vec3 worldNormal;
VARYING vec2 lightmapUv;

#ifdef VERTEX
void main() {
  PlaceVertex();
  worldNormal = TransformNormal(_ObjectToWorld, aNormal);
  lightmapUv = aUv1.xy;
}
#else
void main() {
  vec4 base = SurfaceColor();
  Surface surface = Surface(worldPosition, normalize(worldNormal), base.rgb, vec3(0.0), _Shininess);
  vec3 color = base.rgb * IndirectLight(surface.normal, lightmapUv) + _EmissionColor.rgb;
#ifndef SIMPLE_LIGHTING
  surface.specular = _SpecColor.rgb;
  color += AdditionalLights(surface);
#endif
  color += MainLight(surface);
  outColor = vec4(ApplyFog(color, ViewDepth(worldPosition)), base.a);
}
#endif
