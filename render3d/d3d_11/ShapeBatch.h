// CShapeBatch: gathers the draws of many shapes of a frame and draws them with few calls. Each
// shape drawn while gathering becomes an instance record (its matrices and material as its own
// draw would upload them); at the flush every mesh is drawn once per block of 60 instances with
// pair 4's batched stages, which light a copy exactly as the shape's own draw lights it.
//
// What differs from drawing one by one is only the order between meshes (all copies of one mesh,
// then the next), which the depth test makes invisible for opaque solids.
#pragma once

#include "d3d11gl/D3D11.h"
#include "render3d/d3d_11/MeInstance4CB.h"

#include <vector>

class CM3Dqv;
class CShapeT;

class CShapeBatch {
 public:
  CShapeBatch() = default;
  CShapeBatch(const CShapeBatch&) = delete;
  CShapeBatch& operator=(const CShapeBatch&) = delete;
  ~CShapeBatch();

  // Starts gathering on the engine (the draws of an earlier, unflushed gathering are dropped).
  void begin(CM3Dqv* engine);
  bool gathering() const { return m_engine != nullptr; }
  // The shape's draw as it stands (its matrices and material now) taken as an instance; false
  // when it is not gathering or the shape cannot be batched, so that the caller draws it itself.
  bool take(CShapeT& shape);
  // Draws everything taken, in the order the meshes were first taken, and stops gathering. The
  // shapes are left with the pipeline state and buffers their last own draw would have left.
  // The number of draw calls made.
  int flush();
  // Drops the device objects (remade on the next flush).
  void release();

 private:
  struct Group {
    CShapeT* shape = nullptr;
    ComPtr<ID3D11Buffer> vertices, indices;
    UINT indexCount = 0;
    std::vector<MeInstance4CB> items;
  };
  bool ready(ID3D11Device* device, ID3D11DeviceContext* context);
  // One more block buffer; false when the device refuses it.
  bool addBlock(ID3D11Device* device);

  CM3Dqv* m_engine = nullptr;
  std::vector<Group> m_groups;
  std::vector<CShapeT*> m_shapes;  // the shapes taken, each once, in the order of their last draw
  ID3D11Device* m_device = nullptr;  // the device the objects below were made on; not owned
  ComPtr<ID3D11VertexShader> m_vertexShader;
  ComPtr<ID3D11PixelShader> m_pixelShader;
  ComPtr<ID3D11InputLayout> m_layout;
  std::vector<ComPtr<ID3D11Buffer>> m_blocks;  // one per block of a flush, kept for the next
};
