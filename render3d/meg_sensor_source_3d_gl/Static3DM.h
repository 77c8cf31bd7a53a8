// A small OpenGL static control drawing the MEG sensors of a dataset, CStatic3DM ...
// CStatic3DM03Sns: window and context set-up, the coils with their direction lines and the
// select mark of the current channel. All state lives in the base.
#pragma once

#include "afxui/Controls.h"
#include "core/colour/M3DIndex2Color.h"
#include "render3d/gl/GLmaterialqv.h"

class CGL4dqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGSensorqv;

class CStatic3DM : public CStatic {
  DECLARE_DYNAMIC(CStatic3DM)
 public:
  CStatic3DM() = default;
  CStatic3DM(const CStatic3DM&) = delete;
  CStatic3DM& operator=(const CStatic3DM&) = delete;
  ~CStatic3DM() override;

  CGL4dqv* m_pGL = nullptr;          // owned
  CGLmaterialqv1Face m_snsMaterial;  // of the sensors
  int m_bInitialized = 0;
  CM3DIndex2Colorqv m_colors;
  int m_iAllMegChnl = 0;  // 0 MEG measurement channels only, 1 every MEG channel
  int m_iShowAllCoils = 0;
  int m_iShowSelMark = 0;

 protected:
  // The scene (made when absent), its pixel format and context on the window's DC, then the
  // scene's set-up. 1; 0 when the format or context cannot be had. The DC is released either way.
  int _initOpenGL();
  // Releases the context and deletes the scene. 1.
  int _killOpenGL();
  // The view reshaped to the client rectangle and the control repainted with erasing; nothing
  // for an empty rectangle. 1; 0 without a scene.
  int _initSize();
};

class CStatic3DM01Basic : public CStatic3DM {
  DECLARE_DYNAMIC(CStatic3DM01Basic)
};

class CStatic3DM02Coils : public CStatic3DM01Basic {
  DECLARE_DYNAMIC(CStatic3DM02Coils)
 public:
  // 2 above upper, 1 below lower, else 0.
  int _c22setColor(double v, double upper, double lower, double, double);
  // The direction line (width lineSize, length lineLength along the coil normal) of the first
  // coil, or of every coil with show-all-coils set. No body is drawn and size is not used. 1; 0
  // for a null sensor or a missing first coil.
  int drawCoils(CMEGSensorqv* sensor, double size, int showDirection, double lineLength, double lineSize);
  // Four white line loops (width 6) outlining a cube of half-edge s around (x, y, z). 1.
  int drawSelectMark(double x, double y, double z, double s);
};

class CStatic3DM03Sns : public CStatic3DM02Coils {
  DECLARE_DYNAMIC(CStatic3DM03Sns)
 public:
  // The MEG channels of the trial (null: the dataset's current one) that have a sensor, with
  // the dataset's 3D sensor settings, and the select mark on the current channel when asked.
  // 1; 0 for a null dataset, sensors not shown, no trial or a selection ending before it starts.
  int _p3D01Sensors(CMEGDataqv* dataset, CMDTrialqv* trial);
};
