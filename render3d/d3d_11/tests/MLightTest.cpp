// The constant-buffer owners of the light set (b2) and the colour sources (b3): making, sharing
// on copy, updating, the refused map, the pair-1 pixel stage and the introspected b0 layout;
// the light set's defaults, light access and presets.
#include "render3d/d3d_11/MLight.h"

#include "platform/d3d11gl/tests/GlTestContext.h"
#include "render3d/d3d_11/MMaterial.h"
#include "render3d/d3d_11/MOutputMerg.h"
#include "render3d/d3d_11/MShader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using d3d11gl::GLProfile;

// Release returns the count left after it drops the reference just added, which is the count
// before the call. The caller's own ComPtr is part of that number.
ULONG refsOf(IUnknown* p) {
  p->AddRef();
  return p->Release();
}

// The buffer calls report a missing device as E_POINTER and leave the pointer null, while linking
// and reflecting report it as 1. A caller can't test both kinds with the same check.
TEST(MLightNoDevice, WithoutADeviceNothingIsMadeOrBound) {
  CMLight0Shade light;
  EXPECT_EQ(light.constBufPxlShadMake(), E_POINTER);
  EXPECT_EQ(light.m_pConstBuf, nullptr);
  EXPECT_EQ(light.constBufPxlShadUpdate(), E_POINTER);
  EXPECT_EQ(light.link2shade(1), 1);
  EXPECT_EQ(light.reflect2Shade(0), 1);
  CMOutputMerg00Shade sources;
  EXPECT_EQ(sources.cbOsColorSrcShadMake(), E_POINTER);
  EXPECT_EQ(sources.m_pCbColorSrc, nullptr);
}

// The fixture packs the test device and context into one link. An owner must get it in m_d3d
// before its first make, or the make ends in E_POINTER.
class ConstBufOwnerTest : public d3d11gltest::GlDeviceTest {
 protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function only, so it has to be
    // checked again before the device is used.
    if (IsSkipped() || HasFatalFailure()) return;
    link.device = device.Get();
    link.context = context.Get();
  }

  // A 1x1 target drawn by pair 1 per pixel with every light off: the pixel is
  // Em + Am x globalAmbient, so it shows which light block is bound at b2. Without
  // `ownMaterial` the material bound at b1 before the call is drawn with.
  std::vector<uint8_t> drawPixel(bool ownMaterial = true) {
    D3D11_TEXTURE2D_DESC td{1, 1, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                            D3D11_BIND_RENDER_TARGET, 0, 0};
    ComPtr<ID3D11Texture2D> target;
    ComPtr<ID3D11RenderTargetView> rtv;
    EXPECT_EQ(device->CreateTexture2D(&td, nullptr, target.GetAddressOf()), S_OK);
    EXPECT_EQ(device->CreateRenderTargetView(target.Get(), nullptr, rtv.GetAddressOf()), S_OK);
    context->OMSetRenderTargets(1, rtv.GetAddressOf(), nullptr);
    const D3D11_VIEWPORT vp{0, 0, 1, 1, 0, 1};
    context->RSSetViewports(1, &vp);
    const float clearColour[4] = {0, 0, 0, 0};
    context->ClearRenderTargetView(rtv.Get(), clearColour);

    // 144 floats are 576 bytes, the b0 size that reflection reports further down. The loop puts an
    // identity into each of the first eight matrices: the step of 5 walks the diagonal, so m = 1,
    // i = 2 sets element 26. With identities the vertex positions below are already clip
    // positions. The last 16 floats stay zero.
    float wvp[144] = {};
    for (int m = 0; m < 8; ++m)
      for (int i = 0; i < 4; ++i) wvp[m * 16 + i * 5] = 1;
    const float material[20] = {0, 0, 0, 0, 1, 1, 1, 1};  // Em 0, Am 1
    ComPtr<ID3D11Buffer> b0, b1;
    EXPECT_EQ(constbuf4shade::make(link, sizeof(wvp), wvp, b0), S_OK);
    EXPECT_EQ(constbuf4shade::make(link, sizeof(material), material, b1), S_OK);
    constbuf4shade::bind(link, 0, b0.Get());
    // Skipping this bind is what lets a test see the material it bound itself; otherwise b1 would
    // be replaced on each call.
    if (ownMaterial) constbuf4shade::bind(link, 1, b1.Get());
    CMOutputMerg00Shade sources;
    sources.m_d3d = link;
    EXPECT_EQ(sources.cbOsColorSrcShadMake(), S_OK);
    sources.cbOsColorSrcShadRendSet();

    size_t vsSize = 0, psSize = 0;
    const void* vsCode = CMShader::getVtxShadByteCodeSz(1, vsSize);
    const void* psCode = CMShader::getPxlShadByteCodeSz(1, psSize);
    ComPtr<ID3D11VertexShader> vs;
    ComPtr<ID3D11PixelShader> ps;
    EXPECT_EQ(device->CreateVertexShader(vsCode, vsSize, nullptr, vs.GetAddressOf()), S_OK);
    EXPECT_EQ(device->CreatePixelShader(psCode, psSize, nullptr, ps.GetAddressOf()), S_OK);
    unsigned count = 0;
    // The layout function hands over an array that the caller must free, hence the array form of
    // unique_ptr.
    std::unique_ptr<D3D11_INPUT_ELEMENT_DESC[]> elements(CMShader::getD3d11InpElmLayout(1, count));
    ComPtr<ID3D11InputLayout> layout;
    // Direct3D checks the elements against the input signature in the vertex shader's bytecode, so
    // the layout and the shader must come from the same pair.
    EXPECT_EQ(device->CreateInputLayout(elements.get(), count, vsCode, vsSize, layout.GetAddressOf()), S_OK);
    context->VSSetShader(vs.Get(), nullptr, 0);
    context->PSSetShader(ps.Get(), nullptr, 0);
    context->IASetInputLayout(layout.Get());
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    // Clockwise, the front face under the default rasterizer state.
    const float vertices[3][12] = {{-1, -1, 0.5f, 1, 0, 0, -1, 0, 1, 1, 1, 1},
                                   {-1, 3, 0.5f, 1, 0, 0, -1, 0, 1, 1, 1, 1},
                                   {3, -1, 0.5f, 1, 0, 0, -1, 0, 1, 1, 1, 1}};
    const D3D11_BUFFER_DESC bd{sizeof(vertices), D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
    const D3D11_SUBRESOURCE_DATA data{vertices, 0, 0};
    ComPtr<ID3D11Buffer> vb;
    EXPECT_EQ(device->CreateBuffer(&bd, &data, vb.GetAddressOf()), S_OK);
    // The stride is the 12 floats of one vertex, 12 x 4 = 48 bytes. It must change with the vertex
    // array above.
    const UINT stride = 48, offset = 0;
    context->IASetVertexBuffers(0, 1, vb.GetAddressOf(), &stride, &offset);
    // The corners (-1,-1), (-1,3) and (3,-1) make one triangle that contains the whole clip square
    // from -1 to 1, so the single pixel is covered.
    context->Draw(3, 0);

    return d3d11gltest::readTexture(device.Get(), context.Get(), target.Get());
  }

  // Every light off, per pixel, the global ambient (r, g, b, 1) showing through.
  static void ambientOnly(CMLight0Shade& light, float r, float g, float b) {
    // Clearing comes first because it would wipe the fields set below. Only the record in memory
    // changes here: the GPU buffer follows when the owner makes or updates it.
    light.m_light = MeLIGHT{};
    light.m_light.globalAmbient = {r, g, b, 1};
    light.m_light.eyePosition = {0, 0, -2, 1};
    light.m_light.shadeType = 2;
  }

  D3dDeviceLink link;
};

TEST_P(ConstBufOwnerTest, MakingTwiceReleasesTheFirstBuffer) {
  CMLight0Shade light;
  light.m_d3d = link;
  ASSERT_EQ(light.constBufPxlShadMake(), S_OK);
  ComPtr<ID3D11Buffer> first = light.m_pConstBuf;
  // One reference is the owner's and one is the local ComPtr's. After the second make only the
  // local one may remain.
  EXPECT_EQ(refsOf(first.Get()), 2u);
  ASSERT_EQ(light.constBufPxlShadMake(), S_OK);
  EXPECT_NE(light.m_pConstBuf.Get(), first.Get());
  EXPECT_EQ(refsOf(first.Get()), 1u) << "the owner still holds its first buffer";
  D3D11_BUFFER_DESC desc{};
  light.m_pConstBuf->GetDesc(&desc);
  // Direct3D 11 wants a constant buffer's width to be a multiple of 16: 1200 is 75 x 16, and the
  // 32 of the colour sources is 2 x 16. The shader declares the same layout, so a changed size
  // here means that both sides must change.
  EXPECT_EQ(desc.ByteWidth, 1200u);
  EXPECT_EQ(desc.Usage, D3D11_USAGE_DEFAULT);
  EXPECT_EQ(desc.BindFlags, UINT(D3D11_BIND_CONSTANT_BUFFER));
  EXPECT_EQ(desc.CPUAccessFlags, 0u);

  CMOutputMerg00Shade sources;
  sources.m_d3d = link;
  ASSERT_EQ(sources.cbOsColorSrcShadMake(), S_OK);
  ComPtr<ID3D11Buffer> firstSources = sources.m_pCbColorSrc;
  ASSERT_EQ(sources.cbOsColorSrcShadMake(), S_OK);
  EXPECT_EQ(refsOf(firstSources.Get()), 1u);
  sources.m_pCbColorSrc->GetDesc(&desc);
  EXPECT_EQ(desc.ByteWidth, 32u);
}

TEST_P(ConstBufOwnerTest, TheRecordReachesTheShadersAndACopyUpdatesTheSharedBuffer) {
  CMLight0Shade light;
  light.m_d3d = link;
  ambientOnly(light, 0.2f, 0.4f, 0.6f);
  ASSERT_EQ(light.constBufPxlShadMake(), S_OK);
  light.constBufPxlShadRendSet();
  // An 8-bit channel is the ambient times 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153.
  // Making the buffer has already uploaded the record, so no update is needed before the draw.
  EXPECT_EQ(drawPixel(), (std::vector<uint8_t>{51, 102, 153, 255}));

  CMLight0Shade copy(light);
  // The copy has its own record in memory but holds the same GPU buffer, so whichever of the two
  // updates last decides what both draw with.
  EXPECT_EQ(copy.m_pConstBuf.Get(), light.m_pConstBuf.Get());
  ambientOnly(copy, 0.8f, 0.6f, 0.4f);
  EXPECT_EQ(copy.constBufPxlShadUpdate(), S_OK);
  light.constBufPxlShadRendSet();  // the source's binding shows the copy's record
  EXPECT_EQ(drawPixel(), (std::vector<uint8_t>{204, 153, 102, 255}));

  // Once the copy makes its own buffer, updating it leaves the source's alone.
  ASSERT_EQ(copy.constBufPxlShadMake(), S_OK);
  // Pure green would read 0, 255, 0 if the two still shared a buffer. The source keeps the values
  // of the copy's earlier update, not those of its own record.
  ambientOnly(copy, 0.0f, 1.0f, 0.0f);
  copy.constBufPxlShadUpdate();
  light.constBufPxlShadRendSet();
  EXPECT_EQ(drawPixel(), (std::vector<uint8_t>{204, 153, 102, 255}));
}

// The material's buffer reaches b1 only when bound: an update without binding leaves the
// material drawn with as it was. With a white global ambient the pixel is the material's
// ambient.
TEST_P(ConstBufOwnerTest, TheMaterialIsDrawnFromB1OnlyOnceBound) {
  CMLight0Shade light;
  light.m_d3d = link;
  ambientOnly(light, 1.0f, 1.0f, 1.0f);
  ASSERT_EQ(light.constBufPxlShadMake(), S_OK);
  light.constBufPxlShadRendSet();
  // The record is filled before the make, since the make uploads it. Zeroing first removes the
  // material's other terms, leaving the ambient as the only colour in the pixel.
  auto ambientMaterial = [&](float r, float g, float b) {
    CMMaterialqv m;
    m.m_d3d = link;
    m.zeroMaterial();
    m.m_mat.Ambient = {r, g, b, 1};
    EXPECT_EQ(m.ConstBufPxlShadMake(), S_OK);
    return m;
  };
  CMMaterialqv first = ambientMaterial(0.2f, 0.4f, 0.6f);
  EXPECT_EQ(first.constBufPxlShadRenderSet(), 0);
  // Passing false keeps drawPixel from binding its own white-ambient material over the one under
  // test.
  EXPECT_EQ(drawPixel(false), (std::vector<uint8_t>{51, 102, 153, 255}));

  CMMaterialqv second = ambientMaterial(0.8f, 0.6f, 0.4f);
  // The second argument chooses whether the update also binds. With 0 the new values reach the
  // second material's buffer, but b1 still holds the first one.
  EXPECT_EQ(second.constBufPxlShadUpdate(0, 0), 0);
  EXPECT_EQ(drawPixel(false), (std::vector<uint8_t>{51, 102, 153, 255}));
  EXPECT_EQ(second.constBufPxlShadUpdate(0, 1), 0);
  EXPECT_EQ(drawPixel(false), (std::vector<uint8_t>{204, 153, 102, 255}));
}

TEST_P(ConstBufOwnerTest, TheMappedUpdateIsRefusedAndLeavesTheBuffer) {
  CMLight0Shade light;
  light.m_d3d = link;
  ambientOnly(light, 0.2f, 0.4f, 0.6f);
  ASSERT_EQ(light.constBufPxlShadMake(), S_OK);
  // White would draw as 255 in each channel, so a map that went through could not be mistaken for
  // the old values.
  ambientOnly(light, 1.0f, 1.0f, 1.0f);
  // The buffer has default usage and no CPU access, so Direct3D refuses to map it. The method
  // returns a plain 1 and keeps the failed HRESULT in m_hr.
  EXPECT_EQ(light.constBufPxlShadUpdateMap(), 1);
  EXPECT_TRUE(FAILED(light.m_hr));
  light.constBufPxlShadRendSet();
  EXPECT_EQ(drawPixel(), (std::vector<uint8_t>{51, 102, 153, 255}));
}

TEST_P(ConstBufOwnerTest, LinkingMakesThePair1PixelStageAndReflectionReadsTheB0Layout) {
  CMLight0Shade light;
  light.m_d3d = link;
  EXPECT_EQ(light.link2shade(1), 0);
  EXPECT_NE(light.m_pPxlShadLinked, nullptr);
  EXPECT_EQ(light.reflect2Shade(0), 0);
  EXPECT_EQ(light.m_nReflectSize, 576u);
  // Looks up a member's byte offset by name. A name that wasn't reflected gives ~0u, which can't
  // equal an offset inside the 576-byte block, so a missing member fails its check instead of
  // passing as offset 0.
  auto at = [&](const char* name) {
    auto it = std::find_if(light.m_reflectMembers.begin(), light.m_reflectMembers.end(),
                           [&](const auto& m) { return m.first == name; });
    return it == light.m_reflectMembers.end() ? ~0u : it->second;
  };
  // A 4x4 float matrix takes 64 bytes, so 128 is the third matrix slot and 512 is the first byte
  // after eight matrices. Offset 560 starts the last 16 bytes of the block.
  EXPECT_EQ(at("mWorld"), 0u);
  EXPECT_EQ(at("mProject"), 128u);
  EXPECT_EQ(at("fObjTrnslt"), 512u);
  EXPECT_EQ(at("bRotatValuDeg"), 560u);
  EXPECT_EQ(light.checkReflect(), 0);
  EXPECT_EQ(light.checkReflect2(), 1);
}

// TEST_P bodies run once for each profile listed here, which is Core alone. The tests from here on
// are plain ones that need no device.
INSTANTIATE_TEST_SUITE_P(Egl, ConstBufOwnerTest, ::testing::Values(GLProfile::Core), d3d11gltest::profileName);

// The light set's values: defaults, access and the presets.

using DirectX::XMFLOAT4;

// Every 4-byte word of a block set to 7.0f, so a preset shows which bytes it touches.
MeLIGHT sentinelBlock() {
  MeLIGHT b;
  const float seven = 7.0f;
  auto* words = reinterpret_cast<unsigned char*>(&b);
  // Integer fields get the bits of 7.0f too, which read as 1088421888 and not as 7.
  for (size_t i = 0; i < sizeof b; i += 4) std::memcpy(words + i, &seven, 4);
  return b;
}

// Compares two blocks word by word, naming the byte offset of each difference.
void expectBlock(const MeLIGHT& got, const MeLIGHT& want) {
  const auto* g = reinterpret_cast<const unsigned char*>(&got);
  const auto* w = reinterpret_cast<const unsigned char*>(&want);
  // EXPECT doesn't stop the loop, so one run reports each word that fails. Offsets count from the
  // start of the block; subtract kL0 to get the place inside light 0.
  for (size_t i = 0; i < sizeof(MeLIGHT); i += 4) {
    float gf, wf;
    std::memcpy(&gf, g + i, 4);
    std::memcpy(&wf, w + i, 4);
    EXPECT_TRUE(std::memcmp(g + i, w + i, 4) == 0 || std::fabs(gf - wf) <= 1e-6f)
        << "byte " << i << ": got " << gf << " (0x" << std::hex << *reinterpret_cast<const uint32_t*>(g + i)
        << std::dec << "), want " << wf;
  }
}

// Clears the bytes from `from` up to but not including `to`, both counted from the start of the
// block and not from a light.
void zeroRange(MeLIGHT& b, size_t from, size_t to) {
  std::memset(reinterpret_cast<unsigned char*>(&b) + from, 0, to - from);
}

constexpr size_t kL0 = 32;  // light 0 in the block

// The default light the block starts with (directional, off).
MeLIGHT11 defaultLight() {
  // The braces zero what isn't set below: the range, the falloff, the attenuations, the type and
  // the switch.
  MeLIGHT11 l{};
  l.Ambient = l.Diffuse = l.Specular = {0.8f, 0.8f, 0.8f, 1};
  l.Emissive = {0.1f, 0.1f, 0.1f, 1};
  l.Position = {0, 0, 0, 1};
  l.Direction = {0, 0, 1, 0};
  l.ConeInSpotLit = 1.5707964f;
  // The inner cone is pi/2 and the outer one is 0.1 radian wider.
  l.ConeOutSpotLit = 1.6707964f;
  return l;
}

TEST(MLightValues, ConstructionGivesTheDefaultsAndTheSunOnTheFullClass) {
  MeLIGHT want{};
  want.globalAmbient = {0.5f, 0.5f, 0.5f, 1};
  want.eyePosition = {0, 0, -512, 1};
  for (MeLIGHT11& l : want.meLit) l = defaultLight();
  want.shadeType = 1;
  want.nSpeculType = 1;
  want.bSaturate = 1;
  // These two lines must follow the loop, which has just given light 0 the same defaults as the
  // others.
  want.meLit[0].Ambient = {0, 0, 0, 1};  // initLight
  want.meLit[0].bOnOff = 1;

  const CMLight0Shade plain;
  expectBlock(plain.m_light, want);
  EXPECT_EQ(plain.m_nLightEdit, 0);
  EXPECT_EQ(plain.m_nLighting, 1);
  EXPECT_EQ(plain.m_bEyeFollowCamera, 0);
  EXPECT_EQ(plain.m_pCamera, nullptr);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(plain.m_strLightName[i], CString(("Light" + std::to_string(i + 1)).c_str()));

  // The sun: (0, -0.1, 0.9, 1) / |(0, -0.1, 0.9)| = / 0.90553851.
  MeLIGHT11& sun = want.meLit[0];
  sun.Ambient = sun.Diffuse = sun.Specular = {0.5f, 0.5f, 0.5f, 1};
  sun.Emissive = {0.1f, 0.1f, 0.1f, 1};
  sun.Range = 2000;
  // The length is taken over x, y and z only, but w is divided by it as well: 1 / 0.90553851 =
  // 1.10431526. The stored w is therefore neither 0 nor 1.
  sun.Direction = {0, -0.11043153f, 0.99388373f, 1.10431526f};
  const CMLightqv full;
  // The position and the cones of light 0 still come from the defaults, because the sun doesn't
  // set them.
  expectBlock(full.m_light, want);
  EXPECT_EQ(full.m_light.meLit[0].bOnOff, 1);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(full.m_light.meLit[i].bOnOff, 0);
  expectBlock(CMLight2Set().m_light, want);
  expectBlock(CMLight9File().m_light, want);
}

TEST(MLightValues, GetLightUsesTheEditedLightForNegativeIndicesAndClamps) {
  CMLightqv l;
  // The edited light replaces a negative index first and the clamp to 0..7 comes after, so a bad
  // edited value is caught too: edited 9 with index -1 gives light 7, and edited -4 gives light 0.
  // An index that is too high ignores the edited light, as in {2, 8, 7}.
  const struct {
    int edited, index, want;
  } cases[] = {{5, -1, 5}, {5, 12, 7}, {5, 3, 3}, {0, 0, 0}, {9, -1, 7}, {-4, -1, 0}, {2, 8, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.edited << " " << c.index);
    l.m_nLightEdit = c.edited;
    EXPECT_EQ(l.getLight(c.index), &l.m_light.meLit[c.want]);
    // The cast picks the const overload, which must choose the same light as the other one.
    EXPECT_EQ(static_cast<const CMLightqv&>(l).getLight(c.index), &l.m_light.meLit[c.want]);
  }
}

// Each preset applied to a block of sevens against the block it must leave: the bytes it clears,
// the fields it sets and everything else kept.
TEST(MLightValues, PresetsTouchExactlyTheirBytes) {
  // Some of the lambdas below capture these by reference, so they must outlive the table.
  const float pi2 = 1.5707964f, pi2b = 1.6707964f;
  struct Case {
    const char* name;
    std::function<int(CMLightqv&)> apply;
    // Success isn't one value across the presets: some return 1 and others 0, and a refusal is
    // E_FAIL. Each row therefore names its own result.
    int result;
    std::function<void(MeLIGHT&)> expect;  // turns the sevens into the wanted block
  };
  const Case cases[] = {
      {"sun", [](CMLightqv& l) { return l.setSunLight(); }, 1,
       [](MeLIGHT& b) {
         // The sun clears nothing first. A field not named here, such as the position or the
         // cones, keeps what the previous light left in it.
         MeLIGHT11& l = b.meLit[0];
         l.Type = 0;
         l.bOnOff = 1;
         l.Ambient = l.Diffuse = l.Specular = {0.5f, 0.5f, 0.5f, 1};
         l.Emissive = {0.1f, 0.1f, 0.1f, 1};
         l.Range = 2000;
         l.Direction = {0, -0.11043153f, 0.99388373f, 1.10431526f};
         b.globalAmbient = {0.5f, 0.5f, 0.5f, 1};
         b.shadeType = 1;
       }},
      {"white direct", [](CMLightqv& l) { return l.setWhiteDirectLight(); }, 1,
       [](MeLIGHT& b) {
         // Here the whole block is replaced, so the other seven lights, the global ambient and the
         // eye position are lost as well.
         b = MeLIGHT{};
         MeLIGHT11& l = b.meLit[0];
         l.Ambient = l.Diffuse = l.Specular = {0.5f, 0.5f, 0.5f, 1};
         l.Direction = {0, 0, 1, 0};
         l.Range = 2000;
         l.ConstantAttenuation = 1;
       }},
      {"white point", [](CMLightqv& l) { return l.setWhitePointLight(); }, 1,
       [](MeLIGHT& b) {
         b = MeLIGHT{};
         MeLIGHT11& l = b.meLit[0];
         l.Type = 1;
         l.Ambient = l.Diffuse = l.Specular = {0.5f, 0.5f, 0.5f, 1};
         // The position is stored with w = 0, unlike the white spot and the bulb, which store 1.
         l.Position = {0, 0, -600, 0};
         l.Range = 1200;
         l.LinearAttenuation = 0.125f;
         l.QuadraticAttenuation = 0.1f;
       }},
      {"white spot", [](CMLightqv& l) { return l.setWhiteSpotLight(); }, 1,
       [](MeLIGHT& b) {
         // Three separate ranges are cleared: the 32 bytes before light 0, its fourth 16-byte
         // slot, and everything from its byte 128 to the end of the block, which takes in lights 1
         // to 7.
         zeroRange(b, 0, 32);
         zeroRange(b, kL0 + 48, kL0 + 64);
         zeroRange(b, kL0 + 128, sizeof b);
         MeLIGHT11& l = b.meLit[0];
         l.Type = 2;
         l.Ambient = l.Diffuse = l.Specular = {0.5f, 0.5f, 0.5f, 1};
         l.Position = {0, 0, 0, 1};
         l.Direction = {0, 0, 1, 1};
         l.Range = 1024;
         l.Falloff = 1;
         l.ConstantAttenuation = 0;
         l.LinearAttenuation = 0.125f;
         l.QuadraticAttenuation = 0;
         // The cones are angles in radians: 0.3490658 is 20 degrees and 0.6981317 is 40.
         l.ConeInSpotLit = 0.3490658f;
         l.ConeOutSpotLit = 0.6981317f;
       }},
      {"gray direct", [](CMLightqv& l) { return l.setGrayDirectLight(); }, 1,
       [](MeLIGHT& b) {
         // Byte 144 lies 112 bytes into light 0, so the clearing stops inside that light and the
         // other lights keep their sevens.
         zeroRange(b, 0, 144);
         MeLIGHT11& l = b.meLit[0];
         l.Type = 0;
         l.bOnOff = 1;
         l.Ambient = l.Diffuse = l.Specular = {0.25f, 0.25f, 0.25f, 1};
         l.Direction = {0, 0, 1, 1};
         l.Range = 2048;
       }},
      {"bulb", [](CMLightqv& l) { return l.setBulbLight(); }, 1,
       [](MeLIGHT& b) {
         // Only the 32 bytes before light 0 are cleared as a range. The quadratic attenuation and
         // the cones aren't named below, so they keep their old values.
         zeroRange(b, 0, 32);
         MeLIGHT11& l = b.meLit[0];
         l.Ambient = l.Specular = l.Emissive = l.Direction = {};
         l.Falloff = l.LinearAttenuation = 0;
         l.Type = 1;
         l.bOnOff = 1;
         l.Diffuse = {1, 1, 1, 1};
         l.Position = {0, 600, -600, 1};
         l.Range = 1200;
         l.ConstantAttenuation = 0.1f;
       }},
      {"position 3 -4 12", [](CMLightqv& l) { return l.setLightPosition(3, -4, 12); }, 1,
       [](MeLIGHT& b) {
         MeLIGHT11& l = b.meLit[0];
         // The direction points from the new position back to the origin: (3, -4, 12) has length
         // 13, so it is the negated position over 13. The w of the position isn't written and
         // keeps its 7.
         l.Position = {3, -4, 12, 7};
         l.Type = 1;
         l.Direction = {-3.0f / 13, 4.0f / 13, -12.0f / 13, 0};
       }},
      {"position 0 0 0", [](CMLightqv& l) { return l.setLightPosition(0, 0, 0); }, 1,
       [](MeLIGHT& b) {
         MeLIGHT11& l = b.meLit[0];
         l.Position = {0, 0, 0, 7};
         l.Type = 1;
         // A light at the origin has no way to point. The zero vector is kept as zero and doesn't
         // turn into NaN.
         l.Direction = {0, 0, 0, 0};
       }},
      {"spot", [](CMLightqv& l) { return l.setSpotLight({1, 2, 3, 4}, {5, 6, 7, 8}); }, 1,
       [](MeLIGHT& b) {
         zeroRange(b, 0, 32);
         zeroRange(b, kL0, kL0 + 16);
         // The gap between the two ranges in light 0, its bytes 16 to 32, is the diffuse colour,
         // which is set by name below.
         zeroRange(b, kL0 + 32, kL0 + 112);
         MeLIGHT11& l = b.meLit[0];
         l.Type = 2;
         l.bOnOff = 1;
         l.Diffuse = {1, 1, 1, 1};
         l.Position = {1, 2, 3, 4};
         // The direction is stored just as it was passed, w included. This preset doesn't
         // normalise it, so a caller that needs unit length must pass it that way.
         l.Direction = {5, 6, 7, 8};
         l.Range = l.Falloff = l.ConstantAttenuation = 1;
         l.ConeInSpotLit = 0.5f;
         l.ConeOutSpotLit = 1;
       }},
      {"pro spot", [](CMLightqv& l) { return l.setLightPro(2, {1, 2, 3, 4}, {0, 3, 4, 10}); }, 0,
       [](MeLIGHT& b) {
         zeroRange(b, 0, 32);
         // Clearing starts after the ambient, diffuse and specular colours, 3 x 16 = 48 bytes into
         // light 0, and runs to the end of the block. Setting one light this way wipes the other
         // seven.
         zeroRange(b, kL0 + 48, sizeof b);
         MeLIGHT11& l = b.meLit[0];
         l.Ambient = {1, 1, 1, 1};
         l.Diffuse = {0.5f, 0.5f, 0.5f, 1};
         l.Specular = {0, 0, 0, 1};
         // (0, 3, 4) has length 5, which gives 0.6 and 0.8, and w goes through the same division:
         // 10 / 5 = 2.
         l.Direction = {0, 0.6f, 0.8f, 2};
         l.Position = {1, 2, 3, 4};
         l.Range = 1;
         l.Falloff = 100;
         l.ConeInSpotLit = 0.3f;
         l.ConeOutSpotLit = 0.4f;
         l.QuadraticAttenuation = 1;
         l.Type = 2;
         l.bOnOff = 1;
       }},
      {"pro directional", [](CMLightqv& l) { return l.setLightPro(0, {1, 2, 3, 4}, {0, 0, -2, 0}); }, 0,
       [](MeLIGHT& b) {
         zeroRange(b, 0, 32);
         zeroRange(b, kL0 + 48, sizeof b);
         MeLIGHT11& l = b.meLit[0];
         l.Ambient = {1, 1, 1, 1};
         l.Diffuse = {0.5f, 0.5f, 0.5f, 1};
         l.Specular = {0, 0, 0, 1};
         l.Direction = {0, 0, -1, 0};
         // A directional light ignores the position it was passed, here (1, 2, 3, 4), and gets the
         // origin.
         l.Position = {0, 0, 0, 1};
         l.bOnOff = 1;
       }},
      {"pro point", [](CMLightqv& l) { return l.setLightPro(1, {1, 2, 3, 4}, {0, 0, -2, 0}); }, 0,
       [](MeLIGHT& b) {
         zeroRange(b, 0, 32);
         zeroRange(b, kL0 + 48, sizeof b);
         MeLIGHT11& l = b.meLit[0];
         l.Ambient = {1, 1, 1, 1};
         l.Diffuse = {0.5f, 0.5f, 0.5f, 1};
         l.Specular = {0, 0, 0, 1};
         l.Direction = {0, 0, -1, 0};
         // A point light takes the position unchanged, w included. It also stores the direction,
         // normalised.
         l.Position = {1, 2, 3, 4};
         l.ConstantAttenuation = 1;
         l.Type = 1;
         l.bOnOff = 1;
       }},
      // An unknown type is refused after the clearing.
      {"pro 7", [](CMLightqv& l) { return l.setLightPro(7, {1, 2, 3, 4}, {0, 0, 1, 0}); }, E_FAIL,
       [](MeLIGHT& b) {
         // E_FAIL doesn't mean that nothing happened: the three colours of light 0 are all that is
         // left of the lights. setLightProx differs, as it refuses an unknown type with the block
         // untouched.
         zeroRange(b, 0, 32);
         zeroRange(b, kL0 + 48, sizeof b);
       }},
      {"global ambient", [](CMLightqv& l) { return l.setGlobalAmbient(0.1f, 0.2f, 0.3f); }, 0,
       [](MeLIGHT& b) { b.globalAmbient = {0.1f, 0.2f, 0.3f, 1}; }},
      {"sun x 9", [](CMLightqv& l) { return l.setLightSunx(9); }, 0,
       [](MeLIGHT& b) {
         // Index 9 is clamped to the last light, 7. The presets that take an index write to that
         // one light and leave the rest of the block alone.
         MeLIGHT11& l = b.meLit[7];
         l.Ambient = {0.8f, 0.8f, 0.8f, 1};
         l.Diffuse = l.Specular = {0.5f, 0.5f, 0.5f, 1};
         l.Emissive = {0.1f, 0.1f, 0.1f, 1};
         l.Position = {0, 0, -1024, 1};
         l.Direction = {0, 0, 1, 0};
         l.Range = l.Falloff = l.ConstantAttenuation = l.LinearAttenuation = l.QuadraticAttenuation = 0;
         l.ConeInSpotLit = l.ConeOutSpotLit = 0;
         l.Type = 0;
         l.bOnOff = 1;
       }},
      {"white direct x 2", [](CMLightqv& l) { return l.setWhiteDirectLightx(2); }, 0,
       [&](MeLIGHT& b) {
         MeLIGHT11& l = b.meLit[2];
         l.Ambient = {0.8f, 0.8f, 0.8f, 1};
         l.Diffuse = l.Specular = {0.5f, 0.5f, 0.5f, 1};
         l.Emissive = {0.1f, 0.1f, 0.1f, 1};
         l.Position = {0, 0, 0, 1};
         l.Direction = {0, 0, 1, 7};  // w kept
         l.Range = l.Falloff = 0;
         l.ConstantAttenuation = 1;
         l.LinearAttenuation = l.QuadraticAttenuation = 0;
         l.ConeInSpotLit = pi2;
         l.ConeOutSpotLit = pi2b;
         l.bOnOff = 0;  // the type stays 7.0f's bits
       }},
      {"pro x spot", [](CMLightqv& l) { return l.setLightProx(-3, 2, 1, 2, 3, 0, 0, -4); }, 0,
       [&](MeLIGHT& b) {
         // Index -3 ends at light 0. A new light set also edits light 0, so this row fits both a
         // clamp and the edited-light rule of getLight.
         MeLIGHT11& l = b.meLit[0];
         l.Ambient = {0.8f, 0.8f, 0.8f, 1};
         l.Diffuse = l.Specular = {0.5f, 0.5f, 0.5f, 1};
         l.Emissive = {0.1f, 0.1f, 0.1f, 1};
         // The direction comes in as three numbers and w starts at 1. Dividing by the length 4
         // gives -1 for z and 0.25 for w.
         l.Direction = {0, 0, -1, 0.25f};
         l.Range = l.Falloff = 0;
         l.Type = 2;
         l.bOnOff = 1;
         l.Position = {1, 2, 3, 1};
         l.ConstantAttenuation = 1;
         l.LinearAttenuation = 0.4f;
         l.QuadraticAttenuation = 100;
         // 0.5235988 is 30 degrees and 0.7853982 is 45. The other types get the wide default cones
         // instead.
         l.ConeInSpotLit = 0.5235988f;
         l.ConeOutSpotLit = 0.7853982f;
       }},
      {"pro x directional", [](CMLightqv& l) { return l.setLightProx(4, 0, 1, 2, 3, 0, 2, 0); }, 0,
       [&](MeLIGHT& b) {
         MeLIGHT11& l = b.meLit[4];
         l.Ambient = {0.8f, 0.8f, 0.8f, 1};
         l.Diffuse = l.Specular = {0.5f, 0.5f, 0.5f, 1};
         l.Emissive = {0.1f, 0.1f, 0.1f, 1};
         l.Direction = {0, 1, 0, 0.5f};
         l.Range = l.Falloff = 0;
         l.Type = 0;
         l.bOnOff = 1;
         // The position (1, 2, 3) passed to a directional light is dropped here too, while the
         // point light in the next row keeps it with w = 1.
         l.Position = {0, 0, 0, 1};
         l.ConstantAttenuation = l.LinearAttenuation = l.QuadraticAttenuation = 0;
         l.ConeInSpotLit = pi2;
         l.ConeOutSpotLit = pi2b;
       }},
      {"pro x point", [](CMLightqv& l) { return l.setLightProx(1, 1, 1, 2, 3, 0, 2, 0); }, 0,
       [&](MeLIGHT& b) {
         MeLIGHT11& l = b.meLit[1];
         l.Ambient = {0.8f, 0.8f, 0.8f, 1};
         l.Diffuse = l.Specular = {0.5f, 0.5f, 0.5f, 1};
         l.Emissive = {0.1f, 0.1f, 0.1f, 1};
         l.Direction = {0, 1, 0, 0.5f};
         l.Range = l.Falloff = 0;
         l.Type = 1;
         l.bOnOff = 1;
         l.Position = {1, 2, 3, 1};
         l.ConstantAttenuation = 1;
         l.LinearAttenuation = l.QuadraticAttenuation = 0;
         l.ConeInSpotLit = pi2;
         l.ConeOutSpotLit = pi2b;
       }},
      {"pro x 5", [](CMLightqv& l) { return l.setLightProx(3, 5, 1, 2, 3, 0, 0, 1); }, E_FAIL, [](MeLIGHT&) {}},
      {"pro x -1", [](CMLightqv& l) { return l.setLightProx(3, -1, 1, 2, 3, 0, 0, 1); }, E_FAIL, [](MeLIGHT&) {}},
      {"zerolight", [](CMLightqv& l) { return l.zerolight(); }, 1, [](MeLIGHT& b) { zeroRange(b, 0, 144); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMLightqv light;
    // The sevens go in after construction, which would otherwise leave its defaults in the block
    // and hide fields that the preset never writes. Each row has its own light set, so no preset
    // sees what an earlier one left.
    light.m_light = sentinelBlock();
    EXPECT_EQ(c.apply(light), c.result);
    // The wanted block starts from the same sevens, so a field that a row doesn't mention is
    // checked as kept.
    MeLIGHT want = sentinelBlock();
    c.expect(want);
    expectBlock(light.m_light, want);
  }
}

// initLight on a used light set: all off but light 0, the names back, the edited light 0.
TEST(MLightValues, InitLightResetsNamesSwitchesAndTheEditedLight) {
  CMLightqv l;
  l.m_light = sentinelBlock();
  l.m_nLightEdit = 6;
  // The names, the switches and the edited light are all spoiled first, so finding the defaults
  // afterwards proves that they were put back.
  for (CString& n : l.m_strLightName) n = "x";
  EXPECT_EQ(l.initLight(), 1);
  // Only the fields changed below are reset. Colours, positions and ranges of a used light set
  // survive initLight, apart from the ambient of light 0.
  MeLIGHT want = sentinelBlock();
  // Light 0 is switched on after the loop, which would otherwise turn it off again.
  for (MeLIGHT11& li : want.meLit) li.bOnOff = 0;
  want.meLit[0].bOnOff = 1;
  want.meLit[0].Ambient = {0, 0, 0, 1};
  want.globalAmbient = {0.5f, 0.5f, 0.5f, 1};
  want.shadeType = 1;
  expectBlock(l.m_light, want);
  EXPECT_EQ(l.m_nLightEdit, 0);
  EXPECT_EQ(l.m_strLightName[0], CString("Light1"));
  EXPECT_EQ(l.m_strLightName[7], CString("Light8"));
}

// An infinite vector normalises to NaNs.
TEST(MLightValues, AnInfiniteDirectionGivesNaN) {
  CMLightqv l;
  l.setLightPosition(std::numeric_limits<float>::infinity(), 0, 0);
  EXPECT_TRUE(std::isnan(l.m_light.meLit[0].Direction.x));
  // Dividing by the infinite length alone would give 0 for z. NaN here shows that the whole vector
  // is replaced, so no component of such a direction can be used.
  EXPECT_TRUE(std::isnan(l.m_light.meLit[0].Direction.z));
}

}  // namespace
