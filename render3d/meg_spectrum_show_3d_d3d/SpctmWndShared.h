// What the spectrum surface windows share: their common message-map entries (the windows use
// the same control ids and handler names), the data binding of a window, and the keys a
// window takes before its control.
#pragma once

#include "afxui/Cursor.h"
#include "afxui/Keyboard.h"
#include "afxui/MessageMap.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"
#include "render3d/meg_spectrum_show_3d_d3d/StatContourMapSpctm3D.h"

// Size, mouse and cursor, the time-window, data-part and statistic boxes, the check boxes, the tool
// buttons, "Autofit", "Refresh", "Update", "Reset" and the three scale edits (inside
// BEGIN_MESSAGE_MAP).
#define SPCTM_SURFACE_WINDOW_MESSAGES()                                        \
  ON_WM_SIZE()                                                                 \
  ON_WM_LBUTTONDOWN()                                                          \
  ON_WM_MOUSEMOVE()                                                            \
  ON_WM_LBUTTONUP()                                                            \
  ON_WM_SETCURSOR()                                                            \
  ON_CBN_SELCHANGE(ThisClass::IDC_WINDOW, &ThisClass::OnSelWindow)             \
  ON_CBN_SELCHANGE(ThisClass::IDC_PART, &ThisClass::OnSelPart)                 \
  ON_CBN_SELCHANGE(ThisClass::IDC_STATISTIC, &ThisClass::OnSelStatistic)       \
  ON_BN_CLICKED(ThisClass::IDC_INFO, &ThisClass::OnInfo)                       \
  ON_BN_CLICKED(ThisClass::IDC_BAR, &ThisClass::OnBar)                         \
  ON_BN_CLICKED(ThisClass::IDC_SETTING, &ThisClass::OnSetting)                 \
  ON_BN_CLICKED(ThisClass::IDC_ZOOM, &ThisClass::OnZoom)                       \
  ON_BN_CLICKED(ThisClass::IDC_ROTATE, &ThisClass::OnRotate)                   \
  ON_BN_CLICKED(ThisClass::IDC_MOVE, &ThisClass::OnMove)                       \
  ON_BN_CLICKED(ThisClass::IDC_3DREND, &ThisClass::On3DRend)                   \
  ON_BN_CLICKED(ThisClass::IDC_AUTOFIT, &ThisClass::OnAutofit)                 \
  ON_BN_CLICKED(ThisClass::IDC_REFRESH, &ThisClass::OnRefresh)                 \
  ON_BN_CLICKED(ThisClass::IDC_UPDATE, &ThisClass::OnUpdate)                   \
  ON_BN_CLICKED(ThisClass::IDC_RESET, &ThisClass::OnReset)                     \
  ON_EN_CHANGE(ThisClass::IDC_RATIO, &ThisClass::OnEditChange)                 \
  ON_EN_CHANGE(ThisClass::IDC_LEFT_RIGHT, &ThisClass::OnEditChange)            \
  ON_EN_CHANGE(ThisClass::IDC_ANT_POST, &ThisClass::OnEditChange)

namespace spctmwnd {

// The list's current dataset (the one held is kept without a list) and its current trial; 0
// without a trial.
inline int currentTrial(CArrayMEDataSetqv* list, CMEGDataqv*& data, CMDTrialqv*& trial) {
  if (list) data = list->getSessionData(-1);
  trial = data ? data->getTrialqv(-1) : nullptr;
  return trial ? 1 : 0;
}

// Return is swallowed; Escape turns the view back to its start, seen from above, and repaints
// it; other keys go to the control's own handling. true when the key was taken.
inline bool surfaceKey(CStatD3DMqv& view, MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return false;
  if (msg->wParam == VK_RETURN) return true;
  if (msg->wParam == VK_ESCAPE) {
    if (view.m_pM3D) {
      view.m_pM3D->resetWorldArchBall();
      view.m_pM3D->arcBall().setRotateWorld(-90.0f, 0.0f, 0.0f);
    }
    if (view.GetSafeHwnd()) view.Invalidate(FALSE);
    return true;
  }
  return view.preTranslateMessage(msg) != 0;
}

}  // namespace spctmwnd
