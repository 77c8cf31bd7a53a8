// The constant-buffer owners of the light set (b2) and the colour sources (b3): making, sharing
// on copy, updating, the refused map, the pair-1 pixel stage and the introspected b0 layout.
#include "render3d/d3d_11/MLight.h"

#include "platform/d3d11gl/tests/GlTestContext.h"
#include "render3d/d3d_11/MOutputMerg.h"
#include "render3d/d3d_11/MShader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using d3d11gl::GLProfile;

ULONG refsOf(IUnknown* p) {
  p->AddRef();
  return p->Release();
}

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

class ConstBufOwnerTest : public d3d11gltest::GlDeviceTest {
 protected:
  void SetUp() override {
    GlDeviceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    link.device = device.Get();
    link.context = context.Get();
  }

  // A 1x1 target drawn by pair 1 per pixel with every light off: the pixel is
  // Em + Am x globalAmbient, so it shows which light block is bound at b2.
  std::vector<uint8_t> drawPixel() {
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

    float wvp[144] = {};
    for (int m = 0; m < 8; ++m)
      for (int i = 0; i < 4; ++i) wvp[m * 16 + i * 5] = 1;
    const float material[20] = {0, 0, 0, 0, 1, 1, 1, 1};  // Em 0, Am 1
    ComPtr<ID3D11Buffer> b0, b1;
    EXPECT_EQ(constbuf4shade::make(link, sizeof(wvp), wvp, b0), S_OK);
    EXPECT_EQ(constbuf4shade::make(link, sizeof(material), material, b1), S_OK);
    constbuf4shade::bind(link, 0, b0.Get());
    constbuf4shade::bind(link, 1, b1.Get());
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
    std::unique_ptr<D3D11_INPUT_ELEMENT_DESC[]> elements(CMShader::getD3d11InpElmLayout(1, count));
    ComPtr<ID3D11InputLayout> layout;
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
    const UINT stride = 48, offset = 0;
    context->IASetVertexBuffers(0, 1, vb.GetAddressOf(), &stride, &offset);
    context->Draw(3, 0);

    td.Usage = D3D11_USAGE_STAGING;
    td.BindFlags = 0;
    td.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    ComPtr<ID3D11Texture2D> staging;
    EXPECT_EQ(device->CreateTexture2D(&td, nullptr, staging.GetAddressOf()), S_OK);
    context->CopyResource(staging.Get(), target.Get());
    D3D11_MAPPED_SUBRESOURCE m;
    std::vector<uint8_t> px(4);
    EXPECT_EQ(context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m), S_OK);
    std::memcpy(px.data(), m.pData, 4);
    context->Unmap(staging.Get(), 0);
    return px;
  }

  // Every light off, per pixel, the global ambient (r, g, b, 1) showing through.
  static void ambientOnly(CMLight0Shade& light, float r, float g, float b) {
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
  EXPECT_EQ(refsOf(first.Get()), 2u);
  ASSERT_EQ(light.constBufPxlShadMake(), S_OK);
  EXPECT_NE(light.m_pConstBuf.Get(), first.Get());
  EXPECT_EQ(refsOf(first.Get()), 1u) << "the owner still holds its first buffer";
  D3D11_BUFFER_DESC desc{};
  light.m_pConstBuf->GetDesc(&desc);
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
  EXPECT_EQ(drawPixel(), (std::vector<uint8_t>{51, 102, 153, 255}));

  CMLight0Shade copy(light);
  EXPECT_EQ(copy.m_pConstBuf.Get(), light.m_pConstBuf.Get());
  ambientOnly(copy, 0.8f, 0.6f, 0.4f);
  EXPECT_EQ(copy.constBufPxlShadUpdate(), S_OK);
  light.constBufPxlShadRendSet();  // the source's binding shows the copy's record
  EXPECT_EQ(drawPixel(), (std::vector<uint8_t>{204, 153, 102, 255}));

  // Once the copy makes its own buffer, updating it leaves the source's alone.
  ASSERT_EQ(copy.constBufPxlShadMake(), S_OK);
  ambientOnly(copy, 0.0f, 1.0f, 0.0f);
  copy.constBufPxlShadUpdate();
  light.constBufPxlShadRendSet();
  EXPECT_EQ(drawPixel(), (std::vector<uint8_t>{204, 153, 102, 255}));
}

TEST_P(ConstBufOwnerTest, TheMappedUpdateIsRefusedAndLeavesTheBuffer) {
  CMLight0Shade light;
  light.m_d3d = link;
  ambientOnly(light, 0.2f, 0.4f, 0.6f);
  ASSERT_EQ(light.constBufPxlShadMake(), S_OK);
  ambientOnly(light, 1.0f, 1.0f, 1.0f);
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
  auto at = [&](const char* name) {
    auto it = std::find_if(light.m_reflectMembers.begin(), light.m_reflectMembers.end(),
                           [&](const auto& m) { return m.first == name; });
    return it == light.m_reflectMembers.end() ? ~0u : it->second;
  };
  EXPECT_EQ(at("mWorld"), 0u);
  EXPECT_EQ(at("mProject"), 128u);
  EXPECT_EQ(at("fObjTrnslt"), 512u);
  EXPECT_EQ(at("bRotatValuDeg"), 560u);
  EXPECT_EQ(light.checkReflect(), 0);
  EXPECT_EQ(light.checkReflect2(), 1);
}

INSTANTIATE_TEST_SUITE_P(Egl, ConstBufOwnerTest, ::testing::Values(GLProfile::Core), d3d11gltest::profileName);

}  // namespace
