// The colour-source part of the output-merger settings, CMOutputMerg and CMOutputMerg00Shade:
// the 32-byte CB4COLORSRC_OUTMERGE block that pairs 1, 2, 3 and 5 read at b3 and its buffer.
#pragma once

#include "d3d11gl/D3D11.h"
#include "render3d/d3d_11/ConstBuf4Shade.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

class CM3Dqv;

// A source is 0 material, 1 vertex colour 1, 2 vertex colour 2, 3 a mix of vertex colour and
// material.
struct CB4COLORSRC_OUTMERGE {
  int32_t nUseColorVtx;  // 0: every colour from the material
  int32_t nColorSrcDiffuse;
  int32_t nColorSrcSpecular;
  int32_t nColorSrcAmbient;
  int32_t nColorSrcEmissive;
  int32_t padColorSrc[3];  // three ints: an ivec3 would make the block 48 bytes
};

static_assert(sizeof(CB4COLORSRC_OUTMERGE) == 32);
static_assert(offsetof(CB4COLORSRC_OUTMERGE, nColorSrcDiffuse) == 4);
static_assert(offsetof(CB4COLORSRC_OUTMERGE, nColorSrcSpecular) == 8);
static_assert(offsetof(CB4COLORSRC_OUTMERGE, nColorSrcAmbient) == 12);
static_assert(offsetof(CB4COLORSRC_OUTMERGE, nColorSrcEmissive) == 16);
static_assert(offsetof(CB4COLORSRC_OUTMERGE, padColorSrc) == 20);
static_assert(std::is_trivially_copyable_v<CB4COLORSRC_OUTMERGE>);

class CMOutputMerg {
 public:
  ComPtr<ID3D11Buffer> m_pCbColorSrc;
  CB4COLORSRC_OUTMERGE m_colorSrc{};
  CM3Dqv* m_pEngine = nullptr;  // not owned
  D3dDeviceLink m_d3d;          // the engine's device and context
  int m_hr = 0;                 // the last Direct3D result
};

class CMOutputMerg00Shade : public CMOutputMerg {
 public:
  // Makes the 32-byte buffer from the record (the previous one released). The result code.
  int cbOsColorSrcShadMake();
  // Binds the buffer to slot 3 of the pixel and the vertex stage. The stored result code.
  int cbOsColorSrcShadRendSet();
  // Copies the record into the buffer and, when `bind`, binds it. The stored result code.
  int cbOsColorSrcShadUpdate(int bind);
};
