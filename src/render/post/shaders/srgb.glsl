// Between the screen's colour space, in which the image is shaded, and linear light.
vec3 ToLinear(vec3 color) {
  color = max(color, 0.0);
  return mix(color / 12.92, pow((color + 0.055) / 1.055, vec3(2.4)), step(0.04045, color));
}

vec3 ToSrgb(vec3 light) {
  light = max(light, 0.0);
  return mix(light * 12.92, 1.055 * pow(light, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, light));
}
