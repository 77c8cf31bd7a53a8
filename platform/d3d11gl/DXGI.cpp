// DXGI on a context provider: the adapter is the provider's GL renderer, and the swap chain's
// back buffer a render-target texture that Present blits into the provider's framebuffer.
#include "d3d11gl/DXGI.h"

#include "d3d11gl/Objects.h"

#include <QGuiApplication>
#include <QScreen>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace d3d11gl {

namespace {

// Set through setCurrentProvider and not owned here. It is the default for callers that name no
// adapter or provider; while it is null, CreateDXGIFactory1 and an adapterless D3D11CreateDevice
// return E_FAIL.
GLContextProvider* g_currentProvider = nullptr;
// Null means there is no window path: Present then shows nothing unless the provider itself can
// present.
WindowPresenter g_windowPresenter = nullptr;
WindowInfo g_windowInfo = nullptr;

// The client size of a window the window info knows (0 x 0 when it knows none).
void clientSize(HWND window, UINT* width, UINT* height) {
  bool visible = false;
  *width = *height = 0;
  // The outputs are zeroed again on failure because the callback receives the same pointers and
  // may have written to them before returning false. Its visibility answer is required by the
  // signature but dropped here.
  if (!window || !g_windowInfo || !g_windowInfo(window, &visible, width, height)) *width = *height = 0;
}

// Qt's screens, the primary one first; none without a Qt application.
QList<QScreen*> screens() {
  // The position in this list is the output index that EnumOutputs takes, so removing the primary
  // screen before prepending it keeps it at index 0 without listing it twice.
  QList<QScreen*> list;
  if (!qGuiApp) return list;
  list = QGuiApplication::screens();
  if (QScreen* primary = QGuiApplication::primaryScreen()) {
    list.removeAll(primary);
    list.prepend(primary);
  }
  return list;
}

// QueryInterface and counting for the DXGI objects.
template <class Iface>
using DxgiObject = ComObject<Iface>;

class Factory;

// One of Qt's screens: its place and its current mode. Its monitor handle is the one the
// window layer's monitor calls give screen `index` (index + 1, the primary screen first).
class Output final : public DxgiObject<IDXGIOutput> {
 public:
  // Everything needed is copied from the screen here and the QScreen pointer is not kept, so an
  // Output goes on reporting the values of the moment it was made. A caller that wants a new mode
  // or position has to enumerate again.
  Output(IDXGIAdapter* adapter, QScreen* screen, UINT index) : adapter_(adapter) {
    const QRect g = screen->geometry();
    const QString name = screen->name();
    // Copying at most 31 characters leaves the last element of the zero-initialised name as its
    // terminator.
    for (qsizetype i = 0; i < name.size() && i < 31; ++i) desc_.DeviceName[i] = char16_t(name[i].unicode());
    // Right and bottom are exclusive, so they are computed from the width and height. A screen at
    // left 0 that is 1920 wide gives 1920, where QRect::right() would give 1919.
    desc_.DesktopCoordinates = {LONG(g.left()), LONG(g.top()), LONG(g.left() + g.width()), LONG(g.top() + g.height())};
    desc_.AttachedToDesktop = TRUE;
    desc_.Rotation = DXGI_MODE_ROTATION_IDENTITY;
    desc_.Monitor = reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(index) + 1);
    // The refresh rate in thousandths of a hertz (59.94 Hz stays exact); 0/0 when Qt knows none.
    const double rate = screen->refreshRate();
    const DXGI_RATIONAL refresh = rate > 0 ? DXGI_RATIONAL{UINT(std::lround(rate * 1000.0)), 1000} : DXGI_RATIONAL{0, 0};
    mode_ = {UINT(g.width()), UINT(g.height()), refresh, DXGI_FORMAT_UNKNOWN, DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE,
             DXGI_MODE_SCALING_UNSPECIFIED};
  }
  HRESULT GetParent(REFIID riid, void** parent) override {
    if (!parent) return E_INVALIDARG;
    return adapter_->QueryInterface(riid, parent);
  }
  HRESULT GetDesc(DXGI_OUTPUT_DESC* desc) override {
    if (!desc) return E_INVALIDARG;
    *desc = desc_;
    return S_OK;
  }
  // Works in the usual two calls: with modes null it reports how many modes exist, then it fills
  // the caller's array. An array of 0 entries for a supported format fills nothing, sets the count
  // to 0 and returns DXGI_ERROR_MORE_DATA; an unsupported format succeeds with a count of 0.
  HRESULT GetDisplayModeList(DXGI_FORMAT format, UINT, UINT* count, DXGI_MODE_DESC* modes) override {
    if (!count) return E_INVALIDARG;
    // The screen shows 32-bit pixels; the modes of other formats are none.
    const UINT available = (format == DXGI_FORMAT_R8G8B8A8_UNORM || format == DXGI_FORMAT_B8G8R8A8_UNORM) ? 1 : 0;
    if (!modes) {
      *count = available;
      return S_OK;
    }
    const UINT filled = std::min(*count, available);
    for (UINT i = 0; i < filled; ++i) {
      // The stored mode has an unknown format, so each copy takes the format that was asked for.
      modes[i] = mode_;
      modes[i].Format = format;
    }
    *count = filled;
    return filled < available ? DXGI_ERROR_MORE_DATA : S_OK;
  }

 private:
  // References run upwards only: an output holds its adapter and an adapter holds its factory,
  // while neither parent keeps its children. That keeps the parents alive for GetParent without a
  // reference cycle.
  ComPtr<IDXGIAdapter> adapter_;
  DXGI_OUTPUT_DESC desc_{};
  DXGI_MODE_DESC mode_{};
};

// The one adapter of a factory, standing for the provider's GL renderer. D3D11CreateDevice casts
// back to this class to find the provider, so an adapter from elsewhere cannot be used there.
class Adapter final : public DxgiObject<IDXGIAdapter1> {
 public:
  Adapter(Factory* factory, GLContextProvider* provider);
  HRESULT GetParent(REFIID riid, void** parent) override;
  HRESULT EnumOutputs(UINT index, IDXGIOutput** output) override {
    if (!output) return E_INVALIDARG;
    *output = nullptr;
    // The screen list is read afresh on each call, so an index refers to the screens present now
    // and may name another screen after one is plugged in or removed.
    const QList<QScreen*> list = screens();
    if (index >= UINT(list.size())) return DXGI_ERROR_NOT_FOUND;
    *output = new Output(this, list[qsizetype(index)], index);
    return S_OK;
  }
  // Fills the older description first and copies it field by field, so both calls report the same
  // values. The fields that only the newer structure has stay zero.
  HRESULT GetDesc1(DXGI_ADAPTER_DESC1* desc) override {
    if (!desc) return E_INVALIDARG;
    DXGI_ADAPTER_DESC d;
    GetDesc(&d);
    *desc = {};
    std::copy(std::begin(d.Description), std::end(d.Description), desc->Description);
    desc->VendorId = d.VendorId;
    desc->DeviceId = d.DeviceId;
    desc->SubSysId = d.SubSysId;
    desc->Revision = d.Revision;
    desc->DedicatedVideoMemory = d.DedicatedVideoMemory;
    desc->DedicatedSystemMemory = d.DedicatedSystemMemory;
    desc->SharedSystemMemory = d.SharedSystemMemory;
    desc->AdapterLuid = d.AdapterLuid;
    return S_OK;
  }
  HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) override {
    if (!desc) return E_INVALIDARG;
    *desc = {};
    // GL_RENDERER is ASCII; the description keeps its first 127 characters.
    for (size_t i = 0; i < renderer_.size() && i < 127; ++i) desc->Description[i] = char16_t(uint8_t(renderer_[i]));
    return S_OK;
  }
  GLContextProvider* provider() const { return provider_; }

 private:
  ComPtr<IDXGIFactory1> factory_;
  // A plain pointer that holds no reference: the provider has to outlive the adapter and whatever
  // is created from it.
  GLContextProvider* provider_;
  // Read once in the constructor; it stays empty when the context cannot be made current or gives
  // no renderer string, and the description is then empty too.
  std::string renderer_;
};

// A swap chain with a single real back buffer, whatever BufferCount says. Rendering goes into that
// texture, and Present either blits it into the provider's framebuffer or reads it back and hands
// the pixels to the window presenter. CreateSwapChain must call makeBuffer successfully before
// handing the object out, since the other methods use buffer_ without a null check.
class SwapChain final : public DxgiObject<IDXGISwapChain1> {
 public:
  // device_ is declared before core_, so it is already initialised when coreOf reads it; the
  // parameter has been moved from by then. Swapping the two members would break this.
  SwapChain(ComPtr<ID3D11Device> device, const DXGI_SWAP_CHAIN_DESC& desc)
      : device_(std::move(device)), core_(coreOf(device_.Get())), desc_(desc) {
    desc1_ = {desc.BufferDesc.Width, desc.BufferDesc.Height, desc.BufferDesc.Format, FALSE, desc.SampleDesc,
              desc.BufferUsage, desc.BufferCount, DXGI_SCALING_STRETCH, desc.SwapEffect, DXGI_ALPHA_MODE_UNSPECIFIED,
              desc.Flags};
  }
  // Called by CreateSwapChainForHwnd to keep settings such as scaling and alpha mode, which the
  // older description cannot carry and the constructor fills with defaults.
  void setDesc1(const DXGI_SWAP_CHAIN_DESC1& d) { desc1_ = d; }

  // Makes the back buffer at the description's size and format.
  HRESULT makeBuffer() {
    // One mip level, one array slice and one sample. The shader-resource flag lets the finished
    // frame also be sampled as a texture.
    const D3D11_TEXTURE2D_DESC td{desc_.BufferDesc.Width, desc_.BufferDesc.Height, 1, 1, desc_.BufferDesc.Format,
                                  {1, 0}, D3D11_USAGE_DEFAULT, D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE,
                                  0, 0};
    // ReleaseAndGetAddressOf drops the old buffer before the new one is created, so a failure
    // leaves no buffer at all; ResizeBuffers relies on knowing this.
    return device_->CreateTexture2D(&td, nullptr, buffer_.ReleaseAndGetAddressOf());
  }

  HRESULT GetParent(REFIID riid, void** parent) override {
    if (parent) *parent = nullptr;
    return E_NOINTERFACE;
  }

  // The present parameters, such as dirty rectangles, are ignored: the whole frame is shown each
  // time.
  HRESULT Present1(UINT syncInterval, UINT flags, const DXGI_PRESENT_PARAMETERS*) override {
    return Present(syncInterval, flags);
  }

  HRESULT GetDesc1(DXGI_SWAP_CHAIN_DESC1* desc) override {
    if (!desc) return E_INVALIDARG;
    *desc = desc1_;
    // Size, format and buffer count come from desc_, which ResizeBuffers updates, while desc1_
    // stays as it was made. A chain requested as 0 x 0 on an 800 x 600 window keeps 0 x 0 in
    // desc1_ but reports 800 x 600 here.
    desc->Width = desc_.BufferDesc.Width;
    desc->Height = desc_.BufferDesc.Height;
    desc->Format = desc_.BufferDesc.Format;
    desc->BufferCount = desc_.BufferCount;
    return S_OK;
  }

  HRESULT Present(UINT syncInterval, UINT flags) override {
    if (syncInterval > 4) return DXGI_ERROR_INVALID_CALL;
    // A test shows nothing. It reports occlusion only when the window info knows the window and
    // calls it hidden; an unknown window falls through to the check that the context can be made
    // current.
    if (flags & DXGI_PRESENT_TEST) {
      bool visible = true;
      UINT w = 0, h = 0;
      if (desc_.OutputWindow && g_windowInfo && g_windowInfo(desc_.OutputWindow, &visible, &w, &h) && !visible)
        return DXGI_STATUS_OCCLUDED;
      return core_->current() ? S_OK : DXGI_ERROR_DEVICE_REMOVED;
    }
    GLContextProvider& provider = *core_->provider;
    const WindowPresenter presenter = g_windowPresenter;
    // The provider's own framebuffer has priority; the window presenter is used only when the
    // provider cannot present and the chain has a window.
    const bool toWindow = !provider.canPresent() && presenter && desc_.OutputWindow;
    // With nowhere to show the frame the call succeeds without touching GL, so a program rendering
    // offscreen can keep its normal frame loop.
    if (!provider.canPresent() && !toWindow) return S_OK;
    if (!core_->current()) return DXGI_ERROR_DEVICE_REMOVED;
    GlFunctions& gl = core_->gl;
    auto* t = static_cast<Texture2D*>(buffer_.Get());
    const GLint w = GLint(desc_.BufferDesc.Width), h = GLint(desc_.BufferDesc.Height);
    // The back buffer is a texture, and both glReadPixels and glBlitFramebuffer read from a
    // framebuffer, so it is attached to a scratch one for the length of this call.
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, core_->scratchFbo[1]);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->name, 0);
    gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
    if (toWindow) {
      // The frame goes through the CPU into the window (GL reads rows bottom-up, as a DIB).
      frame_.resize(size_t(w) * size_t(h) * 4);
      // With a pixel-pack buffer bound, glReadPixels would take the pointer as an offset into that
      // buffer. The two pack settings make rows tightly packed, matching the size of frame_: 800 x
      // 600 needs 1,920,000 bytes.
      gl.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
      gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
      gl.PixelStorei(GL_PACK_ROW_LENGTH, 0);
      gl.ReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, frame_.data());
      // Detaching matters because GL keeps a deleted texture's storage alive while it is attached
      // to a framebuffer that is not bound; after a resize the old back buffer could otherwise
      // linger.
      gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
      presenter(desc_.OutputWindow, frame_.data(), w, h);
      return S_OK;
    }
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, provider.presentFramebuffer());
    // The scissor test also applies to blits, so a rectangle left enabled by earlier drawing would
    // crop the presented frame.
    gl.Disable(GL_SCISSOR_TEST);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Source and destination rectangles are equal, so pixels are copied one to one with no scaling
    // and no vertical flip.
    gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    // Runs after the blit has been issued, so the provider finds the complete frame in its
    // framebuffer.
    provider.afterPresent();
    return S_OK;
  }

  HRESULT GetBuffer(UINT index, REFIID riid, void** surface) override {
    if (!surface) return E_INVALIDARG;
    *surface = nullptr;
    if (index != 0) return DXGI_ERROR_INVALID_CALL;
    // The caller receives its own reference and has to release it before ResizeBuffers, which
    // refuses to run while one is outstanding.
    return buffer_->QueryInterface(riid, surface);
  }

  HRESULT ResizeBuffers(UINT count, UINT width, UINT height, DXGI_FORMAT format, UINT) override {
    // Release returns the remaining count, so this pair reads it without changing it. A result of
    // 1 is the chain's own reference; 2 or more means someone still holds the buffer, and
    // replacing it would leave them with a texture that is no longer presented.
    buffer_->AddRef();
    const ULONG refs = buffer_->Release();
    if (refs > 1) return DXGI_ERROR_INVALID_CALL;
    if (format != DXGI_FORMAT_UNKNOWN && format != DXGI_FORMAT_R8G8B8A8_UNORM && format != DXGI_FORMAT_B8G8R8A8_UNORM)
      return DXGI_ERROR_INVALID_CALL;
    const DXGI_SWAP_CHAIN_DESC before = desc_;
    UINT clientWidth = 0, clientHeight = 0;
    clientSize(desc_.OutputWindow, &clientWidth, &clientHeight);
    // A zero dimension is resolved in two stages: first the window's client size, then, if that is
    // also zero, the current value. For a 1024 x 768 window, 0 x 0 gives 1024 x 768; for an
    // unknown window the buffer keeps its size. A zero count or an unknown format likewise keeps
    // the present setting.
    if (!width) width = clientWidth;
    if (!height) height = clientHeight;
    if (count) desc_.BufferCount = count;
    if (width) desc_.BufferDesc.Width = width;
    if (height) desc_.BufferDesc.Height = height;
    if (format != DXGI_FORMAT_UNKNOWN) desc_.BufferDesc.Format = format;
    const HRESULT hr = makeBuffer();
    if (FAILED(hr)) {
      // The old buffer is already gone, so going back means restoring the description first and
      // then making a buffer from it. Its earlier contents are lost, and the caller still gets the
      // error of the first attempt.
      desc_ = before;
      makeBuffer();
    }
    return hr;
  }

  HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc) override {
    if (!desc) return E_INVALIDARG;
    *desc = desc_;
    return S_OK;
  }

 private:
  ComPtr<ID3D11Device> device_;
  std::shared_ptr<DeviceCore> core_;
  DXGI_SWAP_CHAIN_DESC desc_;
  DXGI_SWAP_CHAIN_DESC1 desc1_{};  // scaling, alpha mode and stereo as made
  ComPtr<ID3D11Texture2D> buffer_;
  std::vector<uint8_t> frame_;  // the last frame handed to the window presenter
};

// The root of the DXGI objects, which passes its provider to the adapters it makes. It keeps no
// list of them, so each enumeration creates a new object and two calls for index 0 return
// different pointers.
class Factory final : public DxgiObject<IDXGIFactory6> {
 public:
  explicit Factory(GLContextProvider* provider) : provider_(provider) {}
  // A factory has nothing above it, so there is no parent to return.
  HRESULT GetParent(REFIID riid, void** parent) override {
    if (parent) *parent = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT EnumAdapters(UINT index, IDXGIAdapter** adapter) override {
    if (!adapter) return E_INVALIDARG;
    *adapter = nullptr;
    if (index != 0) return DXGI_ERROR_NOT_FOUND;
    *adapter = new Adapter(this, provider_);
    return S_OK;
  }
  HRESULT EnumAdapters1(UINT index, IDXGIAdapter1** adapter) override {
    if (!adapter) return E_INVALIDARG;
    *adapter = nullptr;
    if (index != 0) return DXGI_ERROR_NOT_FOUND;
    *adapter = new Adapter(this, provider_);
    return S_OK;
  }
  HRESULT EnumAdapterByGpuPreference(UINT index, DXGI_GPU_PREFERENCE preference, REFIID riid,
                                     void** adapter) override {
    if (!adapter) return E_INVALIDARG;
    *adapter = nullptr;
    // The preference is checked for range but does not affect the order, as index 0 is the only
    // adapter.
    if (preference < DXGI_GPU_PREFERENCE_UNSPECIFIED || preference > DXGI_GPU_PREFERENCE_HIGH_PERFORMANCE)
      return E_INVALIDARG;
    ComPtr<IDXGIAdapter1> a;
    const HRESULT hr = EnumAdapters1(index, a.GetAddressOf());
    // QueryInterface gives the caller a separate reference; the local one is dropped on return, so
    // an unsupported interface also frees the new adapter.
    return FAILED(hr) ? hr : a->QueryInterface(riid, adapter);
  }
  // Translates the newer description into the older one, lets CreateSwapChain do the checks and
  // creation, then stores the full newer description on the result. Fullscreen descriptions and
  // stereo are refused.
  HRESULT CreateSwapChainForHwnd(IUnknown* device, HWND window, const DXGI_SWAP_CHAIN_DESC1* desc,
                                 const void* fullscreenDesc, IDXGIOutput*, IDXGISwapChain1** chain) override {
    if (chain) *chain = nullptr;
    if (!desc || !chain || fullscreenDesc || desc->Stereo) return DXGI_ERROR_INVALID_CALL;
    DXGI_SWAP_CHAIN_DESC d{};
    d.BufferDesc = {desc->Width, desc->Height, {0, 0}, desc->Format, DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED,
                    DXGI_MODE_SCALING_UNSPECIFIED};
    d.SampleDesc = desc->SampleDesc;
    d.BufferUsage = desc->BufferUsage;
    d.BufferCount = desc->BufferCount;
    d.OutputWindow = window;
    d.Windowed = TRUE;
    d.SwapEffect = desc->SwapEffect;
    d.Flags = desc->Flags;
    ComPtr<IDXGISwapChain> made;
    const HRESULT hr = CreateSwapChain(device, &d, made.GetAddressOf());
    if (FAILED(hr)) return hr;
    // The downcast holds because CreateSwapChain makes only SwapChain objects. It would have to
    // change if another implementation were ever returned there.
    auto* c = static_cast<SwapChain*>(made.Get());
    DXGI_SWAP_CHAIN_DESC1 kept = *desc;
    c->setDesc1(kept);
    *chain = static_cast<IDXGISwapChain1*>(made.Detach());
    return S_OK;
  }
  HRESULT CreateSwapChainForCoreWindow(IUnknown*, IUnknown*, const DXGI_SWAP_CHAIN_DESC1*, IDXGIOutput*,
                                       IDXGISwapChain1** chain) override {
    if (chain) *chain = nullptr;
    return DXGI_ERROR_UNSUPPORTED;
  }
  HRESULT CreateSwapChain(IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** chain) override {
    if (chain) *chain = nullptr;
    if (!device || !desc || !chain) return DXGI_ERROR_INVALID_CALL;
    ComPtr<ID3D11Device> d;
    // Accepts only a device of this layer: SwapChain dereferences the core in Present, so a device
    // without one must be turned away here.
    if (FAILED(device->QueryInterface(__uuidof(ID3D11Device), reinterpret_cast<void**>(d.GetAddressOf()))) ||
        !coreOf(d.Get()))
      return DXGI_ERROR_INVALID_CALL;
    const DXGI_FORMAT f = desc->BufferDesc.Format;
    // The flip effects need at least two buffers and the others at least one, so a count of 1
    // passes with a blit effect but fails with a flip effect. This is a check of the arguments
    // only, as one texture is made either way.
    const bool flip =
        desc->SwapEffect == DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL || desc->SwapEffect == DXGI_SWAP_EFFECT_FLIP_DISCARD;
    if (desc->BufferCount == 0 || (flip && desc->BufferCount < 2) || desc->SampleDesc.Count != 1 ||
        (f != DXGI_FORMAT_R8G8B8A8_UNORM && f != DXGI_FORMAT_B8G8R8A8_UNORM))
      return DXGI_ERROR_INVALID_CALL;
    // Without a size DXGI takes the window's; a window the layer does not know gets 1 x 1.
    UINT clientWidth = 0, clientHeight = 0;
    clientSize(desc->OutputWindow, &clientWidth, &clientHeight);
    // The chosen size is written into the caller's description, which therefore shows the real
    // size afterwards. Each dimension is filled separately: 0 x 480 on a window with a 640 x 360
    // client area becomes 640 x 480.
    if (desc->BufferDesc.Width == 0) desc->BufferDesc.Width = clientWidth ? clientWidth : 1;
    if (desc->BufferDesc.Height == 0) desc->BufferDesc.Height = clientHeight ? clientHeight : 1;
    ComPtr<SwapChain> c;
    // Attach takes over the new object's first reference, so the early return below frees the
    // chain if its buffer cannot be made.
    c.Attach(new SwapChain(d, *desc));
    const HRESULT hr = c->makeBuffer();
    if (FAILED(hr)) return hr;
    *chain = c.Detach();
    return S_OK;
  }

 private:
  GLContextProvider* provider_;
};

// Defined after Factory because turning the Factory pointer into its interface needs the complete
// class. The context must be current before glGetString is called, as GL functions act on the
// current context.
Adapter::Adapter(Factory* factory, GLContextProvider* provider) : factory_(factory), provider_(provider) {
  if (provider_->makeCurrent())
    if (auto getString = reinterpret_cast<PFNGLGETSTRINGPROC>(provider_->getProcAddress("glGetString")))
      if (const GLubyte* r = getString(GL_RENDERER)) renderer_ = reinterpret_cast<const char*>(r);
}

HRESULT Adapter::GetParent(REFIID riid, void** parent) {
  if (!parent) return E_INVALIDARG;
  return factory_->QueryInterface(riid, parent);
}

}  // namespace

// The local factory reference ends on return, but the adapter holds its own, so GetParent on the
// result still works.
HRESULT adapterFor(GLContextProvider* provider, IDXGIAdapter** adapter) {
  if (!adapter) return E_INVALIDARG;
  *adapter = nullptr;
  if (!provider) return E_FAIL;
  ComPtr<Factory> factory;
  factory.Attach(new Factory(provider));
  return factory->EnumAdapters(0, adapter);
}

void setCurrentProvider(GLContextProvider* provider) { g_currentProvider = provider; }

GLContextProvider* currentProvider() { return g_currentProvider; }

void setWindowPresenter(WindowPresenter presenter) { g_windowPresenter = presenter; }

void setWindowInfo(WindowInfo info) { g_windowInfo = info; }

WindowInfo windowInfo() { return g_windowInfo; }

WindowPresenter windowPresenter() { return g_windowPresenter; }

}  // namespace d3d11gl

// Takes the provider explicitly, so it works whether or not a current provider has been set.
HRESULT D3D11GLCreateDXGIFactory(d3d11gl::GLContextProvider* provider, IDXGIFactory1** factory) {
  if (!factory) return E_INVALIDARG;
  *factory = nullptr;
  if (!provider) return E_FAIL;
  *factory = new d3d11gl::Factory(provider);
  return S_OK;
}

// The standard entry point, which has no provider parameter and so uses the current one. The local
// reference is dropped on return, leaving the caller with the one from QueryInterface.
HRESULT CreateDXGIFactory1(REFIID riid, void** factory) {
  if (!factory) return E_INVALIDARG;
  *factory = nullptr;
  ComPtr<IDXGIFactory1> f;
  const HRESULT hr = D3D11GLCreateDXGIFactory(d3d11gl::currentProvider(), f.GetAddressOf());
  if (FAILED(hr)) return hr;
  return f->QueryInterface(riid, factory);
}

HRESULT D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE, UINT,
                          const D3D_FEATURE_LEVEL* levels, UINT levelCount, UINT sdkVersion, ID3D11Device** device,
                          D3D_FEATURE_LEVEL* obtained, ID3D11DeviceContext** context) {
  if (device) *device = nullptr;
  if (context) *context = nullptr;
  // The output pointers are cleared before this check, so a rejected call still leaves them null.
  if (sdkVersion != D3D11_SDK_VERSION) return E_INVALIDARG;
  d3d11gl::GLContextProvider* provider = nullptr;
  if (adapter) {
    // As in Direct3D, an explicit adapter goes with the unknown driver type, and no adapter goes
    // with a named one; only the hardware type is offered here, so others such as WARP are
    // unsupported.
    if (driverType != D3D_DRIVER_TYPE_UNKNOWN) return E_INVALIDARG;
    // The dynamic cast yields null for an adapter that is not of this layer, which turns a foreign
    // object into E_INVALIDARG.
    auto* a = dynamic_cast<d3d11gl::Adapter*>(adapter);
    if (!a) return E_INVALIDARG;
    provider = a->provider();
  } else {
    if (driverType == D3D_DRIVER_TYPE_UNKNOWN) return E_INVALIDARG;
    if (driverType != D3D_DRIVER_TYPE_HARDWARE) return DXGI_ERROR_UNSUPPORTED;
    provider = d3d11gl::currentProvider();
    if (!provider) return E_FAIL;
  }
  return D3D11GLCreateDevice(provider, levels, levelCount, device, obtained, context);
}

HRESULT D3D11CreateDeviceAndSwapChain(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                                      const D3D_FEATURE_LEVEL* levels, UINT levelCount, UINT sdkVersion,
                                      const DXGI_SWAP_CHAIN_DESC* chainDesc, IDXGISwapChain** chain,
                                      ID3D11Device** device, D3D_FEATURE_LEVEL* obtained,
                                      ID3D11DeviceContext** context) {
  if (chain) *chain = nullptr;
  if (!chainDesc || !chain) return E_INVALIDARG;
  // Device and context are held locally until the swap chain exists, so any failure on the way
  // releases them.
  ComPtr<ID3D11Device> d;
  ComPtr<ID3D11DeviceContext> c;
  HRESULT hr = D3D11CreateDevice(adapter, driverType, software, flags, levels, levelCount, sdkVersion,
                                 d.GetAddressOf(), obtained, c.GetAddressOf());
  if (FAILED(hr)) return hr;
  ComPtr<IDXGIFactory1> factory;
  d3d11gl::GLContextProvider* provider =
      adapter ? static_cast<d3d11gl::Adapter*>(adapter)->provider() : d3d11gl::currentProvider();
  hr = D3D11GLCreateDXGIFactory(provider, factory.GetAddressOf());
  if (FAILED(hr)) return hr;
  // CreateSwapChain fills zero sizes into the description it is given, so it works on a copy and
  // the caller's const one stays as it was.
  DXGI_SWAP_CHAIN_DESC desc = *chainDesc;
  hr = factory->CreateSwapChain(d.Get(), &desc, chain);
  if (FAILED(hr)) return hr;
  // Ownership passes to the caller for whatever was asked for; an output left null simply lets the
  // local reference go, and the chain keeps the device alive through its own.
  if (device) *device = d.Detach();
  if (context) *context = c.Detach();
  return S_OK;
}
