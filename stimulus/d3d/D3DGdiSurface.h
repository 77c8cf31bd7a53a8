// GDI drawing on a BGRA texture: a CPU image of the texture that a memory DC paints on, read
// back from the texture when its pixels are kept and uploaded to it when the DC is given back.
// It stands where Direct3D offers the texture as a GDI-compatible DXGI surface.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "d3d11gl/D3D11.h"

#include <memory>
#include <vector>

class CDC;
struct HDC__;
typedef HDC__* HDC;
class CBitmap;

class CD3DGdiSurface {
 public:
  // For a B8G8R8A8 texture; null (with *result set) for any other format.
  static std::shared_ptr<CD3DGdiSurface> forTexture(ID3D11Texture2D* texture, HRESULT* result);
  ~CD3DGdiSurface();
  CD3DGdiSurface(const CD3DGdiSurface&) = delete;
  CD3DGdiSurface& operator=(const CD3DGdiSurface&) = delete;

  // A memory DC on the image. With discard FALSE the image first holds the texture's pixels;
  // with discard TRUE it keeps whatever it held. DXGI_ERROR_INVALID_CALL while a DC is out.
  HRESULT GetDC(BOOL discard, HDC* hdc);
  // Uploads the image into the texture and deletes the DC; DXGI_ERROR_INVALID_CALL when none
  // is out.
  HRESULT ReleaseDC();
  CDC* dc() const { return m_dc.get(); }
  bool dcOut() const { return m_dc != nullptr; }

  // What the GPU side did to the texture, so that a later GetDC(FALSE) knows whether the image
  // still matches it: a clear to one colour (the image is filled the same way), or any other
  // change (the image is read back).
  void noteFill(COLORREF colour);
  void noteChanged() { m_state = State::Stale; }
  ID3D11Texture2D* texture() const { return m_texture.Get(); }

 private:
  enum class State { Stale, Valid, Fill };
  CD3DGdiSurface(ComPtr<ID3D11Texture2D> texture, ComPtr<ID3D11DeviceContext> context, UINT width, UINT height);
  HRESULT readBack();
  HRESULT upload();

  ComPtr<ID3D11Texture2D> m_texture;
  ComPtr<ID3D11DeviceContext> m_context;
  ComPtr<ID3D11Texture2D> m_staging;
  UINT m_width;
  UINT m_height;
  std::unique_ptr<CBitmap> m_bitmap;
  std::unique_ptr<CDC> m_dc;
  std::vector<uint8_t> m_rows;  // the image in the texture's row order, for the upload
  State m_state = State::Stale;
  COLORREF m_fill = 0;
};
