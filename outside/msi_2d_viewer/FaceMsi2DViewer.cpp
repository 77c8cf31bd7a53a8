// The source image slice viewer facade and its settings record.
#include "outside/msi_2d_viewer/FaceMsi2DViewer.h"

#include "afx/Archive.h"
#include "outside/msi_2d_viewer/DlgMsi2DView.h"

namespace {
// Slot order differs from the order of the plane numbers: slot 0 is plane 12, slot 1 is plane 10
// and slot 2 is plane 11.
constexpr int kPlaneOfSlot[CFaceMsi2DViewer::kViewers] = {msi2d::kPlaneAxial, msi2d::kPlaneCoronal,
                                                          msi2d::kPlaneSagittal};
}  // namespace

// Constructor and destructor are defined here because the header only declares the window class,
// and unique_ptr needs the complete type to delete it.
CFaceMsi2DViewer::CFaceMsi2DViewer() = default;
CFaceMsi2DViewer::~CFaceMsi2DViewer() = default;

void CFaceMsi2DViewer::closeViewers() {
  // The slots become null, so a later show builds new windows, without the settings of the old
  // ones.
  for (std::unique_ptr<CDlgMsi2DViewqv>& w : m_viewers) w.reset();
}

int CFaceMsi2DViewer::redrawViewers() {
  int redrawn = 0;
  for (std::unique_ptr<CDlgMsi2DViewqv>& w : m_viewers) {
    // Hidden windows are skipped and not counted; they are bound to the lists again when next
    // shown.
    if (!w || !w->GetSafeHwnd() || !w->IsWindowVisible() || !w->m_view.GetSafeHwnd()) continue;
    w->m_view.followVolumeList();
    w->m_view.Invalidate(FALSE);
    ++redrawn;
  }
  return redrawn;
}

int CFaceMsi2DViewer::setSegmentTools(C3DSurfaceMakerqv* tools) {
  m_pSegTools = tools;
  return 1;
}

int CFaceMsi2DViewer::setMultiModalUtilityqv(CMultiModalUtilityqv* utility) {
  m_pUtility = utility;
  return 1;
}

CDialog* CFaceMsi2DViewer::showViewer(int slot, CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy,
                                      CMultiModalUtilityqv* utility) {
  // A null utility keeps the one set earlier.
  if (utility) m_pUtility = utility;
  std::unique_ptr<CDlgMsi2DViewqv>& w = m_viewers[slot];
  // The object may exist without a window, for instance after loading a record; its settings are
  // then kept and only the window is made.
  if (!w) w = std::make_unique<CDlgMsi2DViewqv>(kPlaneOfSlot[slot]);
  if (!w->createWindow()) return nullptr;
  // Handed over at each show, so tools set while a window is open reach it only when it is shown
  // again.
  w->m_view.m_pSegTools = m_pSegTools;
  w->bind(list, anatomy);
  w->ShowWindow(SW_SHOW);
  return w.get();
}

CDialog* CFaceMsi2DViewer::showDlgMsi2dViewAxial(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy, CAnaDatProcessqv*,
                                                 CMultiModalUtilityqv* utility) {
  return showViewer(0, list, anatomy, utility);
}

CDialog* CFaceMsi2DViewer::showDlgMsi2dViewCoronal(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy,
                                                   CAnaDatProcessqv*, CMultiModalUtilityqv* utility) {
  return showViewer(1, list, anatomy, utility);
}

CDialog* CFaceMsi2DViewer::showDlgMsi2dViewSagittal(CArrayMEDataSetqv* list, CFaceAnaDataqv* anatomy,
                                                    CAnaDatProcessqv*, CMultiModalUtilityqv* utility) {
  return showViewer(2, list, anatomy, utility);
}

int CFaceMsi2DViewer09File::serialize(CArchive& ar) {
  static const CString kTag("FACEMSI2DVIEWER");
  if (ar.IsStoring()) {
    ar << kTag << static_cast<INT32>(kVersion) << static_cast<INT32>(kViewers);
    for (int i = 0; i < kViewers; ++i) {
      ar << static_cast<INT32>(m_viewers[i] ? 1 : 0);
      // The flag is written before the view's own record, so that loading knows whether one
      // follows.
      if (m_viewers[i] && !m_viewers[i]->m_view.serializeStaticMsi2Dview(ar)) return 0;
    }
    ar.Flush();
    return 1;
  }
  try {
    CString tag;
    ar >> tag;
    if (tag != kTag) return 0;
    INT32 version = 0, viewers = 0;
    ar >> version;
    if (version != kVersion) return 0;
    ar >> viewers;
    if (viewers != kViewers) return 0;
    // Read into stand-ins first, so that a damaged record changes no viewer.
    std::unique_ptr<CStaticMSI2DView09File> read[kViewers];
    for (int i = 0; i < kViewers; ++i) {
      INT32 present = 0;
      ar >> present;
      // Any flag other than 0 or 1 means a damaged record, and reading on would take the following
      // bytes for the wrong fields.
      if (present != 0 && present != 1) return 0;
      if (!present) continue;
      read[i] = std::make_unique<CStaticMSI2DView09File>();
      // The plane read must match the slot: a coronal record (10) in slot 0, which expects 12,
      // rejects the whole load.
      if (!read[i]->serializeStaticMsi2Dview(ar) || read[i]->m_iPlane != kPlaneOfSlot[i]) return 0;
    }
    // Reached only when all the slots were read without error. A viewer marked absent in the
    // record is left as it is, neither destroyed nor reset.
    for (int i = 0; i < kViewers; ++i) {
      if (!read[i]) continue;
      if (!m_viewers[i]) m_viewers[i] = std::make_unique<CDlgMsi2DViewqv>(kPlaneOfSlot[i]);
      m_viewers[i]->m_view.copySettingsFrom(*read[i]);
    }
    return 1;
  } catch (CArchiveException&) {
    // An archive that ends too early throws from the reads above, before any viewer has been
    // touched; the views read so far are freed as the block is left.
    return 0;
  }
}
