// GDI drawing on a BGRA texture: a CPU image of the texture that a memory DC paints on, read
// back from the texture when its pixels are kept and uploaded to it when the DC is given back.
// It stands where Direct3D offers the texture as a GDI-compatible DXGI surface. Only what the
// drawing changed is uploaded: a copy of the texture's pixels is kept beside the image, and at
// the release the rows that differ from it (within the rectangle the caller states, if any) go
// up as sub-rectangles.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "d3d11gl/D3D11.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDC;
struct HDC__;
typedef HDC__* HDC;
class CBitmap;

class CD3DGdiSurface {
 public:
  // The GDI surface of a B8G8R8A8 texture; null (with *result set) for any other format. As a
  // DXGI surface is the texture itself, a texture has one GDI surface while anyone holds it: a
  // second query gives the same object.
  static std::shared_ptr<CD3DGdiSurface> forTexture(ID3D11Texture2D* texture, HRESULT* result);
  ~CD3DGdiSurface();
  CD3DGdiSurface(const CD3DGdiSurface&) = delete;
  CD3DGdiSurface& operator=(const CD3DGdiSurface&) = delete;

  // A memory DC on the image. With discard FALSE the image first holds the texture's pixels;
  // with discard TRUE it keeps whatever it held (black after dropImage). DXGI_ERROR_INVALID_CALL
  // while a DC is out.
  HRESULT GetDC(BOOL discard, HDC* hdc);
  // Uploads what the drawing changed into the texture and deletes the DC;
  // DXGI_ERROR_INVALID_CALL when none is out. A dirty rectangle (image coordinates, clipped to
  // the surface) is the caller's word that nothing outside it was drawn, so nothing outside it
  // is looked at; null: the drawing may have touched any pixel, written through the bitmap's
  // bits included.
  HRESULT ReleaseDC(const RECT* dirty = nullptr);
  CDC* dc() const { return m_dc.get(); }
  bool dcOut() const { return m_dc != nullptr; }

  // The image is thrown away, as when the surface is queried anew: the next GetDC(TRUE) hands
  // out an opaque black image, the next GetDC(FALSE) the texture's pixels.
  void dropImage() { m_dropped = true; }

  // What the GPU side did to the texture, so that a later GetDC(FALSE) knows whether the image
  // still matches it: a clear to one colour (the image is filled the same way), or any other
  // change (the image is read back). Whoever writes into the texture other than through this
  // surface says so here (or queries the surface anew and takes a context without discard);
  // otherwise the next release compares with pixels the texture no longer holds.
  void noteFill(COLORREF colour);
  void noteChanged();
  ID3D11Texture2D* texture() const { return m_texture.Get(); }

  // The rectangles (image coordinates) that the last ReleaseDC uploaded; the whole surface for a
  // full upload, none when nothing changed.
  const std::vector<CRect>& lastUpload() const { return m_lastUpload; }

 private:
  enum class State { Stale, Valid, Fill };
  CD3DGdiSurface(ComPtr<ID3D11Texture2D> texture, ComPtr<ID3D11DeviceContext> context, UINT width, UINT height);
  HRESULT readBack();
  void uploadWhole();
  CRect uploadChanges(const CRect& area);
  void uploadRows(const CRect& r);
  // Makes the texture's copy one colour, writing only what differs from it.
  void fillRows(uint32_t colour);

  ComPtr<ID3D11Texture2D> m_texture;
  ComPtr<ID3D11DeviceContext> m_context;
  ComPtr<ID3D11Texture2D> m_staging;
  UINT m_width;
  UINT m_height;
  std::unique_ptr<CBitmap> m_bitmap;
  std::unique_ptr<CDC> m_dc;
  State m_state = State::Stale;  // how the image stands to the texture
  COLORREF m_fill = 0;
  // The texture's pixels in its own row order (bottom-up), when m_shadow says they are known;
  // outside m_rowsDrawn (image coordinates) they are m_rowsBase.
  std::vector<uint32_t> m_rows;
  CRect m_rowsDrawn{0, 0, 0, 0};
  uint32_t m_rowsBase = 0;
  std::vector<uint32_t> m_baseRow;  // a row of m_rowsBase
  State m_shadow = State::Stale;
  // Where the image may hold anything but m_base (opaque black, or the colour of the last fill
  // it took).
  CRect m_drawn{0, 0, 0, 0};
  uint32_t m_base = 0xFF000000u;
  bool m_dropped = false;
  // Of the context out: where the image may differ from m_rows when it was handed out, where it
  // was not black then (before and after a drop), and whether the image matched the texture.
  CRect m_outDiffers{0, 0, 0, 0};
  CRect m_outDrawn{0, 0, 0, 0};
  CRect m_outDrawnBefore{0, 0, 0, 0};
  bool m_outMatched = false;
  std::vector<CRect> m_lastUpload;
};
