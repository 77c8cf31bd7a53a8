// CStateDipoleFit: one slice view of the electric dipole fit dialog. It paints from an off-screen
// buffer (the sphere, the electrodes, the seeds and the fitted dipoles projected onto its plane),
// opens the dialog's context menu, carries out the seed and fiducial commands, and converts
// between positions in millimetres, voxel indices and view points of a centred slice volume.
// Every link is borrowed from the dialog; the view owns its pens and its buffer only.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Controls.h"
#include "afxui/Gdi.h"

#include <vector>

class CBitmap;
class CDC;
class CDipolesqv;

class CStateDipoleFit : public CStatic {
 public:
  enum : UINT {
    IDR_MENU = 1031,
    ID_LEFT_EAR = 1034,
    ID_DIPOLE_COLOR = 1035,
    ID_RIGHT_EAR = 1036,
    ID_NASION = 1037,
    ID_TOP = 1038,
    ID_BOTTOM = 1039,
    ID_INION = 1040,
    ID_VISIBILITY = 1041,
    ID_SEED_ADD = 1042,
    ID_SEED_DELETE = 1047,
    ID_SEED_SHOW = 1048,
  };

  CStateDipoleFit();
  CStateDipoleFit(const CStateDipoleFit&) = delete;
  CStateDipoleFit& operator=(const CStateDipoleFit&) = delete;
  ~CStateDipoleFit() override;

  // Fills the buffer with the background colour, making it at the first call only; 1.
  int prepareBuffer();
  int freeBuffer();
  // The buffer filled and drawn for the client area (what the next paint shows); 1.
  int drawBuffer();
  // Tracks the "Edit" popup of menu 1031 at the screen point with this view as owner; 1.
  int showContextMenu(CPoint screenPoint, CPoint viewPoint);
  // Index of the shown seed whose mark holds the point, -1 when none does.
  int seedAtPoint(CPoint point);
  // Moves the seed to the position under the point in this view's plane (its coordinate along
  // the plane's normal stays); 1 when moved, 0 when the seed is not one in use or the view is
  // not active.
  int moveSeed(int seed, CPoint point);
  int millimetreToVoxel(INT64& ix, INT64& iy, INT64& iz, float x, float y, float z) const;
  int voxelToMillimetre(int ix, int iy, int iz, double& x, double& y, double& z) const;
  // Plane -1 takes the view's own plane code.
  int pointToVoxel(int& ix, int& iy, int& iz, CPoint point, int plane) const;
  // The view point of a position in millimetres in this view's plane (the inverse of
  // pointToVoxel over a continuous voxel index).
  CPoint millimetreToPoint(double x, double y, double z) const;

  CDC* bufferDC() const { return m_pBufferDC; }
  const RECT& bufferRect() const { return m_bufferRect; }

  float spareScale = 10.0f;
  float pixelScale = 3.0f;
  COLORREF backgroundColour = RGB(1, 1, 1);
  INT32* selectedSeed = nullptr;
  UINT32* seedCount = nullptr;
  INT32* showAllSeeds = nullptr;
  INT32* showSeed = nullptr;
  INT32 dimensions[3] = {128, 128, 128};
  double voxelSize[3] = {3.0, 3.0, 3.0};
  INT32 topMargin = 20;
  INT32 leftMargin = 20;
  INT32* showSphere = nullptr;
  INT32* showAllDipoles = nullptr;
  INT32* showDipole = nullptr;
  INT32* showAllSensors = nullptr;
  INT32* showSensor = nullptr;
  CDipolesqv* seeds[9] = {};
  double* sphereCentre[3] = {};
  void* fiducialLink = nullptr;
  CString text;
  bool active = false;
  CPoint clickPoint{0, 0};
  CPen yellowPen;
  CPen redPen;
  INT32 planeCode = 12;

  // What the view draws besides the seeds, linked by the dialog: the outer sphere radius in
  // millimetres, the electrode table (rows of x, y, z in millimetres) with the row of the
  // current electrode, and the fitted dipoles.
  double* sphereRadius = nullptr;
  const float* sensorTable = nullptr;
  INT32* sensorRows = nullptr;
  INT32* currentSensor = nullptr;
  const std::vector<CDipolesqv>* fittedDipoles = nullptr;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnSeedAdd();
  afx_msg void OnSeedDelete();
  afx_msg void OnLeftEar();
  afx_msg void OnRightEar();
  afx_msg void OnNasion();
  afx_msg void OnUpdateSeedAdd(CCmdUI* cmdUI);
  afx_msg void OnUpdateSeedDelete(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  bool linked(const INT32* flag) const { return flag && *flag; }
  void drawMark(CDC* dc, CPoint p, int half, COLORREF colour);
  // Seed i is drawn and can be picked: all seeds are shown, or it is the selected one and the
  // seed is shown.
  bool seedShown(int i) const;

  RECT m_bufferRect{0, 0, 0, 0};
  CBitmap* m_pBufferBitmap = nullptr;
  CDC* m_pBufferDC = nullptr;
};
