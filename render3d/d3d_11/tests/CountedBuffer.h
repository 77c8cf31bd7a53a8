// A stand-in constant buffer for tests that only follow references: it counts them, and
// counts its release into *released when the last one goes (it is not deleted, so it can
// live on the stack).
#pragma once

#include "d3d11gl/D3D11.h"

struct CountedBuffer final : ID3D11Buffer {
  explicit CountedBuffer(int* released = nullptr) : m_released(released) {}

  HRESULT QueryInterface(REFIID, void** out) override {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    if (--m_refs == 0 && m_released) ++*m_released;
    return m_refs;
  }
  void GetDevice(ID3D11Device** device) override {
    if (device) *device = nullptr;
  }
  void GetDesc(D3D11_BUFFER_DESC* desc) override {
    if (desc) *desc = D3D11_BUFFER_DESC{};
  }

  ULONG m_refs = 0;  // references held by ComPtrs
  int* m_released;
};
