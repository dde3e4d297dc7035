// The body of a pass that writes only the depth of a surface.
#pragma colormask 0
#ifdef VERTEX
void main() { PlaceVertex(); }
#else
void main() { outColor = SurfaceColor(); }
#endif
