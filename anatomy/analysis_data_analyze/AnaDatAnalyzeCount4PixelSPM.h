// CAnaDatAnalyze4PixelSPM: the analyser layer that counts the voxels of a mark class or of the
// grey display window, on the slice the renderer shows or over the whole volume, and writes the
// figures to the result window; with the floating toolbar that starts the counts.
//
// The layer sits on CAnaDatAnalyzeCountBase, which holds exactly what the counts use of the
// analyser's lower layers (renderer, volume, date and kind of the header step) and reaches the
// result window through CAnaDatCountResultWindow, so the counts build and test on their own.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CAnaDataqv;
class CAtmDta2DRndqv;
class CDlgSgmntSPMAnalyze;
class CWnd;

// The analyser's result window as the counts use it.
class CAnaDatCountResultWindow {
 public:
  virtual ~CAnaDatCountResultWindow() = default;
  // The window, null while it has not been created.
  virtual CWnd* window() = 0;
  // The result text the measurements append to.
  virtual CString& resultText() = 0;
  // Puts the result text into the window's control.
  virtual void pushResultText() = 0;
  virtual void setResultCaption(const CString& caption) = 0;
  // Creates the window when needed, shows it, places it beside the caller and brings it to the
  // front; 1.
  virtual int setForegroundWindow(CWnd* caller) = 0;
};

class CAnaDatAnalyzeCountBase {
 public:
  CAnaDatAnalyzeCountBase() = default;
  CAnaDatAnalyzeCountBase(const CAnaDatAnalyzeCountBase&) = default;
  CAnaDatAnalyzeCountBase& operator=(const CAnaDatAnalyzeCountBase&) = default;
  virtual ~CAnaDatAnalyzeCountBase() = default;

  INT32 datePending = 1;  // the next header written starts the text again with the date line
  INT32 lastKind = 0;     // kind of the last measurement; 0 none
  CAtmDta2DRndqv* renderer = nullptr;  // not owned
  CAnaDataqv* volume = nullptr;        // not owned
  CAnaDatCountResultWindow* results = nullptr;  // not owned

 protected:
  // The result window exists and is visible.
  bool resultShown();
  // The header step: a kind other than the last becomes the last and, while the result window is
  // shown, writes its header: on the first header the text restarts with "Analysis Time: %d %d
  // %d \n" (UTC date) and the header, else a newline and the header; the caption is set.
  void countHeader(int kind, const char* header, const char* firstCaption, const char* laterCaption);
  // Appends text and pushes it to the control while the result window is shown.
  void countResult(const CString& text);
};

class CAnaDatAnalyze4PixelSPM : public CAnaDatAnalyzeCountBase {
 public:
  // Analysis kinds of the counts; the two visible-range forms share one.
  enum CountKind : INT32 {
    kKindMk1Slice = 122001,
    kKindMk2Slice,
    kKindMk3Slice,
    kKindMksSlice,
    kKindMk1Volume,
    kKindMk2Volume,
    kKindMk3Volume,
    kKindMksVolume,
    kKindVisible,
  };

  CAnaDatAnalyze4PixelSPM() = default;
  CAnaDatAnalyze4PixelSPM(const CAnaDatAnalyze4PixelSPM&) = delete;
  CAnaDatAnalyze4PixelSPM& operator=(const CAnaDatAnalyze4PixelSPM&) = delete;
  // Destroys the toolbar and its window.
  ~CAnaDatAnalyze4PixelSPM() override;

  // Slice forms: 0 without renderer or volume, or (after "Measuring Wrong paint plane") on a
  // plane other than 10, 11, 12; else 1, or for the visible range the count inside the window.
  int getMk1PointInfo2D();
  int getMk2PointInfo2D();
  int getMk3PointInfo2D();
  int getMksPointInfo2D();
  int getVisiblePointInfo2D();
  // Volume forms: 0 without renderer or volume; else the count of the class (inside the window).
  int getMk1PointInfo3D();
  int getMk2PointInfo3D();
  int getMk3PointInfo3D();
  int getMksPointInfo3D();
  int getVisiblePointInfo3D();

  // Makes the renderer the analyser's, creates the toolbar on first use, hands it the analyser
  // and the result window (created beside the viewer when there is none) and shows both; 1.
  int showSgmntSPMToolbar(CWnd* viewer, CAtmDta2DRndqv* renderer);
  CDlgSgmntSPMAnalyze* getSgmntSPMToolbar() const { return toolbar; }

 private:
  int markSlice(int mark, int kind, const char* name);
  int markVolume(int mark, int kind, const char* name);
  int visible(bool slice);

  CDlgSgmntSPMAnalyze* toolbar = nullptr;  // owned
};
