// Builds the depth pyramid with kernels. Every level is a whole number of groups.
#pragma shader Hidden/HizCompute

layout(local_size_x = 32, local_size_y = 16) in;
layout(r32f, binding = 0) writeonly uniform highp image2D _DestTex;

#pragma kernel GenHizMipmap0
#include "hiz_reduce.glsl"
uniform sampler2D _DepthMap;
uniform vec4 _HizMipmapParams;  // 1 / width, 1 / height, width, height

void main() {
  ivec2 pixel = ivec2(gl_GlobalInvocationID.xy);
  imageStore(_DestTex, pixel, vec4(FarthestUnder(_DepthMap, pixel, ivec2(_HizMipmapParams.zw))));
}

#pragma kernel GenHizMipmap
layout(r32f, binding = 1) readonly uniform highp image2D _SourceTex;

float Fetch(ivec2 pixel) { return imageLoad(_SourceTex, pixel).r; }

void main() {
  ivec2 pixel = ivec2(gl_GlobalInvocationID.xy), at = pixel * 2;
  float farthest = max(max(Fetch(at), Fetch(at + ivec2(1, 0))), max(Fetch(at + ivec2(0, 1)), Fetch(at + 1)));
  imageStore(_DestTex, pixel, vec4(farthest));
}
