// The CPU image behind GDI drawing on a texture. The layer's textures keep rows bottom-up (the
// order of a DIB, as GL stores them) while the image is top-down, so rows are reversed on the
// way in and out. Beside the image lies a copy of the texture's pixels in the texture's order:
// the release compares the image with it row by row, copies what changed into it and uploads
// those rows from it, so a small drawing on a large surface costs a small upload.
#include "stimulus/d3d/D3DGdiSurface.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/detail/GdiImpl.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

// The live GDI surface of each texture. Never destroyed, so that surfaces dying at exit find it.
std::mutex g_registryMutex;
std::unordered_map<ID3D11Texture2D*, std::weak_ptr<CD3DGdiSurface>>& registry() {
  static auto* map = new std::unordered_map<ID3D11Texture2D*, std::weak_ptr<CD3DGdiSurface>>();
  return *map;
}

constexpr uint32_t kBlack = 0xFF000000u;
// Rows of unchanged pixels between two changed ones that are still uploaded with them rather
// than splitting the upload in two.
constexpr int kGapRows = 16;
constexpr size_t kChunk = 64;

// Index of the first pixel that differs, n when none does.
size_t firstDiff(const uint32_t* a, const uint32_t* b, size_t n) {
  size_t i = 0;
  while (i + kChunk <= n && std::memcmp(a + i, b + i, kChunk * 4) == 0) i += kChunk;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// One past the last pixel that differs, 0 when none does.
size_t lastDiffEnd(const uint32_t* a, const uint32_t* b, size_t n) {
  size_t e = n;
  while (e >= kChunk && std::memcmp(a + e - kChunk, b + e - kChunk, kChunk * 4) == 0) e -= kChunk;
  while (e > 0 && a[e - 1] == b[e - 1]) --e;
  return e;
}

// n pixels of one value: a short run written, then copied onto itself in doubling blocks (much
// faster than a pixel loop).
void fillPixels(std::vector<uint32_t>& pixels, size_t n, uint32_t value) {
  pixels.resize(n);
  const size_t head = std::min<size_t>(n, 256);
  std::fill_n(pixels.data(), head, value);
  for (size_t done = head; done < n;) {
    const size_t k = std::min(done, n - done);
    std::memcpy(pixels.data() + done, pixels.data(), k * 4);
    done += k;
  }
}

QImage& imageOf(CBitmap& bitmap) { return afxui::detail::BitmapAccess::data(bitmap)->image; }

// The rectangle's pixels of a top-down image set to one value.
void fillRect(QImage& image, const CRect& r, uint32_t value) {
  for (int y = r.top; y < r.bottom; ++y)
    std::fill_n(reinterpret_cast<uint32_t*>(image.scanLine(y)) + r.left, size_t(r.Width()), value);
}

}  // namespace

std::shared_ptr<CD3DGdiSurface> CD3DGdiSurface::forTexture(ID3D11Texture2D* texture, HRESULT* result) {
  HRESULT hr = E_INVALIDARG;
  std::shared_ptr<CD3DGdiSurface> s;
  if (texture) {
    std::lock_guard<std::mutex> lock(g_registryMutex);
    auto& map = registry();
    const auto it = map.find(texture);
    if (it != map.end()) s = it->second.lock();
    if (s) {
      hr = S_OK;
    } else {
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
          map[texture] = s;
          hr = S_OK;
        }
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
  std::lock_guard<std::mutex> lock(g_registryMutex);
  auto& map = registry();
  // A surface made for the texture since this one died stays registered.
  const auto it = map.find(m_texture.Get());
  if (it != map.end() && it->second.expired()) map.erase(it);
}

void CD3DGdiSurface::noteFill(COLORREF colour) {
  m_state = State::Fill;
  m_shadow = State::Fill;
  m_fill = colour & 0xFFFFFF;
}

void CD3DGdiSurface::noteChanged() {
  m_state = State::Stale;
  m_shadow = State::Stale;
}

HRESULT CD3DGdiSurface::GetDC(BOOL discard, HDC* hdc) {
  if (hdc) *hdc = nullptr;
  if (!hdc) return E_INVALIDARG;
  if (m_dc) return DXGI_ERROR_INVALID_CALL;
  const CRect whole(0, 0, int(m_width), int(m_height));
  if (!m_bitmap) {
    auto bitmap = std::make_unique<CBitmap>();
    if (!bitmap->CreateBitmap(int(m_width), int(m_height), 1, 32, nullptr)) return E_OUTOFMEMORY;
    m_bitmap = std::move(bitmap);
    m_drawn.SetRectEmpty();  // a new bitmap is black
    m_base = kBlack;
  }
  QImage& image = imageOf(*m_bitmap);
  // A surface queried anew and asked for its pixels reads them from the texture itself, whoever
  // wrote them.
  if (m_dropped && !discard) noteChanged();
  CRect differs(0, 0, 0, 0);
  if (m_state != State::Valid) differs = whole;
  bool matched = m_state == State::Valid;
  CRect drawnBefore = m_drawn;
  if (discard && m_dropped) {
    // Black again: only where it was not.
    const CRect blackened = m_base == kBlack ? m_drawn : whole;
    if (blackened == whole) image.fill(kBlack);
    else if (!blackened.IsRectEmpty()) fillRect(image, blackened, kBlack);
    differs.UnionRect(differs, blackened);
    if (!blackened.IsRectEmpty()) m_state = State::Stale;  // until the release uploads it
    m_drawn.SetRectEmpty();
    m_base = kBlack;
  }
  if (!discard) {
    if (m_state == State::Stale) {
      const HRESULT hr = readBack();
      if (FAILED(hr)) return hr;
      m_drawn = whole;
    } else if (m_state == State::Fill) {
      // Only where the image may differ from the colour: after a fill in the colour of the one
      // before, where the last frame drew.
      const uint32_t colour = afxui::detail::qrgbOf(m_fill);
      const CRect stale = m_base == colour ? m_drawn : whole;
      if (stale == whole) image.fill(colour);
      else if (!stale.IsRectEmpty()) fillRect(image, stale, colour);
      m_base = colour;
      m_drawn.SetRectEmpty();
    }
    m_state = State::Valid;
    differs.SetRectEmpty();
    matched = true;
    drawnBefore = m_drawn;
  }
  m_dropped = false;
  auto dc = std::make_unique<CDC>();
  if (!dc->CreateCompatibleDC(nullptr) || !dc->SelectObject(m_bitmap.get())) return E_FAIL;
  m_dc = std::move(dc);
  m_outDiffers = differs;
  m_outDrawn = m_drawn;
  m_outDrawnBefore = drawnBefore;
  m_outMatched = matched;
  *hdc = m_dc->GetSafeHdc();
  return S_OK;
}

HRESULT CD3DGdiSurface::ReleaseDC(const RECT* dirty) {
  if (!m_dc) return DXGI_ERROR_INVALID_CALL;
  m_dc->DeleteDC();
  m_dc.reset();
  m_lastUpload.clear();
  const CRect whole(0, 0, int(m_width), int(m_height));
  CRect stated(0, 0, 0, 0);
  if (dirty) {
    CRect r(*dirty);
    r.NormalizeRect();
    stated.IntersectRect(r, whole);
  }
  CRect changed = whole;
  bool scannedWhole = true;
  if (m_shadow == State::Stale) {
    uploadWhole();
  } else {
    if (m_shadow == State::Fill) fillRows(afxui::detail::qrgbOf(m_fill));
    CRect area = whole;
    if (dirty) area.UnionRect(stated, m_outDiffers);
    scannedWhole = area == whole;
    changed = uploadChanges(area);
  }
  m_state = State::Valid;
  m_shadow = State::Valid;
  // Where the image may now be other than black, for the next drop.
  if (dirty) m_drawn.UnionRect(m_outDrawn, stated);
  else if (scannedWhole && m_outMatched) m_drawn.UnionRect(m_outDrawnBefore, changed);
  else m_drawn = whole;
  return S_OK;
}

HRESULT CD3DGdiSurface::readBack() {
  QImage& image = imageOf(*m_bitmap);
  const size_t width = m_width;
  if (m_shadow == State::Valid) {
    for (UINT y = 0; y < m_height; ++y)
      std::memcpy(image.scanLine(int(m_height - 1 - y)), m_rows.data() + y * width, width * 4);
    return S_OK;
  }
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
  m_rows.resize(width * m_height);
  m_rowsDrawn = CRect(0, 0, int(m_width), int(m_height));
  const auto* src = static_cast<const uint8_t*>(mapped.pData);
  for (UINT y = 0; y < m_height; ++y) {
    std::memcpy(m_rows.data() + y * width, src + size_t(y) * mapped.RowPitch, width * 4);
    std::memcpy(image.scanLine(int(m_height - 1 - y)), m_rows.data() + y * width, width * 4);
  }
  m_context->Unmap(m_staging.Get(), 0);
  m_shadow = State::Valid;
  return S_OK;
}

void CD3DGdiSurface::uploadWhole() {
  const QImage& image = imageOf(*m_bitmap);
  const size_t width = m_width;
  m_rows.resize(width * m_height);
  m_rowsDrawn = CRect(0, 0, int(m_width), int(m_height));
  for (UINT y = 0; y < m_height; ++y)
    std::memcpy(m_rows.data() + size_t(m_height - 1 - y) * width, image.constScanLine(int(y)), width * 4);
  m_context->UpdateSubresource(m_texture.Get(), 0, nullptr, m_rows.data(), UINT(width * 4), 0);
  m_lastUpload.push_back(CRect(0, 0, int(m_width), int(m_height)));
}

// Compares the image with the texture's copy within the area, brings the copy up to date and
// uploads the changed rows as bands (the span of each band's changed columns); the bounding box
// of what changed.
CRect CD3DGdiSurface::uploadChanges(const CRect& area) {
  const QImage& image = imageOf(*m_bitmap);
  const size_t width = m_width;
  const size_t n = size_t(area.Width());
  CRect changed(0, 0, 0, 0), band(0, 0, 0, 0);
  int lastDirty = -1;
  // Rows of the copy known to be one colour are compared with one row of that colour, which
  // stays in cache: the scan after a fill reads the image only.
  if (m_baseRow.size() != width || (width > 0 && m_baseRow[0] != m_rowsBase)) m_baseRow.assign(width, m_rowsBase);
  for (int y = area.top; y < area.bottom && n > 0; ++y) {
    const auto* img = reinterpret_cast<const uint32_t*>(image.constScanLine(y)) + area.left;
    uint32_t* copy = m_rows.data() + size_t(int(m_height) - 1 - y) * width + size_t(area.left);
    const uint32_t* was = y < m_rowsDrawn.top || y >= m_rowsDrawn.bottom ? m_baseRow.data() + area.left : copy;
    if (std::memcmp(img, was, n * 4) == 0) continue;
    const size_t first = firstDiff(img, was, n), end = lastDiffEnd(img, was, n);
    std::memcpy(copy + first, img + first, (end - first) * 4);
    const CRect row(area.left + int(first), y, area.left + int(end), y + 1);
    if (lastDirty >= 0 && y - lastDirty - 1 > kGapRows) {
      uploadRows(band);
      band.SetRectEmpty();
    }
    band.UnionRect(band, row);
    changed.UnionRect(changed, row);
    lastDirty = y;
  }
  if (!band.IsRectEmpty()) uploadRows(band);
  m_rowsDrawn.UnionRect(m_rowsDrawn, changed);
  return changed;
}

void CD3DGdiSurface::fillRows(uint32_t colour) {
  const size_t width = m_width, n = width * m_height;
  if (m_rows.size() != n || m_rowsBase != colour) {
    fillPixels(m_rows, n, colour);
  } else {
    // The copy differs from the colour only where frames since the last such fill went up.
    for (int y = m_rowsDrawn.top; y < m_rowsDrawn.bottom; ++y)
      std::fill_n(m_rows.data() + size_t(int(m_height) - 1 - y) * width + size_t(m_rowsDrawn.left),
                  size_t(m_rowsDrawn.Width()), colour);
  }
  m_rowsBase = colour;
  m_rowsDrawn.SetRectEmpty();
}

void CD3DGdiSurface::uploadRows(const CRect& r) {
  const size_t width = m_width;
  const UINT bottomUp = m_height - UINT(r.bottom);
  const D3D11_BOX box{UINT(r.left), bottomUp, 0, UINT(r.right), m_height - UINT(r.top), 1};
  m_context->UpdateSubresource(m_texture.Get(), 0, &box, m_rows.data() + size_t(bottomUp) * width + size_t(r.left),
                               UINT(width * 4), 0);
  m_lastUpload.push_back(r);
}
