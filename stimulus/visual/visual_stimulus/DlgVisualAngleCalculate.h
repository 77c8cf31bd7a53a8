// CDlgVisualAngleCalculate: the "Visual Angle Calculator" between object size, viewing distance
// and visual angle, and between millimetres and screen pixels. It writes into no item.
#pragma once

#include "afxui/afxui.h"

inline constexpr UINT IDD_DLG_VISUAL_ANGLE_CALCULATE = 19245;
inline constexpr UINT IDC_EDIT_VA_SIZE = 19270;
inline constexpr UINT IDC_EDIT_VA_DISTANCE = 19271;
inline constexpr UINT IDC_EDIT_VA_ANGLE = 19272;
inline constexpr UINT IDC_BUTTON_VA_ANGLE = 19273;
inline constexpr UINT IDC_BUTTON_VA_SIZE = 19274;
inline constexpr UINT IDC_BUTTON_VA_DISTANCE = 19275;
inline constexpr UINT IDC_EDIT_VA_RATIO = 19276;
inline constexpr UINT IDC_EDIT_VA_SCREEN_PIXELS = 19277;
inline constexpr UINT IDC_EDIT_VA_SCREEN_SIZE = 19278;
inline constexpr UINT IDC_EDIT_VA_PIXELS = 19279;
inline constexpr UINT IDC_BUTTON_VA_PIXELS = 19280;
inline constexpr UINT IDC_BUTTON_VA_SIZE_FROM_PIXELS = 19281;
inline constexpr UINT IDC_STATIC_VA_PICTURE = 19282;
// The picture of the eye with the object size x, the distance d and the angle; the window icon.
inline constexpr UINT IDB_VISUAL_ANGLE = 19246;
inline constexpr UINT IDI_VISUAL_ANGLE = 5000;

// Shows bitmap resource 19246 stretched over the control, or a sketch of it when the program
// registered no such picture.
class CStaticVisualAnglePicture : public CStatic {
  DECLARE_DYNAMIC(CStaticVisualAnglePicture)
 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CDlgVisualAngleCalculate : public CDialog {
  DECLARE_DYNAMIC(CDlgVisualAngleCalculate)

 public:
  enum { IDD = IDD_DLG_VISUAL_ANGLE_CALCULATE };
  explicit CDlgVisualAngleCalculate(CWnd* parent = nullptr);
  ~CDlgVisualAngleCalculate() override;

  double m_dSize = 0;
  double m_dDistance = 0;
  double m_dAngle = 0;
  double m_dScreenSize = 0;
  double m_dScreenPixels = 0;
  double m_dRatio = 0;
  double m_dPixels = 0;
  CStaticVisualAnglePicture m_ctlPicture;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Editing the size or the distance takes the number typed (a half-typed one is left).
  void OnSizeOrDistanceChange();
  void OnCalculateAngle();
  void OnCalculateSize();
  void OnCalculateDistance();
  void OnCalculatePixels();
  void OnCalculateSizeFromPixels();
  DECLARE_MESSAGE_MAP()

 private:
};
