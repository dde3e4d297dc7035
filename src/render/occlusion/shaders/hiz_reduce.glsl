// The farthest depth under one pixel of the pyramid's first level, so that nothing in view ever tests as hidden.
float FarthestUnder(sampler2D depthMap, ivec2 pixel, ivec2 size) {
  ivec2 depthSize = textureSize(depthMap, 0);
  ivec2 first = pixel * depthSize / size;
  ivec2 end = ((pixel + 1) * depthSize + size - 1) / size;
  float farthest = 0.0;
  for (int y = first.y; y < end.y; ++y) {
    for (int x = first.x; x < end.x; ++x) farthest = max(farthest, texelFetch(depthMap, ivec2(x, y), 0).r);
  }
  return farthest;
}
