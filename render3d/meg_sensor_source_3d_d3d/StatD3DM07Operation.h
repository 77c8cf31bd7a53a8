// The message and frame layers of the sensor and source 3D control: keys and the arc ball's
// mouse messages (CStatD3DM07Operation), and building, bringing up to date and presenting a
// frame of the sensors (CStatD3DM08Show).
#pragma once

#include "afxui/Keyboard.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DM04FidPts.h"

class CStatD3DM07Operation : public CStatD3DM06Pick {
 public:
  CStatD3DM07Operation() { m_pPick = nullptr; }

  // Key presses only: Escape resets the arc ball's world rotation, repaints and is consumed
  // (1); in mouse mode 301 any other key turns the world by the arc ball's step and repaints,
  // and is not consumed (0).
  int preTranslateMessage(const MSG* message);
  // Mouse messages (0x200 to 0x20E) go to the engine's arc ball while the window is shown; a
  // message it used repaints the control (1).
  int handleMouseMessages(UINT message, WPARAM wParam, LPARAM lParam);

  // The drag from the last mouse position to the point in the current mouse mode (turn, zoom,
  // move, or the size of fiducial marks, coils or electrodes, direction lines or connect
  // lines); repaints without erasing and stores the point as the last position. 0, with
  // nothing stored, for a mode without a move or when what the mode changes is missing.
  int mouseMoveSns(CPoint point);
  // One wheel step in the current mouse mode (only the sign of delta counts); repaints without
  // erasing. 0 for a mode without a wheel step or when what the mode changes is missing.
  int mouseWheelSns(UINT flags, short delta, CPoint point);

 protected:
  void repaint(BOOL erase);
  // Steps the display size of mode 406 (fiducial marks of the kind), 407 (coils or electrodes),
  // 408 (direction line length), 409 (direction line size) or 1002 (connect lines) of the
  // current dataset up (direction > 0) or down (< 0), kept at its least; direction 0 changes
  // nothing. 0 without a dataset, for a kind other than 0 or 1 in modes 406 and 407, or another
  // mode.
  int stepDisplaySize(int mode, int direction);
  // Adds (x, y, z) to the world's angles (301, degrees) or translation (303), or z to the view
  // distance (302). 0 without an engine or for another mode.
  int stepWorld(int mode, float x, float y, float z);
};

class CStatD3DM08Show : public CStatD3DM07Operation {
 public:
  CStatD3DM08Show() { m_pPick = nullptr; }

  // One whole frame of the MEG sensors (the dataset given, or the bound one): targets, begin,
  // the engine's own light, material, camera and world, the sensors and the information text,
  // end. 1; 0 without an engine or device.
  int rendSnsMeaData(CMEGDataqv* dataset);
  // Presents the frame. 0 without an engine.
  int showSns();
  // The MEG (EEG) part of a derived view's frame: the sensors (electrodes) when the dataset
  // shows them, then the hull or the ordered fans when the surface is shown. 0.
  int rendSnsCnt3D() { return rendKindCnt3D(true); }
  int rendEltCnt3D() { return rendKindCnt3D(false); }
  // Brings the sensor surface of the kind up to date before drawing: the hull's selection
  // update, or checkSns3DRnd_SnsFan for the fans.
  int checkSns3DRnd1(CMEGDataqv* dataset);
  // Fans of the kind: 1 at once when no surface is shown; fans made for this dataset's current
  // trial are recoloured when the selection moved since the last fit (1 when it did not),
  // otherwise they are built anew. 0 for a kind other than 0 or 1.
  int checkSns3DRnd_SnsFan(CMEGDataqv* dataset);
  // Releases the shapes' Direct3D buffers on the engine. 1.
  int cleanSnsSrc();
  int moveSnsSrc() { return 0; }

 protected:
  int rendKindCnt3D(bool meg);
  // The dataset given becomes the current one with its current trial; null refreshes the binding.
  void takeDataset(CMEGDataqv* dataset);
};
