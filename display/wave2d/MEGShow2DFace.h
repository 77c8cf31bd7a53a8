// CMEGShow2DFace to CMEGShow2DFaceqv: the waveform display facade. It holds the waveform drawer
// and forwards the host view's painting, scrolling, hit-testing and settings calls to it, nests
// the drawer's settings archive in the document ("MEGSHOWCONFIG") and owns the view's dialogs.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "display/wave2d/MEGDraw9File.h"

class CArchive;
class CArrayMEDataSetqv;
class CDC;

class CMEGShow2DFace {
 public:
  CMEGShow2DFace() = default;
  CMEGShow2DFace(const CMEGShow2DFace&) = delete;
  CMEGShow2DFace& operator=(const CMEGShow2DFace&) = delete;
  virtual ~CMEGShow2DFace() = default;

  // ---- Drawing; the list is kept in the drawer for later calls ----
  int draw(CDC* dc, CRect rect, CArrayMEDataSetqv* list) { return drawer.drawTimeDmn(dc, rect, list); }
  int drawMain(CDC* dc, CRect rect, CArrayMEDataSetqv* list) { return drawer.drawTimeDmnMain(dc, rect, list); }
  int drawSelect(CDC* dc, CRect rect, CArrayMEDataSetqv* list) { return drawer.drawTimeDmnSelect(dc, rect, list); }
  // The movie: start it for the list's current dataset, then draw one step per call.
  int initWaveFormMovie(CDC* dc, CRect rect, CArrayMEDataSetqv* list) {
    drawer.setDrawMEGData(list);
    return drawer.initWaveFormMovie(dc, rect);
  }
  unsigned long drawWaveFormMovie(CDC* dc, CRect rect, CArrayMEDataSetqv* list) {
    drawer.setDrawMEGData(list);
    return drawer.drawWaveFormMovie(dc, rect);
  }

  // ---- View and scrolling ----
  int autoFitView(CRect rect, CArrayMEDataSetqv* list, bool fitTime, bool fitBaseline) {
    drawer.autoFitView(rect, list, fitTime, fitBaseline);
    return 1;
  }
  // The whole fit of a freshly imported dataset: columns, time and the gain of every channel
  // kind from its data (CMEGDraw7Operation::fitDataView); 0 without a trial.
  int fitDataView(CRect rect, CArrayMEDataSetqv* list) { return drawer.fitDataView(rect, list); }
  int setViewPositionX(int kind) { return drawer.setViewPositionX(kind); }
  INT64 addDrawBeginSampleIDXTime(INT64 samples) { return drawer.addDrawBeginSampleIDXTime(samples); }
  int setShowDrawBgnPt2Begin() {
    drawer.beginSample = 0;
    return 1;
  }
  // The first drawn sample becomes the last sample of the current trial; 0 without a trial.
  int setShowDrawBgnPt2End();
  int setShowLatencyX(float latencyMs) { return static_cast<int>(drawer.setShowLatencyX(latencyMs)); }
  int addBaseLineY(int pixels) {
    drawer.baseLineY += pixels;
    return static_cast<int>(drawer.baseLineY);
  }
  int setBaseLineY(int pixels) {
    drawer.baseLineY = pixels;
    return pixels;
  }
  INT64 getSampleID4Mouse(CDC* dc, CPoint point, CRect rect, int& kind) {
    return drawer.getSampleID4Mouse(dc, point, rect, kind);
  }
  int isSelectLine(int x, CRect rect) { return drawer.isSelectLine(x, rect); }
  int showChannel(CString name) { return drawer.showChannel(name); }
  // -1 leaves a value as it is; 0.
  int setCurrentTotalChannel(int current, int total);

  // ---- Settings and queries ----
  CMEGDrawqv* getMegDrawqv() { return &drawer; }
  unsigned getDisplayMode() const { return drawer.displayMode; }
  int setDisplayMode(unsigned mode) { return drawer.setDisplayMode(mode); }
  int getDisplayColum() const { return drawer.displayColumns; }
  int setDisplayColum(int n) { return drawer.setDisplayColumn(n); }
  float getTimeScale() const { return static_cast<float>(drawer.timeScale); }
  // First drawn sample, time scale and columns (1 unless in columns mode); the display mode.
  unsigned getDisplayXpam(unsigned long& first, float& scale, int& columns) const;
  // The name bar from the widest shown channel name; 0 without DC, dataset, trial or channels.
  int setChannelNameOffSet(CDC* dc, CRect rect);
  // The name bar from the dataset's longest channel name, at most a quarter of the width.
  int setChannelNameOffSetOld(CDC* dc, CRect rect);

 protected:
  CMEGDrawqv drawer;
};

class CDlgContourMapEeg;
class CDlgContourMapMeg;
class CDlgTopographicWaveEeg;
class CDlgTopographicWaveMeg;
class CWnd;

// The MEG contour map and MEG topographic wave dialogs, each made on first use and kept until
// the facade goes.
class CMEGShow2DFace06MegContourMap : public CMEGShow2DFace {
 public:
  CMEGShow2DFace06MegContourMap() = default;
  ~CMEGShow2DFace06MegContourMap() override;

  // Binds the dialog's map (MEG sensors, map mode) to the list, rebuilds and shows it with the
  // map's settings and the dataset's selection. 1.
  int showContourMapDlgMeg(CWnd* unused, CArrayMEDataSetqv* list);
  // Follows the dataset's selection in a visible dialog: the map's values (and lines) anew, the
  // settings and latencies shown again; 0 when the dialog is not there or hidden.
  int updateContourMapMeg();
  // Binds the dialog's map (wave mode, white background) to the list, rebuilds and shows it;
  // 0 when no map control can be made.
  int showTopographicWaveDlgMeg(CWnd* unused, CArrayMEDataSetqv* list);
  // Recomputes the values of a visible dialog's map; 0 when it is not there or hidden.
  int updateTopographicWaveDlgMeg();

  CDlgContourMapMeg* contourMapDlgMeg = nullptr;     // owned
  CDlgTopographicWaveMeg* topoWaveDlgMeg = nullptr;  // owned
};

// The EEG contour map and EEG topographic wave dialogs, as the MEG ones with EEG electrodes.
class CMEGShow2DFace07EegContourMap : public CMEGShow2DFace06MegContourMap {
 public:
  CMEGShow2DFace07EegContourMap() = default;
  ~CMEGShow2DFace07EegContourMap() override;

  int showContourMapDlgEeg(CWnd* unused, CArrayMEDataSetqv* list);
  int updateContourMapEeg();
  int showTopographicWaveDlgEeg(CWnd* unused, CArrayMEDataSetqv* list);
  int updateTopographicWaveDlgEeg();

  CDlgContourMapEeg* contourMapDlgEeg = nullptr;     // owned
  CDlgTopographicWaveEeg* topoWaveDlgEeg = nullptr;  // owned
};

class CMEGShow2DFace09File : public CMEGShow2DFace07EegContourMap {
 public:
  CMEGShow2DFace09File() = default;
  ~CMEGShow2DFace09File() override = default;

  // Loading: 1 when the body was read; 0 with a message for a wrong tag or version. Storing
  // writes the tag, 20110609 and the drawer archive, then flushes.
  int serialize(CArchive& ar);
  int serialize20110609(CArchive& ar);
  // The old layout with a spectral drawer section, which is skipped on reading.
  int serialize20080120(CArchive& ar);
};

class CDlgGroupSelection;
class CDlgMegDataShowSelection;
class CDlgMegShowParameters;

// The modeless dialogs of the waveform view: data selection bar, display settings and channel
// selection, each made on first use and kept until the facade goes.
class CMEGShow2DFace10BasicSettings : public CMEGShow2DFace09File {
 public:
  CMEGShow2DFace10BasicSettings() = default;
  ~CMEGShow2DFace10BasicSettings() override;

  // Loads the current dataset's display switches into the channel selection lists; 0 without
  // dataset, trial or channels.
  int initialBasicGroup(CArrayMEDataSetqv* list);
  int showGroupSelectDlg(CWnd* view, CArrayMEDataSetqv* list);
  int showDataSelectDlg(CArrayMEDataSetqv* list, CWnd* view, CWnd* secondView, CWnd* unused);
  int showDisplaySetDlg(CWnd* view, CArrayMEDataSetqv* list);
  // Reloads a visible settings dialog; 0 when it is not there or hidden.
  int updateDisplaySetDlg();
  // The modal map frame settings on the two values ("Autofit", "Size (pixels)"); OK writes
  // them back and gives 1, Cancel 0 with both unchanged.
  int showDlgMapFramSiz(int& autofit, int& size);

  CDlgMegDataShowSelection* dataSelectDlg = nullptr;  // owned
  CDlgMegShowParameters* displaySetDlg = nullptr;     // owned
  CDlgGroupSelection* groupSelectDlg = nullptr;       // owned

 private:
  CDlgGroupSelection* groupDialog();
};

class CMEGShow2DFaceqv : public CMEGShow2DFace10BasicSettings {
 public:
  CMEGShow2DFaceqv() = default;
  ~CMEGShow2DFaceqv() override = default;
};
