// The OpenGL volume rendering facade: module choice, the memory question of module 0, drawing,
// picking and the normal settings dialog.
#include "render3d/mri_render_3d_volume_gl/VolumRenderFace.h"

#include <limits>

#include "afx/MessageBox.h"
#include "afx/String.h"
#include "afx/SystemDevices.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "render3d/mri_render_3d_volume_gl/DlgNormalSettings.h"

namespace {

constexpr ULONGLONG kBytesPerVoxel = 28;
constexpr ULONGLONG kMegabyte = 1048576;

}  // namespace

// normalDialog is left out on purpose and stays null: the facade deletes its dialog, and a copied
// pointer would be deleted twice.
CVolumRenderFace::CVolumRenderFace(const CVolumRenderFace& other)
    : renderModule(other.renderModule),
      xRenderer(other.xRenderer),
      sRenderer(other.sRenderer),
      pointRenderer(other.pointRenderer),
      rawRenderer(other.rawRenderer),
      pickRenderer(other.pickRenderer),
      memoryChecked(other.memoryChecked) {}

// The target keeps the dialog it already owns, with the volume and view that dialog was last
// given.
CVolumRenderFace& CVolumRenderFace::operator=(const CVolumRenderFace& other) {
  if (this == &other) return *this;
  renderModule = other.renderModule;
  xRenderer = other.xRenderer;
  sRenderer = other.sRenderer;
  pointRenderer = other.pointRenderer;
  rawRenderer = other.rawRenderer;
  pickRenderer = other.pickRenderer;
  memoryChecked = other.memoryChecked;
  return *this;
}

CVolumRenderFace::~CVolumRenderFace() { destroyDialog(); }

void CVolumRenderFace::destroyDialog() {
  if (!normalDialog) return;
  // The window goes before its C++ object; a dialog without a window is only deleted.
  if (normalDialog->GetSafeHwnd()) normalDialog->DestroyWindow();
  delete normalDialog;
  normalDialog = nullptr;
}

// One probe serves all facades, since the reference leads to a function-local static; assigning
// through it changes the memory check everywhere.
std::function<bool(ULONGLONG&)>& CVolumRenderFace::availableMemoryProbe() {
  static std::function<bool(ULONGLONG&)> probe = [](ULONGLONG& bytes) { return afx::sys::availableMemory(bytes); };
  return probe;
}

ULONGLONG CVolumRenderFace::memoryNeeded(INT64 nX, INT64 nY, INT64 nZ) {
  if (nX <= 0 || nY <= 0 || nZ <= 0) return 0;
  constexpr ULONGLONG kMax = std::numeric_limits<ULONGLONG>::max();
  ULONGLONG bytes = kBytesPerVoxel;
  for (const INT64 n : {nX, nY, nZ}) {
    const auto u = static_cast<ULONGLONG>(n);
    // Dividing first finds the overflow before the product can wrap. A volume of 256 x 256 x 256
    // passes and gives 28 * 16777216 = 469762048 bytes, or 448 MB.
    if (bytes > kMax / u) return kMax;
    bytes *= u;
  }
  return bytes;
}

int CVolumRenderFace::showAllVR(CAnaDataqv* volume, CFaceVolumSourceImageqv* sourceImage,
                                CDipoleFaceqv* dipoleFace) {
  if (!checkRendModule(volume)) return 0;
  // Only the module that computes normals while drawing has the marks-with-cross mode.
  if (volume->mkComponents == 31) renderModule = 1;
  // Mode 31 changes the facade's module only. The volume keeps its own, and the next
  // checkRendModule returns to it; if that is module 0, its normal field has survived.
  switch (renderModule) {
    case 0: xRenderer.showAllVR(volume, sourceImage, dipoleFace); break;
    case 1: sRenderer.showAllVR(volume, sourceImage, dipoleFace); break;
    case 2: pointRenderer.showAllVR(volume, sourceImage, dipoleFace); break;
    case 3: rawRenderer.showAllVR(volume, sourceImage, dipoleFace); break;
    default: break;
  }
  return 1;
}

int CVolumRenderFace::checkRendModule(CAnaDataqv* volume) {
  if (!volume) return 0;
  int module = volume->renderModule;
  if (module != renderModule) {
    if (module != 0) {
      // Any change to a non-zero module comes here, 2 to 3 as well. Without a volume in the X
      // renderer this only clears its pointers.
      xRenderer.releaseAllResource();
    } else if (!memoryChecked) {
      // Asked the first time the volume switches to module 0; a "No" moves the volume on.
      autoSelectRenderModule(volume);
      memoryChecked = true;
      // Read again because a "No" has just written 1 into the volume; the old value would put the
      // facade on module 0 for this show.
      module = volume->renderModule;
    }
  }
  renderModule = module;
  return 1;
}

int CVolumRenderFace::autoSelectRenderModule(CAnaDataqv* volume) {
  if (!volume) return 1;
  INT64 nX = 0, nY = 0, nZ = 0;
  volume->getDimensionXYZ(&nX, &nY, &nZ);
  const ULONGLONG needed = memoryNeeded(nX, nY, nZ);
  // The comparison below is strict: free memory exactly equal to the need still brings the
  // question.
  ULONGLONG available = 0;
  // Without a figure for the free memory there is nothing to warn about.
  if (!availableMemoryProbe()(available) || needed < available) return 1;
  CString text;
  text.Format("Surface Render needs at least %d MB memory (%d MB available!), Would you like to continue?\n",
              needed / kMegabyte, available / kMegabyte);
  if (AfxMessageBox(text, MB_YESNO) == IDNO) {
    // The answer has to reach the volume: the module is taken from it at every show.
    volume->renderModule = 1;
    // Matters for direct calls. From checkRendModule the facade is not on module 0 here, and it
    // takes the new number from the volume afterwards.
    if (renderModule == 0) renderModule = 1;
  }
  return 1;
}

int CVolumRenderFace::picking(CAnaDataqv* volume) {
  if (!volume) return 0;
  // The result is not passed on: callers read it from pickRenderer, whose ray they must set first
  // unless the context is in selection mode.
  pickRenderer.picking(volume);
  return 1;
}

CVlmRnd1Rnd* CVolumRenderFace::getVlmRndInfo() {
  // The same modules as the drawing uses.
  switch (renderModule) {
    case 0: return &xRenderer;
    case 1: return &sRenderer;
    case 2: return &pointRenderer;
    case 3: return &rawRenderer;
    default: return nullptr;
  }
}

int CVolumRenderFace::initNormal4AnaData(CAnaDataqv* volume) { return xRenderer.initNormal4AnaData(volume); }

int CVolumRenderFace::showNormalSettingDlg(CAnaDataqv* volume, CWnd* view) {
  if (!normalDialog) {
    normalDialog = new CDlgNormalSettings();
    normalDialog->Create(nullptr);
  }
  // Set at every call, so an open dialog moves to the new volume and view before loadSettings
  // runs. The facade owns neither of them.
  normalDialog->volume = volume;
  normalDialog->view = view;
  normalDialog->ShowWindow(SW_SHOW);
  normalDialog->loadSettings();
  return 1;
}
