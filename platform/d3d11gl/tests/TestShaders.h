// The layer's own test shaders (tests/shaders), which the build also checks with glslangValidator.
#pragma once

#include "GlTestContext.h"

#include <fstream>
#include <sstream>
#include <string>

namespace d3d11gltest {

inline std::string shaderSource(const std::string& file) {
  std::string path = D3D11GL_TEST_SHADERS;
  path += '/';
  path += file;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The test shaders of the file, for a GlDeviceTest.
#define D3D11GL_TEST_VS(file) vertexShader(::d3d11gltest::shaderSource(file), file)
#define D3D11GL_TEST_PS(file) pixelShader(::d3d11gltest::shaderSource(file), file)

}  // namespace d3d11gltest
