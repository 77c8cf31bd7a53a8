// The Direct3D 11 device interfaces that the engine calls, as COM-like abstract classes, and the
// creation of a device on an OpenGL 3.3 context.
//
// How the calls map onto GL:
// - Shader "byte code" is GLSL 330 source text. Vertex inputs use explicit locations, one per
//   semantic: POSITION 0, NORMAL 1, COLOR0 2, COLOR1 3, TEXCOORD0 4. A uniform block stands for
//   a cbuffer; the line "#pragma register(Name, bN)" puts block Name on constant-buffer slot N
//   (GLSL ignores unknown pragmas). Every sampler uniform reads texture unit 0 (slot t0/s0).
//   Programs are linked per (vertex, pixel) shader pair at the first draw and kept.
// - Constant buffers are uniform buffers: VSSetConstantBuffers and PSSetConstantBuffers both
//   bind slot N to GL binding point N.
// - Clip depth is 0..1 (glClipControl), so left-handed Direct3D projections work unchanged;
//   viewports are given from the top left, as in Direct3D.
// - Read-back (CopyResource into a STAGING texture, then Map) gives rows bottom-up, as GL
//   stores them: the order of a Windows DIB.
// - GL entry points come from the context provider's getProcAddress (GlFunctions, inside the
//   layer): no GL library is linked and no GL header reaches these headers.
// - Every object made by a device needs the device's context provider alive until it is freed.
#pragma once

#include "d3d11gl/ComPtr.h"
#include "d3d11gl/D3D11Types.h"

namespace d3d11gl {
class GLContextProvider;
}

struct ID3D11Device;
struct ID3D11ClassInstance;
struct ID3D11ClassLinkage;

struct ID3D11DeviceChild : IUnknown {
  D3D11GL_INTERFACE(ID3D11DeviceChild, IUnknown)
  // The device that made the object (with a reference), or null once the device is gone.
  virtual void GetDevice(ID3D11Device** device) = 0;
};

struct ID3D11Resource : ID3D11DeviceChild {
  D3D11GL_INTERFACE(ID3D11Resource, ID3D11DeviceChild)
};

struct ID3D11Buffer : ID3D11Resource {
  D3D11GL_INTERFACE(ID3D11Buffer, ID3D11Resource)
  virtual void GetDesc(D3D11_BUFFER_DESC* desc) = 0;
};

struct ID3D11Texture2D : ID3D11Resource {
  D3D11GL_INTERFACE(ID3D11Texture2D, ID3D11Resource)
  virtual void GetDesc(D3D11_TEXTURE2D_DESC* desc) = 0;
};

struct ID3D11View : ID3D11DeviceChild {
  D3D11GL_INTERFACE(ID3D11View, ID3D11DeviceChild)
  virtual void GetResource(ID3D11Resource** resource) = 0;
};

struct ID3D11RenderTargetView : ID3D11View {
  D3D11GL_INTERFACE(ID3D11RenderTargetView, ID3D11View)
  virtual void GetDesc(D3D11_RENDER_TARGET_VIEW_DESC* desc) = 0;
};

struct ID3D11DepthStencilView : ID3D11View {
  D3D11GL_INTERFACE(ID3D11DepthStencilView, ID3D11View)
  virtual void GetDesc(D3D11_DEPTH_STENCIL_VIEW_DESC* desc) = 0;
};

struct ID3D11ShaderResourceView : ID3D11View {
  D3D11GL_INTERFACE(ID3D11ShaderResourceView, ID3D11View)
  virtual void GetDesc(D3D11_SHADER_RESOURCE_VIEW_DESC* desc) = 0;
};

struct ID3D11VertexShader : ID3D11DeviceChild {
  D3D11GL_INTERFACE(ID3D11VertexShader, ID3D11DeviceChild)
};

struct ID3D11PixelShader : ID3D11DeviceChild {
  D3D11GL_INTERFACE(ID3D11PixelShader, ID3D11DeviceChild)
};

struct ID3D11InputLayout : ID3D11DeviceChild {
  D3D11GL_INTERFACE(ID3D11InputLayout, ID3D11DeviceChild)
};

struct ID3D11RasterizerState : ID3D11DeviceChild {
  D3D11GL_INTERFACE(ID3D11RasterizerState, ID3D11DeviceChild)
  virtual void GetDesc(D3D11_RASTERIZER_DESC* desc) = 0;
};

struct ID3D11DepthStencilState : ID3D11DeviceChild {
  D3D11GL_INTERFACE(ID3D11DepthStencilState, ID3D11DeviceChild)
  virtual void GetDesc(D3D11_DEPTH_STENCIL_DESC* desc) = 0;
};

struct ID3D11BlendState : ID3D11DeviceChild {
  D3D11GL_INTERFACE(ID3D11BlendState, ID3D11DeviceChild)
  virtual void GetDesc(D3D11_BLEND_DESC* desc) = 0;
};

struct ID3D11SamplerState : ID3D11DeviceChild {
  D3D11GL_INTERFACE(ID3D11SamplerState, ID3D11DeviceChild)
  virtual void GetDesc(D3D11_SAMPLER_DESC* desc) = 0;
};

struct ID3D11DeviceContext : ID3D11DeviceChild {
  D3D11GL_INTERFACE(ID3D11DeviceContext, ID3D11DeviceChild)
  virtual void IASetInputLayout(ID3D11InputLayout* layout) = 0;
  virtual void IASetVertexBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers, const UINT* strides,
                                  const UINT* offsets) = 0;
  virtual void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) = 0;
  virtual void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) = 0;
  virtual void VSSetShader(ID3D11VertexShader* shader, ID3D11ClassInstance* const* instances, UINT count) = 0;
  virtual void PSSetShader(ID3D11PixelShader* shader, ID3D11ClassInstance* const* instances, UINT count) = 0;
  virtual void VSSetConstantBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers) = 0;
  virtual void PSSetConstantBuffers(UINT startSlot, UINT count, ID3D11Buffer* const* buffers) = 0;
  virtual void PSSetShaderResources(UINT startSlot, UINT count, ID3D11ShaderResourceView* const* views) = 0;
  virtual void PSSetSamplers(UINT startSlot, UINT count, ID3D11SamplerState* const* samplers) = 0;
  virtual void RSSetState(ID3D11RasterizerState* state) = 0;
  virtual void RSSetViewports(UINT count, const D3D11_VIEWPORT* viewports) = 0;
  // With viewports null, *count becomes the number set; else copies up to *count of them.
  virtual void RSGetViewports(UINT* count, D3D11_VIEWPORT* viewports) = 0;
  virtual void OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView* depth) = 0;
  // Each out view comes with a reference (null where nothing is bound).
  virtual void OMGetRenderTargets(UINT count, ID3D11RenderTargetView** views, ID3D11DepthStencilView** depth) = 0;
  virtual void OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT stencilRef) = 0;
  virtual void OMSetBlendState(ID3D11BlendState* state, const FLOAT blendFactor[4], UINT sampleMask) = 0;
  virtual void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT colour[4]) = 0;
  virtual void ClearDepthStencilView(ID3D11DepthStencilView* view, UINT flags, FLOAT depth, UINT8 stencil) = 0;
  virtual void Draw(UINT vertexCount, UINT startVertex) = 0;
  virtual void DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) = 0;
  // The indexed draw repeated instanceCount times; the vertex stage tells the copies apart by
  // gl_InstanceID (0 .. instanceCount - 1). Per-instance vertex inputs are not offered, so the
  // start instance must be 0 (anything else draws nothing).
  virtual void DrawIndexedInstanced(UINT indexCountPerInstance, UINT instanceCount, UINT startIndex, INT baseVertex,
                                    UINT startInstance) = 0;
  virtual void UpdateSubresource(ID3D11Resource* resource, UINT subresource, const D3D11_BOX* box, const void* data,
                                 UINT rowPitch, UINT depthPitch) = 0;
  // DYNAMIC resources: WRITE_DISCARD (and WRITE_NO_OVERWRITE for buffers); STAGING: READ, WRITE
  // or READ_WRITE as their CPU access allows. Anything else is E_INVALIDARG.
  virtual HRESULT Map(ID3D11Resource* resource, UINT subresource, D3D11_MAP type, UINT flags,
                      D3D11_MAPPED_SUBRESOURCE* mapped) = 0;
  virtual void Unmap(ID3D11Resource* resource, UINT subresource) = 0;
  // Between resources of the same kind, size and format; a STAGING destination receives the
  // GPU contents for read-back (colour textures only).
  virtual void CopyResource(ID3D11Resource* destination, ID3D11Resource* source) = 0;
  // Unbinds everything and returns every state to its default.
  virtual void ClearState() = 0;
  virtual void Flush() = 0;
};

struct ID3D11Device : IUnknown {
  D3D11GL_INTERFACE(ID3D11Device, IUnknown)
  virtual HRESULT CreateBuffer(const D3D11_BUFFER_DESC* desc, const D3D11_SUBRESOURCE_DATA* initial,
                               ID3D11Buffer** buffer) = 0;
  virtual HRESULT CreateTexture2D(const D3D11_TEXTURE2D_DESC* desc, const D3D11_SUBRESOURCE_DATA* initial,
                                  ID3D11Texture2D** texture) = 0;
  virtual HRESULT CreateShaderResourceView(ID3D11Resource* resource, const D3D11_SHADER_RESOURCE_VIEW_DESC* desc,
                                           ID3D11ShaderResourceView** view) = 0;
  virtual HRESULT CreateRenderTargetView(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc,
                                         ID3D11RenderTargetView** view) = 0;
  virtual HRESULT CreateDepthStencilView(ID3D11Resource* resource, const D3D11_DEPTH_STENCIL_VIEW_DESC* desc,
                                         ID3D11DepthStencilView** view) = 0;
  virtual HRESULT CreateInputLayout(const D3D11_INPUT_ELEMENT_DESC* elements, UINT count, const void* vertexCode,
                                    SIZE_T codeLength, ID3D11InputLayout** layout) = 0;
  // From GLSL source; a source that does not compile gives E_INVALIDARG and its log in
  // GetShaderLog.
  virtual HRESULT CreateVertexShader(const void* code, SIZE_T length, ID3D11ClassLinkage* linkage,
                                     ID3D11VertexShader** shader) = 0;
  virtual HRESULT CreatePixelShader(const void* code, SIZE_T length, ID3D11ClassLinkage* linkage,
                                    ID3D11PixelShader** shader) = 0;
  virtual HRESULT CreateBlendState(const D3D11_BLEND_DESC* desc, ID3D11BlendState** state) = 0;
  virtual HRESULT CreateDepthStencilState(const D3D11_DEPTH_STENCIL_DESC* desc, ID3D11DepthStencilState** state) = 0;
  virtual HRESULT CreateRasterizerState(const D3D11_RASTERIZER_DESC* desc, ID3D11RasterizerState** state) = 0;
  virtual HRESULT CreateSamplerState(const D3D11_SAMPLER_DESC* desc, ID3D11SamplerState** state) = 0;
  virtual D3D_FEATURE_LEVEL GetFeatureLevel() = 0;
  virtual void GetImmediateContext(ID3D11DeviceContext** context) = 0;
  // This layer's own: the compiler's or linker's message for the last shader that failed
  // (empty when none failed), for the caller's error report.
  virtual const char* GetShaderLog() = 0;
};

// Creates a device and its immediate context on the provider's context, which must be at least
// OpenGL 3.3. The first of the feature levels asked for that the layer offers (11_0 and below;
// no list: 11_0) is the one obtained. Results: S_OK; E_INVALIDARG without provider or out
// pointer; DXGI_ERROR_UNSUPPORTED when the context cannot be made current, is older than 3.3 or
// no level asked for is offered.
HRESULT D3D11GLCreateDevice(d3d11gl::GLContextProvider* provider, const D3D_FEATURE_LEVEL* levels, UINT levelCount,
                            ID3D11Device** device, D3D_FEATURE_LEVEL* obtained, ID3D11DeviceContext** context);

// A uniform block as GL lays it out: its data size and the byte offset of every active member,
// by GL's name for it (e.g. "meLit[2].Diffuse").
struct D3D11GL_UNIFORM_BLOCK {
  UINT size = 0;
  struct Member {
    const char* name;
    UINT offset;
  };
  // Owned by the device until its next reflection.
  const Member* members = nullptr;
  UINT memberCount = 0;
};

// Links one stage's GLSL source on its own and reads the layout of its uniform block `block`.
// E_INVALIDARG when the source does not build or has no such active block.
HRESULT D3D11GLReflectUniformBlock(ID3D11Device* device, const void* code, SIZE_T length, bool pixelStage,
                                   const char* block, D3D11GL_UNIFORM_BLOCK* out);
