// The count layer of the analyser and the showing of its toolbar.
#include "anatomy/analysis_data_analyze/AnaDatAnalyzeCount4PixelSPM.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_analyze/AnaDatAnalyzeCount.h"
#include "anatomy/analysis_data_analyze/DlgSgmntSPMAnalyze.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include <chrono>

// ---- CAnaDatAnalyzeCountBase ----

bool CAnaDatAnalyzeCountBase::resultShown() {
  CWnd* w = results ? results->window() : nullptr;
  return w && w->GetSafeHwnd() && w->IsWindowVisible();
}

void CAnaDatAnalyzeCountBase::countHeader(int kind, const char* header, const char* firstCaption,
                                          const char* laterCaption) {
  if (kind == lastKind) return;
  lastKind = kind;
  if (!resultShown()) return;
  CString& text = results->resultText();
  if (datePending == 1) {
    using namespace std::chrono;
    const year_month_day today{floor<days>(system_clock::now())};
    text.Empty();
    text.AppendFormat("Analysis Time: %d %d %d \n", static_cast<int>(today.year()),
                      static_cast<int>(static_cast<unsigned>(today.month())),
                      static_cast<int>(static_cast<unsigned>(today.day())));
    text += header;
    results->setResultCaption(CString(firstCaption));
    datePending = 0;
  } else {
    text += "\n";
    text += header;
    results->setResultCaption(CString(laterCaption));
  }
}

void CAnaDatAnalyzeCountBase::countResult(const CString& text) {
  if (!resultShown()) return;
  results->resultText() += text;
  results->pushResultText();
}

// ---- CAnaDatAnalyze4PixelSPM ----

namespace {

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

CAnaDatAnalyze4PixelSPM::~CAnaDatAnalyze4PixelSPM() {
  if (toolbar && toolbar->GetSafeHwnd()) toolbar->DestroyWindow();
  delete toolbar;
}

int CAnaDatAnalyze4PixelSPM::getMk1PointInfo2D() { return markSlice(1, kKindMk1Slice, "Mark1"); }
int CAnaDatAnalyze4PixelSPM::getMk2PointInfo2D() { return markSlice(2, kKindMk2Slice, "Mark2"); }
int CAnaDatAnalyze4PixelSPM::getMk3PointInfo2D() { return markSlice(3, kKindMk3Slice, "Mark3"); }
int CAnaDatAnalyze4PixelSPM::getMksPointInfo2D() { return markSlice(anadatcount::kAnyMark, kKindMksSlice, "Marks"); }
int CAnaDatAnalyze4PixelSPM::getVisiblePointInfo2D() { return visible(true); }
int CAnaDatAnalyze4PixelSPM::getMk1PointInfo3D() { return markVolume(1, kKindMk1Volume, "Mark1"); }
int CAnaDatAnalyze4PixelSPM::getMk2PointInfo3D() { return markVolume(2, kKindMk2Volume, "Mark2"); }
int CAnaDatAnalyze4PixelSPM::getMk3PointInfo3D() { return markVolume(3, kKindMk3Volume, "Mark3"); }
int CAnaDatAnalyze4PixelSPM::getMksPointInfo3D() {
  return markVolume(anadatcount::kAnyMark, kKindMksVolume, "Marks");
}
int CAnaDatAnalyze4PixelSPM::getVisiblePointInfo3D() { return visible(false); }

int CAnaDatAnalyze4PixelSPM::markSlice(int mark, int kind, const char* name) {
  // A volume without voxels has nothing to count: it is treated as no volume.
  if (!renderer || !volume || !volume->get3DPtData()) return 0;
  const MarkTexts& t = kMarkTexts[mark];
  countHeader(kind, t.header2D, t.caption2D, t.caption2D);
  const int plane = renderer->getCurrentViewPlane();
  CAnaDatMarkCount counted;
  if (!isViewPlane(plane) || !anadatcount::countMarks(*volume, plane, mark, counted)) {
    AfxMessageBox("Measuring Wrong paint plane", MB_OK);
    return 0;
  }
  countResult(anadatcount::planeLine(plane, anadatcount::sliceOf(*volume, plane)) +
              anadatcount::markLines(name, counted));
  return 1;
}

int CAnaDatAnalyze4PixelSPM::markVolume(int mark, int kind, const char* name) {
  if (!renderer || !volume || !volume->get3DPtData()) return 0;
  const MarkTexts& t = kMarkTexts[mark];
  countHeader(kind, t.header3D, t.caption3D, t.caption2D);
  CAnaDatMarkCount counted;
  if (!anadatcount::countMarks(*volume, anadatcount::kWholeVolume, mark, counted)) return 0;
  countResult(anadatcount::markLines(name, counted));
  return static_cast<int>(counted.in.count);
}

int CAnaDatAnalyze4PixelSPM::visible(bool slice) {
  if (!renderer || !volume || !volume->get3DPtData()) return 0;
  int low = 0, high = 0;
  volume->getVisibleRange(&low, &high);
  countHeader(kKindVisible, "**Visible point measurement**\n", "Measuring Visible Points", "Measuring Visible Points");
  const int plane = slice ? renderer->getCurrentViewPlane() : anadatcount::kWholeVolume;
  CAnaDatWindowCount counted;
  if ((slice && !isViewPlane(plane)) || !anadatcount::countWindow(*volume, plane, low, high, counted)) {
    if (slice) AfxMessageBox("Measuring Wrong paint plane", MB_OK);
    return 0;
  }
  if (slice)
    countResult(anadatcount::planeLine(plane, anadatcount::sliceOf(*volume, plane)) +
                anadatcount::windowSliceLines(low, high, counted));
  else
    countResult(anadatcount::windowVolumeLines(low, high, counted));
  return static_cast<int>(counted.inside.count);
}

int CAnaDatAnalyze4PixelSPM::showSgmntSPMToolbar(CWnd* viewer, CAtmDta2DRndqv* r) {
  renderer = r;
  if (!toolbar) {
    toolbar = new CDlgSgmntSPMAnalyze;
    toolbar->Create(CDlgSgmntSPMAnalyze::IDD);
  }
  toolbar->analyser = this;
  if (results && !results->window()) results->setForegroundWindow(viewer);
  toolbar->resultWindow = results ? results->window() : nullptr;
  if (toolbar->GetSafeHwnd()) toolbar->ShowWindow(SW_SHOW);
  if (results) results->setForegroundWindow(viewer);
  return 1;
}
