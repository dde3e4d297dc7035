// The body of a pass that draws a surface into a shadow map, pushed back a little so that it does not shade itself.
#pragma colormask 0
#pragma blend One Zero
#pragma ztest LessEqual
#pragma zwrite On
#pragma offset 1.5 2

#ifdef VERTEX
uniform vec4 _ShadowBias;  // along the direction to the light, along the normal
uniform vec4 _LightDirection;

void main() {
  PlaceVertex();
  vec3 position = worldPosition + _LightDirection.xyz * _ShadowBias.x;
  if (aNormal != vec3(0.0)) {
    vec3 normal = TransformNormal(ObjectMatrix(), SkinDirection(aNormal));
    position += normal * _ShadowBias.y * (1.0 - clamp(dot(normal, _LightDirection.xyz), 0.0, 1.0));
  }
  gl_Position = WorldToClip(position);
}
#else
void main() { outColor = SurfaceColor(); }
#endif
