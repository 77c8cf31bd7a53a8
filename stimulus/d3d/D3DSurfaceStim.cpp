// Off-screen surfaces: a texture, its GDI surface while drawn on, and the solid-colour form.
#include "stimulus/d3d/D3DSurfaceStim.h"

#include "stimulus/d3d/D3DGdiSurface.h"

#include "afxui/DC.h"

#include <vector>

CD3DSurfaceStim::CD3DSurfaceStim() = default;

// The copy shares the texture, view and GDI surface; a context out stays with the original.
CD3DSurfaceStim::CD3DSurfaceStim(const CD3DSurfaceStim& other)
    : m_pDxgiSurface(other.m_pDxgiSurface),
      m_pTexture(other.m_pTexture),
      m_pView(other.m_pView),
      m_hr(other.m_hr) {}

CD3DSurfaceStim& CD3DSurfaceStim::operator=(const CD3DSurfaceStim& other) {
  if (this == &other) return *this;
  releaseDC();
  releaseHdc();
  m_pDxgiSurface = other.m_pDxgiSurface;
  m_pTexture = other.m_pTexture;
  m_pView = other.m_pView;
  m_hr = other.m_hr;
  return *this;
}

CD3DSurfaceStim::~CD3DSurfaceStim() {
  releaseDC();
  releaseHdc();
}

CDC* CD3DSurfaceStim::getDC(int releaseFirst, int discard) {
  if (releaseFirst) releaseDC();
  if (m_pDC) return m_pDC;
  const HDC hdc = getHdc(releaseFirst, discard);
  if (!hdc) return nullptr;
  m_pDC = CDC::FromHandle(hdc);
  if (!m_pDC) releaseHdc();
  return m_pDC;
}

int CD3DSurfaceStim::releaseDC(const RECT* drawn) {
  if (!m_pDC) return 0;
  m_pDC = nullptr;
  releaseHdc(drawn);
  return 1;
}

HDC CD3DSurfaceStim::getHdc(int releaseFirst, int discard) {
  if (releaseFirst) releaseHdc();
  if (!m_hdc) {
    CD3DGdiSurface* s = getDxgiSurface(releaseFirst);
    if (!s) return nullptr;
    HDC hdc = nullptr;
    m_hr = s->GetDC(discard ? TRUE : FALSE, &hdc);
    if (SUCCEEDED(m_hr)) m_hdc = hdc;
  }
  return m_hdc;
}

int CD3DSurfaceStim::releaseHdc(const RECT* drawn) {
  if (!m_pDxgiSurface) {
    m_hdc = nullptr;
    return 1;
  }
  if (m_hdc) {
    m_pDC = nullptr;
    m_hr = m_pDxgiSurface->ReleaseDC(drawn);
    m_hdc = nullptr;
  }
  return 0;
}

CD3DGdiSurface* CD3DSurfaceStim::getDxgiSurface(int requery) {
  if (requery || !m_pDxgiSurface) {
    // A surface with a context out keeps it; the context is given back first.
    releaseHdc();
    // The texture's GDI surface is kept while it is queried again, so that the same one (and its
    // copy of the texture's pixels) comes back; its image is thrown away, as a new query's is.
    const std::shared_ptr<CD3DGdiSurface> before = std::move(m_pDxgiSurface);
    if (!m_pTexture) return nullptr;
    m_pDxgiSurface = CD3DGdiSurface::forTexture(m_pTexture.Get(), &m_hr);
    if (m_pDxgiSurface) m_pDxgiSurface->dropImage();
  }
  return m_pDxgiSurface.get();
}

int CD3DSurfaceStim::getSurfaceSize(int* width, int* height) {
  if (!m_pTexture) return 0;
  D3D11_TEXTURE2D_DESC d{};
  m_pTexture->GetDesc(&d);
  if (width) *width = int(d.Width);
  if (height) *height = int(d.Height);
  return 1;
}

int CD3DSurfaceStim::setD3DSurface(ID3D11Texture2D* texture) {
  releaseDC();
  releaseHdc();
  // The GDI surface belongs to the old texture.
  if (texture != m_pTexture.Get()) m_pDxgiSurface.reset();
  m_pTexture = texture;
  return 1;
}

int CD3DSurfaceStim::releaseTex2dSurface() {
  releaseDC();
  releaseHdc();
  return 1;
}

HRESULT CD3DSurfaceStim::makeSurface2color(ID3D11Device* device, COLORREF colour, int width, int height) {
  // Each pixel the colour read as R8G8B8A8 bytes: red, green, blue, alpha 0.
  if (!device || width <= 0 || height <= 0 || width > 16384 || height > 16384) return m_hr = E_INVALIDARG;
  const uint32_t pixel = colour & 0xFFFFFF;
  std::vector<uint32_t> pixels(size_t(width) * size_t(height), pixel);
  releaseDC();
  releaseHdc();
  m_pDxgiSurface.reset();
  m_pTexture = nullptr;
  const D3D11_TEXTURE2D_DESC d{UINT(width), UINT(height), 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0},
                               D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE, 0, 0};
  const D3D11_SUBRESOURCE_DATA init{pixels.data(), UINT(width) * 4, 0};
  m_hr = device->CreateTexture2D(&d, &init, m_pTexture.GetAddressOf());
  m_pView = nullptr;
  if (FAILED(m_hr)) return m_hr;
  D3D11_SHADER_RESOURCE_VIEW_DESC vd{};
  vd.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
  vd.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
  vd.Texture2D.MostDetailedMip = 0;
  vd.Texture2D.MipLevels = 1;
  m_hr = device->CreateShaderResourceView(m_pTexture.Get(), &vd, m_pView.GetAddressOf());
  return m_hr;
}
