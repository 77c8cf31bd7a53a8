// Test helpers: a fixture that runs each test on a surfaceless EGL context of each profile
// (skipped, with the reason, where EGL has no display), a device on it, and the test shaders.
#pragma once

#include "d3d11gl/D3D11.h"
#include "d3d11gl/EglContextProvider.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

namespace d3d11gl {
inline void PrintTo(GLProfile p, std::ostream* os) { *os << (p == GLProfile::Core ? "core" : "compatibility"); }
}  // namespace d3d11gl

namespace d3d11gltest {

// The GLSL source of a test shader in tests/shaders.
inline std::string shaderSource(const std::string& file) {
  std::string path = D3D11GL_TEST_SHADERS;
  path += '/';
  path += file;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string profileName(const ::testing::TestParamInfo<d3d11gl::GLProfile>& info) {
  return info.param == d3d11gl::GLProfile::Core ? "Core" : "Compatibility";
}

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

  template <class Shader>
  ComPtr<Shader> shader(const std::string& file);

  std::unique_ptr<d3d11gl::EglContextProvider> provider;
  ComPtr<ID3D11Device> device;
  ComPtr<ID3D11DeviceContext> context;
  D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_1_0_CORE;
};

template <>
inline ComPtr<ID3D11VertexShader> GlDeviceTest::shader(const std::string& file) {
  const std::string src = shaderSource(file);
  ComPtr<ID3D11VertexShader> s;
  EXPECT_EQ(device->CreateVertexShader(src.data(), src.size(), nullptr, s.GetAddressOf()), S_OK)
      << file << ": " << device->GetShaderLog();
  return s;
}

template <>
inline ComPtr<ID3D11PixelShader> GlDeviceTest::shader(const std::string& file) {
  const std::string src = shaderSource(file);
  ComPtr<ID3D11PixelShader> s;
  EXPECT_EQ(device->CreatePixelShader(src.data(), src.size(), nullptr, s.GetAddressOf()), S_OK)
      << file << ": " << device->GetShaderLog();
  return s;
}

}  // namespace d3d11gltest
