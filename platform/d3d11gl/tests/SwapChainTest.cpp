// The DXGI look-alike: adapter, factory, device creation through the Windows entry points,
// and the swap chain's back buffer, resize and Present.
#include "d3d11gl/DXGI.h"

#include "d3d11gl/Objects.h"
#include "GlTestContext.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using d3d11gl::GLProfile;
using d3d11gltest::GlDeviceTest;

// A surfaceless provider that presents into a framebuffer of the test's own.
class PresentingProvider final : public d3d11gl::GLContextProvider {
 public:
  // Holds the inner provider by reference, so that provider has to outlive this one. Context,
  // entry points and profile all come from it; the presenting side alone is replaced.
  explicit PresentingProvider(d3d11gl::GLContextProvider& inner) : inner_(inner) {}
  bool makeCurrent() override { return inner_.makeCurrent(); }
  void* getProcAddress(const char* name) override { return inner_.getProcAddress(name); }
  // Answering true, together with a framebuffer name, takes Present down the blit path instead of
  // the window presenter's.
  bool canPresent() const override { return true; }
  unsigned presentFramebuffer() const override { return framebuffer; }
  // Counts real presents. A test present must leave the count alone, which is how the blit test
  // tells the two apart.
  void afterPresent() override { ++presents; }
  d3d11gl::GLProfile profile() const override { return inner_.profile(); }
  // Public because the test fills it in with GenFramebuffers after the device exists;
  // presentFramebuffer() reads it at every call, so the late value is seen.
  unsigned framebuffer = 0;
  int presents = 0;

 private:
  d3d11gl::GLContextProvider& inner_;
};

// Fixture for the tests below, run once per GL profile. The base class supplies the provider,
// device and context; this class adds a standard chain description, a pixel read-back and the
// clearing of the hooks.
class SwapChainTest : public GlDeviceTest {
 protected:
  // The provider, presenter and window info are set for the whole library and would outlast a
  // test. They are cleared here rather than at the end of each body because a failed ASSERT leaves
  // the body early. The base class comes last, so the current provider is unset before the base
  // takes its own objects down.
  void TearDown() override {
    d3d11gl::setCurrentProvider(nullptr);
    d3d11gl::setWindowPresenter(nullptr);
    d3d11gl::setWindowInfo(nullptr);
    GlDeviceTest::TearDown();
  }

  // The engine's window swap chain: client size, R8G8B8A8, two buffers, discard.
  static DXGI_SWAP_CHAIN_DESC windowDesc(UINT width, UINT height) {
    // Zeroed first, so OutputWindow stays null and Flags 0 unless a test sets them.
    DXGI_SWAP_CHAIN_DESC d{};
    d.BufferDesc = {width, height, {0, 0}, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED,
                    DXGI_MODE_SCALING_UNSPECIFIED};
    d.SampleDesc = {1, 0};
    d.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    d.BufferCount = 2;
    d.Windowed = TRUE;
    d.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    return d;
  }

  // Pixel 0 of a 2D texture, read back through a STAGING copy.
  uint32_t firstPixel(ID3D11Device* d, ID3D11DeviceContext* c, ID3D11Texture2D* texture) {
    // Starting from the source's own description keeps size, format and mip count equal, which
    // CopyResource requires.
    D3D11_TEXTURE2D_DESC td;
    texture->GetDesc(&td);
    td.Usage = D3D11_USAGE_STAGING;
    // A staging texture may have no bind flags, and it needs CPU read access to be mapped.
    td.BindFlags = 0;
    td.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    ComPtr<ID3D11Texture2D> staging;
    // EXPECT rather than ASSERT, since gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_EQ(d->CreateTexture2D(&td, nullptr, staging.GetAddressOf()), S_OK);
    c->CopyResource(staging.Get(), texture);
    D3D11_MAPPED_SUBRESOURCE m;
    EXPECT_EQ(c->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m), S_OK);
    uint32_t v = 0;
    // Pixel 0 sits at the start of the mapped data, so RowPitch does not matter. The format must
    // have four bytes a pixel; for RGBA on a little-endian machine red is the lowest byte, so
    // opaque red (ff 00 00 ff) reads as 0xff0000ff.
    std::memcpy(&v, m.pData, 4);
    c->Unmap(staging.Get(), 0);
    return v;
  }
};

TEST_P(SwapChainTest, OneAdapterNamedAfterTheRendererCarriesTheDevice) {
  // The Windows entry points have no provider parameter; they work on the current one, so it has
  // to be set before the factory is asked for.
  d3d11gl::setCurrentProvider(provider.get());
  ComPtr<IDXGIFactory1> factory;
  ASSERT_EQ(CreateDXGIFactory1(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(factory.GetAddressOf())), S_OK);
  ComPtr<IDXGIAdapter> adapter, second;
  ASSERT_EQ(factory->EnumAdapters(0, adapter.GetAddressOf()), S_OK);
  // Index 1 is already past the end: DXGI_ERROR_NOT_FOUND is what stops a caller's enumeration
  // loop.
  EXPECT_EQ(factory->EnumAdapters(1, second.GetAddressOf()), DXGI_ERROR_NOT_FOUND);
  DXGI_ADAPTER_DESC desc;
  ASSERT_EQ(adapter->GetDesc(&desc), S_OK);
  auto getString = reinterpret_cast<PFNGLGETSTRINGPROC>(provider->getProcAddress("glGetString"));
  const std::string renderer = reinterpret_cast<const char*>(getString(GL_RENDERER));
  ASSERT_FALSE(renderer.empty());
  // The renderer's bytes are widened one by one to UTF-16, which is right for an ASCII name.
  EXPECT_EQ(std::u16string(desc.Description), std::u16string(renderer.begin(), renderer.end()));
  ComPtr<IDXGIFactory> parent;
  ASSERT_EQ(adapter->GetParent(__uuidof(IDXGIFactory), reinterpret_cast<void**>(parent.GetAddressOf())), S_OK);
  // The adapter has to lead back to the very factory it came from, not to a second one. The cast
  // brings both pointers to the same interface before they are compared.
  EXPECT_EQ(static_cast<IDXGIFactory*>(factory.Get()), parent.Get());

  // A list in order of preference that starts above what the device reports: 11_1 is passed over
  // and 11_0, the second entry, is the level expected below.
  const D3D_FEATURE_LEVEL seven[] = {D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1,
                                     D3D_FEATURE_LEVEL_10_0, D3D_FEATURE_LEVEL_9_3,  D3D_FEATURE_LEVEL_9_2,
                                     D3D_FEATURE_LEVEL_9_1};
  // The rules in the table: a given adapter goes with driver type UNKNOWN, no adapter goes with a
  // real driver type, and the SDK version must be D3D11_SDK_VERSION.
  struct Case {
    const char* name;
    bool withAdapter;
    D3D_DRIVER_TYPE type;
    UINT sdk;
    HRESULT expected;
  } cases[] = {
      {"chosen adapter", true, D3D_DRIVER_TYPE_UNKNOWN, D3D11_SDK_VERSION, S_OK},
      {"adapter with a driver type", true, D3D_DRIVER_TYPE_HARDWARE, D3D11_SDK_VERSION, E_INVALIDARG},
      {"no adapter, hardware", false, D3D_DRIVER_TYPE_HARDWARE, D3D11_SDK_VERSION, S_OK},
      {"no adapter, no driver type", false, D3D_DRIVER_TYPE_UNKNOWN, D3D11_SDK_VERSION, E_INVALIDARG},
      {"another SDK version", false, D3D_DRIVER_TYPE_HARDWARE, 6, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComPtr<ID3D11Device> d;
    ComPtr<ID3D11DeviceContext> ctx;
    // Starts at a level that is not in the list, so a result of 11_0 can only have been written by
    // the call.
    D3D_FEATURE_LEVEL got = D3D_FEATURE_LEVEL_1_0_CORE;
    EXPECT_EQ(D3D11CreateDevice(c.withAdapter ? adapter.Get() : nullptr, c.type, nullptr, 0, seven, 7, c.sdk,
                                d.GetAddressOf(), &got, ctx.GetAddressOf()),
              c.expected);
    // A refused call must also leave the device pointer null.
    EXPECT_EQ(d.Get() != nullptr, c.expected == S_OK);
    if (c.expected == S_OK) {
      EXPECT_EQ(got, D3D_FEATURE_LEVEL_11_0);
    }
  }
  // With the current provider gone there is no GL behind the entry point, so the factory fails
  // with E_FAIL.
  d3d11gl::setCurrentProvider(nullptr);
  ComPtr<IDXGIFactory1> none;
  EXPECT_EQ(CreateDXGIFactory1(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(none.GetAddressOf())), E_FAIL);
}

// The engine's path from a device to its adapter and factory, and on to a swap chain.
TEST_P(SwapChainTest, TheDeviceLeadsToItsAdapterAndFactory) {
  ComPtr<IDXGIDevice> dxgi;
  ASSERT_EQ(device.As(&dxgi), S_OK);
  ComPtr<ID3D11Device> back;
  ASSERT_EQ(dxgi.As(&back), S_OK);
  // Going to IDXGIDevice and back must give the same pointer, since callers compare interfaces to
  // tell whether two are one object.
  EXPECT_EQ(back.Get(), device.Get());
  ComPtr<IDXGIAdapter> adapter;
  // Nothing but the device is needed from here on: its parent is the adapter and the adapter's
  // parent the factory.
  ASSERT_EQ(dxgi->GetParent(__uuidof(IDXGIAdapter), reinterpret_cast<void**>(adapter.GetAddressOf())), S_OK);
  DXGI_ADAPTER_DESC desc;
  ASSERT_EQ(adapter->GetDesc(&desc), S_OK);
  EXPECT_NE(desc.Description[0], 0);
  ComPtr<IDXGIFactory1> factory;
  ASSERT_EQ(adapter->GetParent(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(factory.GetAddressOf())), S_OK);
  DXGI_SWAP_CHAIN_DESC d = windowDesc(3, 2);
  ComPtr<IDXGISwapChain> chain;
  // The factory found this way must accept the device the walk began with.
  EXPECT_EQ(factory->CreateSwapChain(device.Get(), &d, chain.GetAddressOf()), S_OK);
  // Interfaces the device is not are refused.
  ComPtr<IDXGISwapChain> notADevice;
  EXPECT_EQ(device.As(&notADevice), E_NOINTERFACE);
}

TEST_P(SwapChainTest, TheFactoryRefusesWhatDxgiRefuses) {
  ComPtr<IDXGIFactory1> factory;
  // This entry point takes the provider as an argument, so the test needs no current one.
  ASSERT_EQ(D3D11GLCreateDXGIFactory(provider.get(), factory.GetAddressOf()), S_OK);
  // Each entry makes its change to a valid description. The lambdas capture nothing, which lets
  // them convert to the plain function pointer.
  struct Case {
    const char* name;
    void (*change)(DXGI_SWAP_CHAIN_DESC&);
    HRESULT expected;
  } cases[] = {
      {"the engine's window chain", [](DXGI_SWAP_CHAIN_DESC&) {}, S_OK},
      {"flip model, one buffer, no format (the engine's first fallback)",
       [](DXGI_SWAP_CHAIN_DESC& d) {
         // A flip chain needs at least two buffers. The next case keeps the format valid and shows
         // that the single buffer is reason enough for the refusal.
         d.SwapEffect = DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL;
         d.BufferCount = 1;
         d.BufferDesc.Format = DXGI_FORMAT_UNKNOWN;
       },
       DXGI_ERROR_INVALID_CALL},
      {"flip model, one buffer", [](DXGI_SWAP_CHAIN_DESC& d) { d.SwapEffect = DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL, d.BufferCount = 1; },
       DXGI_ERROR_INVALID_CALL},
      {"no buffers", [](DXGI_SWAP_CHAIN_DESC& d) { d.BufferCount = 0; }, DXGI_ERROR_INVALID_CALL},
      {"multisampled", [](DXGI_SWAP_CHAIN_DESC& d) { d.SampleDesc.Count = 4; }, DXGI_ERROR_INVALID_CALL},
      {"BGRA", [](DXGI_SWAP_CHAIN_DESC& d) { d.BufferDesc.Format = DXGI_FORMAT_B8G8R8A8_UNORM; }, S_OK},
      {"GDI-compatible BGRA flip chain (the stimulus presenter's)",
       [](DXGI_SWAP_CHAIN_DESC& d) {
         // Accepted because the description still has the two buffers windowDesc gave it.
         d.BufferDesc.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
         d.SwapEffect = DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL;
         d.Flags = DXGI_SWAP_CHAIN_FLAG_GDI_COMPATIBLE;
       },
       S_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for every case, so that one case's change does not carry over into the next.
    DXGI_SWAP_CHAIN_DESC d = windowDesc(6, 4);
    c.change(d);
    ComPtr<IDXGISwapChain> chain;
    EXPECT_EQ(factory->CreateSwapChain(device.Get(), &d, chain.GetAddressOf()), c.expected);
    EXPECT_EQ(chain.Get() != nullptr, c.expected == S_OK);
  }
}

TEST_P(SwapChainTest, TheBackBufferResizesOnlyWhenNoViewHoldsIt) {
  d3d11gl::setCurrentProvider(provider.get());
  const DXGI_SWAP_CHAIN_DESC desc = windowDesc(6, 4);
  ComPtr<IDXGISwapChain> chain;
  ComPtr<ID3D11Device> d;
  ComPtr<ID3D11DeviceContext> c;
  // Device and chain come from one call, so this test uses its own d and c instead of the
  // fixture's device and context. The null feature-level list with count 0 asks for the default
  // levels.
  ASSERT_EQ(D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION,
                                          &desc, chain.GetAddressOf(), d.GetAddressOf(), nullptr, c.GetAddressOf()),
            S_OK);
  ComPtr<ID3D11Texture2D> back;
  ASSERT_EQ(chain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(back.GetAddressOf())), S_OK);
  D3D11_TEXTURE2D_DESC td;
  back->GetDesc(&td);
  EXPECT_EQ(td.Width, 6u);
  EXPECT_EQ(td.Height, 4u);
  EXPECT_EQ(td.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
  ComPtr<ID3D11Texture2D> other;
  // The chain was described with two buffers, but under the discard model just buffer 0 can be
  // reached.
  EXPECT_EQ(chain->GetBuffer(1, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(other.GetAddressOf())),
            DXGI_ERROR_INVALID_CALL);

  ComPtr<ID3D11RenderTargetView> rtv;
  ASSERT_EQ(d->CreateRenderTargetView(back.Get(), nullptr, rtv.GetAddressOf()), S_OK);
  const float green[4] = {0, 1, 0, 1};
  c->ClearRenderTargetView(rtv.Get(), green);
  // Without a framebuffer to show it in, Present keeps the frame for read-back.
  EXPECT_EQ(chain->Present(0, 0), S_OK);
  EXPECT_EQ(chain->Present(0, DXGI_PRESENT_TEST), S_OK);
  // Opaque green, bytes 00 ff 00 ff. DXGI leaves a discard chain's contents undefined after
  // Present, whereas this chain is expected to keep them through a real and a test present.
  EXPECT_EQ(firstPixel(d.Get(), c.Get(), back.Get()), 0xff00ff00u);

  back = nullptr;  // the view still holds the buffer
  EXPECT_EQ(chain->ResizeBuffers(1, 5, 3, DXGI_FORMAT_R8G8B8A8_UNORM, 0), DXGI_ERROR_INVALID_CALL);
  // The view was the last reference outside the chain, and it was never bound to the context, so
  // dropping the pointer is enough for the same resize to pass.
  rtv = nullptr;
  EXPECT_EQ(chain->ResizeBuffers(1, 5, 3, DXGI_FORMAT_R8G8B8A8_UNORM, 0), S_OK);
  // The buffer has to be fetched again after a resize; the pointer was given up above to make the
  // resize possible.
  ASSERT_EQ(chain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(back.GetAddressOf())), S_OK);
  back->GetDesc(&td);
  EXPECT_EQ(td.Width, 5u);
  EXPECT_EQ(td.Height, 3u);
  DXGI_SWAP_CHAIN_DESC now;
  ASSERT_EQ(chain->GetDesc(&now), S_OK);
  // The count follows the resize from 2 to 1, which is allowed here because the chain is discard
  // and not flip.
  EXPECT_EQ(now.BufferCount, 1u);
  EXPECT_EQ(now.BufferDesc.Width, 5u);
}

TEST_P(SwapChainTest, PresentBlitsTheBackBufferIntoTheProvidersFramebuffer) {
  // Declared before the device, factory and chain, so it is destroyed after them; they are handed
  // its address.
  PresentingProvider presenting(*provider);
  ComPtr<ID3D11Device> d;
  ComPtr<ID3D11DeviceContext> c;
  ASSERT_EQ(D3D11GLCreateDevice(&presenting, nullptr, 0, d.GetAddressOf(), nullptr, c.GetAddressOf()), S_OK);
  // The "screen": a texture of the device in a framebuffer of the test's own.
  const D3D11_TEXTURE2D_DESC sd{4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                                D3D11_BIND_RENDER_TARGET, 0, 0};
  ComPtr<ID3D11Texture2D> screen;
  ASSERT_EQ(d->CreateTexture2D(&sd, nullptr, screen.GetAddressOf()), S_OK);
  ComPtr<ID3D11RenderTargetView> screenView;
  ASSERT_EQ(d->CreateRenderTargetView(screen.Get(), nullptr, screenView.GetAddressOf()), S_OK);
  // A known start: the later reading of 0 then means that nothing was drawn, not that the texture
  // happened to be empty.
  const float clear[4] = {0, 0, 0, 0};
  c->ClearRenderTargetView(screenView.Get(), clear);
  d3d11gl::GlFunctions gl;
  ASSERT_TRUE(gl.load(presenting, nullptr));
  gl.GenFramebuffers(1, &presenting.framebuffer);
  gl.BindFramebuffer(GL_FRAMEBUFFER, presenting.framebuffer);
  // The D3D texture is the library's own Texture2D, whose GL name can be attached directly. What
  // Present blits into the framebuffer can thus be read back through the D3D device.
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                          static_cast<d3d11gl::Texture2D*>(screen.Get())->name, 0);
  // The raw binding is undone, so that presentFramebuffer() is what leads Present to this
  // framebuffer.
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);

  ComPtr<IDXGIFactory1> factory;
  ASSERT_EQ(D3D11GLCreateDXGIFactory(&presenting, factory.GetAddressOf()), S_OK);
  // The same size as the screen texture, so pixel 0 of one corresponds to pixel 0 of the other.
  DXGI_SWAP_CHAIN_DESC desc = windowDesc(4, 4);
  ComPtr<IDXGISwapChain> chain;
  ASSERT_EQ(factory->CreateSwapChain(d.Get(), &desc, chain.GetAddressOf()), S_OK);
  ComPtr<ID3D11Texture2D> back;
  ASSERT_EQ(chain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(back.GetAddressOf())), S_OK);
  ComPtr<ID3D11RenderTargetView> rtv;
  ASSERT_EQ(d->CreateRenderTargetView(back.Get(), nullptr, rtv.GetAddressOf()), S_OK);
  const float red[4] = {1, 0, 0, 1};
  c->ClearRenderTargetView(rtv.Get(), red);
  // The test present has to come first, while the screen is still clear; after a real one, red
  // pixels would prove nothing.
  EXPECT_EQ(chain->Present(0, DXGI_PRESENT_TEST), S_OK);
  EXPECT_EQ(presenting.presents, 0);
  EXPECT_EQ(firstPixel(d.Get(), c.Get(), screen.Get()), 0u) << "a test present shows nothing";
  EXPECT_EQ(chain->Present(1, 0), S_OK);
  EXPECT_EQ(presenting.presents, 1);
  EXPECT_EQ(firstPixel(d.Get(), c.Get(), screen.Get()), 0xff0000ffu);
  // The framebuffer was made with raw GL and no ComPtr owns it, so it is deleted by hand while the
  // provider and device still exist.
  gl.DeleteFramebuffers(1, &presenting.framebuffer);
}

// What the window presenter of an offscreen provider was handed.
struct PresentedFrame {
  // Static members because the presenter is a plain function pointer with no argument for a
  // caller's object. They keep their values from one test run to the next.
  static inline int calls = 0;
  static inline HWND window = nullptr;
  static inline int width = 0, height = 0;
  static inline std::vector<uint8_t> pixels;
  static void record(HWND w, const void* bgra, int cx, int cy) {
    ++calls;
    window = w;
    width = cx;
    height = cy;
    const auto* p = static_cast<const uint8_t*>(bgra);
    // Copies the frame, so the test does not depend on the caller's memory after the call. Rows
    // are taken as tightly packed: 3 x 2 pixels give 24 bytes. Widening cx first makes the product
    // a size_t rather than an int.
    pixels.assign(p, p + size_t(cx) * cy * 4);
  }
};

// An offscreen provider cannot show the frame itself: Present hands it to the window presenter
// for the chain's output window, as BGRA rows from the bottom up; without a presenter or a
// window nothing is handed on.
TEST_P(SwapChainTest, AnOffscreenPresentHandsTheFrameToTheWindowPresenter) {
  // The test runs once per profile and the counter is static; without the reset the second run
  // would start from 1.
  PresentedFrame::calls = 0;
  d3d11gl::setCurrentProvider(provider.get());
  DXGI_SWAP_CHAIN_DESC desc = windowDesc(3, 2);
  // No window is created. The value is a mark that the presenter should receive unchanged.
  HWND window = reinterpret_cast<HWND>(uintptr_t(0x1234));
  ComPtr<IDXGIFactory1> factory;
  ASSERT_EQ(D3D11GLCreateDXGIFactory(provider.get(), factory.GetAddressOf()), S_OK);
  ComPtr<IDXGISwapChain> chain;
  ASSERT_EQ(factory->CreateSwapChain(device.Get(), &desc, chain.GetAddressOf()), S_OK);
  ComPtr<ID3D11Texture2D> back;
  ASSERT_EQ(chain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(back.GetAddressOf())), S_OK);
  ComPtr<ID3D11RenderTargetView> rtv;
  ASSERT_EQ(device->CreateRenderTargetView(back.Get(), nullptr, rtv.GetAddressOf()), S_OK);
  // Rows of different colours, to see their order: GL row 0 red, row 1 blue.
  const uint32_t rows[6] = {0xff0000ffu, 0xff0000ffu, 0xff0000ffu, 0xffff0000u, 0xffff0000u, 0xffff0000u};
  // The row pitch of 12 is 3 pixels of 4 bytes.
  context->UpdateSubresource(back.Get(), 0, nullptr, rows, 12, 0);
  // Read through the ordinary copy path before anything is presented, as the reference for the
  // presented bytes below.
  const std::vector<uint8_t> stored = d3d11gltest::readTexture(device.Get(), context.Get(), back.Get());

  d3d11gl::setWindowPresenter(&PresentedFrame::record);
  EXPECT_EQ(chain->Present(0, 0), S_OK);
  EXPECT_EQ(PresentedFrame::calls, 0) << "the chain has no output window";

  // The output window is part of the description a chain is created from, so a second chain is
  // made for the case with a window.
  desc.OutputWindow = window;
  ComPtr<IDXGISwapChain> windowChain;
  ASSERT_EQ(factory->CreateSwapChain(device.Get(), &desc, windowChain.GetAddressOf()), S_OK);
  ComPtr<ID3D11Texture2D> windowBack;
  ASSERT_EQ(windowChain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(windowBack.GetAddressOf())),
            S_OK);
  // The same pixels as in the first chain, which is what allows comparison with the bytes stored
  // from that one.
  context->UpdateSubresource(windowBack.Get(), 0, nullptr, rows, 12, 0);
  EXPECT_EQ(windowChain->Present(0, DXGI_PRESENT_TEST), S_OK);
  EXPECT_EQ(PresentedFrame::calls, 0) << "a test present shows nothing";
  EXPECT_EQ(windowChain->Present(0, 0), S_OK);
  EXPECT_EQ(PresentedFrame::calls, 1);
  EXPECT_EQ(PresentedFrame::window, window);
  EXPECT_EQ(PresentedFrame::width, 3);
  EXPECT_EQ(PresentedFrame::height, 2);
  // Read-back gives RGBA in the same row order; the presenter gets BGRA.
  ASSERT_EQ(PresentedFrame::pixels.size(), stored.size());
  // Red and blue change places while green and alpha stay: a stored red pixel ff 00 00 ff arrives
  // as 00 00 ff ff.
  for (size_t i = 0; i < stored.size(); i += 4) {
    EXPECT_EQ(PresentedFrame::pixels[i + 0], stored[i + 2]) << "pixel " << i / 4;
    EXPECT_EQ(PresentedFrame::pixels[i + 1], stored[i + 1]) << "pixel " << i / 4;
    EXPECT_EQ(PresentedFrame::pixels[i + 2], stored[i + 0]) << "pixel " << i / 4;
    EXPECT_EQ(PresentedFrame::pixels[i + 3], stored[i + 3]) << "pixel " << i / 4;
  }
  // Byte 2 of a BGRA pixel is red. This and the next check pin the row order itself, which the
  // loop compares only with the read-back.
  EXPECT_EQ(PresentedFrame::pixels[2], 0xff) << "row 0 is the red one";
  // Byte 12 begins row 1 (3 pixels x 4 bytes), and byte 0 of a BGRA pixel is blue.
  EXPECT_EQ(PresentedFrame::pixels[12], 0xff) << "row 1 is the blue one";

  d3d11gl::setWindowPresenter(nullptr);
  // Present still succeeds with the presenter gone; the count staying at 1 shows that the frame
  // went nowhere.
  EXPECT_EQ(windowChain->Present(0, 0), S_OK);
  EXPECT_EQ(PresentedFrame::calls, 1) << "no presenter, nothing shown";
}

// The window the window info below knows: its visibility and client size are the test's.
struct KnownWindow {
  // A made-up handle that info() compares and nothing more. The members are static because the
  // window info, too, is a plain function pointer.
  static inline HWND handle = reinterpret_cast<HWND>(uintptr_t(0x77));
  static inline bool visible = true;
  static inline UINT width = 5, height = 3;
  // Answers for the one known handle. For another window it returns false and leaves the three
  // outputs unwritten.
  static bool info(HWND w, bool* shown, UINT* cx, UINT* cy) {
    if (w != handle) return false;
    *shown = visible;
    *cx = width;
    *cy = height;
    return true;
  }
};

// The later interfaces: the device is an IDXGIDevice4 with a frame latency, its adapter an
// IDXGIAdapter1 whose parent is an IDXGIFactory6; the factory makes a flip chain for a window at
// its client size, and the chain's test present says whether the window is seen.
TEST_P(SwapChainTest, TheLaterInterfacesMakeAFlipChainForAWindowAtItsClientSize) {
  ComPtr<IDXGIDevice4> dxgi;
  ASSERT_EQ(device.As(&dxgi), S_OK);
  UINT latency = 0;
  ASSERT_EQ(dxgi->GetMaximumFrameLatency(&latency), S_OK);
  // The latency a fresh device reports before it has been set, the same default as DXGI's.
  EXPECT_EQ(latency, 3u);
  EXPECT_EQ(dxgi->SetMaximumFrameLatency(1), S_OK);
  // 0 and 17 lie just outside the range 1 to 16. The value read afterwards is still 1, so a
  // refused call changes nothing.
  EXPECT_EQ(dxgi->SetMaximumFrameLatency(0), E_INVALIDARG);
  EXPECT_EQ(dxgi->SetMaximumFrameLatency(17), E_INVALIDARG);
  dxgi->GetMaximumFrameLatency(&latency);
  EXPECT_EQ(latency, 1u);

  ComPtr<IDXGIAdapter> plain;
  ASSERT_EQ(dxgi->GetAdapter(plain.GetAddressOf()), S_OK);
  ComPtr<IDXGIAdapter1> adapter;
  ASSERT_EQ(plain.As(&adapter), S_OK);
  DXGI_ADAPTER_DESC d0{};
  DXGI_ADAPTER_DESC1 d1{};
  ASSERT_EQ(adapter->GetDesc(&d0), S_OK);
  ASSERT_EQ(adapter->GetDesc1(&d1), S_OK);
  // The newer description must agree with the older one on the same adapter.
  EXPECT_EQ(std::u16string(d1.Description), std::u16string(d0.Description));
  EXPECT_EQ(d1.DedicatedVideoMemory, d0.DedicatedVideoMemory);
  EXPECT_EQ(d1.Flags, 0u);
  ComPtr<IDXGIFactory2> factory;
  ASSERT_EQ(adapter->GetParent(__uuidof(IDXGIFactory2), reinterpret_cast<void**>(factory.GetAddressOf())), S_OK);
  ComPtr<IDXGIFactory6> factory6;
  ASSERT_EQ(factory.As(&factory6), S_OK);
  // A preference can only reorder adapters. With a single one, index 0 is the same adapter
  // whichever is asked for, and index 1 is past the end.
  for (DXGI_GPU_PREFERENCE preference : {DXGI_GPU_PREFERENCE_UNSPECIFIED, DXGI_GPU_PREFERENCE_HIGH_PERFORMANCE}) {
    ComPtr<IDXGIAdapter1> first, second;
    ASSERT_EQ(factory6->EnumAdapterByGpuPreference(0, preference, __uuidof(IDXGIAdapter1),
                                                   reinterpret_cast<void**>(first.GetAddressOf())),
              S_OK);
    DXGI_ADAPTER_DESC1 d{};
    first->GetDesc1(&d);
    EXPECT_EQ(std::u16string(d.Description), std::u16string(d1.Description));
    EXPECT_EQ(factory6->EnumAdapterByGpuPreference(1, preference, __uuidof(IDXGIAdapter1),
                                                   reinterpret_cast<void**>(second.GetAddressOf())),
              DXGI_ERROR_NOT_FOUND);
  }

  // Needed before the chain is made: its description gives no size, so the size has to come from
  // this function.
  d3d11gl::setWindowInfo(&KnownWindow::info);
  // Set again here because the previous profile's run leaves the static size at 7 x 4.
  KnownWindow::visible = true;
  KnownWindow::width = 5;
  KnownWindow::height = 3;
  // Width and height of 0 ask for the window's client size. The refusals below each alter one
  // thing about this description or its use, so the cause of each refusal is known.
  const DXGI_SWAP_CHAIN_DESC1 flip{0, 0, DXGI_FORMAT_B8G8R8A8_UNORM, FALSE, {1, 0}, DXGI_USAGE_RENDER_TARGET_OUTPUT, 2,
                                   DXGI_SCALING_NONE, DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL, DXGI_ALPHA_MODE_UNSPECIFIED,
                                   DXGI_SWAP_CHAIN_FLAG_GDI_COMPATIBLE};
  struct Refusal {
    const char* name;
    DXGI_SWAP_CHAIN_DESC1 desc;
    bool fullscreen;
  } refusals[] = {
      {"a full-screen description", flip, true},
      {"stereo", [&] { auto d = flip; d.Stereo = TRUE; return d; }(), false},
      {"a flip chain of one buffer", [&] { auto d = flip; d.BufferCount = 1; return d; }(), false},
      {"a format of no window", [&] { auto d = flip; d.Format = DXGI_FORMAT_R32_FLOAT; return d; }(), false},
  };
  // Serves just as something non-null to point at: passing a full-screen description at all is the
  // reason for the refusal.
  const int fullscreenDesc = 1;
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    ComPtr<IDXGISwapChain1> chain;
    EXPECT_EQ(factory->CreateSwapChainForHwnd(device.Get(), KnownWindow::handle, &r.desc,
                                              r.fullscreen ? &fullscreenDesc : nullptr, nullptr, chain.GetAddressOf()),
              DXGI_ERROR_INVALID_CALL);
    EXPECT_FALSE(chain);
  }
  ComPtr<IDXGISwapChain1> core;
  // Core windows get DXGI_ERROR_UNSUPPORTED, distinct from the invalid call of a bad description.
  EXPECT_EQ(factory->CreateSwapChainForCoreWindow(device.Get(), nullptr, &flip, nullptr, core.GetAddressOf()),
            DXGI_ERROR_UNSUPPORTED);

  ComPtr<IDXGISwapChain1> chain;
  ASSERT_EQ(factory->CreateSwapChainForHwnd(device.Get(), KnownWindow::handle, &flip, nullptr, nullptr,
                                            chain.GetAddressOf()),
            S_OK);
  DXGI_SWAP_CHAIN_DESC1 got{};
  ASSERT_EQ(chain->GetDesc1(&got), S_OK);
  // 5 x 3 is what KnownWindow::info reported, in place of the 0 x 0 asked for.
  EXPECT_EQ(got.Width, 5u);
  EXPECT_EQ(got.Height, 3u);
  EXPECT_EQ(got.Scaling, DXGI_SCALING_NONE);
  EXPECT_EQ(got.SwapEffect, DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL);
  EXPECT_EQ(got.Flags, DXGI_SWAP_CHAIN_FLAG_GDI_COMPATIBLE);
  DXGI_SWAP_CHAIN_DESC basic{};
  chain->GetDesc(&basic);
  // The window was passed beside the description, not in it, yet the older GetDesc has to report
  // it.
  EXPECT_EQ(basic.OutputWindow, KnownWindow::handle);
  EXPECT_TRUE(basic.Windowed);

  // No dirty rectangles and no scroll, which means the whole frame is presented.
  const DXGI_PRESENT_PARAMETERS none{};
  EXPECT_EQ(chain->Present1(0, DXGI_PRESENT_TEST, &none), S_OK);
  EXPECT_EQ(chain->Present1(1, 0, &none), S_OK);
  // The sync interval may be at most 4.
  EXPECT_EQ(chain->Present1(5, 0, &none), DXGI_ERROR_INVALID_CALL);
  KnownWindow::visible = false;
  // DXGI_STATUS_OCCLUDED is a success code, so a caller testing only for failure would miss it.
  // The state is asked for afresh: once the window is visible again, the next test present returns
  // S_OK.
  EXPECT_EQ(chain->Present1(0, DXGI_PRESENT_TEST, &none), DXGI_STATUS_OCCLUDED);
  KnownWindow::visible = true;
  EXPECT_EQ(chain->Present1(0, DXGI_PRESENT_TEST, &none), S_OK);

  // A resize to 0 x 0 takes the window's new client size.
  KnownWindow::width = 7;
  KnownWindow::height = 4;
  // Buffer count 0 and format UNKNOWN keep the chain's present values. No back buffer has been
  // fetched yet, so no reference stands in the way of the resize.
  ASSERT_EQ(chain->ResizeBuffers(0, 0, 0, DXGI_FORMAT_UNKNOWN, 0), S_OK);
  ComPtr<ID3D11Texture2D> back;
  ASSERT_EQ(chain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(back.GetAddressOf())), S_OK);
  D3D11_TEXTURE2D_DESC td{};
  back->GetDesc(&td);
  EXPECT_EQ(td.Width, 7u);
  EXPECT_EQ(td.Height, 4u);
  d3d11gl::setWindowInfo(nullptr);
}

// The adapter's outputs are the screens, the primary first, each with its current mode in the
// 32-bit formats: the count first, then the array.
TEST_P(SwapChainTest, TheOutputsAreTheScreensWithTheirModes) {
  // The screens come from Qt, which needs a running QGuiApplication; without one there is nothing
  // to compare with.
  ASSERT_TRUE(qGuiApp);
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_FALSE(screens.isEmpty());
  QScreen* primary = QGuiApplication::primaryScreen();
  ComPtr<IDXGIAdapter> adapter;
  ComPtr<IDXGIDevice> dxgi;
  ASSERT_EQ(device.As(&dxgi), S_OK);
  ASSERT_EQ(dxgi->GetAdapter(adapter.GetAddressOf()), S_OK);
  ComPtr<IDXGIOutput> output, past;
  ASSERT_EQ(adapter->EnumOutputs(0, output.GetAddressOf()), S_OK);
  // Valid indices run from 0 to size - 1, so the number of screens is the first index past the
  // end.
  EXPECT_EQ(adapter->EnumOutputs(UINT(screens.size()), past.GetAddressOf()), DXGI_ERROR_NOT_FOUND);
  EXPECT_FALSE(past);
  ComPtr<IDXGIAdapter> parent;
  ASSERT_EQ(output->GetParent(__uuidof(IDXGIAdapter), reinterpret_cast<void**>(parent.GetAddressOf())), S_OK);

  DXGI_OUTPUT_DESC od{};
  ASSERT_EQ(output->GetDesc(&od), S_OK);
  const QRect g = primary->geometry();
  // DeviceName holds 32 UTF-16 units, one of them for the terminator, so a longer screen name is
  // cut to 31.
  EXPECT_EQ(std::u16string(od.DeviceName), primary->name().left(31).toStdU16String());
  EXPECT_EQ(od.DesktopCoordinates.left, g.left());
  // Compared as a width because the right edges differ by convention: DXGI's is exclusive,
  // QRect::right() is left + width - 1. For a screen 1920 wide at 0 they are 1920 and 1919.
  EXPECT_EQ(od.DesktopCoordinates.right - od.DesktopCoordinates.left, g.width());
  EXPECT_EQ(od.DesktopCoordinates.bottom - od.DesktopCoordinates.top, g.height());
  EXPECT_TRUE(od.AttachedToDesktop);
  EXPECT_EQ(od.Rotation, DXGI_MODE_ROTATION_IDENTITY);
  // The window layer numbers the primary screen's monitor 1.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(od.Monitor), 1u);

  UINT count = 0;
  // A null array asks for the number of modes alone.
  ASSERT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_ENUM_MODES_INTERLACED, &count, nullptr), S_OK);
  ASSERT_EQ(count, 1u);
  // Room for one more mode than expected, so that the count coming back as 1 shows it was lowered
  // from 2 to what was written.
  DXGI_MODE_DESC modes[2]{};
  UINT room = 0;
  // An array with a stated room of 0 is not a question for the count: the one mode does not fit,
  // so the call reports more data and leaves room at 0.
  EXPECT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &room, modes), DXGI_ERROR_MORE_DATA);
  EXPECT_EQ(room, 0u);
  room = 2;
  ASSERT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_ENUM_MODES_INTERLACED, &room, modes), S_OK);
  EXPECT_EQ(room, 1u);
  EXPECT_EQ(modes[0].Width, UINT(g.width()));
  EXPECT_EQ(modes[0].Height, UINT(g.height()));
  EXPECT_EQ(modes[0].Format, DXGI_FORMAT_R8G8B8A8_UNORM);
  EXPECT_EQ(modes[0].ScanlineOrdering, DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE);
  // The rate is a fraction in thousandths, so 59.94 Hz becomes 59940/1000. A platform may report
  // no rate, and the check is skipped then.
  if (primary->refreshRate() > 0) {
    ASSERT_EQ(modes[0].RefreshRate.Denominator, 1000u);
    EXPECT_EQ(modes[0].RefreshRate.Numerator, UINT(std::lround(primary->refreshRate() * 1000.0)));
  }
  // Starts at 5 so that the 0 must have been written by the call. A format without modes is a
  // success with an empty list, not an error.
  UINT none = 5;
  EXPECT_EQ(output->GetDisplayModeList(DXGI_FORMAT_R32G32B32A32_FLOAT, 0, &none, nullptr), S_OK);
  EXPECT_EQ(none, 0u);
}

// Runs every TEST_P above once in a core and once in a compatibility profile, with profileName
// supplying the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Profiles, SwapChainTest, ::testing::Values(GLProfile::Core, GLProfile::Compatibility),
                         d3d11gltest::profileName);

}  // namespace
