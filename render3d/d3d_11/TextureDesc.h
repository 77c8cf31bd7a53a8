// The descriptions of the one-layer 2D textures the engine makes and of their shader views.
#pragma once

#include "d3d11gl/D3D11.h"

namespace d3dtexture {

// A 2D texture of one layer, not multisampled.
inline D3D11_TEXTURE2D_DESC desc2d(UINT width, UINT height, DXGI_FORMAT format, D3D11_USAGE usage, UINT bindFlags,
                                   UINT mipLevels = 1) {
  D3D11_TEXTURE2D_DESC desc{};
  desc.Width = width;
  desc.Height = height;
  desc.MipLevels = mipLevels;
  desc.ArraySize = 1;
  desc.Format = format;
  desc.SampleDesc = DXGI_SAMPLE_DESC{1, 0};
  desc.Usage = usage;
  desc.BindFlags = bindFlags;
  return desc;
}

// The shader view of the top level of a 2D texture.
inline D3D11_SHADER_RESOURCE_VIEW_DESC view2d(DXGI_FORMAT format) {
  D3D11_SHADER_RESOURCE_VIEW_DESC desc{};
  desc.Format = format;
  desc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
  desc.Texture2D.MostDetailedMip = 0;
  desc.Texture2D.MipLevels = 1;
  return desc;
}

}  // namespace d3dtexture
