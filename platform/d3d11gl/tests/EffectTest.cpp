// The memory effect: variables by name with bounded raw access, technique 0 with one pass.
#include "d3d11gl/Effect.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Exercises the in-memory effect without a device or a GL context: raw bytes go in and out of
// named variables under range checks, and a technique is fetched by index and asked for its pass.
// The first test builds on a single write, so its later reads also show that the refused calls
// left the bytes alone. The second keeps a technique after its effect has gone out of scope, then
// gives the creation function bad arguments.
TEST(Effect, VariablesTakeRawValuesInsideTheirBytesOnly) {
  const D3D11GL_EFFECT_VARIABLE_DESC vars[] = {{"light", 8}, {"material", 4}};
  ComPtr<ID3DX11Effect> effect;
  ASSERT_EQ(D3D11GLCreateEffect(vars, 2, effect.GetAddressOf()), S_OK);
  ID3DX11EffectVariable* light = effect->GetVariableByName("light");
  ASSERT_TRUE(light->IsValid());
  unsigned char out[8];
  ASSERT_EQ(light->GetRawValue(out, 0, 8), S_OK);
  EXPECT_EQ(std::memcmp(out, "\0\0\0\0\0\0\0\0", 8), 0) << "a new variable is zero";
  // The arguments are data, offset, count: this fills bytes 4 to 7 and leaves 0 to 3 zero.
  EXPECT_EQ(light->SetRawValue("abcd", 4, 4), S_OK);
  struct Case {
    const char* name;
    UINT offset, count;
    HRESULT hr;
  };
  // The range is checked as offset plus count against 8: 5 + 4 = 9 fails and 8 + 0 passes. An
  // offset of 9 fails even though it asks for no bytes.
  const Case cases[] = {{"whole", 0, 8, S_OK}, {"one past the end", 5, 4, E_INVALIDARG}, {"offset past", 9, 0, E_INVALIDARG},
                        {"empty at the end", 8, 0, S_OK}};
  for (const Case& c : cases) EXPECT_EQ(light->GetRawValue(out, c.offset, c.count), c.hr) << c.name;
  ASSERT_EQ(light->GetRawValue(out, 0, 8), S_OK);
  EXPECT_EQ(std::memcmp(out + 4, "abcd", 4), 0);
  EXPECT_EQ(light->SetRawValue(nullptr, 0, 1), E_INVALIDARG);
  EXPECT_EQ(light->SetRawValue("abcdefghi", 0, 9), E_INVALIDARG);
  // The variables are separate; an unknown name is an invalid variable.
  ASSERT_EQ(effect->GetVariableByName("material")->GetRawValue(out, 0, 4), S_OK);
  EXPECT_EQ(std::memcmp(out, "\0\0\0\0", 4), 0);
  ID3DX11EffectVariable* none = effect->GetVariableByName("colour");
  EXPECT_FALSE(none->IsValid());
  // A failed lookup still gives an object that can be called, so callers test IsValid or the
  // result instead of a null pointer.
  EXPECT_EQ(none->SetRawValue("a", 0, 1), E_FAIL);
  EXPECT_FALSE(effect->GetVariableByName(nullptr)->IsValid());
}

TEST(Effect, TechniqueZeroHasOnePassAndKeepsItsEffect) {
  // Declared outside the inner block so that it is the one handle left once the block ends.
  ComPtr<ID3DX11EffectTechnique> technique;
  {
    ComPtr<ID3DX11Effect> effect;
    ASSERT_EQ(D3D11GLCreateEffect(nullptr, 0, effect.GetAddressOf()), S_OK);
    ComPtr<ID3DX11EffectTechnique> past;
    EXPECT_EQ(effect->GetTechniqueByIndex(1, past.GetAddressOf()), E_INVALIDARG);
    EXPECT_FALSE(past);
    ASSERT_EQ(effect->GetTechniqueByIndex(0, technique.GetAddressOf()), S_OK);
  }
  // The effect lives on with its technique.
  D3DX11_PASS_DESC desc{};
  ASSERT_EQ(technique->GetPassByIndex(0)->GetDesc(&desc), S_OK);
  EXPECT_STREQ(desc.Name, "p0");
  EXPECT_FALSE(technique->GetPassByIndex(1)->IsValid());
  EXPECT_EQ(technique->GetPassByIndex(1)->GetDesc(&desc), E_FAIL);
  // Bad arguments.
  ComPtr<ID3DX11Effect> effect;
  const D3D11GL_EFFECT_VARIABLE_DESC unnamed[] = {{nullptr, 4}};
  EXPECT_EQ(D3D11GLCreateEffect(unnamed, 1, effect.GetAddressOf()), E_INVALIDARG);
  EXPECT_FALSE(effect);
  // A null array goes with a count of 0, as in the block above, but not with a count of 1.
  EXPECT_EQ(D3D11GLCreateEffect(nullptr, 1, effect.GetAddressOf()), E_INVALIDARG);
  EXPECT_EQ(D3D11GLCreateEffect(nullptr, 0, nullptr), E_INVALIDARG);
}

}  // namespace
