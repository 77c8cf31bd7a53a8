/*
 * Makes small or captured textures on the device of the engine that m_pM3D points to, and tries
 * out the file and factory loaders. Device and context are looked up through the engine at each
 * use, so m_pM3D must be set first; without it the lookups give null. Direct3D results go to m_hr,
 * while the test operations drop what they load and mostly return 0 even when the device refuses.
 */
#include "render3d/d3d_11/MTexture.h"

#include "afx/MessageBox.h"
#include "render3d/d3d_11/M3D.h"
#include "render3d/d3d_11/TextureDesc.h"
#include "wincapture/WindowCapture.h"

#include <cstdlib>
#include <exception>

namespace {

// Takes the pointer by reference so that it is null afterwards and a second call does nothing.
template <class T>
void release(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

}  // namespace

CMTexture::~CMTexture() {
  release(m_pTextureRV1);
  release(m_pTexture1);
  release(m_pTextureRV0);
  release(m_pTexture0);
  delete m_pEffectFactory;
  m_pEffectFactory = nullptr;
}

ID3D11Device* CMTexture::device() const { return m_pM3D ? m_pM3D->m_pd3dDevice.Get() : nullptr; }

ID3D11DeviceContext* CMTexture::immediateContext() const {
  return m_pM3D ? m_pM3D->m_pImmediateContext.Get() : nullptr;
}

HRESULT CMTexture::makeColorShaderResourceView(float r, float g, float b, ComPtr<ID3D11ShaderResourceView>& view) {
  ID3D11Device* dev = device();
  if (!dev) return m_hr = E_POINTER;
  const float texel[4] = {r, g, b, 1.0f};
  const D3D11_TEXTURE2D_DESC desc =
      d3dtexture::desc2d(1, 1, DXGI_FORMAT_R32G32B32A32_FLOAT, D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE);
  const D3D11_SUBRESOURCE_DATA initial{texel, sizeof(texel), 0};
  ComPtr<ID3D11Texture2D> texture;
  m_hr = dev->CreateTexture2D(&desc, &initial, texture.GetAddressOf());
  if (FAILED(m_hr)) return m_hr;
  const D3D11_SHADER_RESOURCE_VIEW_DESC srv = d3dtexture::view2d(desc.Format);
  // The caller's view is dropped only once the texture exists: a failed texture leaves the old
  // view in place, a failed view leaves it empty.
  view = nullptr;
  m_hr = dev->CreateShaderResourceView(texture.Get(), &srv, view.GetAddressOf());
  return FAILED(m_hr) ? m_hr : 0;
}

D3D11_TEXTURE2D_DESC CMTexture::getShaderRscViewSz(ID3D11ShaderResourceView* view) {
  D3D11_TEXTURE2D_DESC desc{};
  if (!view) return desc;
  ComPtr<ID3D11Resource> resource;
  // GetResource hands out a reference, which the ComPtr gives back. A view of a buffer or a 3D
  // texture fails the query below, so the description stays zero.
  view->GetResource(resource.GetAddressOf());
  ComPtr<ID3D11Texture2D> texture;
  if (resource &&
      SUCCEEDED(resource->QueryInterface(__uuidof(ID3D11Texture2D), reinterpret_cast<void**>(texture.GetAddressOf()))))
    texture->GetDesc(&desc);
  return desc;
}

int CMTextureqv::testLoadSave(CString path) {
  ComPtr<ID3D11Texture2D> texture;
  ComPtr<ID3D11ShaderResourceView> view;
  (void)mtexturefile::createTextureFromFile(device(), path, texture.GetAddressOf(), view.GetAddressOf());
  return 0;
}

int CMTextureqv::loadEffectFactory2Tex() {
  // The factory is tied to the device given at construction, so a new one is made to follow the
  // engine's current device.
  delete m_pEffectFactory;
  m_pEffectFactory = new CMTextureEffectFactory(device());
  m_pEffectFactory->SetDirectory(textureFolder());
  ComPtr<ID3D11ShaderResourceView> png, dds;
  try {
    m_pEffectFactory->CreateTexture(CString(u"Textures\\DirectX9.png"), immediateContext(), png.GetAddressOf());
    m_pEffectFactory->CreateTexture(CString(u"Textures\\earth.dds"), immediateContext(), dds.GetAddressOf());
  } catch (const std::exception&) {
    // The loading stops at the first texture the factory cannot make.
  }
  return 0;
}

int CMTextureqv::screen2texture() {
  ComPtr<ID3D11Texture2D> texture;
  ComPtr<ID3D11ShaderResourceView> view;
  if (captureWindow2Texture(CString(u"Calculator"), texture, view) == 1) {
    MessageBoxW(nullptr, CString(u"Can't find Calculator"), CString(u"Direzu"), MB_OK);
    return 1;
  }
  return 0;
}

int CMTextureqv::captureWindow2Texture(const CString& title, ComPtr<ID3D11Texture2D>& texture,
                                       ComPtr<ID3D11ShaderResourceView>& view) {
  wincapture::WindowImage image;
  // The capture comes before the outputs are cleared, so a missing window leaves the caller's
  // texture and view untouched. Without a device both end up empty and the result is still 0.
  if (!wincapture::captureWindowByTitle(title, image)) return 1;
  texture = nullptr;
  view = nullptr;
  ID3D11Device* dev = device();
  if (!dev) return 0;
  D3D11_TEXTURE2D_DESC desc = d3dtexture::desc2d(UINT(image.width), UINT(image.height), DXGI_FORMAT_B8G8R8A8_UNORM,
                                                  D3D11_USAGE_DYNAMIC, D3D11_BIND_SHADER_RESOURCE);
  // Direct3D accepts a dynamic texture only with CPU write access.
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
  // Rows are packed at 4 bytes per pixel, so an image 100 pixels wide has a pitch of 400 bytes.
  const D3D11_SUBRESOURCE_DATA initial{image.bgra.data(), UINT(image.width) * 4, 0};
  m_hr = dev->CreateTexture2D(&desc, &initial, texture.GetAddressOf());
  if (SUCCEEDED(m_hr)) m_hr = dev->CreateShaderResourceView(texture.Get(), nullptr, view.GetAddressOf());
  return 0;
}

CString CMTextureqv::textureFolder() {
  // A variable that is set but empty counts as not set.
  const char* folder = std::getenv("SORAVEX_TEXTURE_DIR");
  return CString(folder && *folder ? folder : ".");
}
