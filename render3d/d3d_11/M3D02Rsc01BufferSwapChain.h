// The resource layers of the engine object over the device: swap-chain resize and render states
// (CM3D02Rsc01BufferSwapChain), back buffer, depth buffer and small textures
// (CM3D02Rsc02aBkBufTexRgtView).
#pragma once

#include "render3d/d3d_11/M3D.h"

class CWnd;

class CM3D02Rsc01BufferSwapChain : public CM3D01Devices {
 public:
  CM3D02Rsc01BufferSwapChain() = default;
  CM3D02Rsc01BufferSwapChain(const CM3D02Rsc01BufferSwapChain&) = default;
  CM3D02Rsc01BufferSwapChain& operator=(const CM3D02Rsc01BufferSwapChain&) = default;
  ~CM3D02Rsc01BufferSwapChain() override = default;

  // Unbinds and releases the targets, resizes the basic chain (sizes below 1 become 1) to one
  // buffer and rebuilds the views, then binds them; the last HRESULT, 0 when a step fails.
  int resizeSwapChain2BkBufRndTgtDpthStncBufTgt(int width, int height);
  // No second chain is made: the basic chain.
  IDXGISwapChain* makeAdditionSwapChain(int, CWnd*);
  // Depth test LESS with writes, no stencil; bound with reference 0. The HRESULT.
  int createSetDepthStencilState();
  // From the fill mode, cull mode and winding fields; bound. The HRESULT.
  int createSetRasterizerState();

 protected:
  // Back buffer 0 of the chain (of the basic chain only, or else of IDXGISwapChain1 and 3), the
  // viewport of its size, its render-target view and a D24S8 depth buffer with its view.
  int makeTargetViews(bool basicChainOnly);
};

class CM3D02Rsc02aBkBufTexRgtView : public CM3D02Rsc01BufferSwapChain {
 public:
  CM3D02Rsc02aBkBufTexRgtView() = default;
  CM3D02Rsc02aBkBufTexRgtView(const CM3D02Rsc02aBkBufTexRgtView&) = default;
  CM3D02Rsc02aBkBufTexRgtView& operator=(const CM3D02Rsc02aBkBufTexRgtView&) = default;
  ~CM3D02Rsc02aBkBufTexRgtView() override = default;

  // Releases and remakes back buffer, render-target view, depth buffer and depth view.
  int _a02SwpChn2BkBuf4TgtView();
  int _a02MakeBufTgtView() { return 0; }
  // An R32G32B32A32 texture from the pixels in place of the back buffer, and a render-target view
  // asked for in place of the old one (the last HRESULT says whether it came); the texture.
  ID3D11Texture2D* _102MakeTex2dTgtView(int width, int height, UINT rowPitch, UINT slicePitch, const void* pixels);
  // A shader-resource view of an R32G32B32A32 texture; null on failure, which releases the
  // caller's reference to the texture.
  ID3D11ShaderResourceView* tex2RscViewShad(ID3D11Texture2D* texture);
  // A 1x1 immutable RGBA8 texture of the colour and its view, into the out arguments; the HRESULT.
  int makeColorTexShadRscView(DWORD colour, ID3D11Texture2D** texture, ID3D11ShaderResourceView** view);
  // An RGBA8 texture from 32-bit pixels and its view, replacing those in the out arguments.
  int makeColorArrayTexShadRscView(const DWORD* pixels, int width, int height, ID3D11Texture2D** texture,
                                   ID3D11ShaderResourceView** view);
};
