// The output-merger and vertex-colour settings of a view: where the shaders take each material
// colour from (the 32-byte CB4COLORSRC_OUTMERGE block that pairs 1, 2, 3 and 5 read at b3, and
// its buffer), the blend, depth-stencil, rasterizer and sampler states, and the "MCOLORVTX"
// archive. Layers, base first: CMOutputMerg <- 00Shade <- 01Setting <- 02Blend <- 03Depth <-
// 04Stencil <- 05Rasterizer <- 06Sampler <- 09File <- CMOutputMergqv.
#pragma once

#include "d3d11gl/D3D11.h"
#include "render3d/d3d_11/ConstBuf4Shade.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

class CM3Dqv;
class CWnd;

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

class CArchive;

// Copies share the buffer and the states (a reference added to each).
class CMOutputMerg {
 public:
  ComPtr<ID3D11Buffer> m_pCbColorSrc;
  CB4COLORSRC_OUTMERGE m_colorSrc{};
  CM3Dqv* m_pEngine = nullptr;  // not owned
  D3dDeviceLink m_d3d;          // the engine's device and context
  int m_hr = 0;                 // the last Direct3D result
  int m_nVtxColor1SrcMode = 14;  // the last mode given to setVertexColor1SrcMode
  int m_nVtxColor2SrcMode = 14;  // the last mode given to setVertexColor2SrcMode
  int m_nBackupCount = 0;        // how many times backupRndState ran
  CB4COLORSRC_OUTMERGE m_colorSrcBackup{};
  int m_nVtxColor1SrcModeBackup = 14;
  int m_nVtxColor2SrcModeBackup = 14;
  // Declared in the reverse of their release order: the sampler goes first, the buffer last.
  ComPtr<ID3D11BlendState> m_pBlendState;
  D3D11_BLEND_DESC m_blendDesc{};
  ComPtr<ID3D11DepthStencilState> m_pDepthStencilState;
  D3D11_DEPTH_STENCIL_DESC m_depthStencilDesc{};
  ComPtr<ID3D11RasterizerState> m_pRasterizerState;
  D3D11_RASTERIZER_DESC m_rasterizerDesc{};
  ComPtr<ID3D11SamplerState> m_pSamplerState;
  D3D11_SAMPLER_DESC m_samplerDesc{};
};

class CMOutputMerg00Shade : public CMOutputMerg {
 public:
  CMOutputMerg00Shade() = default;
  CMOutputMerg00Shade(const CMOutputMerg00Shade&) = default;
  CMOutputMerg00Shade& operator=(const CMOutputMerg00Shade&) = default;
  virtual ~CMOutputMerg00Shade() = default;

  // Makes the 32-byte buffer from the record (the previous one released). The result code.
  int cbOsColorSrcShadMake();
  // Binds the buffer to slot 3 of the pixel and the vertex stage. The stored result code.
  int cbOsColorSrcShadRendSet();
  // Copies the record into the buffer and, when `bind`, binds it. The stored result code.
  int cbOsColorSrcShadUpdate(int bind);
};

// The colour-source choices. Applying (when `make` is non-zero) makes a new buffer from the
// record, fills it and binds it to slot 3 of the pixel and the vertex stage. All return 1.
class CMOutputMerg01Setting : public CMOutputMerg00Shade {
 public:
  // Record and backup record {use 1, diffuse 1, specular 2, ambient 0, emissive 0, 0, 0, 0}.
  CMOutputMerg01Setting();

  // {1, 1, 2, 0, 0} into the record (unused ints kept), the record into the backup and mode 2
  // into its backup. Nothing goes to the GPU.
  int setV1dfsV2spcMambEms();
  // Every colour from the material; both modes -1.
  int setMat2disableVtxColor(int make);
  // Sources for a vertex format with `colours` (0 none, 1 colour 1, 2 colour 2, 3 both; other
  // values change nothing): standard surfaces, MRI cut edges, multi-volume source images.
  int setVtxcolor4FVFstd(unsigned long colours, int make);
  int setVtxcolor4FVFmri1(unsigned long colours, int make);
  int setVtxcolor4FVFmri2(unsigned long colours, int make);
  // The components `mode` (0 to 14) names take vertex colour 1 (2), the others the material;
  // nUseColorVtx 1 and the mode stored. A mode outside 0 to 14 keeps the sources.
  int setVertexColor1SrcMode(int mode, int make);
  int setVertexColor2SrcMode(int mode, int make);
  // Saves (count + 1) and restores the record and both modes; the device is not used and the
  // GPU is not touched.
  int backupRndState(ID3D11Device* device);
  int backupRndStateReturn(ID3D11Device* device);

 private:
  int setSrcMode(int mode, int source, int make);
  int apply(int make);
};

class CMOutputMerg02Blend : public CMOutputMerg01Setting {
 public:
  // Alpha blending (source alpha over inverse source alpha, alpha zeroed) on all eight targets;
  // with a device, made into a new blend state that is set with all samples. Returns 0.
  int test();
};

class CMOutputMerg03Depth : public CMOutputMerg02Blend {};
class CMOutputMerg04Stencil : public CMOutputMerg03Depth {};
class CMOutputMerg05Rasterizer : public CMOutputMerg04Stencil {};
class CMOutputMerg06Sampler : public CMOutputMerg05Rasterizer {};

class CMOutputMerg09File : public CMOutputMerg06Sampler {
 public:
  // "MCOLORVTX": stores version 20211216 (21 ints); loads it or 20160823. Loading does not
  // reach the GPU. 1, or 0 after a message on a wrong tag or version.
  int serialize(CArchive& ar);
};

// Adds the modeless vertex-colour dialog, made on first use and kept; a copy starts without
// one. Assignment copies only the choice: the record, the modes and their backups; buffer,
// engine, result, states and dialog stay.
class CMOutputMergqv : public CMOutputMerg09File {
 public:
  CMOutputMergqv();
  CMOutputMergqv(const CMOutputMergqv& other);
  CMOutputMergqv& operator=(const CMOutputMergqv& other);
  ~CMOutputMergqv() override;

  // Shows the dialog on the colour-source record, repainting `window`, refreshed from the record
  // with its label naming the `count` colours per vertex of the drawn buffer, in front. 0.
  int setupMColor4Vtx(CWnd* window, unsigned long count);

  std::unique_ptr<CWnd> m_pDlgColor4Vtx;
};
