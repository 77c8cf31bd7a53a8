// The coherence link 3D controls: on the sensor and source 3D control they draw the MEG sensors
// (CStaticChnlCoh3D...) or EEG electrodes (CStaticEegCxc3D...) of the current dataset and a line
// between two channels wherever the coherence of the pair, averaged over the data's time
// selection, reaches lowLimit in magnitude. Links take one material, the material of their
// sign, or a colour-table entry by magnitude (separate tables for the two signs with
// polarityView). The two controls share CStaticCxcLink3D and differ only in the channel symbol.
//
// The settings members are read and written directly by the link window and the display
// settings dialog.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "core/colour/ADRindex2Color.h"
#include "core/colour/MegIndex2Color.h"
#include "display/cc_wave/CxcLinkGraph.h"
#include "render3d/d3d_11/MMaterial.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"

#include <vector>

class CMDChannelqv;
class CSnsCohDataqv;
class CSnsCohFaceqv;

// One information line handed to the engine's text drawing in the last frame (the engine draws
// no text; the lines are kept for the owner and for checks).
struct CxcLinkInfoLine {
  CString text;
  DWORD placement = 0;  // 0 top left, 2 top right, 8 bottom left, 10 bottom right
  DWORD colour = 0;
};

class CStaticCxcLink3D : public CStatD3DMqv {
 public:
  // kind 0: MEG sensors (coil 0 of the channel's sensor); 1: EEG electrodes (electrode 0).
  explicit CStaticCxcLink3D(int kind);
  ~CStaticCxcLink3D() override;

  // The six link drawers: 1 when the drawing ran to its end, 0 when it stopped early or found
  // no data. The all-pairs drawers visit the upper triangle; the seed drawers the seed row.
  int drawLinksAllPairs();
  int drawLinksAllPairsTable();
  int drawLinksAllPairsPolarity();
  int drawLinksSeed();
  int drawLinksSeedTable();
  int drawLinksSeedPolarity();
  // The information lines of the frame; 1 when off or all handed over, 0 when data is missing.
  int drawInfoText();
  // The graph summary of the class's whole coherence matrix as text: "No Data" without data,
  // an empty text for a MEG sensor without coil 0, "No network connection" (EEG: with " \n")
  // without a linked pair, else six lines of figures.
  CString getNetworkStatistics(bool useThreshold);
  // The figures of that summary. Nodes are the matrix rows whose own channel has a symbol; two
  // nodes of different channels are linked when the selection mean of either direction counts
  // (every pair with useThreshold off, else |v| >= lowLimit). Per node its degree; connections
  // is the sum of the degrees; edge and path take the value and the symbol distance of every
  // link once from each end; ClCe is the node's clustering coefficient 2T / (k (k - 1)) and
  // ClCex 2T / (M (M - 1)) (T the links among its neighbours, M the columns), both for nodes of
  // degree 2 or more. 1; 0 without data; -1 for a MEG sensor without coil 0.
  int networkFigures(bool useThreshold, CxcGraphMeasures& out);

  // One frame of the paint handler: scene made on first use, the drawer of the settings, the
  // information lines, present. 0 when nothing was drawn into the engine.
  int paintFrame();

  // The colour table of colourScale (2..5) for a value of that sign, single or of the sign's
  // polarity, and its entry count; null for another scale.
  const DWORD* linkTable(bool polarity, bool negative, int& entries) const;
  // The table index of |v| within lowLimit..highLimit over n entries (range 1e-7 when the
  // limits are equal); 0 at the low limit, n - 1 at or above the high one.
  static int tableIndex(double v, double low, double high, int n);
  // The coherence data of cohClass with its cell matrix after a data refresh; null without.
  CSnsCohDataqv* classData();
  // The channel's symbol position (MEG coil 0, EEG electrode 0); false without one.
  bool symbolPosition(const CMDChannelqv* channel, double p[3]) const;
  // Whether the channel has a symbol of the control's kind (MEG: a sensor; EEG: an electrode).
  bool hasSymbol(const CMDChannelqv* channel) const;

  // Settings, in the order the link window sets them.
  CMMaterialqv linkMaterial;
  CMMaterialqv positiveMaterial;
  CMMaterialqv negativeMaterial;
  CMMaterialqv tableMaterial;
  INT32 cohClass = 0;       // 0 active, 1 control, 2 result
  INT32 showSensors = 1;
  INT32 allSensors = 1;     // 1 all pairs, 0 the seed row only
  INT64 maxLinks = 100;
  INT64 linkCount = 0;      // links drawn in the last frame
  INT32 polarityView = 0;
  INT32 colourScale = 1;    // 0 one material, 1 by sign, 2..5: 256, 512, 768, 1024 steps
  double lowLimit = 0.5;
  double highLimit = 1.0;
  INT32 animating = 0;
  INT32 animationPeriod = 100;
  INT32 showInfo = 1;
  DWORD infoColour = 0xFFFFFFFF;
  DWORD limitColour = 0xFFFF0000;
  CString cxcName;
  CADRindex2Colorqv colourMap;
  CMegIndex2Colorqv megColourMap;

  // The information lines of the last frame, in order.
  std::vector<CxcLinkInfoLine> m_infoLines;

 protected:
  // Common start of the drawers; the data, or null (then the drawer returns 0).
  CSnsCohDataqv* startDrawer(bool allPairs, bool table);
  // Makes the material of a link of value v current: mode 0 the materials of scales 0 and 1,
  // 1 the single table, 2 the polarity tables (loaded into tableMaterial).
  void setLinkColour(double v, int mode);
  // Draws the channel's symbol with the sensor material; false when that fails.
  bool drawSymbol(CMDChannelqv* channel);
  // The mark at the channel's symbol; false when the channel has no symbol position.
  bool drawMark(const CMDChannelqv* channel);
  // A link line between two positions at the dataset's line width.
  void drawLink(const double p[3], const double q[3]);
  CMDChannelqv* cellChannel(const CSnsCohDataqv& data, INT64 row, INT64 column) const;
  void handText(const CString& text, DWORD placement, DWORD colour);
  int drawAllPairs(int mode);
  int drawSeed(int mode);

  INT32 m_iKind = 0;
};

class CStaticChnlCoh3D : public CStaticCxcLink3D {
 public:
  CStaticChnlCoh3D() : CStaticCxcLink3D(0) {}
};

class CStaticChnlCoh3DWaveqv : public CStaticChnlCoh3D {
 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CStaticEegCxc3D : public CStaticCxcLink3D {
 public:
  CStaticEegCxc3D() : CStaticCxcLink3D(1) {}
};

class CStaticEegCxc3DWaveqv : public CStaticEegCxc3D {
 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
