// The CPU image behind GDI drawing on a texture. The layer's textures keep rows bottom-up (the
// order of a DIB, as GL stores them) while the image is top-down, so rows are reversed on the
// way in and out.
#include "stimulus/d3d/D3DGdiSurface.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/detail/GdiImpl.h"

#include <cstring>

std::shared_ptr<CD3DGdiSurface> CD3DGdiSurface::forTexture(ID3D11Texture2D* texture, HRESULT* result) {
  HRESULT hr = E_INVALIDARG;
  std::shared_ptr<CD3DGdiSurface> s;
  if (texture) {
    D3D11_TEXTURE2D_DESC d{};
    texture->GetDesc(&d);
    ComPtr<ID3D11Device> device;
    texture->GetDevice(device.GetAddressOf());
    hr = DXGI_ERROR_INVALID_CALL;
    if (device && d.Format == DXGI_FORMAT_B8G8R8A8_UNORM && d.Usage == D3D11_USAGE_DEFAULT && d.Width > 0 &&
        d.Height > 0) {
      ComPtr<ID3D11DeviceContext> context;
      device->GetImmediateContext(context.GetAddressOf());
      if (context) {
        s.reset(new CD3DGdiSurface(ComPtr<ID3D11Texture2D>(texture), context, d.Width, d.Height));
        hr = S_OK;
      }
    }
  }
  if (result) *result = hr;
  return s;
}

CD3DGdiSurface::CD3DGdiSurface(ComPtr<ID3D11Texture2D> texture, ComPtr<ID3D11DeviceContext> context, UINT width,
                               UINT height)
    : m_texture(std::move(texture)), m_context(std::move(context)), m_width(width), m_height(height) {}

CD3DGdiSurface::~CD3DGdiSurface() {
  if (m_dc) m_dc->DeleteDC();
}

void CD3DGdiSurface::noteFill(COLORREF colour) {
  m_state = State::Fill;
  m_fill = colour & 0xFFFFFF;
}

HRESULT CD3DGdiSurface::GetDC(BOOL discard, HDC* hdc) {
  if (hdc) *hdc = nullptr;
  if (!hdc) return E_INVALIDARG;
  if (m_dc) return DXGI_ERROR_INVALID_CALL;
  if (!m_bitmap) {
    auto bitmap = std::make_unique<CBitmap>();
    if (!bitmap->CreateBitmap(int(m_width), int(m_height), 1, 32, nullptr)) return E_OUTOFMEMORY;
    m_bitmap = std::move(bitmap);
  }
  if (!discard) {
    if (m_state == State::Stale) {
      const HRESULT hr = readBack();
      if (FAILED(hr)) return hr;
    } else if (m_state == State::Fill) {
      afxui::detail::BitmapAccess::data(*m_bitmap)->image.fill(afxui::detail::qrgbOf(m_fill));
    }
    m_state = State::Valid;
  }
  auto dc = std::make_unique<CDC>();
  if (!dc->CreateCompatibleDC(nullptr) || !dc->SelectObject(m_bitmap.get())) return E_FAIL;
  m_dc = std::move(dc);
  *hdc = m_dc->GetSafeHdc();
  return S_OK;
}

HRESULT CD3DGdiSurface::ReleaseDC() {
  if (!m_dc) return DXGI_ERROR_INVALID_CALL;
  m_dc->DeleteDC();
  m_dc.reset();
  return upload();
}

HRESULT CD3DGdiSurface::readBack() {
  if (!m_staging) {
    const D3D11_TEXTURE2D_DESC d{m_width, m_height, 1, 1, DXGI_FORMAT_B8G8R8A8_UNORM, {1, 0}, D3D11_USAGE_STAGING,
                                 0, D3D11_CPU_ACCESS_READ, 0};
    ComPtr<ID3D11Device> device;
    m_texture->GetDevice(device.GetAddressOf());
    if (!device) return DXGI_ERROR_DEVICE_REMOVED;
    const HRESULT hr = device->CreateTexture2D(&d, nullptr, m_staging.GetAddressOf());
    if (FAILED(hr)) return hr;
  }
  m_context->CopyResource(m_staging.Get(), m_texture.Get());
  D3D11_MAPPED_SUBRESOURCE mapped{};
  const HRESULT hr = m_context->Map(m_staging.Get(), 0, D3D11_MAP_READ, 0, &mapped);
  if (FAILED(hr)) return hr;
  QImage& image = afxui::detail::BitmapAccess::data(*m_bitmap)->image;
  const size_t rowBytes = size_t(m_width) * 4;
  const auto* src = static_cast<const uint8_t*>(mapped.pData);
  for (UINT y = 0; y < m_height; ++y)
    std::memcpy(image.scanLine(int(m_height - 1 - y)), src + size_t(y) * mapped.RowPitch, rowBytes);
  m_context->Unmap(m_staging.Get(), 0);
  return S_OK;
}

HRESULT CD3DGdiSurface::upload() {
  const QImage& image = afxui::detail::BitmapAccess::data(*m_bitmap)->image;
  const size_t rowBytes = size_t(m_width) * 4;
  m_rows.resize(rowBytes * m_height);
  for (UINT y = 0; y < m_height; ++y)
    std::memcpy(m_rows.data() + size_t(m_height - 1 - y) * rowBytes, image.constScanLine(int(y)), rowBytes);
  m_context->UpdateSubresource(m_texture.Get(), 0, nullptr, m_rows.data(), UINT(rowBytes), 0);
  m_state = State::Valid;
  return S_OK;
}
