// The Direct3D volume rendering facade: renderer list, memory check and show.
#include "render3d/mri_render_3d_volume_d3d/VlmRndFace.h"

#include "afx/MessageBox.h"
#include "afx/SystemDevices.h"
#include "anatomy/analysis_data/3Dxyz2li.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "render3d/mri_render_3d_volume_d3d/VlmRndMXFast.h"

#include <new>

namespace {

bool systemMemory(ULONGLONG& bytes) { return afx::sys::availableMemory(bytes); }

// File-level, so one probe serves all facades at once; setMemoryProbe replaces it for those that
// already exist as well.
CVlmRndFace::MemoryProbe g_memoryProbe = &systemMemory;

// The bytes the rendering needs per voxel: the 16-bit word and the three doubles of its normal.
constexpr ULONGLONG kBytesPerVoxel = 28;

}  // namespace

CVlmRndFace::CVlmRndFace() : m_nNormalMode(CVlmRndM::kNmlField) {}

CVlmRndFace::~CVlmRndFace() { cleanVlmRndData(); }

CVlmRndFace::MemoryProbe CVlmRndFace::setMemoryProbe(MemoryProbe probe) {
  MemoryProbe previous = g_memoryProbe;
  g_memoryProbe = probe ? probe : &systemMemory;
  return previous;
}

int CVlmRndFace::cleanVlmRndData() {
  // Each renderer's destructor destroys its dialog before the renderer goes.
  for (INT_PTR i = 0; i < m_arrVlmRnd.GetSize(); ++i) delete static_cast<CVlmRndMXFastqv*>(m_arrVlmRnd[i]);
  // The array holds plain pointers and frees nothing itself, which is why the renderers are
  // deleted before it is emptied.
  m_arrVlmRnd.RemoveAll();
  m_nCurrent = -1;
  // Clearing the serial also forgets the memory answer, so the next build asks again even for the
  // same volume.
  m_askedVolume = 0;
  return 1;
}

int CVlmRndFace::checkMemory4VolumeRendering(CAnaDataqv* volume) {
  if (!volume) return 0;
  // The sizes are widened before multiplying. A cube of 256 x 256 x 256 voxels needs 16777216 * 28
  // = 469762048 bytes, shown as 448 MB.
  const ULONGLONG need = ULONGLONG(volume->dimX) * ULONGLONG(volume->dimY) * ULONGLONG(volume->dimZ) * kBytesPerVoxel;
  ULONGLONG available = 0;
  // An unknown amount counts as none, so the user is asked rather than the build going ahead
  // unchecked.
  if (!g_memoryProbe(available)) available = 0;
  if (need < available) return 1;
  CString text;
  text.Format("Volume Render needs at least %I64d MB memory (%I64d MB available!), Would you like to continue?\n",
              INT64(need / 1048576), INT64(available / 1048576));
  return AfxMessageBox(text, MB_YESNO) == IDYES ? 1 : 0;
}

int CVlmRndFace::memoryOnce(CAnaDataqv* volume) {
  // The volume's serial, not its address: a new volume may be made where a freed one lay.
  if (m_askedVolume == volume->serial && m_askedDims[0] == volume->dimX && m_askedDims[1] == volume->dimY &&
      m_askedDims[2] == volume->dimZ)
    return m_nMemoryAnswer;
  // A No is remembered like a Yes: the volume stays refused without a new question until its sizes
  // change, another volume is asked about or cleanVlmRndData runs.
  m_nMemoryAnswer = checkMemory4VolumeRendering(volume);
  m_askedVolume = volume->serial;
  m_askedDims[0] = volume->dimX;
  m_askedDims[1] = volume->dimY;
  m_askedDims[2] = volume->dimZ;
  return m_nMemoryAnswer;
}

// Adds a renderer only when the list is empty, then fixes the current index. With one renderer in
// the list, index 3 is stored and then clamped to 0, so the final array access stays inside the
// list.
CVlmRndMXFastqv* CVlmRndFace::prepareRenderer(int index) {
  if (m_arrVlmRnd.GetSize() == 0) {
    auto* renderer = new (std::nothrow) CVlmRndMXFastqv();
    if (!renderer) {
      AfxMessageBox(CString("Initialize volume render error!"));
      return nullptr;
    }
    // A new renderer starts with the facade's stored engine and mode; setEngine and setNormalMode
    // pass on later changes.
    renderer->engine = m_pEngine;
    renderer->normalMode = m_nNormalMode;
    m_arrVlmRnd.Add(renderer);
  }
  if (index != -1) m_nCurrent = index;
  if (m_nCurrent < 0) m_nCurrent = 0;
  if (m_nCurrent >= m_arrVlmRnd.GetSize()) m_nCurrent = int(m_arrVlmRnd.GetSize()) - 1;
  return static_cast<CVlmRndMXFastqv*>(m_arrVlmRnd[m_nCurrent]);
}

int CVlmRndFace::initNormal4AnaData(CAnaDataqv* volume, int index) {
  // Memory is settled before the renderer is made, so a refusal leaves the list and the current
  // index untouched.
  if (!volume || !memoryOnce(volume)) return 0;
  CVlmRndMXFastqv* renderer = prepareRenderer(index);
  return renderer ? renderer->initNormal4AnaData(volume) : 0;
}

// A normal field built for the volume as it is now (a field of other sizes does not count).
bool CVlmRndFace::hasNormalField(CAnaDataqv* volume) {
  const C3Dxyz2liqv* normals = volume->get3Dxyz2liqv(false, false);
  if (!normals || !normals->getVlmRndNmlInitStatus()) return false;
  double *field = nullptr, *x = nullptr, *y = nullptr, *z = nullptr;
  // The length must match three doubles per voxel: 100 x 100 x 50 voxels need at least 1500000.
  return normals->getVlmRndNmlPLxyz(volume, &field, &x, &y, &z) >= 3 * volume->dimX * volume->dimY * volume->dimZ;
}

int CVlmRndFace::showAllVR(CAnaDataqv* volume, CFaceVolumSourceImageqv* source, int index) {
  if (!volume) return 0;
  if (!hasNormalField(volume)) {
    if (!initNormal4AnaData(volume, index)) return 0;
  } else if (!prepareRenderer(index)) {  // the field is there: no memory to ask about
    return 0;
  }
  // Both branches above have gone through prepareRenderer, so -1 gives the renderer chosen by the
  // index passed in.
  CVlmRndMXFastqv* renderer = getVlmRnd(-1);
  return renderer ? renderer->showAllVR(volume, source) : 0;
}

CVlmRndMXFastqv* CVlmRndFace::getVlmRnd(int index) {
  if (index == -1) index = m_nCurrent;
  if (index < 0 || index >= m_arrVlmRnd.GetSize()) return nullptr;
  return static_cast<CVlmRndMXFastqv*>(m_arrVlmRnd[index]);
}

int CVlmRndFace::setEngine(CM3Dqv* engine) {
  m_pEngine = engine;
  for (INT_PTR i = 0; i < m_arrVlmRnd.GetSize(); ++i) static_cast<CVlmRndMXFastqv*>(m_arrVlmRnd[i])->engine = engine;
  return 1;
}

int CVlmRndFace::setNormalMode(int mode) {
  m_nNormalMode = mode;
  for (INT_PTR i = 0; i < m_arrVlmRnd.GetSize(); ++i)
    static_cast<CVlmRndMXFastqv*>(m_arrVlmRnd[i])->normalMode = mode;
  return 1;
}

int CVlmRndFaceqv::showNormalSettingDlg(CAnaDataqv* volume, CWnd* view) {
  // Looks up without creating, so before a first show or normal build this returns 0.
  CVlmRndMXFastqv* renderer = getVlmRnd(-1);
  return renderer ? renderer->showNormalSettingDlg(volume, view) : 0;
}
