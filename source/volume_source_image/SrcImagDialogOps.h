// The image, peak-package and facade operations the image dialogs call, reached through one
// place. Each call goes to the operation of that name when the class has it and otherwise does
// nothing and answers 0 (or an empty text), so a dialog command whose operation is missing is
// a no-op rather than a build break. Internal to the volume source image library.
#pragma once

#include "afx/String.h"

#include <cstdint>

class CDialog;
class CWnd;
class C3DSelectqv;

namespace srcimgops {

// Operations without arguments that answer an int (image grid operations, normalisations,
// auto focus, facade group images and colours).
#define SRCIMGOPS_INT0(name)                                                    \
  template <class T>                                                            \
  int name(T& object) {                                                         \
    if constexpr (requires { object.name(); }) return static_cast<int>(object.name()); \
    else return 0;                                                              \
  }
SRCIMGOPS_INT0(flipX2Y)
SRCIMGOPS_INT0(flipX2Z)
SRCIMGOPS_INT0(flipY2Z)
SRCIMGOPS_INT0(reverseX)
SRCIMGOPS_INT0(reverseY)
SRCIMGOPS_INT0(reverseZ)
SRCIMGOPS_INT0(double01X)
SRCIMGOPS_INT0(double01Y)
SRCIMGOPS_INT0(double01Z)
SRCIMGOPS_INT0(double02X)
SRCIMGOPS_INT0(double02Y)
SRCIMGOPS_INT0(double02Z)
SRCIMGOPS_INT0(double02Xpositive)
SRCIMGOPS_INT0(double02Ypositive)
SRCIMGOPS_INT0(double02Zpositive)
SRCIMGOPS_INT0(normalizeSAM_Rng100Abs)
SRCIMGOPS_INT0(normalizeSAM_MidMinus)
SRCIMGOPS_INT0(autoFocusCurrentSlice)
SRCIMGOPS_INT0(autoFocusAllSlices)
SRCIMGOPS_INT0(autofocusAllImgCrntSlice)
SRCIMGOPS_INT0(autofocusAllImgAllSlices)
SRCIMGOPS_INT0(computAcmMinMeanMax)
SRCIMGOPS_INT0(setColor4MltVlmShow)
#undef SRCIMGOPS_INT0

// Texts without arguments (measurements of the image, reports of the peak package).
#define SRCIMGOPS_TEXT0(name)                                                   \
  template <class T>                                                            \
  CString name(T& object) {                                                     \
    if constexpr (requires { object.name(); }) return CString(object.name());   \
    else return CString();                                                      \
  }
SRCIMGOPS_TEXT0(getItem01AnalyzeInfo)
SRCIMGOPS_TEXT0(getAllItemMMMR)
SRCIMGOPS_TEXT0(getAllCrntShresholdItemMMMR)
SRCIMGOPS_TEXT0(getPeakInfoAll)
SRCIMGOPS_TEXT0(getPeakInfoKey)
#undef SRCIMGOPS_TEXT0

// The point as three doubles, in either form the image takes them.
template <class T>
CString getPointItmMMMRx(T& image, double x, double y, double z) {
  const double point[3] = {x, y, z};
  if constexpr (requires { image.getPointItmMMMRx(point); }) return CString(image.getPointItmMMMRx(point));
  else if constexpr (requires { image.getPointItmMMMRx(x, y, z); }) return CString(image.getPointItmMMMRx(x, y, z));
  else return CString();
}

template <class T>
CString getRegionItemMMMR(T& image, bool thresholded, const double b[6]) {
  if (thresholded) {
    if constexpr (requires { image.getRegionCrntShresholdItemMMMR(b[0], b[1], b[2], b[3], b[4], b[5]); })
      return CString(image.getRegionCrntShresholdItemMMMR(b[0], b[1], b[2], b[3], b[4], b[5]));
  } else {
    if constexpr (requires { image.getRegionItemMMMR(b[0], b[1], b[2], b[3], b[4], b[5]); })
      return CString(image.getRegionItemMMMR(b[0], b[1], b[2], b[3], b[4], b[5]));
  }
  return CString();
}

template <class T>
CString exportVolumeSrcData(T& image, int threshold, double active, double suppressive, int precise) {
  if constexpr (requires { image.exportVolumeSrcData(threshold, active, suppressive, precise); })
    return CString(image.exportVolumeSrcData(threshold, active, suppressive, precise));
  else return CString();
}

// Facade operations.
template <class F>
int setSamPeaks(F& face, double* thresholds, double separation, int64_t n, int a, int b, int all) {
  if constexpr (requires { face.setSamPeaks(thresholds, separation, n, a, b, all); })
    return static_cast<int>(face.setSamPeaks(thresholds, separation, n, a, b, all));
  else return 0;
}

template <class F>
double getAbsolutThreshodT(F& face, int c, bool recompute) {
  if constexpr (requires { face.getAbsolutThreshodT(c, recompute); }) return face.getAbsolutThreshodT(c, recompute);
  else return c >= 0 && c < 3 ? face.absThreshold[c] : 0.0;
}

template <class F>
int getAllSamRange(F& face, int c, double& vmin, double& vmax) {
  if constexpr (requires { face.getAllSamRange(c, vmin, vmax); }) return face.getAllSamRange(c, vmin, vmax);
  else return 0;
}

template <class F>
int setAllSamCutEdge(F& face, int c, double neg, double pos) {
  if constexpr (requires { face.setAllSamCutEdge(c, neg, pos); }) return face.setAllSamCutEdge(c, neg, pos);
  else return 0;
}

template <class F>
int setShowMaxLimits(F& face, double upper, double lower, int all) {
  if constexpr (requires { face.setShowMaxLimits(upper, lower, all); })
    return static_cast<int>(face.setShowMaxLimits(upper, lower, all));
  else return 0;
}

template <class F>
int cut3DSelect(F& face, C3DSelectqv* box, int mode, int all) {
  if constexpr (requires { face.cut3DSelect(box, mode, all); }) return face.cut3DSelect(box, mode, all);
  else return 0;
}

template <class F>
int deleteCtfSamFile(F& face, int i) {
  if constexpr (requires { face.deleteCtfSamFile(i); }) return face.deleteCtfSamFile(i);
  else return 0;
}

template <class F>
int invalidateAllDataViewer(F& face, bool erase) {
  if constexpr (requires { face.invalidateAllDataViewer(erase); }) return face.invalidateAllDataViewer(erase);
  else return 0;
}

template <class F>
int viewer3DInvalidateAll(F& face) {
  if constexpr (requires { face.viewer3DInvalidate(1, static_cast<CWnd*>(nullptr), true); })
    return face.viewer3DInvalidate(1, static_cast<CWnd*>(nullptr), true);
  else return 0;
}

template <class F>
int viewer3DAdd(F& face, CWnd* w) {
  if constexpr (requires { face.viewer3DAdd(w); }) return face.viewer3DAdd(w);
  else return 0;
}

template <class F>
int viewerAnalyz2DAdd(F& face, CWnd* w) {
  if constexpr (requires { face.viewerAnalyz2DAdd(w); }) return face.viewerAnalyz2DAdd(w);
  else return 0;
}

// Message 32799 to the registered image-settings dialogs.
template <class F>
int dlgImgSettingSendMsg(F& face, unsigned int msg, CDialog* except) {
  if constexpr (requires { face.dlgImgSettingSendMsg(msg, except); }) return face.dlgImgSettingSendMsg(msg, except);
  else return 0;
}

// The facade's update-viewers callback (null where the facade keeps none).
template <class F>
auto getUpdateViewers(F& face) -> int (*)(bool) {
  if constexpr (requires { face.cbfUpdateViewers; }) return face.cbfUpdateViewers;
  else return nullptr;
}

template <class F>
void setUpdateViewers(F& face, int (*callback)(bool)) {
  if constexpr (requires { face.cbfUpdateViewers = callback; }) face.cbfUpdateViewers = callback;
}

}  // namespace srcimgops
