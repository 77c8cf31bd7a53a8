// The light set's constant buffer at b2, the pair-1 pixel stage and the block layout read by
// introspection.
#include "render3d/d3d_11/MLight.h"

#include "render3d/d3d_11/MShader.h"

#include <cstring>

namespace {
constexpr UINT kSlot = 2;
}

int CMLight0Shade::constBufPxlShadMake() {
  m_hr = constbuf4shade::make(m_d3d, sizeof(MeLIGHT), &m_light, m_pConstBuf);
  return m_hr;
}

int CMLight0Shade::constBufPxlShadRendSet() {
  constbuf4shade::bind(m_d3d, kSlot, m_pConstBuf.Get());
  return m_hr;
}

int CMLight0Shade::constBufPxlShadUpdate() {
  constbuf4shade::update(m_d3d, m_pConstBuf.Get(), &m_light);
  return constBufPxlShadRendSet();
}

int CMLight0Shade::constBufPxlShadUpdateMap() {
  if (!m_d3d.context || !m_pConstBuf) return 1;
  D3D11_MAPPED_SUBRESOURCE mapped{};
  const HRESULT hr = m_d3d.context->Map(m_pConstBuf.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped);
  if (FAILED(hr)) {
    m_hr = hr;
    return 1;
  }
  std::memcpy(mapped.pData, &m_light, sizeof(MeLIGHT));
  m_d3d.context->Unmap(m_pConstBuf.Get(), 0);
  return constBufPxlShadRendSet();
}

int CMLight0Shade::link2shade(int bind) {
  if (!m_d3d.device) return 1;
  size_t size = 0;
  const void* code = CMShader::getPxlShadByteCodeSz(1, size);
  m_pPxlShadLinked = nullptr;
  const HRESULT hr = m_d3d.device->CreatePixelShader(code, size, nullptr, m_pPxlShadLinked.GetAddressOf());
  if (FAILED(hr)) {
    m_hr = hr;
    return 1;
  }
  if (bind && m_d3d.context) m_d3d.context->PSSetShader(m_pPxlShadLinked.Get(), nullptr, 0);
  return 0;
}

int CMLight0Shade::reflect2Shade(int) {
  m_nReflectSize = 0;
  m_reflectMembers.clear();
  if (!m_d3d.device) return 1;
  size_t size = 0;
  const void* code = CMShader::getVtxShadByteCodeSz(1, size);
  D3D11GL_UNIFORM_BLOCK block;
  const HRESULT hr = D3D11GLReflectUniformBlock(m_d3d.device, code, size, false, "MeWorldViewProj", &block);
  if (FAILED(hr)) {
    m_hr = hr;
    return 1;
  }
  m_nReflectSize = block.size;
  for (UINT i = 0; i < block.memberCount; ++i) m_reflectMembers.emplace_back(block.members[i].name, block.members[i].offset);
  return 0;
}
