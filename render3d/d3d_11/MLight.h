// The light set CLightBscqv ... CMLight0Shade: the 1200-byte MeLIGHT block that the shaders read
// at b2 (global ambient, eye position, eight lights, shading settings) and its constant buffer.
// A copy shares the GPU buffer until either side makes a new one.
#pragma once

#include "afx/String.h"
#include "d3d11gl/D3D11.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/ConstBuf4Shade.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class CM3Dqv;

// One light as the shaders' _MeLIGHT11 lays it out (std140 and HLSL alike: 144 bytes).
struct MeLIGHT11 {
  DirectX::XMFLOAT4 Ambient;   // not read by the shaders
  DirectX::XMFLOAT4 Diffuse;
  DirectX::XMFLOAT4 Specular;
  DirectX::XMFLOAT4 Emissive;  // not read by the shaders
  DirectX::XMFLOAT4 Position;
  DirectX::XMFLOAT4 Direction;  // where the light shines
  float Range;                  // not read by the shaders
  float Falloff;                // not read by the shaders
  float ConstantAttenuation;
  float LinearAttenuation;
  float QuadraticAttenuation;
  float ConeInSpotLit;   // radians
  float ConeOutSpotLit;  // radians
  int32_t Type;          // 0 directional, 1 point, 2 spot; others give no light
  int32_t bOnOff;
  float padding[3];
};

// The whole b2 block.
struct MeLIGHT {
  DirectX::XMFLOAT4 globalAmbient;
  DirectX::XMFLOAT4 eyePosition;
  MeLIGHT11 meLit[8];
  int32_t shadeType;    // 0, 1 per vertex; 2, 3 per pixel
  int32_t nSpeculType;  // 0 Phong, else Blinn-Phong
  int32_t bSaturate;    // 0: each diffuse term clamped to [0, 1]
  int32_t padLit;
};

static_assert(sizeof(MeLIGHT11) == 144);
static_assert(offsetof(MeLIGHT11, Position) == 64 && offsetof(MeLIGHT11, Direction) == 80);
static_assert(offsetof(MeLIGHT11, Range) == 96 && offsetof(MeLIGHT11, ConstantAttenuation) == 104);
static_assert(offsetof(MeLIGHT11, ConeInSpotLit) == 116 && offsetof(MeLIGHT11, ConeOutSpotLit) == 120);
static_assert(offsetof(MeLIGHT11, Type) == 124 && offsetof(MeLIGHT11, bOnOff) == 128);
static_assert(offsetof(MeLIGHT11, padding) == 132);
static_assert(sizeof(MeLIGHT) == 1200);
static_assert(offsetof(MeLIGHT, eyePosition) == 16 && offsetof(MeLIGHT, meLit) == 32);
static_assert(offsetof(MeLIGHT, meLit[1]) == 32 + 144 && offsetof(MeLIGHT, meLit[7]) == 32 + 144 * 7);
static_assert(offsetof(MeLIGHT, shadeType) == 1184 && offsetof(MeLIGHT, nSpeculType) == 1188);
static_assert(offsetof(MeLIGHT, bSaturate) == 1192 && offsetof(MeLIGHT, padLit) == 1196);
static_assert(std::is_trivially_copyable_v<MeLIGHT>);

class CLightBscqv {
 public:
  virtual ~CLightBscqv() = default;
};

class CMLight : public CLightBscqv {
 public:
  CMLight() = default;
  CMLight(const CMLight&) = default;
  CMLight& operator=(const CMLight&) = default;
  ~CMLight() override = default;

  ComPtr<ID3D11Buffer> m_pConstBuf;
  MeLIGHT m_light{};
  CString m_strLightName[8];
  int m_nLightEdit = 0;  // the light being edited, 0..7
  // Stands for the class-linkage shader: GL has no class linkage, so link2shade makes the
  // pixel stage of pair 1 plainly.
  ComPtr<ID3D11PixelShader> m_pPxlShadLinked;
  // Stands for the shader reflection: the layout of the vertex stage's MeWorldViewProj block
  // as GL introspection gives it (byte size, then member names and offsets).
  UINT m_nReflectSize = 0;
  std::vector<std::pair<std::string, UINT>> m_reflectMembers;
  CM3Dqv* m_pEngine = nullptr;  // not owned
  D3dDeviceLink m_d3d;          // the engine's device and context
  int m_hr = 0;                 // the last Direct3D result
  int64_t m_nReserved64 = 0;
};

// The b2 constant buffer of the light set.
class CMLight0Shade : public CMLight {
 public:
  // Makes the 1200-byte buffer from the record (the previous one released). The result code.
  int constBufPxlShadMake();
  // Binds the buffer to slot 2 of the pixel and the vertex stage. The stored result code.
  int constBufPxlShadRendSet();
  // Copies the record into the buffer and binds it. The stored result code.
  int constBufPxlShadUpdate();
  // The same through Map: the buffer has no CPU access, so the map is refused, its code stored
  // and 1 returned with the buffer unchanged.
  int constBufPxlShadUpdateMap();
  // Makes the pixel stage of pair 1 (GL has no class linkage or instances); when `bind`, sets
  // it on the context. 1 when it cannot be made (code stored), else 0.
  int link2shade(int bind);
  // Reads the layout of the vertex stage of pair 1's MeWorldViewProj block by introspection.
  // 1 when that fails (code stored), else 0.
  int reflect2Shade(int);
  // What a reflection shows is held in the members above; these look and keep nothing.
  int checkReflect() const { return 0; }
  int checkReflect2() const { return 1; }
};
