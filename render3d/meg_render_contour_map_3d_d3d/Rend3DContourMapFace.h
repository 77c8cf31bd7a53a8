// CRend3DContourMapFaceqv: the main program's facade of the time-domain 3D contour maps. It owns
// the MEG and the EEG window, made at their first show and kept (hidden by "OK") until the
// facade goes.
#pragma once

class CArrayMEDataSetqv;
class CDlgEegWaveContourMap3D;
class CDlgMegContourMap3DWaveform;
class CMEGDataqv;
class CWnd;

class CRend3DContourMapFaceqv {
 public:
  CRend3DContourMapFaceqv() = default;
  CRend3DContourMapFaceqv(const CRend3DContourMapFaceqv&) = delete;
  CRend3DContourMapFaceqv& operator=(const CRend3DContourMapFaceqv&) = delete;
  ~CRend3DContourMapFaceqv();

  // Hands the list to the control of each window that exists. 1.
  int setCbfGetMEGData(CArrayMEDataSetqv* list);
  // Opens (the first time: makes) the window with the list; the callback is kept by the control
  // and not called; the parent is not used, the windows have none. 1; 0 when the window cannot
  // be made.
  int show3DContMapTimeDomainMeg(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);
  int show3DContMapTimeDomainEeg(CArrayMEDataSetqv* list, int (*callback)(int, int), CWnd* parent);
  // The selection moved: colours fitted to the dataset, the surface brought up to date and the
  // map repainted (its sensors follow the selection). 0 while the window is hidden, and (MEG)
  // when the surface was not brought up to date; the EEG update answers 1 when shown.
  int update3DCntmapWaveMeg(CMEGDataqv* data);
  int update3DCntmapWaveEeg(CMEGDataqv* data);

  CDlgMegContourMap3DWaveform* megDialog() const { return m_pDlgMeg; }
  CDlgEegWaveContourMap3D* eegDialog() const { return m_pDlgEeg; }

 private:
  CDlgMegContourMap3DWaveform* m_pDlgMeg = nullptr;  // owned
  CDlgEegWaveContourMap3D* m_pDlgEeg = nullptr;      // owned
};
