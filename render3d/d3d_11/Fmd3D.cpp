/*
 * Keeps the Direct3D 11 and DXGI state of one view, and answers questions about display modes,
 * refresh rate, processor features and ray picking. Copies share the COM references, but adapter
 * records have a single owner that frees them. The derived layer manages a CDC wrapper around the
 * surface DC handle: both fields live in the base, whose copying skips them, and the derived
 * destructor takes the wrapper down. The target window has to be set before initCheck can succeed.
 * The font and text calls draw nothing.
 */
#include "render3d/d3d_11/Fmd3D.h"

#include "afxui/Controls.h"
#include "afxui/DC.h"
#include "afxui/Monitor.h"
#include "afxui/Wnd.h"
#include "dxmath/DirectXCollision.h"

#include <cmath>
#include <vector>

using namespace DirectX;

namespace {

// The display settings of the primary display in the DEVMODE terms the mode list shows. The
// window system reports only the current mode of a screen, so the registry mode, the current
// mode and valid mode 0 are that one and there are no others. The frequency is the screen's
// refresh rate (0, Windows' value for the hardware's default rate, when it is not known).
struct DisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int frequency = 0;
};

// Stores the first monitor reported in the HMONITOR that data points to, and returns FALSE to end
// the enumeration there.
BOOL firstMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  *reinterpret_cast<HMONITOR*>(data) = monitor;
  return FALSE;
}

bool enumDisplaySettings(int modeNumber, DisplayMode* mode) {
  if (modeNumber > 0) return false;
  HMONITOR primary = nullptr;
  // The return value is ignored because a callback that stops early makes the enumeration return
  // FALSE; the null check on the handle decides instead.
  EnumDisplayMonitors(nullptr, nullptr, firstMonitor, reinterpret_cast<LPARAM>(&primary));
  if (!primary) return false;
  MONITORINFOEXW info;
  if (!GetMonitorInfoW(primary, &info)) return false;
  mode->width = info.rcMonitor.right - info.rcMonitor.left;
  mode->height = info.rcMonitor.bottom - info.rcMonitor.top;
  mode->bitsPerPixel = 32;
  mode->frequency = afxui::monitorFrequency(primary);
  return true;
}

// Deletes the records along with their mode arrays, since the vector holds plain pointers and
// would free neither. Clearing it at the end makes a second call harmless.
void freeOutputs(std::vector<D3DOUTPUTINFO*>& outputs) {
  for (D3DOUTPUTINFO* o : outputs) {
    o->desc = DXGI_OUTPUT_DESC{};
    o->flag = 0;
    o->numModes = 0;
    delete[] o->modes;
    o->modes = nullptr;
    delete o;
  }
  outputs.clear();
}

}  // namespace

CFmd3D::CFmd3D() : m_World(XMMatrixIdentity()), m_View(XMMatrixIdentity()), m_Projection(XMMatrixIdentity()) {}

// The matrices are initialised here because XMMATRIX has no default value; the other members start
// from their in-class values, so the new object has no records or surface DC when copyFrom runs.
CFmd3D::CFmd3D(const CFmd3D& other)
    : m_World(other.m_World), m_View(other.m_View), m_Projection(other.m_Projection) {
  copyFrom(other);
}

CFmd3D& CFmd3D::operator=(const CFmd3D& other) {
  if (this != &other) copyFrom(other);
  return *this;
}

// Copies field by field because a default copy would duplicate the raw record pointers, and both
// objects would delete them. A field added to the class must be added here too, or copies silently
// keep their own value for it.
void CFmd3D::copyFrom(const CFmd3D& o) {
  // Assigning a ComPtr takes a reference on the new object and drops the one held before, so both
  // engines then use the same device objects.
  m_pDxgiFactory1 = o.m_pDxgiFactory1;
  m_pDxgiFactory6 = o.m_pDxgiFactory6;
  m_iAdapterChosen = o.m_iAdapterChosen;
  m_iAdapterListsFilled = o.m_iAdapterListsFilled;
  m_iAdapterListInUse = o.m_iAdapterListInUse;
  m_pAdapter = o.m_pAdapter;
  m_pAdapter1 = o.m_pAdapter1;
  m_pAdapter4 = o.m_pAdapter4;
  m_iAdapterIndex = o.m_iAdapterIndex;
  m_iAdapterIndexGpuPreference = o.m_iAdapterIndexGpuPreference;
  // The records stay with the object they came from: a copy's lists are empty.
  if (this != &o) cleanAdapterInfo();
  m_pDxgiDevice = o.m_pDxgiDevice;
  m_pDxgiDevice4 = o.m_pDxgiDevice4;
  m_uCreateDeviceFlags = o.m_uCreateDeviceFlags;
  m_uNumFeatureLevels = o.m_uNumFeatureLevels;
  m_uFeatureLevel = o.m_uFeatureLevel;
  m_iDeviceInterfaceLevel = o.m_iDeviceInterfaceLevel;
  m_iSpare0 = o.m_iSpare0;
  m_pd3dDevice = o.m_pd3dDevice;
  m_pd3dDevice4 = o.m_pd3dDevice4;
  m_pImmediateContext = o.m_pImmediateContext;
  m_pImmediateContext4 = o.m_pImmediateContext4;
  m_iSpare1 = o.m_iSpare1;
  m_iSpare2 = o.m_iSpare2;
  m_pSwapChain = o.m_pSwapChain;
  m_pSwapChain1 = o.m_pSwapChain1;
  m_pSwapChain3 = o.m_pSwapChain3;
  m_sd = o.m_sd;
  m_sd1 = o.m_sd1;
  m_descBackBuffer = o.m_descBackBuffer;
  m_pBackBuffer = o.m_pBackBuffer;
  m_pDepthStencil = o.m_pDepthStencil;
  m_pRenderTargetView = o.m_pRenderTargetView;
  m_pDepthStencilView = o.m_pDepthStencilView;
  m_presentParameters = o.m_presentParameters;
  m_pDepthStencilState = o.m_pDepthStencilState;
  m_pRasterizerState = o.m_pRasterizerState;
  m_rasterizerDesc = o.m_rasterizerDesc;
  m_iFillMode = o.m_iFillMode;
  m_iCullMode = o.m_iCullMode;
  m_iFrontCounterClockwise = o.m_iFrontCounterClockwise;
  m_World = o.m_World;
  m_View = o.m_View;
  m_Projection = o.m_Projection;
  for (int i = 0; i < 4; ++i) m_fClearColor[i] = o.m_fClearColor[i];
  m_iSpare3 = o.m_iSpare3;
  // The wrapper is owned and not shared; the DC handle it wrapped is not either.
  m_iSetting = o.m_iSetting;
  m_iSpecular = o.m_iSpecular;
  m_iNormalize = o.m_iNormalize;
  for (int i = 0; i < 3; ++i) m_iSettings[i] = o.m_iSettings[i];
  m_fDepthClear = o.m_fDepthClear;
  m_uStencilClear = o.m_uStencilClear;
  m_llSpare4 = o.m_llSpare4;
  // The window is borrowed: both objects point to the same one and neither deletes it.
  m_pWnd = o.m_pWnd;
  m_rcWnd = o.m_rcWnd;
  m_index2Color = o.m_index2Color;
  m_iVerticalSync = o.m_iVerticalSync;
  m_iSyncInterval = o.m_iSyncInterval;
  m_iQueryRefreshRate = o.m_iQueryRefreshRate;
  m_iCoreInitialised = o.m_iCoreInitialised;
  m_iSpare5 = o.m_iSpare5;
  m_llSpare6 = o.m_llSpare6;
  m_hr = o.m_hr;
  m_iSpare7 = o.m_iSpare7;
  m_iSpare8 = o.m_iSpare8;
}

CFmd3D::~CFmd3D() {
  // The COM references go with their ComPtr members, in reverse order of the fields.
  cleanAdapterInfo();
}

// Frees the outputs of each adapter before the adapter record, which holds the only pointers to
// them. Setting adapter to null drops its COM reference. With empty lists it does nothing, so it
// can be called repeatedly.
int CFmd3D::cleanAdapterInfo() {
  for (D3DADAPTERINFO1* a : m_vAdapterInfo1) {
    a->adapter = nullptr;
    a->desc = DXGI_ADAPTER_DESC1{};
    a->flag = 0;
    freeOutputs(a->outputs);
  }
  for (D3DADAPTERINFO* a : m_vAdapterInfo) {
    a->adapter = nullptr;
    a->desc = DXGI_ADAPTER_DESC{};
    a->flag = 0;
    freeOutputs(a->outputs);
  }
  for (D3DADAPTERINFO1* a : m_vAdapterInfo1) delete a;
  for (D3DADAPTERINFO* a : m_vAdapterInfo) delete a;
  m_vAdapterInfo1.clear();
  m_vAdapterInfo.clear();
  return 0;
}

int CFmd3D::getCurrentDisplayMode(CComboBox& combo) {
  combo.ResetContent();
  CString currentLine;
  bool currentListed = false;
  // Counts up from -2 until a query fails. With a 1920 x 1080 screen at 60 Hz the second line
  // reads "Current Mode:-1 1920x1080 32Bit 60Hertz". Without a display the first query fails and
  // the list stays empty.
  for (int modeNumber = -2;; ++modeNumber) {
    DisplayMode mode;
    if (!enumDisplaySettings(modeNumber, &mode)) break;
    const char* format = modeNumber == -2   ? "Registry Mode:%d %dx%d %dBit %dHertz"
                         : modeNumber == -1 ? "Current Mode:%d %dx%d %dBit %dHertz"
                                            : "Valid Mode:%d %dx%d %dBit %dHertz";
    CString line;
    line.Format(format, modeNumber, mode.width, mode.height, mode.bitsPerPixel, mode.frequency);
    // The pass for -1 has already filled currentLine by the time mode 0 comes up.
    if (modeNumber == 0) combo.SetWindowText(currentLine);
    if (modeNumber == -1) {
      currentLine = line;
      currentListed = true;
    }
    combo.AddString(line);
  }
  // Lines are added in mode order, registry first, so the current mode is at index 1.
  combo.SetCurSel(currentListed ? 1 : 0);
  return 1;
}

// Looks only at the first output of the first adapter. A DXGI call that fails also gives 0/1, so
// callers cannot tell failure from an unknown size.
DXGI_RATIONAL CFmd3D::queryRefreshRate(int width, int height) {
  DXGI_RATIONAL rate{0, 1};
  if (m_iQueryRefreshRate == 0) return rate;
  ComPtr<IDXGIFactory2> factory;
  if (FAILED(CreateDXGIFactory1(__uuidof(IDXGIFactory2), reinterpret_cast<void**>(factory.GetAddressOf())))) return rate;
  ComPtr<IDXGIAdapter> adapter;
  if (FAILED(factory->EnumAdapters(0, adapter.GetAddressOf()))) return rate;
  ComPtr<IDXGIOutput> output;
  if (FAILED(adapter->EnumOutputs(0, output.GetAddressOf()))) return rate;
  UINT count = 0;
  // The first call, with a null array, only asks for the number of modes; the second fills an
  // array of that size.
  if (FAILED(output->GetDisplayModeList(DXGI_FORMAT_B8G8R8A8_UNORM, DXGI_ENUM_MODES_INTERLACED, &count, nullptr)) ||
      count == 0)
    return rate;
  std::vector<DXGI_MODE_DESC> modes(count);
  if (FAILED(output->GetDisplayModeList(DXGI_FORMAT_B8G8R8A8_UNORM, DXGI_ENUM_MODES_INTERLACED, &count, modes.data())))
    return rate;
  // The second call may change count, so the loop is bound by the array as well. There is no
  // break: if a size is listed at 60/1 and then 144/1, the result is 144/1.
  for (UINT i = 0; i < count && i < modes.size(); ++i)
    if (modes[i].Width == UINT(width) && modes[i].Height == UINT(height)) rate = modes[i].RefreshRate;
  return rate;
}

// The flag is only ever set here; a failed check leaves it at its earlier value.
int CFmd3D::initCheck() {
  if (!m_pWnd || !m_pWnd->GetSafeHwnd()) return 0;
  if (!checkDirectXMathSupport()) return 0;
  m_iCoreInitialised = 1;
  return 1;
}

int CFmd3D::checkDirectXMathSupport() {
#if defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("sse") && __builtin_cpu_supports("sse2") ? 1 : 0;
#else
  // On other processor families the answer is 0, so initCheck fails there.
  return 0;
#endif
}

int CFmd3D::checkCpuFeature(UINT feature) {
#if defined(__x86_64__) || defined(__i386__)
  // The Win32 PF_ codes of the features the processor can report.
  switch (feature) {
    case 3: return __builtin_cpu_supports("mmx") ? 1 : 0;
    case 6: return __builtin_cpu_supports("sse") ? 1 : 0;
    // Answered without a query, as is 0 for codes not listed.
    case 8: return 1;  // RDTSC
    case 10: return __builtin_cpu_supports("sse2") ? 1 : 0;
    case 13: return __builtin_cpu_supports("sse3") ? 1 : 0;
    case 36: return __builtin_cpu_supports("ssse3") ? 1 : 0;
    case 37: return __builtin_cpu_supports("sse4.1") ? 1 : 0;
    case 38: return __builtin_cpu_supports("sse4.2") ? 1 : 0;
    case 39: return __builtin_cpu_supports("avx") ? 1 : 0;
    case 40: return __builtin_cpu_supports("avx2") ? 1 : 0;
    case 41: return __builtin_cpu_supports("avx512f") ? 1 : 0;
    default: return 0;
  }
#else
  (void)feature;
  return 0;
#endif
}

// Expects a direction of unit length, as the library's triangle test does, which makes t a
// distance. For corners (0,0,0), (1,0,0), (0,1,0), origin (0.25, 0.25, -2) and direction (0,0,1),
// the determinant is -1, t is 2 and the hit is (0.25, 0.25, 0).
int CFmd3D::rayIntersectsTriangle(FXMVECTOR origin, FXMVECTOR direction, const D3DVTX_TRI* triangle,
                                  XMVECTOR& hit) {
  constexpr float kEpsilon = 1e-7f;
  if (!triangle) return 0;
  const XMVECTOR a = XMVectorSet(triangle->v[0][0], triangle->v[0][1], triangle->v[0][2], 0.0f);
  const XMVECTOR b = XMVectorSet(triangle->v[1][0], triangle->v[1][1], triangle->v[1][2], 0.0f);
  const XMVECTOR c = XMVectorSet(triangle->v[2][0], triangle->v[2][1], triangle->v[2][2], 0.0f);
  // The library's test finds the hit; the determinant and distance thresholds of the picking
  // rule (rays nearly in the plane and hits at or behind the origin miss) come on top.
  const XMVECTOR e1 = XMVectorSubtract(b, a);
  const XMVECTOR e2 = XMVectorSubtract(c, a);
  const float det = XMVectorGetX(XMVector3Dot(e1, XMVector3Cross(direction, e2)));
  // The determinant nears 0 for a ray parallel to the plane and for a triangle without area. Both
  // signs pass, so front and back faces can be hit.
  if (det > -kEpsilon && det < kEpsilon) return 0;
  float t = 0.0f;
  if (!TriangleTests::Intersects(origin, direction, a, b, c, t)) return 0;
  // Written as a negated comparison so that a NaN distance counts as a miss too.
  if (!(t > kEpsilon)) return 0;
  hit = XMVectorMultiplyAdd(XMVectorReplicate(t), direction, origin);
  return 1;
}

CFmd3Dqv::CFmd3Dqv() { m_pSurfaceCDC = nullptr; }

// The target's surface DC and wrapper stay as they were, because the base assignment leaves them
// out.
CFmd3Dqv& CFmd3Dqv::operator=(const CFmd3Dqv& other) {
  CFmd3D::operator=(other);
  return *this;
}

// The base destructor does not touch the wrapper, so it has to be deleted here.
CFmd3Dqv::~CFmd3Dqv() { releaseDC(); }

// Renewing only drops the stored handle, so the result is then null; the DC itself is not
// released.
HDC CFmd3Dqv::getHdc(int renew, int) {
  if (renew && m_hSurfaceDC) m_hSurfaceDC = nullptr;
  return m_hSurfaceDC;
}

int CFmd3Dqv::releaseHdc() {
  if (!m_hSurfaceDC) return 0;
  m_hSurfaceDC = nullptr;
  return 1;
}

// The returned wrapper stays owned by this object and is valid until releaseDC. With renew set the
// result is null: an existing wrapper is taken down together with its handle, and with create set
// a handle without a wrapper is dropped too. Only a call with create alone makes a wrapper, and
// later calls return that same one.
CDC* CFmd3Dqv::getDC(int renew, int create) {
  if (renew) releaseDC();
  if (!create || m_pSurfaceCDC) return m_pSurfaceCDC;
  if (renew) {
    if (!m_hSurfaceDC) return nullptr;
    m_hSurfaceDC = nullptr;
  }
  if (m_hSurfaceDC) {
    m_pSurfaceCDC = new CDC;
    if (m_pSurfaceCDC->Attach(m_hSurfaceDC)) return m_pSurfaceCDC;
    // Without this, a later call would return a wrapper that has no DC attached.
    delete m_pSurfaceCDC;
    m_pSurfaceCDC = nullptr;
  }
  return nullptr;
}

int CFmd3Dqv::releaseDC() {
  if (!m_pSurfaceCDC) return 0;
  // Detaching first keeps the CDC destructor from deleting a handle the wrapper was only lent.
  // Without a wrapper the function returns early and the handle stays stored.
  m_pSurfaceCDC->Detach();
  delete m_pSurfaceCDC;
  m_pSurfaceCDC = nullptr;
  m_hSurfaceDC = nullptr;
  return 1;
}

int CFmd3Dqv::makeFont(int, CString) { return m_pd3dDevice ? E_FAIL : 0; }

int CFmd3Dqv::makeFontDefault() { return m_pd3dDevice ? E_FAIL : 0; }

int CFmd3Dqv::drawText(CString, CRect) { return 0; }

int CFmd3Dqv::drawTextx(CString, CRect, DWORD, DWORD) { return 0; }
