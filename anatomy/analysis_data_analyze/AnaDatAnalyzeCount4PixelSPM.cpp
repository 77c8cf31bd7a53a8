// The count layer of the analyser.
#include "anatomy/analysis_data_analyze/AnaDatAnalyzeCount4PixelSPM.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_analyze/AnaDatAnalyzeCount.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

namespace {

// Counts the voxels of a mark class or of the grey window and writes the figures to the result
// window. The public entry points bind a mark code, an analysis kind and a name, then meet in
// three private routines for a marked slice, a marked volume and the visible window. These check
// renderer and voxels, run the header step, count, and append the lines, in that order. The text
// table is indexed directly by mark code, so its rows must keep that order.
struct MarkTexts {
  const char* header2D;
  const char* header3D;
  const char* caption2D;
  const char* caption3D;
};

// Indexed by mark 1 to 3, then any mark at 0.
const MarkTexts kMarkTexts[4] = {
    {"**Marks point measurement**\n", "**Marks point measurement 3D**\n", "Measuring Marks Points",
     "Measuring Marks Points 3D"},
    {"**Mark1 point measurement**\n", "**Mark1 point measurement 3D**\n", "Measuring Mark1 Points",
     "Measuring Mark1 Points 3D"},
    {"**Mark2 point measurement**\n", "**Mark2 point measurement 3D**\n", "Measuring Mark2 Points",
     "Measuring Mark2 Points 3D"},
    {"**Mark3 point measurement**\n", "**Mark3 point measurement 3D**\n", "Measuring Mark3 Points",
     "Measuring Mark3 Points 3D"},
};

}  // namespace

// Passes both header forms on, and beginResultText picks one. The later form gets a leading
// newline to set it off from the figures already in the text.
void CAnaDatAnalyze4PixelSPM::countHeader(int kind, const char* header, const char* firstCaption,
                                          const char* laterCaption) {
  beginResultText(kind, CString(header), CString("\n") + header, CString(firstCaption), CString(laterCaption));
}

int CAnaDatAnalyze4PixelSPM::getMk1PointInfo2D() { return markSlice(1, kAnalysisMk1Slice, "Mark1"); }
int CAnaDatAnalyze4PixelSPM::getMk2PointInfo2D() { return markSlice(2, kAnalysisMk2Slice, "Mark2"); }
int CAnaDatAnalyze4PixelSPM::getMk3PointInfo2D() { return markSlice(3, kAnalysisMk3Slice, "Mark3"); }
int CAnaDatAnalyze4PixelSPM::getMksPointInfo2D() { return markSlice(anadatcount::kAnyMark, kAnalysisMksSlice, "Marks"); }
int CAnaDatAnalyze4PixelSPM::getVisiblePointInfo2D() { return visible(true); }
int CAnaDatAnalyze4PixelSPM::getMk1PointInfo3D() { return markVolume(1, kAnalysisMk1Volume, "Mark1"); }
int CAnaDatAnalyze4PixelSPM::getMk2PointInfo3D() { return markVolume(2, kAnalysisMk2Volume, "Mark2"); }
int CAnaDatAnalyze4PixelSPM::getMk3PointInfo3D() { return markVolume(3, kAnalysisMk3Volume, "Mark3"); }
int CAnaDatAnalyze4PixelSPM::getMksPointInfo3D() {
  return markVolume(anadatcount::kAnyMark, kAnalysisMksVolume, "Marks");
}
int CAnaDatAnalyze4PixelSPM::getVisiblePointInfo3D() { return visible(false); }

// The mark code doubles as the index into kMarkTexts, so it must lie in 0 to 3.
int CAnaDatAnalyze4PixelSPM::markSlice(int mark, int kind, const char* name) {
  // A volume without voxels has nothing to count: it is treated as no volume.
  if (!renderer || !anaData || !anaData->get3DPtData()) return 0;
  const MarkTexts& t = kMarkTexts[mark];
  // The header step comes before the plane check, so on a wrong plane the header stays in the text
  // without figures.
  countHeader(kind, t.header2D, t.caption2D, t.caption2D);
  const int plane = renderer->getCurrentViewPlane();
  CAnaDatMarkCount counted;
  if (!isViewPlane(plane) || !anadatcount::countMarks(*anaData, plane, mark, counted)) {
    AfxMessageBox("Measuring Wrong paint plane", MB_OK);
    return 0;
  }
  appendResultText(anadatcount::planeLine(plane, anadatcount::sliceOf(*anaData, plane)) +
              anadatcount::markLines(name, counted));
  // Reports success, not the count: a slice with no voxel of the class also gives 1.
  return 1;
}

int CAnaDatAnalyze4PixelSPM::markVolume(int mark, int kind, const char* name) {
  if (!renderer || !anaData || !anaData->get3DPtData()) return 0;
  const MarkTexts& t = kMarkTexts[mark];
  // The 3D caption goes with the first header; a later header sets the shorter slice caption.
  countHeader(kind, t.header3D, t.caption3D, t.caption2D);
  CAnaDatMarkCount counted;
  if (!anadatcount::countMarks(*anaData, anadatcount::kWholeVolume, mark, counted)) return 0;
  appendResultText(anadatcount::markLines(name, counted));
  // The count itself is returned, so 0 can also mean a volume without this mark, with its lines
  // written.
  return static_cast<int>(counted.in.count);
}

int CAnaDatAnalyze4PixelSPM::visible(bool slice) {
  if (!renderer || !anaData || !anaData->get3DPtData()) return 0;
  int low = 0, high = 0;
  anaData->getVisibleRange(&low, &high);
  // Slice and volume share kAnalysisVisible, so switching between them does not start a new
  // header.
  countHeader(kAnalysisVisible, "**Visible point measurement**\n", "Measuring Visible Points", "Measuring Visible Points");
  const int plane = slice ? renderer->getCurrentViewPlane() : anadatcount::kWholeVolume;
  CAnaDatWindowCount counted;
  // The plane test applies to the slice form alone, because kWholeVolume stands in for a plane in
  // the volume form.
  if ((slice && !isViewPlane(plane)) || !anadatcount::countWindow(*anaData, plane, low, high, counted)) {
    if (slice) AfxMessageBox("Measuring Wrong paint plane", MB_OK);
    return 0;
  }
  if (slice)
    appendResultText(anadatcount::planeLine(plane, anadatcount::sliceOf(*anaData, plane)) +
                anadatcount::windowSliceLines(low, high, counted));
  else
    appendResultText(anadatcount::windowVolumeLines(low, high, counted));
  return static_cast<int>(counted.inside.count);
}
