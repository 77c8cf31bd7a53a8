// The later DXGI and Direct3D 11 interface versions that the engine asks for beyond those of
// the device layer (d3d11gl/DXGI.h has the DXGI 1.2 to 1.6 factory, adapter, device and chain
// interfaces and their records). The layer implements none of these, so a QueryInterface for
// one answers E_NOINTERFACE; they are declared so that the engine holds its references as the
// Windows headers name them.
#pragma once

#include "afx/Geometry.h"
#include "d3d11gl/D3D11.h"
#include "d3d11gl/DXGI.h"

inline constexpr UINT DXGI_SWAP_CHAIN_FLAG_FOREGROUND_LAYER = 128;

struct IDXGIAdapter4 : IDXGIAdapter1 {
  D3D11GL_INTERFACE(IDXGIAdapter4, IDXGIAdapter1)
};

struct IDXGISwapChain3 : IDXGISwapChain1 {
  D3D11GL_INTERFACE(IDXGISwapChain3, IDXGISwapChain1)
};

struct ID3D11Device4 : ID3D11Device {
  D3D11GL_INTERFACE(ID3D11Device4, ID3D11Device)
};

struct ID3D11DeviceContext4 : ID3D11DeviceContext {
  D3D11GL_INTERFACE(ID3D11DeviceContext4, ID3D11DeviceContext)
};
