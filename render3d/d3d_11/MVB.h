// The general vertex-buffer renderer CMVB ... CMVBqv: a CPU block of vertices of one shader
// index that the caller fills, the Direct3D vertex buffer, shaders and input layout made from
// it, and their drawing as a triangle list; and CMVPointqv, the holder of a point primitive.
//
// A caller makes the block (initBuf4triangVtx with the number of vertices it has counted),
// writes the vertices, sets m_nVtxUsed, binds the light, material and colour sources of its
// engine, and calls makeContent and rend. After changing the vertices it calls makeContent
// (or checkCreatSetVtxBuf) again.
#pragma once

#include "d3d11gl/ComPtr.h"
#include "d3d11gl/D3D11.h"
#include "render3d/d3d_11/MeMaterial4CB.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CM3Dqv;
class CWnd;

// The vertex-stage helpers the vertex buffers and the meshes share.
namespace vtxshade {

// The engine's device and immediate context; null without an engine.
ID3D11Device* deviceOf(const CM3Dqv* engine);
ID3D11DeviceContext* contextOf(const CM3Dqv* engine);

// The vertex stage of shader index `type` (empty byte code outside 0..5) into `shader`, set on
// the context when `set`; then the input layout of the index against it into `layout`, set
// when `set`. The old objects are released first. The first failing creation's code, else 0.
HRESULT createVtxShadLayout(ID3D11Device* device, ID3D11DeviceContext* context, int type, int set,
                            ComPtr<ID3D11VertexShader>& shader, ComPtr<ID3D11InputLayout>& layout);
// The pixel stage of the index into `shader` (the old one released), set when `set`.
HRESULT createPxlShad(ID3D11Device* device, ID3D11DeviceContext* context, int type, int set,
                      ComPtr<ID3D11PixelShader>& shader);
// A DEFAULT buffer of `bytes` bytes with `bind` flags, no CPU access, from `data`, into
// `buffer` (the old one released; E_POINTER without a device).
HRESULT createBuffer(ID3D11Device* device, UINT bytes, UINT bind, const void* data, ComPtr<ID3D11Buffer>& buffer,
                     D3D11_BUFFER_DESC* desc = nullptr);
// `buffer` on input slot 0 with `stride` and offset 0.
void setVtxBuf(ID3D11DeviceContext* context, ID3D11Buffer* buffer, UINT stride);

}  // namespace vtxshade

// The CPU block. Copies own a copy of the block and share the Direct3D objects; a copy whose
// block cannot be had says "Makin buffer error!?" and holds no vertices.
class CMVB {
 public:
  CMVB() = default;
  CMVB(const CMVB& other);
  CMVB& operator=(const CMVB& other);
  ~CMVB();

  // A zero-filled block for `count` vertices of the current shader index. A block of the same
  // size is kept as it is. 0 for a count of 0 or less or an index without a stride; 0 after
  // "Makin buffer error!?" when the block cannot be had (also when its size overflows). 1.
  int initBuf4triangVtx(int64_t count);
  // initBuf4triangVtx(cells x vertices per cell); 0 for no cells.
  int initBuf4triangGrd(int64_t cells);
  // 32, 48, 48, 64 for the shader indices 0..3; 0 otherwise.
  int getMVBStride() const;
  void* getBuf4vtxData(int64_t& size) {
    size = m_nBufSize;
    return m_pBuf;
  }
  void* getBufPtr() { return m_pBuf; }
  int64_t getBufSize() const { return m_nBufSize; }
  // Frees the block; size and counts 0, the Direct3D objects kept. 1.
  int releaseMVB();

  void* m_pBuf = nullptr;  // malloc'd, owned
  int64_t m_nBufSize = 0;  // bytes
  int m_nVtxType = 1;      // the shader index
  int m_nStride = 0;       // bytes, set when the block is made
  int m_nReserved = 0;
  D3D11_BUFFER_DESC m_vtxBufDesc{};  // of the last vertex buffer made
  ComPtr<ID3D11Buffer> m_pVtxBuf;
  ComPtr<ID3D11Buffer> m_pReservedBuf;  // released with the object; nothing makes it
  ComPtr<ID3D11VertexShader> m_pVtxShader;
  ComPtr<ID3D11InputLayout> m_pInputLayout;
  ComPtr<ID3D11PixelShader> m_pPxlShader;
  int64_t m_nVtxCount = 0;    // vertices the block holds
  int64_t m_nVtxUsed = 0;     // vertices to upload and draw, set by the caller
  int64_t m_nVtxPerCell = 4;  // vertices per grid cell
  CM3Dqv* m_pM3D = nullptr;   // the engine it draws with; not owned
  int m_hr = 0;               // the last Direct3D result
};

// The Direct3D objects of the block, made on the engine's device.
class CMVB03Dx : public CMVB {
 public:
  CMVB03Dx() = default;
  CMVB03Dx(const CMVB03Dx&) = default;
  CMVB03Dx& operator=(const CMVB03Dx&) = default;
  virtual ~CMVB03Dx() = default;

  // The vertex stage and input layout of the shader index, set on the context when `set`. The
  // result code (E_POINTER without an engine device).
  int createVtxShadLayout(int set);
  int createPxlShad(int set);
  // A non-null `engine` becomes the stored one. A new vertex buffer of m_nVtxUsed vertices
  // from the block, bound to slot 0; 1. 0 after "No memory for creating vertex buffer" when it
  // cannot be made: no device, no vertices, or more vertices than the block holds.
  int checkCreatSetVtxBuf(CM3Dqv* engine);
  // The engine's world-view-projection buffer made (updated) without object transform, bound
  // to b0 when `bind`; its result. Without an engine: 1, nothing touched.
  int makeCnstBuf4Wvp(int bind);
  int updateCnstBuf4Wvp(int bind);
};

class CMVB06Rend : public CMVB03Dx {
 public:
  // The b0 buffer, shaders, input layout and vertex buffer. 0; only a failed vertex buffer is
  // reported (by its message).
  int makeContent();
  // Draws the uploaded vertices as a triangle list, making the content first when a shader or
  // the layout is missing; nothing is drawn while one is still missing or there is no vertex
  // buffer. Never more vertices than the buffer holds. 0.
  int rend();
};

// Adds the modeless setup dialog (resource 7002), made on first use and deleted with the
// object. A copy starts without a dialog; an assigned object keeps its own.
class CDlgVtxBufSetup;

class CMVBqv : public CMVB06Rend {
 public:
  CMVBqv();
  CMVBqv(const CMVBqv& other);
  CMVBqv& operator=(const CMVBqv& other);
  ~CMVBqv() override;

  // Shows the setup dialog for this buffer, refreshed and in front. 1.
  int showDlgVtxBufSetup(CWnd* parent);

  std::unique_ptr<CDlgVtxBufSetup> m_pDlgVtxBufSetup;
};

// A point primitive's holder. point01 gathers points (position, normal and the engine's current
// material at the call) into a list; flushPoints draws the whole list as one point-list vertex
// buffer lit with the engine's light, each material's points as one range in that material.
// Copies and assignments take the values, not the vertex buffer, shaders or gathered points.
class CMVPointqv {
 public:
  CMVPointqv() = default;
  CMVPointqv(const CMVPointqv& other);
  CMVPointqv& operator=(const CMVPointqv& other);
  virtual ~CMVPointqv() = default;

  // Releases the vertex buffer. 1.
  int realeasVtxBuf();
  int point00() { return 0; }
  int point01() { return 0; }
  int point02() { return 0; }
  // One point at (x, y, z) with normal (nx, ny, nz) in the current material of m_pM3D, kept
  // for the next flushPoints. 0 without an engine, else 1.
  int point01(float x, float y, float z, float nx, float ny, float nz);
  // Draws the gathered points on m_pM3D (point list, shader pair 1, vertex colours off, the
  // engine's light and camera), then empties the list; the engine's current material is the
  // same afterwards. 1 when points were drawn; 0 (the list emptied as well) without points,
  // engine or device, or when a shader or the buffer cannot be made.
  int flushPoints();
  // Empties the gathered list. 1.
  int clearPoints();
  int64_t getPointCount() const { return int64_t(m_points.size()); }

  int64_t m_nReserved64 = 0;
  int m_nReserved = 0;  // the point style (the volume material's point smoothing switch)
  float m_fPointSize = 3.0f;
  int m_nReserved1 = 0;
  int m_nReserved2 = 0;
  int m_nReserved3 = 1;
  int64_t m_nReserved64b = 0;
  ComPtr<ID3D11Buffer> m_pVtxBuf;  // owned
  CM3Dqv* m_pM3D = nullptr;  // the engine the points are drawn with; not owned

 private:
  // A gathered point: position, normal and the material's diffuse colour (the vertex record
  // of shader pair 1), and the index of its material in m_materials.
  struct Gathered {
    float vertex[12];
    uint32_t material;
  };
  // The material block's bytes, hashed and compared.
  struct MaterialBytes {
    size_t operator()(const MeMaterial4CB& m) const;
    bool operator()(const MeMaterial4CB& a, const MeMaterial4CB& b) const;
  };
  uint32_t materialIndex(const MeMaterial4CB& material);

  std::vector<Gathered> m_points;
  std::vector<MeMaterial4CB> m_materials;  // distinct materials of the gathered points
  std::unordered_map<MeMaterial4CB, uint32_t, MaterialBytes, MaterialBytes> m_materialIndex;
  uint32_t m_lastMaterial = 0;
  ComPtr<ID3D11VertexShader> m_pVtxShader;
  ComPtr<ID3D11InputLayout> m_pInputLayout;
  ComPtr<ID3D11PixelShader> m_pPxlShader;
  ID3D11Device* m_pShaderDevice = nullptr;  // the device the shaders were made on
};
