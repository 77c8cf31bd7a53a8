// Test helpers for code that draws through the Direct3D layer: a fixture that runs each test on
// a surfaceless EGL context of each profile, with a device on it, and a macro for a single
// context. Both skip the test, with the reason, where EGL has no display or no such context.
#pragma once

#include "d3d11gl/D3D11.h"
#include "d3d11gl/EglContextProvider.h"

#include <gtest/gtest.h>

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

  std::unique_ptr<d3d11gl::EglContextProvider> provider;
  ComPtr<ID3D11Device> device;
  ComPtr<ID3D11DeviceContext> context;
  D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_1_0_CORE;
};

// The bytes of a 4-byte-per-pixel texture through a STAGING copy, rows packed, row 0 at the
// bottom; empty when the copy cannot be made or mapped.
inline std::vector<uint8_t> readTexture(ID3D11Device* device, ID3D11DeviceContext* context, ID3D11Texture2D* texture) {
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
  const size_t row = size_t(td.Width) * 4;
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

}  // namespace d3d11gltest
