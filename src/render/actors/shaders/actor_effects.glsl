// The post effects of actors, switched by bits of _PostEffectType while ENABLE_POST_EFFECT is on. The bits are those
// of the game's keyword table: grey 1, multiply colour 2, dissolve 4, blink 16.
#pragma property _PostEffectType float 0
#pragma property _PostEffectParam vector 0 0 0 0
#pragma property _PostEffectTex texture white
#pragma keywords ENABLE_POST_EFFECT

uniform float _PostEffectType;
uniform vec4 _PostEffectParam;
uniform sampler2D _PostEffectTex;
uniform vec4 _PostEffectTex_ST;

#ifndef VERTEX
bool HasPostEffect(int bit) { return (int(_PostEffectType + 0.5) & bit) != 0; }

vec4 ApplyPostEffects(vec4 color, vec2 texcoord) {
#ifdef ENABLE_POST_EFFECT
  if (HasPostEffect(1)) color.rgb = vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114)));
  if (HasPostEffect(2)) color *= _PostEffectParam;
  if (HasPostEffect(4)) {
    float noise = texture(_PostEffectTex, texcoord * _PostEffectTex_ST.xy + _PostEffectTex_ST.zw).r;
    if (noise < _PostEffectParam.x) discard;
    color.rgb = mix(color.rgb, vec3(1.0, 0.45, 0.1), step(noise, _PostEffectParam.x + 0.06));
  }
  if (HasPostEffect(16)) color.rgb = mix(color.rgb, vec3(1.0), 0.6);
#endif
  return color;
}
#endif
