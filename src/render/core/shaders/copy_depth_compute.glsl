#pragma shader Hidden/CopyDepthCompute

#pragma kernel CopyDepth
layout(local_size_x = 32, local_size_y = 16) in;
uniform sampler2D _SourceTex;
layout(r32f, binding = 0) writeonly uniform highp image2D _DestTex;

void main() {
  ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
  ivec2 size = imageSize(_DestTex);
  // The last groups hang over the edge.
  if (any(greaterThanEqual(pixel, size))) return;
  imageStore(_DestTex, pixel, textureLod(_SourceTex, (vec2(pixel) + 0.5) / vec2(size), 0.0));
}
