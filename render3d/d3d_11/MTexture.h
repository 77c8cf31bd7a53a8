// The engine's texture holder: 1 x 1 solid-colour textures, the size of the texture behind a
// shader-resource view, and three test operations (CMTextureqv): loading a picture file, loading
// through the effect factory, and copying another program's window into a texture.
#pragma once

#include "afx/String.h"
#include "d3d11gl/D3D11.h"
#include "render3d/d3d_11/MTextureFile.h"

class CM3D;

class CMTexture {
 public:
  CMTexture() = default;
  // The textures, views and factory are owned one by one: a copy starts empty and without an
  // engine, and an assigned holder keeps its own.
  CMTexture(const CMTexture&) {}
  CMTexture& operator=(const CMTexture&) { return *this; }
  // Releases the views and textures in reverse order and deletes the effect factory.
  ~CMTexture();

  // A 1 x 1 R32G32B32A32_FLOAT texture holding (r, g, b, 1) and a 2D view of it with one level,
  // which replaces `view`. 0, or the first failing HRESULT (also kept in m_hr); E_POINTER
  // without an engine or device.
  HRESULT makeColorShaderResourceView(float r, float g, float b, ComPtr<ID3D11ShaderResourceView>& view);
  // The description of the 2D texture behind `view`; all zero when there is none.
  D3D11_TEXTURE2D_DESC getShaderRscViewSz(ID3D11ShaderResourceView* view);

  int cleanTexture() { return 0; }
  int initTexture(ID3D11Device*) { return 0; }
  int setTextureStageTrans(ID3D11Device*) { return 0; }

  ID3D11Device* device() const;
  ID3D11DeviceContext* immediateContext() const;

  ID3D11Texture2D* m_pTexture0 = nullptr;
  ID3D11ShaderResourceView* m_pTextureRV0 = nullptr;
  ID3D11Texture2D* m_pTexture1 = nullptr;
  ID3D11ShaderResourceView* m_pTextureRV1 = nullptr;
  CMTextureEffectFactory* m_pEffectFactory = nullptr;
  // The engine whose device and immediate context are used (not owned).
  CM3D* m_pM3D = nullptr;
  HRESULT m_hr = 0;
};

class CMTexture09File : public CMTexture {};

class CMTextureqv : public CMTexture09File {
 public:
  // Loads the picture as a texture and view on the engine's device and drops them; 0. Failures
  // are ignored, as the operation only tries the loader.
  int testLoadSave(CString path);
  // A new effect factory for the engine's device (the earlier one deleted), looking in
  // textureFolder(), then the textures "Textures\DirectX9.png" and "Textures\earth.dds" through
  // it; a factory failure ends the loading. The views are released at the end; 0.
  int loadEffectFactory2Tex();
  // Copies the client area of the shown top-level window titled "Calculator" into a texture
  // (dropped again); without such a window "Can't find Calculator" is shown and 1 returned,
  // else 0.
  int screen2texture();
  // The capture of screen2texture for the window titled `title`: 1 when no such window is shown;
  // else 0, with a dynamic B8G8R8A8_UNORM texture of its client area (rows top down) and a view
  // of it when the engine's device could make them.
  int captureWindow2Texture(const CString& title, ComPtr<ID3D11Texture2D>& texture,
                            ComPtr<ID3D11ShaderResourceView>& view);

  // The folder the effect factory loads from: SORAVEX_TEXTURE_DIR when set, else the current
  // directory.
  static CString textureFolder();
};
