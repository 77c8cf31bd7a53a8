// What the network panels share.
#include "render3d/volume_source_coherence_show_3d_d3d/VicsPanel.h"

#include "afx/MessageBox.h"
#include "afxui/Wnd.h"
#include "source/volume_source_coherence_image/NtwkRegion.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vics {

// Writes `value` only on success, so an entry that is half typed leaves the caller's setting as it
// was. "2.5 " gives 2.5; "2.5x" and an empty edit give false.
bool editNumber(CWnd& dialog, int id, double& value) {
  CString text;
  dialog.GetDlgItemText(id, text);
  const std::string utf8 = afx::utf16ToUtf8(text.GetString());
  const char* s = utf8.c_str();
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s, &end);
  // `end == s` means no digits were read. "1e999" sets ERANGE, while "inf" and "nan" parse without
  // an error and are stopped only by the isfinite test.
  if (end == s || errno == ERANGE || !std::isfinite(v)) return false;
  while (*end == ' ') ++end;
  if (*end != '\0') return false;
  value = v;
  return true;
}

bool stepSlice(CVolumSourcCoherencImagqv* image, int64_t step, bool wrap) {
  if (!image || image->getTimeSliceTotal() < 1) return false;
  const int64_t total = image->getTimeSliceTotal(), next = image->getTimeSliceID() + step;
  // With three slices, slice 2 and a step of 1, `next` is 3: wrapping gives 0, holding gives 2.
  image->setTimeSliceData(wrap ? (next >= total ? 0 : next) : std::clamp<int64_t>(next, 0, total - 1));
  return true;
}

CString graphTheoryReport(CVolumSourcCoherencImagqv& image, bool allSeeds, CNtwkRegionqv* region, int useThreshold,
                          int directed, int precise) {
  bool inRegion = false;
  // The null test comes first because both region calls below are reached only with `inRegion`
  // set, which needs a region.
  if (region && (region->seedRegionOn || region->resultRegionOn))
    inRegion = AfxMessageBox(CString("Would you like to limit the analysis to seed and/or result regions?!"),
                             MB_YESNO) == IDYES;
  CString text;
  if (allSeeds)
    text = inRegion ? image.getGraphTheoryVvalueEpathDncAllRgn(useThreshold, directed, precise, region)
                    : image.getGraphTheoryVvalueEpathDncAll(useThreshold, directed, precise);
  else
    text = inRegion ? image.getGraphTheoryVvalueEpathDncRgn(useThreshold, directed, precise, region)
                    : image.getGraphTheoryVvalueEpathDnc(useThreshold, directed, precise);
  if (useThreshold) {
    CString line;
    // Prints the threshold stored in the image, so the line shows the value the caller set there
    // before the call.
    line.Format("Threshold:%f \n", image.netThreshold[0]);
    text += line;
  }
  return text;
}

}  // namespace vics
