// COutsideBoardDriverStub: the driver contract of a board driver whose outside library is not
// part of this build. Every step fails with a message naming the missing library; queries give
// null or 0. The brain-flow and multi-board drivers are thin types over it.
#pragma once

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/channel_geometry/DadodavozArray.h"
#include "acquisition/common_hardware_measure/AcqDriver.h"
#include "afx/MessageBox.h"
#include "afx/String.h"

class CComboBox;
class CDialog;
class CHardWareInfoqv;
class CHdwrConfigqv;
class CMeAcqDataqv;
class CWnd;

template <const char* Library>
class COutsideBoardDriverStub : public CAcqDriverqv {
 public:
  // The message of a failed step: names the step and the missing library.
  static CString missingText(const char* step) {
    return CString(step) + " failed: the outside library " + Library + " is not part of this build!";
  }
  // Shows the message of a failed step and returns 0.
  static int failStep(const char* step) {
    AfxMessageBox(missingText(step));
    return 0;
  }

  int setCombSamplingRate(CComboBox&) { return failStep("Sampling rates"); }
  int getSampleRate(CComboBox*) { return 0; }
  int showDlgOpenBciSetting(CHdwrConfigqv*, CMeAcqDataqv*) { return failStep("Device settings"); }
  int _01findConnectHdwr(CHdwrConfigqv*, CMeAcqDataqv*) { return failStep("Finding the hardware"); }
  int _03makeAcgSns() { return failStep("Making the channel geometry"); }
  CDadodavozArray<CAcqChnlGeomqv*>* getHdwrAcg() { return nullptr; }
  CHardWareInfoqv* getDevice(int) { return nullptr; }
  int setupAcg(CWnd*, CDialog*) { return failStep("Channel set-up"); }
  int AcqMonit(CMeAcqDataqv*, CWnd*) { return failStep("Monitoring"); }
  int AcqRecord(CMeAcqDataqv*, CWnd*) { return failStep("Recording"); }
  int AcqStop() { return 0; }
  int cleanDevice() { return 1; }
  // The impedance operations answer with the message instead of an exchange.
  CStringA impedanceMeasureStart(int, int, int) { return missingA("Impedance measuring"); }
  CStringA impedanceMeasureStop(int, int) { return missingA("Impedance measuring"); }
  CStringA impedanceMeasureAllChnl(int, int, int) { return missingA("Impedance measuring"); }
  int impedanceCheckToggle(int) { return 0; }

  // The host's acquisition dialog, stored by the facade before each start; not owned.
  CDialog* m_pDlgAcq = nullptr;

 protected:
  static CStringA missingA(const char* step) {
    return CStringA(step) + " failed: the outside library " + Library + " is not part of this build!";
  }
};
