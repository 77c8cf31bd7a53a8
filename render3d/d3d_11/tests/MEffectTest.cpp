// The effect holder: loading writes the engine's light and material blocks into the effect's
// variables "light" and "material".
#include "render3d/d3d_11/MEffect.h"

#include "render3d/d3d_11/M3Dqv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The byte sizes are parameters so that a test can make a variable too small for its block. A
// function that returns a value can't use ASSERT, so a failed creation is only recorded here and a
// caller that needs the effect checks the pointer itself.
ComPtr<ID3DX11Effect> makeEffect(UINT lightBytes, UINT materialBytes) {
  const D3D11GL_EFFECT_VARIABLE_DESC vars[] = {{"light", lightBytes}, {"material", materialBytes}};
  ComPtr<ID3DX11Effect> effect;
  EXPECT_EQ(D3D11GLCreateEffect(vars, 2, effect.GetAddressOf()), S_OK);
  return effect;
}

std::vector<unsigned char> valueOf(ID3DX11Effect* effect, const char* name, UINT bytes) {
  // The 0xEE fill tells bytes that were never read back from zeros that were.
  std::vector<unsigned char> v(bytes, 0xEE);
  EXPECT_EQ(effect->GetVariableByName(name)->GetRawValue(v.data(), 0, bytes), S_OK) << name;
  return v;
}

TEST(MEffect, LoadingWritesTheEnginesLightAndMaterialBlocks) {
  CM3Dqv engine;
  CMEffect& holder = engine.m_effect;
  holder.m_pEffect = makeEffect(sizeof(MeLIGHT), sizeof(MeMaterial4CB));
  ASSERT_TRUE(holder.m_pEffect);
  ASSERT_EQ(holder.m_pEffect->GetTechniqueByIndex(0, holder.m_pTechnique.GetAddressOf()), S_OK);
  // The values sit in different places, one light deep in the array, the block's shadeType and the
  // material, so a partial write or a block left at its defaults fails the comparison below.
  engine.m_light.m_light.meLit[5].Type = 2;
  engine.m_light.m_light.shadeType = 7;
  engine.m_material.m_mat.nColorEnhance = 3;

  EXPECT_EQ(holder.loadShade4CreatEffect(), 0);
  const auto light = valueOf(holder.m_pEffect.Get(), "light", sizeof(MeLIGHT));
  EXPECT_EQ(std::memcmp(light.data(), &engine.m_light.m_light, sizeof(MeLIGHT)), 0);
  const auto material = valueOf(holder.m_pEffect.Get(), "material", sizeof(MeMaterial4CB));
  EXPECT_EQ(std::memcmp(material.data(), &engine.m_material.m_mat, sizeof(MeMaterial4CB)), 0);

  // A copy of the engine writes its own blocks, not the original's.
  CM3Dqv copy(engine);
  // The source still holds 7 here. A copied holder that kept pointing at the source's light set
  // would write 7 and not 2.
  copy.m_light.m_light.shadeType = 2;
  EXPECT_EQ(copy.m_effect.loadShade4CreatEffect(), 0);
  const auto copied = valueOf(copy.m_effect.m_pEffect.Get(), "light", sizeof(MeLIGHT));
  int shadeType = 0;
  std::memcpy(&shadeType, copied.data() + offsetof(MeLIGHT, shadeType), sizeof shadeType);
  EXPECT_EQ(shadeType, 2);
}

TEST(MEffect, WhatIsMissingIsSkipped) {
  struct Case {
    const char* name;
    bool effect, technique;
    UINT lightBytes;
  };
  const Case cases[] = {
      {"no effect, no technique", false, false, sizeof(MeLIGHT)},
      {"an effect without a technique", true, false, sizeof(MeLIGHT)},
      {"a light variable too small for the block", true, true, 100},
  };
  for (const Case& c : cases) {
    CM3Dqv engine;
    engine.m_light.m_light.shadeType = 9;
    CMEffect& holder = engine.m_effect;
    if (c.effect) holder.m_pEffect = makeEffect(c.lightBytes, sizeof(MeMaterial4CB));
    if (c.technique) holder.m_pEffect->GetTechniqueByIndex(0, holder.m_pTechnique.GetAddressOf());
    // The result is 0 in each case, so it doesn't tell whether anything was written. Only the
    // variables show that.
    EXPECT_EQ(holder.loadShade4CreatEffect(), 0) << c.name;
    if (!c.effect) continue;
    if (c.lightBytes < sizeof(MeLIGHT)) {
      const auto light = valueOf(holder.m_pEffect.Get(), "light", c.lightBytes);
      // Nothing is written in part: all 100 bytes keep the zeros the variable started with.
      EXPECT_EQ(light, std::vector<unsigned char>(c.lightBytes, 0)) << c.name << ": the variable is left as it was";
    }
    // The material is written even when the technique is missing or the light was skipped, so one
    // missing piece doesn't stop the other.
    const auto material = valueOf(holder.m_pEffect.Get(), "material", sizeof(MeMaterial4CB));
    EXPECT_EQ(std::memcmp(material.data(), &engine.m_material.m_mat, sizeof(MeMaterial4CB)), 0) << c.name;
  }
  // A holder linked to no light set or material writes nothing.
  CMEffect bare;
  // The effect is complete here, so the only thing missing is the link that an engine gives its
  // own holder.
  bare.m_pEffect = makeEffect(sizeof(MeLIGHT), sizeof(MeMaterial4CB));
  EXPECT_EQ(bare.loadShade4CreatEffect(), 0);
  EXPECT_EQ(valueOf(bare.m_pEffect.Get(), "light", 16), std::vector<unsigned char>(16, 0));
}

}  // namespace
