#version 330 core
// The engine's light block as std140 lays it out: each light's padding is three floats (a vec3
// would round each light up to 160 bytes).
struct _MeLIGHT11 {
  vec4 Ambient;
  vec4 Diffuse;
  vec4 Specular;
  vec4 Emissive;
  vec4 Position;
  vec4 Direction;
  float Range;
  float Falloff;
  float ConstantAttenuation;
  float LinearAttenuation;
  float QuadraticAttenuation;
  float ConeInSpotLit;
  float ConeOutSpotLit;
  int Type;
  int bOnOff;
  float padding0;
  float padding1;
  float padding2;
};
#pragma register(MeLIGHT, b2)
layout(std140) uniform MeLIGHT {
  vec4 globalAmbient;
  vec4 eyePosition;
  _MeLIGHT11 meLit[8];
  int shadeType;
  int nSpeculType;
  int bSaturate;
  int padLit;
};
out vec4 fragColour;
void main() { fragColour = shadeType == 1 ? meLit[7].Diffuse : globalAmbient; }
