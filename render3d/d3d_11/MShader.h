// The engine's six fixed shader pairs and their input layouts, named by the shader index 0..5.
// The "byte code" of a stage is its GLSL 330 source text (see d3d11gl/D3D11.h), built from
// render3d/d3d_11/shaders and checked when the library is built.
#pragma once

#include "d3d11gl/D3D11Types.h"
#include "render3d/d3d_11/D3dErrMsg.h"

#include <cstddef>
#include <cstdint>

class CMShader {
 public:
  CMShader() = default;
  CMShader(const CMShader&) = default;
  CMShader& operator=(const CMShader&) = default;
  virtual ~CMShader() = default;

  // The vertex (pixel) stage of a pair and its length in bytes; null and 0 outside 0..5.
  static const void* getVtxShadByteCodeSz(int index, size_t& size);
  static const void* getPxlShadByteCodeSz(int index, size_t& size);
  // A new array (the caller deletes it with delete[]) of the pair's input elements, for
  // CreateInputLayout with the vertex stage of the same index. Null and count 0 outside 0..5.
  static D3D11_INPUT_ELEMENT_DESC* getD3d11InpElmLayout(int index, unsigned& count);

  void* m_pReserved = nullptr;  // copied; nothing reads it
  int32_t m_nReserved = 0;      // copied; nothing reads it
  CD3dErrMsgqv m_errMsg;
};

class CMShaderqv : public CMShader {};
