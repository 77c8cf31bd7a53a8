// CQuSpinDriver09Acq: the QuSpin driver's steps of the acquisition-controller facade (find,
// connect, geometry, trials) and the start and stop of monitoring and recording.
#pragma once

#include "acquisition/channel_geometry/DadodavozArray.h"
#include "acquisition/me_acquisition_control_mxg/QuSpinDriver06Record.h"

class CAcqChnlGeomqv;
class CDialog;
class CDlgSetupQuSpinMagsns;
class CHdwrConfigqv;
class CMeAcqDataqv;
class CWnd;

class CQuSpinDriver09Acq : public CQuSpinDriver06Record {
 public:
  CQuSpinDriver09Acq() = default;
  // Stops and joins the acquisition thread.
  ~CQuSpinDriver09Acq() override;

  int _01findConnectHdwr(CHdwrConfigqv* config, CMeAcqDataqv* data);
  int _02connectCom2Device(CHdwrConfigqv* config, CMeAcqDataqv* data);
  int _03makeAcgSns();
  int _09CheckInitTrlChn(CMeAcqDataqv* data, int record);
  int setupAcg(CWnd* parent, CDialog* dlg);
  int manageAcqInitInfo(int mode);
  CDadodavozArray<CAcqChnlGeomqv*>* getHdwrAcg();
  // Hides the setup dialog when it is visible; 0.
  int checkHideStatusDlg();

  // Both start the acquisition thread (monitoring or recording by the dataset's record flag);
  // 1 when it was started. `wnd` is not used.
  int AcqMonit(CMeAcqDataqv* data, CWnd* wnd);
  int AcqStart(CMeAcqDataqv* data, CWnd* wnd);
  // Asks the acquisition thread to end; 1.
  int AcqStop();
  // The facade's record entry: the same as AcqStart.
  int AcqRecord(CMeAcqDataqv* data, CWnd* wnd) { return AcqStart(data, wnd); }

  // The acquisition thread's body: waits for the status reader to end, runs the reader.
  void runAcquisition();
  // Waits (joins) until the acquisition thread has ended; true when none is left.
  bool joinAcquisition();

  CDlgSetupQuSpinMagsns* m_pDlgSetup = nullptr;  // owned
  // The host's acquisition dialog, stored by the acquisition facade before each start; not owned.
  CDialog* m_pDlgAcq = nullptr;

 protected:
  int startAcquisition(CMeAcqDataqv* data, bool monitorChecks);
};
