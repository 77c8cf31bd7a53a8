// Test helpers for code that draws through the Direct3D layer: a fixture that runs each test on
// a surfaceless EGL context of each profile, with a device on it, and a macro for a single
// context. Both skip the test, with the reason, where EGL has no display or no such context.
#pragma once

#include "d3d11gl/D3D11.h"
#include "d3d11gl/EglContextProvider.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace d3d11gl {
inline void PrintTo(GLProfile p, std::ostream* os) { *os << (p == GLProfile::Core ? "core" : "compatibility"); }
}  // namespace d3d11gl

namespace d3d11gltest {

inline std::string profileName(const ::testing::TestParamInfo<d3d11gl::GLProfile>& info) {
  return info.param == d3d11gl::GLProfile::Core ? "Core" : "Compatibility";
}

// Declares `var`, a current EGL context provider of the profile, or skips the test.
#define D3D11GL_EGL_OR_SKIP(var, profile)                                          \
  std::string var##Reason;                                                         \
  auto var = ::d3d11gl::EglContextProvider::create(profile, &var##Reason);         \
  if (!var) GTEST_SKIP() << "no OpenGL context: " << var##Reason

// Skips the test when no EGL context of the profile can be made; else a device on one.
class GlDeviceTest : public ::testing::TestWithParam<d3d11gl::GLProfile> {
 protected:
  void SetUp() override {
    std::string reason;
    provider = d3d11gl::EglContextProvider::create(GetParam(), &reason);
    if (!provider) GTEST_SKIP() << "no OpenGL context: " << reason;
    ASSERT_EQ(D3D11GLCreateDevice(provider.get(), nullptr, 0, device.GetAddressOf(), &level, context.GetAddressOf()),
              S_OK);
  }
  void TearDown() override {
    context = nullptr;
    device = nullptr;
  }

  // Shaders from GLSL source; a failure reports the compiler's log under `name`.
  ComPtr<ID3D11VertexShader> vertexShader(const std::string& source, const std::string& name) {
    ComPtr<ID3D11VertexShader> s;
    EXPECT_EQ(device->CreateVertexShader(source.data(), source.size(), nullptr, s.GetAddressOf()), S_OK)
        << name << ": " << device->GetShaderLog();
    return s;
  }
  ComPtr<ID3D11PixelShader> pixelShader(const std::string& source, const std::string& name) {
    ComPtr<ID3D11PixelShader> s;
    EXPECT_EQ(device->CreatePixelShader(source.data(), source.size(), nullptr, s.GetAddressOf()), S_OK)
        << name << ": " << device->GetShaderLog();
    return s;
  }

  // A point sampler, clamped, whose level of detail is held between minLod and maxLod.
  ComPtr<ID3D11SamplerState> pointSampler(float minLod, float maxLod) {
    D3D11_SAMPLER_DESC sd{};
    sd.Filter = D3D11_FILTER_MIN_MAG_MIP_POINT;
    sd.AddressU = sd.AddressV = sd.AddressW = D3D11_TEXTURE_ADDRESS_CLAMP;
    sd.MinLOD = minLod;
    sd.MaxLOD = maxLod;
    ComPtr<ID3D11SamplerState> s;
    EXPECT_EQ(device->CreateSamplerState(&sd, s.GetAddressOf()), S_OK);
    return s;
  }

  // Draws over a w x h float target (the size of the texture's top level), each pixel sampling
  // `view` at its own place through `sampler` (or none); RGBA per pixel, in the texture's row
  // order; empty when the drawing cannot be set up.
  std::vector<std::array<float, 4>> sampleView(ID3D11ShaderResourceView* view, ID3D11SamplerState* sampler, UINT w,
                                               UINT h);

  std::unique_ptr<d3d11gl::EglContextProvider> provider;
  ComPtr<ID3D11Device> device;
  ComPtr<ID3D11DeviceContext> context;
  D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_1_0_CORE;
};

// The bytes of a texture of `pixelBytes` per pixel through a STAGING copy, rows packed, row 0
// at the bottom; empty when the copy cannot be made or mapped.
inline std::vector<uint8_t> readTexture(ID3D11Device* device, ID3D11DeviceContext* context, ID3D11Texture2D* texture,
                                        UINT pixelBytes = 4) {
  D3D11_TEXTURE2D_DESC td;
  texture->GetDesc(&td);
  td.Usage = D3D11_USAGE_STAGING;
  td.BindFlags = 0;
  td.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  ComPtr<ID3D11Texture2D> staging;
  EXPECT_EQ(device->CreateTexture2D(&td, nullptr, staging.GetAddressOf()), S_OK);
  if (!staging) return {};
  context->CopyResource(staging.Get(), texture);
  D3D11_MAPPED_SUBRESOURCE m{};
  EXPECT_EQ(context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m), S_OK);
  if (!m.pData) return {};
  const size_t row = size_t(td.Width) * pixelBytes;
  std::vector<uint8_t> pixels(row * td.Height);
  for (UINT y = 0; y < td.Height; ++y)
    std::memcpy(pixels.data() + y * row, static_cast<const uint8_t*>(m.pData) + y * m.RowPitch, row);
  context->Unmap(staging.Get(), 0);
  return pixels;
}

// The bytes of a buffer through a STAGING copy; empty when the copy cannot be made or mapped.
inline std::vector<uint8_t> readBuffer(ID3D11Device* device, ID3D11DeviceContext* context, ID3D11Buffer* buffer) {
  if (!buffer) return {};
  D3D11_BUFFER_DESC desc;
  buffer->GetDesc(&desc);
  D3D11_BUFFER_DESC sd{};
  sd.ByteWidth = desc.ByteWidth;
  sd.Usage = D3D11_USAGE_STAGING;
  sd.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  ComPtr<ID3D11Buffer> staging;
  EXPECT_EQ(device->CreateBuffer(&sd, nullptr, staging.GetAddressOf()), S_OK);
  if (!staging) return {};
  context->CopyResource(staging.Get(), buffer);
  D3D11_MAPPED_SUBRESOURCE m{};
  EXPECT_EQ(context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m), S_OK);
  if (!m.pData) return {};
  const auto* p = static_cast<const uint8_t*>(m.pData);
  std::vector<uint8_t> bytes(p, p + desc.ByteWidth);
  context->Unmap(staging.Get(), 0);
  return bytes;
}

inline std::vector<std::array<float, 4>> GlDeviceTest::sampleView(ID3D11ShaderResourceView* view,
                                                                  ID3D11SamplerState* sampler, UINT w, UINT h) {
  const std::string vsSource =
      "#version 330 core\nlayout(location = 0) in vec4 inPos;\nvoid main() { gl_Position = vec4(inPos.xyz, 1.0); }\n";
  const std::string psSource =
      "#version 330 core\nuniform sampler2D MeTexture;\nout vec4 fragColour;\n"
      "void main() { fragColour = texture(MeTexture, gl_FragCoord.xy / vec2(textureSize(MeTexture, 0))); }\n";
  auto vs = vertexShader(vsSource, "cover the target");
  auto ps = pixelShader(psSource, "sample at the pixel");
  const D3D11_INPUT_ELEMENT_DESC element{"POSITION", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 0,
                                         D3D11_INPUT_PER_VERTEX_DATA, 0};
  ComPtr<ID3D11InputLayout> layout;
  EXPECT_EQ(device->CreateInputLayout(&element, 1, vsSource.data(), vsSource.size(), layout.GetAddressOf()), S_OK);
  const D3D11_TEXTURE2D_DESC td{w, h, 1, 1, DXGI_FORMAT_R32G32B32A32_FLOAT, {1, 0}, D3D11_USAGE_DEFAULT,
                                D3D11_BIND_RENDER_TARGET, 0, 0};
  ComPtr<ID3D11Texture2D> target;
  ComPtr<ID3D11RenderTargetView> rtv;
  EXPECT_EQ(device->CreateTexture2D(&td, nullptr, target.GetAddressOf()), S_OK);
  if (target) {
    EXPECT_EQ(device->CreateRenderTargetView(target.Get(), nullptr, rtv.GetAddressOf()), S_OK);
  }
  // One triangle over the whole viewport.
  const float cover[3][4] = {{-1, -1, 0, 1}, {3, -1, 0, 1}, {-1, 3, 0, 1}};
  const D3D11_BUFFER_DESC bd{sizeof cover, D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
  const D3D11_SUBRESOURCE_DATA data{cover, 0, 0};
  ComPtr<ID3D11Buffer> vb;
  EXPECT_EQ(device->CreateBuffer(&bd, &data, vb.GetAddressOf()), S_OK);
  const D3D11_RASTERIZER_DESC rd{D3D11_FILL_SOLID, D3D11_CULL_NONE, FALSE, 0, 0, 0, TRUE, FALSE, FALSE, FALSE};
  ComPtr<ID3D11RasterizerState> rs;
  EXPECT_EQ(device->CreateRasterizerState(&rd, rs.GetAddressOf()), S_OK);
  if (!vs || !ps || !layout || !rtv || !vb || !rs) return {};

  const float clear[4] = {9, 9, 9, 9};
  context->ClearRenderTargetView(rtv.Get(), clear);
  context->OMSetRenderTargets(1, rtv.GetAddressOf(), nullptr);
  const D3D11_VIEWPORT vp{0, 0, float(w), float(h), 0, 1};
  context->RSSetViewports(1, &vp);
  context->RSSetState(rs.Get());
  context->IASetInputLayout(layout.Get());
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  const UINT stride = 16, offset = 0;
  context->IASetVertexBuffers(0, 1, vb.GetAddressOf(), &stride, &offset);
  context->VSSetShader(vs.Get(), nullptr, 0);
  context->PSSetShader(ps.Get(), nullptr, 0);
  context->PSSetShaderResources(0, 1, &view);
  context->PSSetSamplers(0, 1, &sampler);
  context->Draw(3, 0);
  const std::vector<uint8_t> bytes = readTexture(device.Get(), context.Get(), target.Get(), 16);
  std::vector<std::array<float, 4>> pixels(bytes.size() / 16);
  if (!pixels.empty()) std::memcpy(pixels.data(), bytes.data(), bytes.size());
  return pixels;
}

}  // namespace d3d11gltest
