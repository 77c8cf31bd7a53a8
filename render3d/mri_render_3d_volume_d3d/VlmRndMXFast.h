// CVlmRndMXFast01MkMk ... CVlmRndMXFastqv: the upper half of the Direct3D volume renderer. The
// scans walk the volume and draw every sampled voxel of the grey window as one point; the
// selection drawings draw around or inside the selection box; the show layer takes the settings
// from the volume, picks one procedure by display mode and merge mode and draws the gathered
// points; the complete class owns the normal settings dialog.
#pragma once

#include "afx/Types.h"
#include "render3d/mri_render_3d_volume_d3d/VlmRndM.h"

class CAnaDataqv;
class CDlgNmlStdSet;
class CFaceVolumSourceImageqv;
class CMMaterialqv;
class CWnd;

class CVlmRndMXFast01MkMk : public CVlmRndM04BasicDraw {
 public:
  // What a scan walks, read from the volume at the call.
  struct Grid {
    const unsigned short* voxels = nullptr;
    INT64 nx = 0, ny = 0, nz = 0;
    INT64 sx = 1, sy = 1, sz = 1;
    INT64 low = 0, high = -1;
    INT64 index(INT64 x, INT64 y, INT64 z) const { return (x * ny + y) * nz + z; }
    bool inWindow(unsigned short word) const {
      const INT64 g = word & 0x0FFF;
      return low <= g && g <= high;
    }
  };

  // Every candidate by its source colour, the basic colour where there is none.
  int drawXSamColorAllLightMks();

 protected:
  // The scans: every sampled voxel with 1 <= x, y, z <= N - 2 in the grey window that the
  // filter keeps becomes one point. 1 when the scan ran (also when nothing was drawn), 0 without
  // engine, voxels or coordinate lists (and, for the source-colour scans, without a source
  // image: "No SAM data available").
  int drawXAll();
  // (mark == M) == in; in mark M's colour (marks 1 to 3), the basic colour for any other M.
  int drawXMkMk(unsigned short mark, unsigned short in);
  // (word > 4095) == flag, in the marks colour.
  int drawXMksAll(int flag);
  // Every candidate in the colour of its own mark (unmarked and mark 4: basic).
  int drawXAllLightMks();
  int drawXSamColorAll();
  // (mark == M) == in, source colour, else the marks colour.
  int drawXSamColorMkMk(unsigned short mark, bool in);
  // (mark != 0) == flag, source colour, else the marks colour.
  int drawXSamColorMksAll(bool flag);

  // The volume's voxels, sizes, steps (at least 1) and grey window; false without engine,
  // volume, voxels or coordinate lists.
  bool readGrid(Grid& g) const;
  // The colour material of a voxel's mark: marks 1 to 3 their colours, any other the basic one.
  CMMaterialqv* markMaterial(unsigned short word);
  // The material becomes the engine's current one (null keeps it) and the point at voxel
  // (x, y, z) goes to the point holder with the given normal. 0 without engine or normal.
  int pointWithNormal(INT64 x, INT64 y, INT64 z, const CMMaterialqv* material, const double* normal);
  // The selection record is there; else `message`, display mode 100 and false.
  bool selectionOrRefuse(const char* message);
  // The source image is there; else "No SAM data available" and false.
  bool sourceOrRefuse();

 private:
  // Mark exactly 0x4000, basic colour, the normal field's entry of the voxel.
  int drawXLowFillReverse();
};

class CVlmRndMXFast02Select : public CVlmRndMXFast01MkMk {
 protected:
  // The six faces of the selection box (the box edges left out), grey colours.
  int drawCubeEdgeGrayScale();
  // The same faces in source colours, the grey colour where there is none.
  int drawCubeEdgeGrayScaleSAM();
  // The three planes through the selection centre, grey colours (source colours for SAM).
  int drawCubeCenterCrossEdgeGrayScale();
  int drawCubeCenterCrossEdgeGrayScaleSAM();
  // A shell three samples thick of the selection box, each sample lit by its border normal.
  int drawCubeEdgeNmlLightMkMk(bool lightMarks);
  // The same shell in source colours.
  int drawCubeEdgeNmlMergeSAM(bool lightMarks);
  // The candidates outside the selection box.
  int drawXCubeHide(bool lightMarks);
  int drawXCubeHideMergeSAM(bool lightMarks);

 private:
  enum class Face { Grey, Sam };
  // One point in its grey colour, or its source colour falling back to grey.
  int greyPoint(Face kind, unsigned short word, INT64 x, INT64 y, INT64 z, INT64 index);
  int boxFaces(Face kind);
  int centreCross(Face kind);
  enum class Shell { Light, Sam };
  int shell(Shell kind, bool lightMarks);
};

class CVlmRndMXFast03Show : public CVlmRndMXFast02Select {
 public:
  // Takes the settings, builds the normal field when the volume's normal object is missing or
  // not initialised, draws by merge mode and display mode, then draws the gathered points.
  // 1 when a listed display mode was drawn; 0 for a null volume, a failed normal field, an
  // unlisted mode or a merge show without source image.
  int showAllVR(CAnaDataqv* volume, CFaceVolumSourceImageqv* source);

 protected:
  int showBasic();
  int showMergeSAM();

 private:
  void showMarksAndCross();
};

class CVlmRndMXFast09File : public CVlmRndMXFast03Show {};

class CVlmRndMXFastqv : public CVlmRndMXFast09File {
 public:
  CVlmRndMXFastqv();
  ~CVlmRndMXFastqv();
  CVlmRndMXFastqv(const CVlmRndMXFastqv&) = delete;
  CVlmRndMXFastqv& operator=(const CVlmRndMXFastqv&) = delete;

  // Opens the modeless normal settings dialog (made on first use, without parent), hands it the
  // volume and the view window and, with a volume, loads its values into the controls. 1.
  int showNormalSettingDlg(CAnaDataqv* volume, CWnd* view);

  CDlgNmlStdSet* m_pDlgNmlStdSet = nullptr;  // owned
};
