// Test helpers for code that draws through the Direct3D layer: a fixture that runs each test on
// a surfaceless EGL context of each profile, with a device on it, and a macro for a single
// context. Both skip the test, with the reason, where EGL has no display or no such context.
#pragma once

#include "d3d11gl/D3D11.h"
#include "d3d11gl/EglContextProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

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

}  // namespace d3d11gltest
