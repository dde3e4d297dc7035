// The body of a pass that shows a surface in its own colour.
#ifdef VERTEX
void main() { PlaceVertex(); }
#else
void main() {
  vec4 color = SurfaceColor();
  outColor = vec4(ApplyFog(color.rgb, ViewDepth(worldPosition)), color.a);
}
#endif
