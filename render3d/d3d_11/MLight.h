// The light set CLightBscqv ... CMLightqv: the 1200-byte MeLIGHT block that the shaders read at b2
// (global ambient, eye position, eight lights, shading settings), its defaults, its constant
// buffer and the light presets. A copy shares the GPU buffer until either side makes a new one.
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

class CETUPcamera;
class CM3Dqv;
class CWnd;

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

// The block every light object starts from: global ambient 0.5 grey, the eye at z -512, all
// eight lights off and directional (0.8 grey, emissive 0.1, shining along +z, cones pi/2 and
// pi/2 + 0.1), vertex shading with Blinn-Phong and the diffuse sum saturated.
MeLIGHT defaultLightBlock();

class CMLight : public CLightBscqv {
 public:
  // The default block and initLight: light 0 on with no ambient of its own, names "Light1" to
  // "Light8", lighting on.
  CMLight();
  CMLight(const CMLight&) = default;
  CMLight& operator=(const CMLight&) = default;
  ~CMLight() override = default;

  // Every light off, names "Light1" to "Light8", global ambient 0.5 grey, shadeType 1, light 0
  // on with ambient (0, 0, 0, 1), the edited light 0. 1.
  int initLight();
  // Light `index` (a negative one: the edited light), limited to 0..7.
  MeLIGHT11* getLight(int index);
  const MeLIGHT11* getLight(int index) const;
  // Clears the first 144 bytes of the block: global ambient, eye position and light 0 up to
  // its linear attenuation. 1.
  int zerolight();

  ComPtr<ID3D11Buffer> m_pConstBuf;
  MeLIGHT m_light{};
  CString m_strLightName[8];
  int m_nLightEdit = 0;  // the light being edited, 0..7
  int m_nLighting = 1;   // the lighting switch
  CETUPcamera* m_pCamera = nullptr;  // handed to the light dialog; not owned
  int m_bEyeFollowCamera = 0;        // the engine puts the camera eye into eyePosition when on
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

// The light presets. Each works on light 0 of the block (the ...x forms on light i, limited to
// 0..7); "cleared" means set to zero bytes. Normalising a zero vector gives zeros, an infinite
// one NaNs.
class CMLight2Set : public CMLight0Shade {
 public:
  // Applies setSunLight.
  CMLight2Set();
  CMLight2Set(const CMLight2Set&) = default;
  CMLight2Set& operator=(const CMLight2Set&) = default;
  ~CMLight2Set() override = default;

  // Light 0 directional and on, 0.5 grey, emissive 0.1, range 2000, shining along
  // (0, -0.1, 0.9, 1) divided by its xyz length; global ambient 0.5 grey; shadeType 1. 1.
  int setSunLight();
  // Block cleared; light 0 directional, off, 0.5 grey, along +z, range 2000, constant
  // attenuation 1. 1.
  int setWhiteDirectLight();
  // Block cleared; light 0 a point at (0, 0, -600, 0), off, 0.5 grey, range 1200, attenuation
  // 0, 0.125, 0.1. 1.
  int setWhitePointLight();
  // Global ambient, eye, light 0's emissive and the block from light 0's switch on cleared;
  // light 0 a spot at the origin along (0, 0, 1, 1), off, 0.5 grey, range 1024, falloff 1,
  // linear attenuation 0.125, cones 20 and 40 degrees. 1.
  int setWhiteSpotLight();
  // zerolight, then light 0 directional and on, 0.25 grey, along (0, 0, 1, 1), range 2048. 1.
  int setGrayDirectLight();
  // Global ambient, eye, light 0's ambient, specular, emissive, direction and range to linear
  // attenuation cleared; light 0 a point at (0, 600, -600, 1), on, white diffuse, range 1200,
  // constant attenuation 0.1. 1.
  int setBulbLight();
  // Light 0 a point at (x, y, z) (w kept) shining towards the origin. 1.
  int setLightPosition(float x, float y, float z);
  // Global ambient, eye, light 0's ambient and specular to linear attenuation cleared; light 0
  // a spot, on, white diffuse, at `position` along `direction`, range, falloff and constant
  // attenuation 1, cones 0.5 and 1. 1.
  int setSpotLight(const DirectX::XMFLOAT4& position, const DirectX::XMFLOAT4& direction);
  // Global ambient, eye and the block from light 0's emissive on cleared; then, for type 0
  // (directional, at the origin), 1 (point, constant attenuation 1) or 2 (spot: range 1,
  // falloff 100, cones 0.3 and 0.4, quadratic attenuation 1), light 0 on with ambient white,
  // diffuse 0.5 grey, no specular, `position` and `direction` over its xyz length. 0; E_FAIL for
  // another type, with the block left cleared.
  int setLightPro(int type, const DirectX::XMFLOAT4& position, const DirectX::XMFLOAT4& direction);
  // globalAmbient (r, g, b, 1). 0.
  int setGlobalAmbient(float r, float g, float b);
  // Light i directional and on: ambient 0.8, diffuse and specular 0.5 grey, emissive 0.1, at
  // (0, 0, -1024, 1) along +z, every scalar 0. 0.
  int setLightSunx(int i);
  // Light i off with the colours of setLightSunx at the origin, direction xyz (0, 0, 1), constant
  // attenuation 1, the default cones; its type and direction w kept. 0.
  int setWhiteDirectLightx(int i);
  // Light i of `type` and on with the colours of setLightSunx, shining along (dx, dy, dz, 1)
  // over the xyz length; 0: at the origin, no attenuation, the default cones; 1: at (px, py,
  // pz, 1), constant attenuation 1, the default cones; 2: the same with linear 0.4, quadratic
  // 100, cones 30 and 45 degrees. 0; E_FAIL with nothing changed for another type.
  int setLightProx(int i, int type, float px, float py, float pz, float dx, float dy, float dz);
};

// The file layer of the light set; it adds nothing to the presets.
class CMLight9File : public CMLight2Set {
 public:
  CMLight9File() = default;
  CMLight9File(const CMLight9File&) = default;
  CMLight9File& operator=(const CMLight9File&) = default;
  ~CMLight9File() override = default;
};

class CMLightqv : public CMLight9File {
 public:
  CMLightqv() = default;
  CMLightqv(const CMLightqv&) = default;
  CMLightqv& operator=(const CMLightqv&) = default;
  ~CMLightqv() override = default;

  // The modal light dialog "Setup light" on light `index` (negative: the edited one; limited to
  // 0..7), which becomes the edited light. 1 after OK; else 0, and with a device given the
  // edited light's entry is put back as it was before; the shading and specular choices, the
  // light's name and the camera link keep what the dialog set.
  int setupLight(int index, ID3D11Device* device, CWnd* parent);
};
