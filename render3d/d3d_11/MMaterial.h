// The material of a drawn object, CMaterialBscqv ... CMMaterialqv: the colour block the shaders
// get, the initialisers from colours, the mapping of a vertex colour onto it, the biomedical
// tissue presets, the red/green/blue presets and the "MMATERIALQV" archive record.
//
// Materials are values that views create and copy freely. A copy shares the GPU buffer, the
// engine and the parent window of its source; an assignment takes the values only. The dialogs
// stay with the material that opened them.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "d3d11gl/D3D11.h"
#include "dxmath/DirectXMath.h"
#include "dxmath/DirectXPackedVector.h"
#include "render3d/d3d_11/ConstBuf4Shade.h"
#include "render3d/d3d_11/MeMaterial4CB.h"

#include <memory>

class CArchive;
class CM3Dqv;
class CWnd;

// The material's constant buffer: a counted reference to the GPU object; copies share it, the
// last one releases it.
using MaterialConstBuf = ComPtr<ID3D11Buffer>;

class CMaterialBscqv {
 public:
  CMaterialBscqv() = default;
  CMaterialBscqv(const CMaterialBscqv&) = default;
  CMaterialBscqv& operator=(const CMaterialBscqv&) = default;
  virtual ~CMaterialBscqv() = default;

  MaterialConstBuf m_pConstBuf;
};

class CMMaterial : public CMaterialBscqv {
 public:
  // Bone colours, power 110, map-to-emissive on with factor 1, name "Tissue".
  CMMaterial();
  CMMaterial(const CMMaterial&) = default;
  // The values only (colour block, mapping record, the three ints and the name): the buffer,
  // the engine and its device, the parent window and the last result stay this material's, so
  // an upload after the assignment goes into its own buffer, not the source's.
  CMMaterial& operator=(const CMMaterial& other);
  ~CMMaterial() override = default;

  // The neutral grey: ambient 0.2, diffuse 0.8, no specular or emission, power 20. 1.
  int initMaterialDefault();
  // One value of initMaterialDefault each. 1.
  int setDefaultAmbient();
  int setDefaultDiffuse();
  int setDefaultSpecular();
  int setDefaultEmission();
  int setDefaultShininess();
  // The whole 80-byte block to zero. 1.
  int zeroMaterial();

  // Ambient, diffuse and specular (r, g, b, 1), no emission, the scalars after the power 0,
  // power 20. 1.
  int initMaterialDAS(float r, float g, float b);
  // Ambient and diffuse (r, g, b, 1), no specular or emission, otherwise as initMaterialDAS. 1.
  int initMaterialDA(float r, float g, float b);
  // initMaterialDAS from a Windows colour, each byte / 256. 1.
  int initMaterialColorDAS(const COLORREF& colour);
  // initMaterialDAS from a packed ARGB colour, each byte / 256. 1.
  int initMaterialD3DColorDAS(const DWORD& argb);
  // initMaterialDAS from x, y, z. 1.
  int initMaterialVrgbDAS(const DirectX::XMVECTORF32& rgb);
  // Ambient from the colour (bytes / 256, alpha 1), diffuse 0.8 grey, no specular or emission,
  // power 40. 1.
  int initMaterialD3DColorAmb(const DWORD& argb);
  int initMaterialVrgbAmb(const DirectX::XMVECTORF32& rgb);
  // Ambient, diffuse and specular (v[0], v[1], v[2], 1); nothing else changes. 1.
  int initMaterialDASv(const float* rgb);
  // The four colours unpacked as bytes / 255 and the power. 0.
  int initMaterialX(DirectX::PackedVector::XMCOLOR ambient, DirectX::PackedVector::XMCOLOR diffuse,
                    DirectX::PackedVector::XMCOLOR specular, DirectX::PackedVector::XMCOLOR emissive, float power);

  // Every field whose mapping switch is on becomes (factor r, factor g, factor b, a). 1.
  int mapFrgba2Material(float r, float g, float b, float a);
  // mapFrgba2Material of a packed ARGB colour, each byte / 256. 1.
  int mapD3DColor2Material(DWORD argb);
  int mapD3DColor2MaterialXmv(DirectX::FXMVECTOR rgba);

  // The preset colours and power of a tissue; types 1 to 10 also become the tissue type, others
  // get the neutral preset and keep the type. 1.
  int setMaterial2Tissue(int type);
  // "Raw", "Skin", ... "User Defined"; "Unknown" outside 0..11.
  static CString getBioMedTisName(int type);

  MeMaterial4CB m_mat{};
  MCOLOR2MATERIAL m_mapColor{};
  int m_nSpecular = 1;     // the specular switch
  int m_nReserved = 0;     // stored and copied; nothing here reads it
  int m_nTissueType = 0;
  CString m_strName;
  CWnd* m_pParentWnd = nullptr;  // parent of the material's dialogs
  CM3Dqv* m_pEngine = nullptr;   // the engine whose device makes the buffer; not owned
  D3dDeviceLink m_d3d;           // that engine's device and context, set with it
  int m_hr = 0;                  // the last Direct3D result
};

// The 80-byte MeMaterial buffer at b1.
class CMMaterial01Shade : public CMMaterial {
 public:
  CMMaterial01Shade() = default;
  CMMaterial01Shade(const CMMaterial01Shade&) = default;
  CMMaterial01Shade& operator=(const CMMaterial01Shade&) = default;
  ~CMMaterial01Shade() override = default;

  // Makes the buffer from the colour block (the previous one released); stores and returns the
  // result code (E_POINTER without a device, the buffer then empty).
  int ConstBufPxlShadMake();
  // Binds the buffer to slot 1 of the pixel, then the vertex stage. 0.
  int constBufPxlShadRenderSet();
  // Sets bUseTexture, copies the block into the buffer and, when `bind`, binds it. 0.
  int constBufPxlShadUpdate(int useTexture, int bind);
};

class CMMaterial02Set : public CMMaterial01Shade {
 public:
  CMMaterial02Set() = default;
  CMMaterial02Set(const CMMaterial02Set&) = default;
  CMMaterial02Set& operator=(const CMMaterial02Set&) = default;
  ~CMMaterial02Set() override = default;

  // Pure red, green or blue with a dim emission of the same hue (blue's is 0.5), the given power
  // and no texture; the colour-enhance mode stays. Only the CPU block changes. 0.
  int setRed(float power);
  int setGreen(float power);
  int setBlue(float power);
};

// Holds the material's six modeless dialogs (four colour dialogs, the material setup and the
// colour-to-material dialog), made when first opened and deleted with the material. A copy
// starts without dialogs; an assigned material keeps its own.
class CMMaterial3setup : public CMMaterial02Set {
 public:
  CMMaterial3setup();
  CMMaterial3setup(const CMMaterial3setup& other);
  CMMaterial3setup& operator=(const CMMaterial3setup& other);
  ~CMMaterial3setup() override;

  // Each shows its modeless dialog (made on first use, without an owner, and kept) on this
  // material, refreshed and in front; a given window becomes the parent window, which the
  // dialogs repaint. 1.
  // The colour editors on Ambient, Diffuse, Specular and Emissive.
  int setMaterialAmbient(CWnd* parent = nullptr);
  int setMaterialDiffuse(CWnd* parent = nullptr);
  int setMaterialSpecular(CWnd* parent = nullptr);
  int setMaterialEmission(CWnd* parent = nullptr);
  // The material editor on the whole material.
  int setUpMaterial(CWnd* parent = nullptr);
  // The colour-to-material mapping editor on m_mapColor.
  int setupMColor2Material(CWnd* parent = nullptr);

  std::unique_ptr<CWnd> m_pDlgAmbient;
  std::unique_ptr<CWnd> m_pDlgDiffuse;
  std::unique_ptr<CWnd> m_pDlgSpecular;
  std::unique_ptr<CWnd> m_pDlgEmissive;
  std::unique_ptr<CWnd> m_pDlgMaterialSetup;
  std::unique_ptr<CWnd> m_pDlgColor2Material;

 private:
  int setMaterialColour(std::unique_ptr<CWnd>& dialog, DirectX::XMFLOAT4& colour, const char* title, CWnd* parent);
};

class CMMaterial9File : public CMMaterial3setup {
 public:
  CMMaterial9File() = default;
  CMMaterial9File(const CMMaterial9File&) = default;
  CMMaterial9File& operator=(const CMMaterial9File&) = default;
  ~CMMaterial9File() override = default;

  // Stores or loads the "MMATERIALQV" record. Storing writes version 20130329: the power, the
  // mapping record, the three ints and the name (no colours), then flushes. Loading accepts
  // 20130329 and 20100828 (an empty record); the colours of tissues 1 to 10 are derived again
  // from the tissue type, so a stored bone loads as bone. A wrong tag or version shows a
  // message and gives 0 without change; a cut record throws CArchiveException, also without
  // change. 1 otherwise.
  int serialize(CArchive& ar);
};

class CMMaterialqv : public CMMaterial9File {
 public:
  CMMaterialqv() = default;
  CMMaterialqv(const CMMaterialqv&) = default;
  CMMaterialqv& operator=(const CMMaterialqv&) = default;
  ~CMMaterialqv() override = default;

  int test() { return 0; }
};
