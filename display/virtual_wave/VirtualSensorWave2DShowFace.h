// CVirtualSensorWave2DShowFace to CVirtualSensorWave2DShowFaceqv: the virtual sensor wave
// display facade. It owns the wave drawer and stores its settings in the document
// ("VIRTUALSENSORWAVE2DSHOWFACE"). The wave viewer window is not built yet: showing and
// handing over the statistics facade answer 0 and change nothing.
#pragma once

#include "afx/Types.h"

class CArchive;
class CArrayMEDataSetqv;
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
  ~CVirtualSensorWave2DShowFaceqv() override = default;

  // The wave viewer of wave set waveSet; 0 until the viewer window is built.
  int showDlgVirtSnsWave(int waveSet, CArrayMEDataSetqv* list, CDocument* (*newDocument)(),
                         int (*addDatasets)(CPtrArray*, CDocument*));
  // 0: there is no viewer to hand the statistics facade to.
  int setVirtualSensorAnalysis(CFaceVirtualSensorAnalysisqv* analysis, int open);
};
