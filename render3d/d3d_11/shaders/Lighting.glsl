// Shared by every stage of the six pairs: the b1 and b2 blocks, the material colours and the
// lighting at a surface point.
struct _MeMaterial {
  vec4 Emissive;
  vec4 Ambient;
  vec4 Diffuse;
  vec4 Specular;
  float SpecularPower;
  int nColorEnhance;
  int bUseTexture;
  float Padding;
};
#ifdef MATERIAL_PER_INSTANCE
// The batched stages set the material of the instance drawn before they light it.
_MeMaterial meMat;
#else
#pragma register(MeMaterial, b1)
layout(std140) uniform MeMaterial { _MeMaterial meMat; };
#endif

// The padding is three floats: a vec3 would round each light up to 160 bytes.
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

// Emissive, ambient, diffuse and specular after colour-source resolution.
struct Colours {
  vec4 Em;
  vec4 Am;
  vec4 Di;
  vec4 Sp;
};

Colours materialColours() { return Colours(meMat.Emissive, meMat.Ambient, meMat.Diffuse, meMat.Specular); }

bool perVertex() { return shadeType == 0 || shadeType == 1; }
bool perPixel() { return shadeType == 2 || shadeType == 3; }

// The lit colour at P with unit normal N: eight lights (directional, point, spot), Phong or
// Blinn-Phong specular, sums clamped to [0, 1], not clamped after the colours are applied.
vec4 litColour(vec3 N, vec4 P, Colours m) {
  vec4 toEye = eyePosition - P;
  vec3 V = toEye.xyz / length(toEye);
  vec4 diffuseSum = vec4(0.0);
  vec4 specularSum = vec4(0.0);
  for (int i = 0; i < 8; ++i) {
    if (meLit[i].bOnOff == 0) continue;
    int type = meLit[i].Type;
    vec3 L;
    float a = 1.0;
    float f = 1.0;
    if (type == 0) {
      L = -meLit[i].Direction.xyz;
    } else if (type == 1 || type == 2) {
      vec3 D = meLit[i].Position.xyz - P.xyz;
      float d = length(D);
      L = D / d;
      a = 1.0 / (meLit[i].ConstantAttenuation + meLit[i].LinearAttenuation * d +
                 meLit[i].QuadraticAttenuation * d * d);
      if (type == 2) {
        // 1 inside the inner cone, 0 outside the outer one, smoothstepped between.
        float c = dot(meLit[i].Direction.xyz, -L);
        float cosIn = cos(meLit[i].ConeInSpotLit);
        float cosOut = cos(meLit[i].ConeOutSpotLit);
        float s = clamp((c - cosOut) / (cosIn - cosOut), 0.0, 1.0);
        f = s * s * (3.0 - 2.0 * s);
      }
    } else {
      continue;
    }
    float k = max(dot(N, L), 0.0);
    vec4 diffuse = bSaturate != 0 ? k * meLit[i].Diffuse : clamp(min(k, 1.0) * meLit[i].Diffuse, 0.0, 1.0);
    diffuseSum += diffuse * a * f;
    float e;
    if (nSpeculType == 0) {
      vec3 R = normalize(-L - 2.0 * dot(-L, N) * N);
      e = max(dot(R, V), 0.0);
    } else {
      vec3 H = normalize(V + L);
      e = max(dot(N, H), 0.0);
    }
    specularSum += pow(e, meMat.SpecularPower) * meLit[i].Specular * a * f;
  }
  diffuseSum = clamp(diffuseSum, 0.0, 1.0);
  specularSum = clamp(specularSum, 0.0, 1.0);
  return m.Em + m.Am * globalAmbient + m.Di * diffuseSum + m.Sp * specularSum;
}

// The colour-enhance multiplication; modes 1 and 2 use the vertex colours given (the pairs
// without vertex colour pass useVertex false).
vec4 enhance(vec4 colour, vec4 vertex1, vec4 vertex2, bool useVertex) {
  int mode = meMat.nColorEnhance;
  if (mode == 1) return useVertex ? colour * vertex1 : colour;
  if (mode == 2) return useVertex ? colour * vertex2 : colour;
  if (mode == 3) return colour * meMat.Emissive;
  if (mode == 4) return colour * meMat.Ambient;
  if (mode == 5) return colour * meMat.Diffuse;
  if (mode == 6) return colour * meMat.Specular;
  return colour;
}
