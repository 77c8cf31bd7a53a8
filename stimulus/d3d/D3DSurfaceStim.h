// One off-screen texture surface of the stimulus presenter, drawn on through a GDI device
// context: CD3DSurfaceStim and the complete class CD3DSurfaceStimqv that the visual kinds hold.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "d3d11gl/D3D11.h"

#include <memory>

class CDC;
struct HDC__;
typedef HDC__* HDC;
class CD3DGdiSurface;

class CD3DSurfaceStim {
 public:
  CD3DSurfaceStim();
  // A copy takes a further reference on the texture, its view and its GDI surface.
  CD3DSurfaceStim(const CD3DSurfaceStim& other);
  CD3DSurfaceStim& operator=(const CD3DSurfaceStim& other);
  ~CD3DSurfaceStim();

  // A GDI context on the surface; with release-first any context out is given back first; with
  // discard the surface's previous contents need not be kept. Null when none can be had.
  CDC* getDC(int releaseFirst, int discard);
  // Gives the context back (its drawing goes into the texture): 1; 0 when none was out. With a
  // drawn rectangle the caller says that nothing outside it was drawn, so only it is uploaded;
  // without one whatever changed is found and uploaded.
  int releaseDC(const RECT* drawn = nullptr);
  HDC getHdc(int releaseFirst, int discard);
  // 0 (also when no handle was out); 1 when no GDI surface could be had.
  int releaseHdc(const RECT* drawn = nullptr);
  // The texture's GDI surface (queried again with requery), or null.
  CD3DGdiSurface* getDxgiSurface(int requery);
  int getSurfaceSize(int* width, int* height);
  int setD3DSurface(ID3D11Texture2D* texture);
  int releaseTex2dSurface();
  // A texture of width x height pixels of one colour (R8G8B8A8, shader-readable) and its view.
  HRESULT makeSurface2color(ID3D11Device* device, COLORREF colour, int width, int height);

  ID3D11Texture2D* texture() const { return m_pTexture.Get(); }
  ID3D11ShaderResourceView* shaderResourceView() const { return m_pView.Get(); }
  HRESULT lastResult() const { return m_hr; }
  // True while a GDI context is out on this surface.
  bool contextOut() const { return m_hdc != nullptr || m_pDC != nullptr; }

 private:
  std::shared_ptr<CD3DGdiSurface> m_pDxgiSurface;
  CDC* m_pDC = nullptr;  // the surface's memory DC while it is out (owned by the GDI surface)
  ComPtr<ID3D11Texture2D> m_pTexture;
  ComPtr<ID3D11ShaderResourceView> m_pView;
  HDC m_hdc = nullptr;
  HRESULT m_hr = 0;
};

class CD3DSurfaceStimqv {
 public:
  CDC* getDC(int releaseFirst, int discard) { return m_surface.getDC(releaseFirst, discard); }
  int releaseDC(const RECT* drawn = nullptr) { return m_surface.releaseDC(drawn); }
  HDC getHdc(int releaseFirst, int discard) { return m_surface.getHdc(releaseFirst, discard); }
  int releaseHdc(const RECT* drawn = nullptr) { return m_surface.releaseHdc(drawn); }
  CD3DGdiSurface* getDxgiSurface(int requery) { return m_surface.getDxgiSurface(requery); }
  int getSurfaceSize(int* width, int* height) { return m_surface.getSurfaceSize(width, height); }
  int setD3DSurface(ID3D11Texture2D* texture) { return m_surface.setD3DSurface(texture); }
  int releaseTex2dSurface() { return m_surface.releaseTex2dSurface(); }
  HRESULT makeSurface2color(ID3D11Device* device, COLORREF colour, int width, int height) {
    return m_surface.makeSurface2color(device, colour, width, height);
  }
  ID3D11Texture2D* texture() const { return m_surface.texture(); }
  ID3D11ShaderResourceView* shaderResourceView() const { return m_surface.shaderResourceView(); }
  HRESULT lastResult() const { return m_surface.lastResult(); }
  bool contextOut() const { return m_surface.contextOut(); }

 private:
  CD3DSurfaceStim m_surface;
};
