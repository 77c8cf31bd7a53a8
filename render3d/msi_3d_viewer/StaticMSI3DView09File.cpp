// The MSI 3D view's archive layer: the "StaticMSI3DVIEW" record in its two versions.
#include "render3d/msi_3d_viewer/StaticMSI3DView09File.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "render3d/mri_render_3d_surface_d3d/SfcRndArchive.h"
#include "render3d/mri_render_3d_surface_d3d/SfcRndqv.h"
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"

#include <iterator>
#include <memory>
#include <utility>

namespace {

constexpr const char* kTag = "StaticMSI3DVIEW";
constexpr const char* kFormatError = "Static MSI3DVIEW File format error";

// A presence flag: any value but 0 says the object's record follows.
bool readPresence(CArchive& ar, INT32& present) {
  ar >> present;
  return true;
}

// The loaded tool's record read again into the tool the view holds: the tool keeps its
// identity (the document or a caller may hold it too), and its own load tells its windows
// that the point set changed.
int loadToolInto(C3DSurfaceMakerqv& loaded, C3DSurfaceMakerqv& held) {
  CMemFile stored;
  {
    CArchive out(&stored, CArchive::store);
    if (!loaded.serialize(out)) return 0;
    out.Close();
  }
  CMemFile in(stored.Detach());
  CArchive ar(&in, CArchive::load);
  return held.serialize(ar);
}

}  // namespace

int CStaticMSI3DView09File::serializeStaticMsi3Dview(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion;
    if (!serialize20170605(ar)) return 0;
    ar.Flush();
    return 1;
  }
  INT32 version = 0;
  if (!sfcrndfile::readTagVersion(ar, kTag, kFormatError, version)) return 0;
  if (version == kVersionOld) return serialize20130327(ar);
  if (version == kVersion) return serialize20170605(ar);
  return 0;
}

// Read only: eight switches, then the surface renderers. The surface record is the last
// block and keeps the facade as it was when refused, so the switches are taken only after it.
int CStaticMSI3DView09File::serialize20130327(CArchive& ar) {
  if (ar.IsStoring()) return 0;
  INT32 ignored = 0, reservedB = 0, whiteText = 0, showInfo = 0, showSources = 0, currentSource = 0,
        showFiducials = 0, reservedA = 0;
  ar >> ignored >> reservedB >> whiteText >> showInfo >> showSources >> currentSource >> showFiducials >> reservedA;
  if (!m_faceMsiRnd.serialize(ar)) return 0;
  m_iReservedB = reservedB;
  m_iWhiteText = whiteText;
  m_iShowInfo = showInfo;
  m_iShowSources = showSources;
  m_iCurrentSourceItem = currentSource;
  m_iShowSourceFiducials = showFiducials;
  m_iReservedA = reservedA;
  return 1;
}

int CStaticMSI3DView09File::serialize20170605(CArchive& ar) {
  INT32* const switches[] = {&m_iShowSources,    &m_iShowSourceFiducials,    &m_iReservedA,
                             &m_iSourceRefresh,  &m_iShowAllSources,         &m_iCurrentSourceItem,
                             &m_iShowStructural, &m_iCurrentStructuralItem, &m_iReservedB,
                             &m_iWhiteText,      &m_iShowInfo};
  if (ar.IsStoring()) {
    if (!m_faceMsiRnd.serialize(ar)) return 0;
    for (const INT32* s : switches) ar << *s;
    ar << INT32(m_pSegmentFace ? 1 : 0);
    if (m_pSegmentFace && !m_pSegmentFace->serialize(ar)) return 0;
    ar << m_iSegmentFaceOwned << m_iShowNeuronet;
    ar << INT32(m_pVICS3Drender ? 1 : 0);
    if (m_pVICS3Drender && !m_pVICS3Drender->serialize(ar)) return 0;
    ar << m_iShowSrcWaveNet << m_crOverlayText;
    return 1;
  }

  // Everything is read into new objects and locals first; the view takes them only once the
  // whole record was read.
  CFaceMsiRndqv surfaces;
  if (!surfaces.serialize(ar)) return 0;
  INT32 values[std::size(switches)] = {};
  for (INT32& v : values) ar >> v;

  INT32 toolPresent = 0;
  if (!readPresence(ar, toolPresent)) return 0;
  std::unique_ptr<C3DSurfaceMakerqv> tool;
  if (toolPresent) {
    tool = std::make_unique<C3DSurfaceMakerqv>();
    if (!tool->serialize(ar)) return 0;
  }
  // Who deletes the tool is decided by who built it, never by the record: a switch read here
  // must not make the view delete a tool the document handed in.
  INT32 storedOwnership = 0;
  INT32 showNeuronet = 0;
  ar >> storedOwnership >> showNeuronet;

  INT32 netPresent = 0;
  if (!readPresence(ar, netPresent)) return 0;
  std::unique_ptr<CVICS3Drenderqv> net;
  if (netPresent) {
    // Loaded over a copy of the view's renderer, so that its bindings are kept.
    net = m_pVICS3Drender ? std::make_unique<CVICS3Drenderqv>(*m_pVICS3Drender) : std::make_unique<CVICS3Drenderqv>();
    if (!net->serialize(ar)) return 0;
  }
  INT32 showSrcWaveNet = 0;
  DWORD overlayColour = 0;
  ar >> showSrcWaveNet >> overlayColour;

  // The only step that can still fail goes first, while the view is unchanged.
  if (tool && m_pSegmentFace) {
    if (!loadToolInto(*tool, *m_pSegmentFace)) return 0;
  } else if (tool) {
    m_pSegmentFace = tool.release();
    m_iSegmentFaceOwned = 1;
  }
  m_faceMsiRnd.cleanFmrData();
  for (int i = 0; i < CFaceMsiRnd::kSlots; ++i) m_faceMsiRnd.m_pSfcRnd[i] = std::exchange(surfaces.m_pSfcRnd[i], nullptr);
  m_faceMsiRnd.m_nCurrentRendID = surfaces.m_nCurrentRendID;
  for (size_t i = 0; i < std::size(switches); ++i) *switches[i] = values[i];
  m_iShowNeuronet = showNeuronet;
  if (net && m_pVICS3Drender) {
    *m_pVICS3Drender = *net;
  } else if (net) {
    m_pVICS3Drender = net.release();
  }
  m_iShowSrcWaveNet = showSrcWaveNet;
  m_crOverlayText = overlayColour;
  return 1;
}
