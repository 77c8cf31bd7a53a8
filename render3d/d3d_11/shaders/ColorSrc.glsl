// The b3 block of the pairs with vertex colours (1, 2, 3 and 5) and how they resolve the
// material colours from it.
#pragma register(CB4COLORSRC_OUTMERGE, b3)
layout(std140) uniform CB4COLORSRC_OUTMERGE {
  int nUseColorVtx;
  int nColorSrcDiffuse;
  int nColorSrcSpecular;
  int nColorSrcAmbient;
  int nColorSrcEmissive;
  int padColorSrc0;
  int padColorSrc1;
  int padColorSrc2;
};

vec4 pickSource(int source, vec4 material, vec4 colour1, vec4 colour2, vec4 mixed) {
  if (source == 1) return colour1;
  if (source == 2) return colour2;
  if (source == 3) return mixed;
  return material;
}

// Pairs 1, 2 and 5 with vertex colour c.
Colours resolveColours(vec4 c) {
  Colours m = materialColours();
  if (nUseColorVtx == 0) return m;
  m.Di = pickSource(nColorSrcDiffuse, meMat.Diffuse, c, c, (c + meMat.Diffuse) / 2.0);
  m.Sp = pickSource(nColorSrcSpecular, meMat.Specular, c, c, (c + meMat.Specular) / 2.0);
  m.Am = pickSource(nColorSrcAmbient, meMat.Ambient, c, c, (c + meMat.Ambient) / 2.0);
  m.Em = pickSource(nColorSrcEmissive, meMat.Emissive, c, c, c + meMat.Emissive);
  return m;
}

// Pair 3 with its two vertex colours c1 and c0 (the vertex stage passes its one colour as both,
// which weighs it twice in the mixes). An emissive source replaces the ambient colour and turns
// the emission off.
Colours resolveColours3(vec4 c1, vec4 c0) {
  Colours m = materialColours();
  if (nUseColorVtx == 0) return m;
  m.Di = pickSource(nColorSrcDiffuse, meMat.Diffuse, c1, c0, (c0 + c1 + meMat.Diffuse) / 3.0);
  m.Sp = pickSource(nColorSrcSpecular, meMat.Specular, c1, c0, (c0 + c1 + meMat.Specular) / 3.0);
  m.Am = pickSource(nColorSrcAmbient, meMat.Ambient, c1, c0, (c0 + c1 + meMat.Ambient) / 3.0);
  if (nColorSrcEmissive >= 1 && nColorSrcEmissive <= 3) {
    m.Em = vec4(0.0);
    m.Am = pickSource(nColorSrcEmissive, meMat.Ambient, c1, c0, (c0 + c1 + meMat.Ambient) / 3.0);
  }
  return m;
}
