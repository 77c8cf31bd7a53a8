// Coordinate frames of the head: axis maps between the CTF head frame, the Direct3D display
// frame and the OpenGL axes, fiducial transfer, MNI-to-Talairach transforms, and an object
// holding three named frames with their brain-area label tables.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "core/geometry/BrainRegion.h"
#include "core/geometry/Point3Du.h"

class CFiducialqv;

// A reference point of a frame with its flag.
struct ME_FRAME_POINT {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  int flag = 0;
};

// The program's own frame, in display axes.
struct ME_FRAME_ME {
  int frameCode[4] = {0, 4, 3, -1};
  double refValues[12] = {};
  ME_FRAME_POINT framePts[6];
  CString frameName = CString("D3D Me");
};

// A Talairach or MNI frame; refValues[6..8] hold the origin that myPt2Tal uses.
struct ME_FRAME_TAL {
  int frameCode[4] = {1, 2, 4, -1};
  double refValues[9] = {};
  int originSet = 0;  // nonzero when the origin in refValues[6..8] is valid
  ME_FRAME_POINT framePts[2];
  CString frameName;
};

// Frame data and the static axis maps. CTF head frame: +x nasion, +y left, +z up. Display
// frame: +x left, +y up, +z toward the back of the head.
class CCoordinateProcess {
 public:
  CCoordinateProcess();
  ~CCoordinateProcess() = default;
  CCoordinateProcess(const CCoordinateProcess&) = delete;
  CCoordinateProcess& operator=(const CCoordinateProcess&) = delete;

  // Each map changes its arguments in place and returns 1.
  static int cvtCtf_D3Dqv(double& x, double& y, double& z);        // (y, z, -x)
  static int cvtD3Dqv_ctf(double& x, double& y, double& z);        // (-z, x, y)
  static int cvtCtf_D3Dqv_rotat(double& x, double& y, double& z);  // angles: (y, z, x)
  static int cvtD3Dqv_ctf_Rotat(double& x, double& y, double& z);  // angles: (z, x, y)
  static int cvtCtf_OpenGL(double& x, double& y, double& z);       // (y, z, x)
  // The point maps on three consecutive doubles; 0 for a null array.
  static int cvtCtf_D3DqvA3(double p[3]);
  static int cvtD3Dqv_ctfA3(double p[3]);

  // Deletes every brain point label the array holds (null entries skipped), then empties it.
  static int cleanPtrBal(CPtrArray& labels);

  ME_FRAME_ME frameMe;
  ME_FRAME_TAL frameTal;
  ME_FRAME_TAL frameMni;
  CBrainRegionqv labelMe;
  CBrainRegionqv labelTal;
  CBrainRegionqv labelMni;
};

// Transfer of the three main fiducials between the CTF and the display frame.
class CCoordinateProcess02MD : public CCoordinateProcess {
 public:
  // Stores the CTF points, in display axes, as nasion, left and right of fids (each becomes set).
  static int setFidsCtf2Qv(const CPoint3Du& nasion, const CPoint3Du& left, const CPoint3Du& right,
                           CFiducialqv& fids);
  // Nasion, left and right of fids in CTF axes, whether or not they are set.
  static int setFidsQv2Ctf(const CFiducialqv& fids, CPoint3Du& nasion, CPoint3Du& left, CPoint3Du& right);
  static int setQvFid2CtfFid(const CFiducialqv& fids, Fid3Points& pts);
  // out[0..2] = p in display axes; out[3] is left alone. 0 for a null out.
  static int setPuCtf2QvA4(const CPoint3Du& p, double out[]);
};

class CCoordinateProcess03Neuromag_CTF : public CCoordinateProcess02MD {
 public:
  // Neuromag positions and orientations are not converted: no effect, 0.
  static int setCtfPosOri(double* pos, double* ori, int count);
};

// MNI and Talairach transforms on arrays of three doubles. Input and output may be the same
// array; a null array gives 0 and nothing is written.
class CCoordinateProcess06MNI_Talairach : public CCoordinateProcess03Neuromag_CTF {
 public:
  static int MNI2Tal(double* mni, double* tal);
  // Piecewise: one matrix above the AC-PC plane (z >= 0), another below.
  static int MNI2Talx(double* mni, double* tal);
  // The exact inverse of MNI2Talx: writes mni from tal.
  static int Tal2MNIx(double* mni, double* tal);
  // Offset of p from the Talairach origin with x and y reversed; 0 while no origin is set.
  int myPt2Tal(double* p, double* tal);
};

class CCoordinateProcess08MyBrainAreaLabel : public CCoordinateProcess06MNI_Talairach {};

// Each lets its label table read or write a .bpl file that the user chooses.
class CCoordinateProcess09File : public CCoordinateProcess08MyBrainAreaLabel {
 public:
  int openBrainAreaLabelMe();
  int openBrainAreaLabelTal();
  int openBrainAreaLabelMni();
  int saveBrainAreaLabelMe();
  int saveBrainAreaLabelTal();
  int saveBrainAreaLabelMni();
};

class CCoordinateProcessqv : public CCoordinateProcess09File {};
