// CVirtualSensorWave2DShowFace to CVirtualSensorWave2DShowFaceqv: the virtual sensor wave
// display facade. It owns the wave drawer and the wave viewer, opens the viewer on one wave set
// of the current trial, hands it the statistics facade and stores the drawer's settings in the
// document ("VIRTUALSENSORWAVE2DSHOWFACE").
#pragma once

#include "afx/Types.h"

class CArchive;
class CArrayMEDataSetqv;
class CDlgVirtSnsWaveViewerqv;
class CDocument;
class CDrawVirtSnsWaveqv;
class CFaceVirtualSensorAnalysisqv;
class CPtrArray;

class CVirtualSensorWave2DShowFace {
 public:
  CVirtualSensorWave2DShowFace() = default;
  CVirtualSensorWave2DShowFace(const CVirtualSensorWave2DShowFace&) = delete;
  CVirtualSensorWave2DShowFace& operator=(const CVirtualSensorWave2DShowFace&) = delete;
  virtual ~CVirtualSensorWave2DShowFace();

  CDrawVirtSnsWaveqv* drawer = nullptr;  // owned
};

class CVirtualSensorWave2DShowFace02Prcs : public CVirtualSensorWave2DShowFace {
 public:
  CVirtualSensorWave2DShowFace02Prcs() = default;
  ~CVirtualSensorWave2DShowFace02Prcs() override = default;
};

class CVirtualSensorWave2DShowFace09File : public CVirtualSensorWave2DShowFace02Prcs {
 public:
  static constexpr int kVersion = 20190809;

  CVirtualSensorWave2DShowFace09File() = default;
  ~CVirtualSensorWave2DShowFace09File() override = default;

  // Storing: the tag, the version, a drawer flag and the drawer's archive; 1. Loading
  // replaces the drawer by the stored one (none for flag 0); 0 with a message for another
  // tag, version or a drawer archive that fails.
  int serialize(CArchive& ar);
};

class CVirtualSensorWave2DShowFaceqv : public CVirtualSensorWave2DShowFace09File {
 public:
  CVirtualSensorWave2DShowFaceqv() = default;
  // Deletes the viewer first, then (in the base) the drawer.
  ~CVirtualSensorWave2DShowFaceqv() override;

  // Shows the viewer (made modeless on the first call, without a parent) on wave set waveSet
  // of the list's current trial, with the drawer (made when missing) and the document's two
  // callbacks for the transfer. 1; 0 when the drawer or the viewer cannot be made.
  int showDlgVirtSnsWave(int waveSet, CArrayMEDataSetqv* list, CDocument* (*newDocument)(),
                         int (*addDatasets)(CPtrArray*, CDocument*));
  // Hands the viewer the statistics facade; with open set the statistics open at once. 0 when
  // the viewer does not exist yet (nothing changes).
  int setVirtualSensorAnalysis(CFaceVirtualSensorAnalysisqv* analysis, int open);
  // The archive of the base; a load that replaces the drawer also hands the new one (or none)
  // to the viewer's wave window, so that it never draws with the drawer that was deleted.
  int serialize(CArchive& ar);

  CDlgVirtSnsWaveViewerqv* viewer = nullptr;  // owned
};
