// The benchmark scene and the engine path that draws it.
#include "Engine3dScene.h"

#include "render3d/d3d_11/MMaterial.h"
#include "render3d/d3d_11/MShader.h"

#include <cmath>
#include <cstring>
#include <memory>

using namespace DirectX;

namespace engine3dbench {

namespace {

// Builds a lit sphere as plain data, turns it into Direct3D objects and draws it. sphereTriangles
// and shadeRecords fill memory, makeEngineScene uploads both, and then for each frame turnWorld
// rewrites the matrices that engineDraw uploads and draws with. makeEngineTarget leaves its
// target, viewport and fixed states bound on the context. engineDraw sets none of these, so the
// target has to be made before the first draw and cleared before each frame.
constexpr float kPi = 3.14159265358979f;

// Stores to XMFLOAT4X4, the plain sixteen-float form the constant-buffer records hold; XMMATRIX is
// the form for calculation.
XMFLOAT4X4 transposed(FXMMATRIX m) {
  XMFLOAT4X4 out;
  XMStoreFloat4x4(&out, XMMatrixTranspose(m));
  return out;
}

}  // namespace

// Walks the rings from pole to pole and emits two triangles per quad without sharing vertices.
// With 8 segments there are 4 rings and 4 * 8 * 6 = 192 vertices, which is exactly what is
// reserved.
std::vector<VertexPNC> sphereTriangles(int segments) {
  const int rings = segments / 2;
  // Ring 0 is the pole at y = 1 and ring `rings` the one at y = -1. On a unit sphere the position
  // is also the normal, with w 1 for the point and 0 for the direction. Colour maps -1..1 to 0..1,
  // so the top pole gets green 1.
  auto at = [&](int ring, int step) {
    const float theta = kPi * float(ring) / float(rings);
    const float phi = 2.0f * kPi * float(step) / float(segments);
    const float x = std::sin(theta) * std::cos(phi), y = std::cos(theta), z = std::sin(theta) * std::sin(phi);
    return VertexPNC{{x, y, z, 1}, {x, y, z, 0}, {0.5f + 0.5f * x, 0.5f + 0.5f * y, 0.5f + 0.5f * z, 1}};
  };
  std::vector<VertexPNC> out;
  out.reserve(size_t(rings) * segments * 6);
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const VertexPNC a = at(r, s), b = at(r, s + 1), c = at(r + 1, s), d = at(r + 1, s + 1);
      // The two triangles share the edge b-c. In the first ring a and b coincide, in the last c
      // and d do, which gives the triangles without area at the poles.
      out.insert(out.end(), {a, b, c, b, d, c});
    }
  }
  return out;
}

// Overwrites the matrices in place, so it can be called each frame on the same record. At angle 0
// the world matrix is the identity.
void turnWorld(MeWorldViewProj4CB& wvp, float angle, float aspect) {
  const XMMATRIX world = XMMatrixRotationY(angle);
  const XMMATRIX view = XMMatrixLookAtLH(XMVectorSet(0, 0, -3.2f, 1), XMVectorSet(0, 0, 0, 1), XMVectorSet(0, 1, 0, 0));
  const XMMATRIX project = XMMatrixPerspectiveFovLH(kPi / 4, aspect, 0.1f, 10.0f);
  // Row vectors are multiplied from the left, so the order is world, then view, then projection;
  // swapping them changes the picture.
  const XMMATRIX all = XMMatrixMultiply(XMMatrixMultiply(world, view), project);
  wvp.mWorld = transposed(world);
  wvp.mView = transposed(view);
  wvp.mProject = transposed(project);
  wvp.mWorldViewProj = transposed(all);
  // The two transposes cancel: the floats stored are the plain inverse of the whole product, which
  // the shader's transposed reading turns into the inverse transpose.
  wvp.mInvTrnsWorldviewProj = transposed(XMMatrixTranspose(XMMatrixInverse(nullptr, all)));
  // A rotation is its own inverse transpose.
  wvp.mObjSRTworld = wvp.mObjInversTranspSRTworld = wvp.mWorld;
  // The object has no transform of its own, so its combined matrix equals the world one and has to
  // change along with it.
  wvp.mObjSRTworldViewProject = wvp.mWorldViewProj;
}

ShadeRecords shadeRecords(float aspect) {
  ShadeRecords r{};
  // init comes first so that the matrices turnWorld writes are the ones that remain.
  r.wvp.init();
  turnWorld(r.wvp, 0, aspect);

  CMMaterial material;
  material.initMaterialDAS(0.7f, 0.7f, 0.7f);
  r.material = material.m_mat;

  CMLight2Set light;
  for (int i = 0; i < 8; ++i) {
    // Around the eye's side of the sphere, shining towards its centre; odd ones are points.
    const float a = 2.0f * kPi * float(i) / 8.0f;
    const float x = 2.5f * std::cos(a), y = 2.5f * std::sin(a), z = -2.5f;
    // The direction is the negated position, which points at the origin, the sphere's centre.
    // Light 2, for example, has a = pi/2, so it sits at about (0, 2.5, -2.5) and shines along (0,
    // -2.5, 2.5).
    light.setLightProx(i, i % 2, x, y, z, -x, -y, -z);
  }
  light.m_light.shadeType = 2;
  // The same point as the eye in turnWorld; move both together, or the lighting is worked out for
  // another viewpoint.
  light.m_light.eyePosition = {0, 0, -3.2f, 1};
  r.light = light.m_light;

  r.colourSources.nUseColorVtx = 1;
  r.colourSources.nColorSrcDiffuse = 1;
  r.colourSources.nColorSrcAmbient = 1;
  return r;
}

// Creates everything before binding anything, so a failure returns with the context's bindings
// untouched. Calling it again with the same target releases the old objects as the new ones are
// made.
std::string makeEngineTarget(const D3dDeviceLink& link, UINT width, UINT height, EngineTarget& t) {
  ID3D11Device* device = link.device;
  D3D11_TEXTURE2D_DESC td{width, height, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                          D3D11_BIND_RENDER_TARGET, 0, 0};
  if (device->CreateTexture2D(&td, nullptr, t.colour.ReleaseAndGetAddressOf()) != S_OK ||
      device->CreateRenderTargetView(t.colour.Get(), nullptr, t.rtv.ReleaseAndGetAddressOf()) != S_OK)
    return "no colour target";
  // Reusing the description keeps size and sample count equal to the colour target's, which
  // Direct3D 11 requires of views bound together.
  td.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
  td.BindFlags = D3D11_BIND_DEPTH_STENCIL;
  if (device->CreateTexture2D(&td, nullptr, t.depth.ReleaseAndGetAddressOf()) != S_OK ||
      device->CreateDepthStencilView(t.depth.Get(), nullptr, t.dsv.ReleaseAndGetAddressOf()) != S_OK)
    return "no depth target";
  // With culling off, the winding of the sphere's triangles does not matter.
  const D3D11_RASTERIZER_DESC rd{D3D11_FILL_SOLID, D3D11_CULL_NONE, FALSE, 0, 0, 0, TRUE, FALSE, FALSE, FALSE};
  // Zeroed fields leave the stencil test disabled, which is why the clear touches depth alone.
  D3D11_DEPTH_STENCIL_DESC ds{};
  ds.DepthEnable = TRUE;
  ds.DepthWriteMask = D3D11_DEPTH_WRITE_MASK_ALL;
  ds.DepthFunc = D3D11_COMPARISON_LESS;
  if (device->CreateRasterizerState(&rd, t.rasterizer.ReleaseAndGetAddressOf()) != S_OK ||
      device->CreateDepthStencilState(&ds, t.depthState.ReleaseAndGetAddressOf()) != S_OK)
    return "no rasterizer or depth state";
  ID3D11DeviceContext* context = link.context;
  context->OMSetRenderTargets(1, t.rtv.GetAddressOf(), t.dsv.Get());
  const D3D11_VIEWPORT vp{0, 0, float(width), float(height), 0, 1};
  context->RSSetViewports(1, &vp);
  context->RSSetState(t.rasterizer.Get());
  context->OMSetDepthStencilState(t.depthState.Get(), 0);
  return {};
}

// Depth goes back to 1, the far end of the range. Without this, the LESS test would compare a new
// frame with the depths of the last one and drop pixels at equal or greater depth.
void clearEngineTarget(const D3dDeviceLink& link, const EngineTarget& t) {
  const float black[4] = {0, 0, 0, 1};
  link.context->ClearRenderTargetView(t.rtv.Get(), black);
  link.context->ClearDepthStencilView(t.dsv.Get(), D3D11_CLEAR_DEPTH, 1.0f, 0);
}

// Stops at the first failure, leaving the objects made so far in `scene`; draw only after an empty
// result.
std::string makeEngineScene(const D3dDeviceLink& link, const std::vector<VertexPNC>& vertices,
                            const ShadeRecords& records, EngineScene& scene) {
  scene.link = link;
  ID3D11Device* device = link.device;
  size_t vsSize = 0, psSize = 0;
  const void* vsCode = CMShader::getVtxShadByteCodeSz(kPair, vsSize);
  const void* psCode = CMShader::getPxlShadByteCodeSz(kPair, psSize);
  if (device->CreateVertexShader(vsCode, vsSize, nullptr, scene.vertexShader.ReleaseAndGetAddressOf()) != S_OK ||
      device->CreatePixelShader(psCode, psSize, nullptr, scene.pixelShader.ReleaseAndGetAddressOf()) != S_OK)
    return std::string("the shader pair does not build: ") + device->GetShaderLog();
  unsigned count = 0;
  // The unique_ptr takes over the returned array and frees it on every return path. The layout is
  // created against the vertex shader's byte code, so that code is needed here as well.
  std::unique_ptr<D3D11_INPUT_ELEMENT_DESC[]> elements(CMShader::getD3d11InpElmLayout(kPair, count));
  if (device->CreateInputLayout(elements.get(), count, vsCode, vsSize, scene.layout.ReleaseAndGetAddressOf()) != S_OK)
    return "no input layout";
  // 64 segments give 64 * 32 * 6 = 12288 vertices, or 589824 bytes at 48 each.
  const D3D11_BUFFER_DESC bd{UINT(vertices.size() * sizeof(VertexPNC)), D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER,
                             0, 0, 0};
  const D3D11_SUBRESOURCE_DATA data{vertices.data(), 0, 0};
  if (device->CreateBuffer(&bd, &data, scene.vertexBuffer.ReleaseAndGetAddressOf()) != S_OK)
    return "no vertex buffer";
  scene.vertexCount = UINT(vertices.size());
  // The position in this table is the constant-buffer slot, so the order has to stay b0 to b3. The
  // pointers lead into `records` and are used only during this call.
  const std::pair<UINT, const void*> blocks[4] = {{UINT(sizeof records.wvp), &records.wvp},
                                                  {UINT(sizeof records.material), &records.material},
                                                  {UINT(sizeof records.light), &records.light},
                                                  {UINT(sizeof records.colourSources), &records.colourSources}};
  for (int slot = 0; slot < 4; ++slot)
    if (constbuf4shade::make(link, blocks[slot].first, blocks[slot].second, scene.constBufs[slot]) != S_OK)
      return "no constant buffer b" + std::to_string(slot);
  return {};
}

void engineDraw(EngineScene& scene, const MeWorldViewProj4CB& wvp) {
  ID3D11DeviceContext* context = scene.link.context;
  const UINT stride = sizeof(VertexPNC), offset = 0;
  context->IASetInputLayout(scene.layout.Get());
  context->IASetVertexBuffers(0, 1, scene.vertexBuffer.GetAddressOf(), &stride, &offset);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  context->VSSetShader(scene.vertexShader.Get(), nullptr, 0);
  context->PSSetShader(scene.pixelShader.Get(), nullptr, 0);
  // Slot 0 alone is refreshed per frame; the other three keep what makeEngineScene uploaded. The
  // update has to come before the draw that reads it.
  constbuf4shade::update(scene.link, scene.constBufs[0].Get(), &wvp);
  for (UINT slot = 0; slot < 4; ++slot) constbuf4shade::bind(scene.link, slot, scene.constBufs[slot].Get());
  context->Draw(scene.vertexCount, 0);
}

}  // namespace engine3dbench
