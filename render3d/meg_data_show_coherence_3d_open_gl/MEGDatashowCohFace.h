// The facade of the OpenGL coherence views, CMEGDatashowCohFace <- CMEGDatashowCohFaceqv: the
// time window and the spectrum window (both "Coherence 3D Rendering Settings"), each made on
// first use and destroyed with the facade. Every entry point answers 1, or 0 when the window
// cannot be made.
#pragma once

class CDlgCoherence3DTimeData;
class CMEGDataqv;
class CSnsCohFaceqv;

class CMEGDatashowCohFace {
 public:
  CMEGDatashowCohFace() = default;
  CMEGDatashowCohFace(const CMEGDatashowCohFace&) = delete;
  CMEGDatashowCohFace& operator=(const CMEGDatashowCohFace&) = delete;
  virtual ~CMEGDatashowCohFace();

  // The time window made when missing (not shown); a non-null facade becomes its map's
  // coherence facade; then, by the map's flags, the sensors, the fans and the fiducials into the
  // caller's current OpenGL context.
  int showCoh3D(CSnsCohFaceqv* face);
  // The time window made when missing; a non-null dataset is bound to its control and map
  // (waveform values); the window shown.
  int showDlgCohTime3D(CMEGDataqv* data);
  // The same on the spectrum window.
  int showDlgCohSpctm3D(CMEGDataqv* data);
  // The time window made when missing; a non-null facade becomes its map's coherence facade;
  // the window shown.
  int showDlgCoh3DSettings(CSnsCohFaceqv* face);

  CDlgCoherence3DTimeData* timeWindow = nullptr;      // owned
  CDlgCoherence3DTimeData* spectrumWindow = nullptr;  // owned

 protected:
  // The window of the slot, made modeless without parent when missing; null when that fails.
  static CDlgCoherence3DTimeData* checkWindow(CDlgCoherence3DTimeData*& window);
  static int showOnData(CDlgCoherence3DTimeData*& window, CMEGDataqv* data);
};

class CMEGDatashowCohFaceqv : public CMEGDatashowCohFace {
 public:
  CMEGDatashowCohFaceqv() = default;
  ~CMEGDatashowCohFaceqv() override = default;
};
