// The pass of a sky and its vertex stage: one quad over the whole view, on the far plane, that hands each pixel the
// direction it looks in. The includer declares its properties first and writes the fragment stage.
#pragma pass Sky
#pragma zwrite Off
#pragma cull Off

VARYING vec3 direction;

#ifdef VERTEX
void main() {
  gl_Position = vec4(aPosition.xy, 1.0, 1.0);
  direction = transpose(mat3(_View)) * (inverse(_Projection) * gl_Position).xyz;
}
#endif
