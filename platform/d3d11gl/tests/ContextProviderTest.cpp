// The context providers: what they give, and a device on each.
#include "d3d11gl/EglContextProvider.h"

#include "d3d11gl/D3D11.h"
#include "d3d11gl/QtContextProvider.h"
#include "GlTestContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using d3d11gl::GLContextProvider;
using d3d11gl::GLProfile;

// Clears a 1x1 target through a device on the provider and reads the pixel back.
void expectClearReadsBack(GLContextProvider& provider) {
  // The helper returns void because the ASSERT macros need it; a failed one leaves this function
  // only, not the test that called it. The device is declared first and so is released last of the
  // locals.
  ComPtr<ID3D11Device> device;
  ComPtr<ID3D11DeviceContext> context;
  ASSERT_EQ(D3D11GLCreateDevice(&provider, nullptr, 0, device.GetAddressOf(), nullptr, context.GetAddressOf()), S_OK);
  D3D11_TEXTURE2D_DESC td{1, 1, 1, 1, DXGI_FORMAT_B8G8R8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                          D3D11_BIND_RENDER_TARGET, 0, 0};
  ComPtr<ID3D11Texture2D> target, staging;
  ASSERT_EQ(device->CreateTexture2D(&td, nullptr, target.GetAddressOf()), S_OK);
  ComPtr<ID3D11RenderTargetView> rtv;
  ASSERT_EQ(device->CreateRenderTargetView(target.Get(), nullptr, rtv.GetAddressOf()), S_OK);
  const float colour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
  context->ClearRenderTargetView(rtv.Get(), colour);
  // The same description is reused for the copy's target, so size and format match as CopyResource
  // requires. A staging texture may have no bind flags and needs read access to be mapped for
  // reading.
  td.Usage = D3D11_USAGE_STAGING;
  td.BindFlags = 0;
  td.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  ASSERT_EQ(device->CreateTexture2D(&td, nullptr, staging.GetAddressOf()), S_OK);
  context->CopyResource(staging.Get(), target.Get());
  D3D11_MAPPED_SUBRESOURCE m;
  ASSERT_EQ(context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m), S_OK);
  // The bytes are copied out before Unmap, after which the mapped pointer may no longer be used.
  uint8_t bgra[4];
  std::memcpy(bgra, m.pData, 4);
  context->Unmap(staging.Get(), 0);
  // B8G8R8A8 keeps blue first in memory, as a Windows DIB does.
  EXPECT_EQ(bgra[0], 153);
  // Each channel is the clear value times 255: blue 0.6 gives 153, green 0.4 gives 102, red 0.2
  // gives 51 and alpha 1.0 gives 255.
  EXPECT_EQ(bgra[1], 102);
  EXPECT_EQ(bgra[2], 51);
  EXPECT_EQ(bgra[3], 255);
}

class EglProvider : public ::testing::TestWithParam<GLProfile> {};

TEST_P(EglProvider, GivesACurrentContextOfTheProfileWithoutASurface) {
  std::string reason;
  auto provider = d3d11gl::EglContextProvider::create(GetParam(), &reason);
  if (!provider) GTEST_SKIP() << "no OpenGL context: " << reason;
  EXPECT_EQ(provider->profile(), GetParam());
  EXPECT_FALSE(provider->canPresent());
  EXPECT_TRUE(provider->makeCurrent());
  // The layer itself accepts a context without this function, since it came to core GL only in
  // 4.5; the check holds for the Mesa contexts these tests expect.
  EXPECT_NE(provider->getProcAddress("glClipControl"), nullptr) << "Mesa's contexts are 4.5";
  expectClearReadsBack(*provider);
}

TEST_P(EglProvider, TwoContextsTakeTurnsOnOneThread) {
  std::string reason;
  auto first = d3d11gl::EglContextProvider::create(GetParam(), &reason);
  if (!first) GTEST_SKIP() << "no OpenGL context: " << reason;
  auto second = d3d11gl::EglContextProvider::create(GetParam(), &reason);
  // Once the first context exists the machine can make them, so a missing second one is a failure
  // and no longer a reason to skip.
  ASSERT_NE(second, nullptr) << reason;
  expectClearReadsBack(*first);
  expectClearReadsBack(*second);
  // Destroying the second provider, the last one used, must leave the first able to become current
  // again.
  second.reset();
  EXPECT_TRUE(first->makeCurrent());
}

INSTANTIATE_TEST_SUITE_P(Profiles, EglProvider, ::testing::Values(GLProfile::Core, GLProfile::Compatibility),
                         d3d11gltest::profileName);

TEST(QtProvider, AnOffscreenContextCarriesADeviceOrSaysWhyNot) {
  std::string reason;
  auto provider = d3d11gl::QtContextProvider::createOffscreen(GLProfile::Compatibility, &reason);
  // Having no GL context is an accepted outcome, but only with a reason given; the test then
  // counts as skipped, not passed.
  if (!provider) {
    EXPECT_FALSE(reason.empty());
    GTEST_SKIP() << reason;
  }
  EXPECT_FALSE(provider->canPresent());
  expectClearReadsBack(*provider);
}

}  // namespace
