// The shader-effect interfaces that the engine's effect holder calls (variables by name, the
// passes of a technique), with an effect made in memory: named variables of fixed byte sizes and
// one technique of one pass. The effect framework compiles effect files; nothing here does, so
// an effect is made from its variable list only.
#pragma once

#include "d3d11gl/ComPtr.h"
#include "d3d11gl/D3D11Types.h"

#include <cstddef>

struct D3DX11_PASS_DESC {
  LPCSTR Name;
  UINT Annotations;
  const BYTE* pIAInputSignature;  // null: a memory effect has no compiled vertex stage
  SIZE_T IAInputSignatureSize;
  UINT StencilRef;
  UINT SampleMask;
  FLOAT BlendFactor[4];
};

// A variable of an effect; it lives as long as its effect. A name the effect lacks gives an
// invalid variable, whose calls fail with E_FAIL.
struct ID3DX11EffectVariable {
  virtual BOOL IsValid() = 0;
  // Bytes offset .. offset + count of the variable's value; E_INVALIDARG when they do not lie
  // inside it or data is null.
  virtual HRESULT SetRawValue(const void* data, UINT offset, UINT count) = 0;
  virtual HRESULT GetRawValue(void* data, UINT offset, UINT count) = 0;

 protected:
  ~ID3DX11EffectVariable() = default;
};

struct ID3DX11EffectPass {
  virtual BOOL IsValid() = 0;
  virtual HRESULT GetDesc(D3DX11_PASS_DESC* desc) = 0;

 protected:
  ~ID3DX11EffectPass() = default;
};

// A technique, counted as a COM object of its own (it keeps its effect alive).
struct ID3DX11EffectTechnique : IUnknown {
  D3D11GL_INTERFACE(ID3DX11EffectTechnique, IUnknown)
  virtual BOOL IsValid() = 0;
  // Pass `index`; an invalid pass past the last one.
  virtual ID3DX11EffectPass* GetPassByIndex(UINT index) = 0;
};

struct ID3DX11Effect : IUnknown {
  D3D11GL_INTERFACE(ID3DX11Effect, IUnknown)
  virtual ID3DX11EffectVariable* GetVariableByName(LPCSTR name) = 0;
  // Technique `index` with a new reference, or null past the last one.
  virtual HRESULT GetTechniqueByIndex(UINT index, ID3DX11EffectTechnique** technique) = 0;
};

struct D3D11GL_EFFECT_VARIABLE_DESC {
  LPCSTR Name;
  UINT Bytes;
};

// An effect holding the listed variables (zero-filled) and technique 0 with pass 0 (named "p0").
// E_INVALIDARG for an entry without a name or a null result pointer.
HRESULT D3D11GLCreateEffect(const D3D11GL_EFFECT_VARIABLE_DESC* variables, UINT count, ID3DX11Effect** effect);
