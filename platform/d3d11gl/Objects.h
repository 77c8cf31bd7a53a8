// Internal to the layer (not for its users): the GL objects behind the Direct3D interfaces and
// the state they share with the device that made them.
#pragma once

#include "d3d11gl/D3D11.h"
#include "d3d11gl/GLContextProvider.h"
#include "d3d11gl/GlFunctions.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct IDXGIAdapter;

namespace d3d11gl {

struct GlFormat;

// What a device and all its objects share. It lives as long as the last of them, so an object
// released after its device still frees its GL names.
struct DeviceCore {
  GLContextProvider* provider = nullptr;
  GlFunctions gl;
  ID3D11Device* device = nullptr;  // null once the device is gone
  std::string shaderLog;
  // Linked programs by (vertex shader id, pixel shader id).
  std::map<std::pair<uint64_t, uint64_t>, GLuint> programs;
  uint64_t nextShaderId = 1;
  GLuint scratchFbo[2] = {0, 0};  // for clears, copies and read-back
  // Block-compressed formats beyond GL 3.3 core (which has RGTC), read from the context.
  bool s3tc = false, s3tcSrgb = false, bptc = false;
  void readCompressedFormats();
  bool offers(const GlFormat& f) const;

  bool current() { return provider->makeCurrent(); }
  // Deletes the programs that use shader `id`.
  void forgetShader(uint64_t id);
  ~DeviceCore();
};

// Reference counting and QueryInterface for an object of one interface.
template <class Iface>
class ComObject : public Iface {
 public:
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (!implements<Iface>(riid)) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    *out = static_cast<Iface*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::atomic<ULONG> refs_{1};
};

// Reference counting, QueryInterface and GetDevice for every object a device makes.
template <class Iface>
class Child : public ComObject<Iface> {
 public:
  explicit Child(std::shared_ptr<DeviceCore> core) : core_(std::move(core)) {}
  void GetDevice(ID3D11Device** device) override {
    if (!device) return;
    *device = core_->device;
    if (*device) (*device)->AddRef();
  }
  DeviceCore& core() const { return *core_; }

 protected:
  std::shared_ptr<DeviceCore> core_;
};

// A GL pixel format for a DXGI format. A block-compressed format has no format and type; it is
// stored in 4 x 4 blocks of `bytes` each, and `need` names what the context must offer.
struct GlFormat {
  enum Need { Core, S3tc, S3tcSrgb, Bptc };
  GLenum internal = 0, format = 0, type = 0;
  UINT bytes = 0;  // per pixel, or per block
  bool depth = false, stencil = false;
  bool block = false;
  Need need = Core;
  // Bytes of one row of pixels (or of blocks) of a level `width` wide, and its number of rows.
  UINT rowBytes(UINT width) const { return (block ? (width + 3) / 4 : width) * bytes; }
  UINT rows(UINT height) const { return block ? (height + 3) / 4 : height; }
};
// False for a format the layer does not offer as a texture.
bool glFormatOf(DXGI_FORMAT format, GlFormat* out);

class Buffer final : public Child<ID3D11Buffer> {
 public:
  Buffer(std::shared_ptr<DeviceCore> core, const D3D11_BUFFER_DESC& desc) : Child(std::move(core)), desc(desc) {}
  ~Buffer() override;
  void GetDesc(D3D11_BUFFER_DESC* out) override { *out = desc; }
  D3D11_BUFFER_DESC desc;
  GLuint name = 0;              // none for STAGING
  std::vector<uint8_t> memory;  // what Map gives (DYNAMIC and STAGING)
  bool mapped = false;
  D3D11_MAP mapType = D3D11_MAP_READ;
};

class Texture2D final : public Child<ID3D11Texture2D> {
 public:
  Texture2D(std::shared_ptr<DeviceCore> core, const D3D11_TEXTURE2D_DESC& desc, const GlFormat& f)
      : Child(std::move(core)), desc(desc), fmt(f) {}
  ~Texture2D() override;
  void GetDesc(D3D11_TEXTURE2D_DESC* out) override { *out = desc; }
  UINT rowPitch() const { return fmt.rowBytes(desc.Width); }
  D3D11_TEXTURE2D_DESC desc;
  GlFormat fmt;
  GLuint name = 0;              // none for STAGING
  std::vector<uint8_t> memory;  // STAGING and DYNAMIC contents; row r is GL's row r
  bool mapped = false;
  D3D11_MAP mapType = D3D11_MAP_READ;
};

// A view of a 2D texture; it keeps the texture alive.
template <class Iface, class Desc>
class View final : public Child<Iface> {
 public:
  View(std::shared_ptr<DeviceCore> core, Texture2D* texture, const Desc& desc)
      : Child<Iface>(std::move(core)), texture(texture), desc(desc) {}
  void GetResource(ID3D11Resource** out) override {
    *out = texture.Get();
    texture->AddRef();
  }
  void GetDesc(Desc* out) override { *out = desc; }
  Texture2D* tex() const { return static_cast<Texture2D*>(texture.Get()); }
  ComPtr<ID3D11Texture2D> texture;
  Desc desc;
};
using RenderTargetView = View<ID3D11RenderTargetView, D3D11_RENDER_TARGET_VIEW_DESC>;
using DepthStencilView = View<ID3D11DepthStencilView, D3D11_DEPTH_STENCIL_VIEW_DESC>;
using ShaderResourceView = View<ID3D11ShaderResourceView, D3D11_SHADER_RESOURCE_VIEW_DESC>;

// A compiled GL shader with the constant-buffer slots its source names.
template <class Iface>
class Shader final : public Child<Iface> {
 public:
  using Child<Iface>::Child;
  ~Shader() override {
    DeviceCore& c = this->core();
    c.forgetShader(id);
    if (name && c.current()) c.gl.DeleteShader(name);
  }
  GLuint name = 0;
  uint64_t id = 0;
  std::vector<std::pair<std::string, UINT>> blockSlots;
};
using VertexShader = Shader<ID3D11VertexShader>;
using PixelShader = Shader<ID3D11PixelShader>;

class InputLayout final : public Child<ID3D11InputLayout> {
 public:
  using Child::Child;
  struct Attribute {
    GLuint location;
    GLint components;
    GLenum type;
    GLboolean normalized;
    UINT slot;
    UINT offset;
  };
  std::vector<Attribute> attributes;
};

// A state object keeps only its description; the context applies it at draw time.
template <class Iface, class Desc>
class State final : public Child<Iface> {
 public:
  State(std::shared_ptr<DeviceCore> core, const Desc& desc) : Child<Iface>(std::move(core)), desc(desc) {}
  void GetDesc(Desc* out) override { *out = desc; }
  Desc desc;
};
using RasterizerState = State<ID3D11RasterizerState, D3D11_RASTERIZER_DESC>;
using DepthStencilState = State<ID3D11DepthStencilState, D3D11_DEPTH_STENCIL_DESC>;
using BlendState = State<ID3D11BlendState, D3D11_BLEND_DESC>;

class SamplerState final : public Child<ID3D11SamplerState> {
 public:
  SamplerState(std::shared_ptr<DeviceCore> core, const D3D11_SAMPLER_DESC& desc) : Child(std::move(core)), desc(desc) {}
  ~SamplerState() override;
  void GetDesc(D3D11_SAMPLER_DESC* out) override { *out = desc; }
  D3D11_SAMPLER_DESC desc;
  GLuint name = 0;
};

// The defaults Direct3D uses when no state object is bound.
D3D11_RASTERIZER_DESC defaultRasterizerDesc();
D3D11_DEPTH_STENCIL_DESC defaultDepthStencilDesc();
D3D11_BLEND_DESC defaultBlendDesc();

// The immediate context: made by the device, counted with it (AddRef and Release go to the
// device) and destroyed with it.
class ContextBase : public ID3D11DeviceContext {
 public:
  ~ContextBase() override = default;
};
std::unique_ptr<ContextBase> makeContext(std::shared_ptr<DeviceCore> core, ID3D11Device* device);

// Adapter 0 of a new factory on the provider.
HRESULT adapterFor(GLContextProvider* provider, IDXGIAdapter** adapter);

// The shared state of a device of this layer, or null for any other object.
std::shared_ptr<DeviceCore> coreOf(ID3D11Device* device);

// Links (or finds) the program of a shader pair and sets its block bindings and sampler units;
// 0 with the log in core.shaderLog when linking fails.
GLuint programFor(DeviceCore& core, VertexShader* vs, PixelShader* ps);

}  // namespace d3d11gl
