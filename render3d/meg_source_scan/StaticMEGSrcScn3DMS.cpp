// The workspace's 3D view: context menu 2109 and its commands.
#include "render3d/meg_source_scan/StaticMEGSrcScn3DMS.h"

#include "afxui/Menu.h"
#include "afxui/MessageMap.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "dataset/megdata/MEGDataqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"

using namespace megsrcscn;

namespace {

// Runs the context menu of the 3D view and carries out its commands. showContextMenu stores the
// anchor point, greys and ticks the items from the current bindings, and tracks the popup with the
// view as owner, so choices return through the message map. A command either enters a numbered
// mouse mode through operation, or changes display state held in the view, the volume, the source
// face or the anatomy list. Changes that concern the whole workspace end in refreshOwner, while
// those for this view alone end in redraw.
const afxui::MenuTemplateRegistration kMenuRegistration({
    .id = kMenu3D,
    .items = {{0,
               "MS3D",
               {{kCmd3DRotation, "Rotation", {}},
                {kCmd3DZoom, "Zoom", {}},
                {kCmd3DReset, "Reset", {}},
                {0, "", {}},
                {kCmd3DShowSensors, "Show Sensors", {}},
                {kCmd3DSensorSize, "Set Sensor Size", {}},
                {kCmd3DSensorFiducialSize, "Set Sensor Fiduciary Point Size", {}},
                {kCmd3DAllCoils, "Show All Coils for Sensors", {}},
                {kCmd3DReferenceSensors, "Show Reference Sensors", {}},
                {0, "", {}},
                {kCmd3DShowSources, "Show Sources", {}},
                {kCmd3DShowSourceSelector, "Show Source 3D Selector (Red)", {}},
                {kCmd3DMoveSourceSelector, "Move Source 3D Selector", {}},
                {kCmd3DZoomSourceSelector, "Zoom Source 3D Selector", {}},
                {kCmd3DSourceFiducialSize, "Set Source Fiduciary Size", {}},
                {kCmd3DSourceRegionMeasure, "Soure Region Measure...", {}},
                {0, "", {}},
                {kCmd3DShowImage, "Show  Image", {}},
                {kCmd3DImageFiducialSize, "Set Image Fiduciary  Size", {}},
                {kCmd3DImageRange, "Set Image Range", {}},
                {kCmd3DImageContrast, "Set Image Contrast", {}},
                {kCmd3DShowImageSelector, "Show Image 3D Selector (Blue)", {}},
                {kCmd3DMoveImageSelector, "Move Image 3D Selector", {}},
                {kCmd3DZoomImageSelector, "Zoom Image 3D Selector", {}},
                {kCmd3DSetupImageSelector, "Setup Image 3D Selector", {}},
                {kCmd3DSelectAll, "View Select-All", {}},
                {kCmd3DSelectOut, "View Select-Out", {}},
                {kCmd3DSelectIn, "View  Select-In", {}}}}},
});

// Both tables are indexed by a bool, with the off state first: kEnable[false] is grayed,
// kEnable[true] enabled. Integer flags must be compared with 0 before use as an index, since a
// flag of 2 would read past the end.
constexpr UINT kCheck[2] = {MF_BYCOMMAND | MF_UNCHECKED, MF_BYCOMMAND | MF_CHECKED};
constexpr UINT kEnable[2] = {MF_BYCOMMAND | MF_GRAYED, MF_BYCOMMAND | MF_ENABLED};

}  // namespace

// The last five commands, from kCmd3DRedraw on, have no item in the menu above; they run only when
// something else sends their id to the view.
BEGIN_MESSAGE_MAP(CStaticMEGSrcScn3DMSqv, CStaticMSI3DViewqv)
  ON_COMMAND(kCmd3DRotation, &CStaticMEGSrcScn3DMSqv::OnRotation)
  ON_COMMAND(kCmd3DZoom, &CStaticMEGSrcScn3DMSqv::OnZoom)
  ON_COMMAND(kCmd3DReset, &CStaticMEGSrcScn3DMSqv::OnReset)
  ON_COMMAND(kCmd3DShowSensors, &CStaticMEGSrcScn3DMSqv::OnShowSensors)
  ON_COMMAND(kCmd3DSensorSize, &CStaticMEGSrcScn3DMSqv::OnSensorSize)
  ON_COMMAND(kCmd3DSensorFiducialSize, &CStaticMEGSrcScn3DMSqv::OnSensorFiducialSize)
  ON_COMMAND(kCmd3DAllCoils, &CStaticMEGSrcScn3DMSqv::OnAllCoils)
  ON_COMMAND(kCmd3DReferenceSensors, &CStaticMEGSrcScn3DMSqv::OnReferenceSensors)
  ON_COMMAND(kCmd3DShowSources, &CStaticMEGSrcScn3DMSqv::OnShowSourcesMS)
  ON_COMMAND(kCmd3DShowSourceSelector, &CStaticMEGSrcScn3DMSqv::OnShowSourceSelectorMS)
  ON_COMMAND(kCmd3DMoveSourceSelector, &CStaticMEGSrcScn3DMSqv::OnMoveSourceSelector)
  ON_COMMAND(kCmd3DZoomSourceSelector, &CStaticMEGSrcScn3DMSqv::OnZoomSourceSelector)
  ON_COMMAND(kCmd3DSourceFiducialSize, &CStaticMEGSrcScn3DMSqv::OnSourceFiducialSizeMS)
  ON_COMMAND(kCmd3DSourceRegionMeasure, &CStaticMEGSrcScn3DMSqv::OnSourceRegionMeasure)
  ON_COMMAND(kCmd3DShowImage, &CStaticMEGSrcScn3DMSqv::OnShowImageMS)
  ON_COMMAND(kCmd3DImageFiducialSize, &CStaticMEGSrcScn3DMSqv::OnImageFiducialSizeMS)
  ON_COMMAND(kCmd3DImageRange, &CStaticMEGSrcScn3DMSqv::OnImageRangeMS)
  ON_COMMAND(kCmd3DImageContrast, &CStaticMEGSrcScn3DMSqv::OnImageContrastMS)
  ON_COMMAND(kCmd3DShowImageSelector, &CStaticMEGSrcScn3DMSqv::OnShowImageSelectorMS)
  ON_COMMAND(kCmd3DMoveImageSelector, &CStaticMEGSrcScn3DMSqv::OnMoveImageSelectorMS)
  ON_COMMAND(kCmd3DZoomImageSelector, &CStaticMEGSrcScn3DMSqv::OnZoomImageSelector)
  ON_COMMAND(kCmd3DSetupImageSelector, &CStaticMEGSrcScn3DMSqv::OnSetupImageSelector)
  ON_COMMAND(kCmd3DSelectAll, &CStaticMEGSrcScn3DMSqv::OnSelectAll)
  ON_COMMAND(kCmd3DSelectOut, &CStaticMEGSrcScn3DMSqv::OnSelectOut)
  ON_COMMAND(kCmd3DSelectIn, &CStaticMEGSrcScn3DMSqv::OnSelectIn)
  ON_COMMAND(kCmd3DRedraw, &CStaticMEGSrcScn3DMSqv::OnRedrawWithData)
  ON_COMMAND(kCmd3DDewarMove, &CStaticMEGSrcScn3DMSqv::OnDewarMove)
  ON_COMMAND(kCmd3DDewarRotation, &CStaticMEGSrcScn3DMSqv::OnDewarRotation)
  ON_COMMAND(kCmd3DRenderStep, &CStaticMEGSrcScn3DMSqv::OnRenderStep)
  ON_COMMAND(kCmd3DNothing, &CStaticMEGSrcScn3DMSqv::OnNothing)
END_MESSAGE_MAP()

int CStaticMEGSrcScn3DMSqv::showContextMenu(CPoint screenPoint, CPoint viewPoint) {
  // Kept even if the menu then fails to load. The function returns 1 on every path, so the result
  // does not tell whether a menu was shown.
  m_ptAnchor = viewPoint;
  CMenu menu;
  if (!menu.LoadMenu(kMenu3D)) return 1;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return 1;

  const bool data = updateMEGData() != 0 && m_pMEGData;
  for (UINT id : {kCmd3DShowSensors, kCmd3DSensorSize, kCmd3DSensorFiducialSize, kCmd3DAllCoils, kCmd3DReferenceSensors})
    popup->EnableMenuItem(id, kEnable[data]);
  // Ticks are set only with a dataset bound. The sensor tick reads the dataset's display settings,
  // the other two read flags of this view.
  if (data) {
    popup->CheckMenuItem(kCmd3DShowSensors, kCheck[m_pMEGData->getDisplaySettings().sensors.showSensors != 0]);
    popup->CheckMenuItem(kCmd3DReferenceSensors, kCheck[m_iAllMegChnl != 0]);
    popup->CheckMenuItem(kCmd3DAllCoils, kCheck[m_iShowAllCoils != 0]);
  }

  // Both the refresh result and the pointer must hold before the source items are enabled.
  const bool sources = updateSrcFace() != 0 && m_pFaceSam;
  popup->EnableMenuItem(kCmd3DShowSources, kEnable[sources]);
  popup->EnableMenuItem(kCmd3DSourceFiducialSize, kEnable[sources]);
  if (sources) popup->CheckMenuItem(kCmd3DShowSources, kCheck[m_iShowSources != 0]);

  // The selector's state lives in the anatomy list, not in the view. Moving it is offered only
  // while it is shown; with no list bound it counts as hidden.
  const bool selector = m_pFaceAnaData && m_pFaceAnaData->selector.m_bShown;
  popup->CheckMenuItem(kCmd3DShowImageSelector, kCheck[selector]);
  popup->EnableMenuItem(kCmd3DMoveImageSelector, kEnable[selector]);

  // With a volume bound, the range, contrast and two selection items follow the image's
  // visibility: m_iShowStructural of 0 greys all four.
  if (m_pAnaData) {
    const bool shown = m_iShowStructural != 0;
    popup->CheckMenuItem(kCmd3DShowImage, kCheck[shown]);
    for (UINT id : {kCmd3DSelectAll, kCmd3DSelectOut, kCmd3DImageRange, kCmd3DImageContrast})
      popup->EnableMenuItem(id, kEnable[shown]);
  }

  // The view is the owner, so the chosen id reaches the message map as WM_COMMAND.
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screenPoint.x, screenPoint.y, this);
  menu.DestroyMenu();
  return 1;
}

// Sets what later mouse handling reads from m_iMouseMode and redraws at once. The mode numbers are
// separate from the command ids: Zoom arrives as kCmd3DZoom and stores 302.
void CStaticMEGSrcScn3DMSqv::operation(int mode) {
  m_iMouseMode = mode;
  redraw(TRUE);
}

void CStaticMEGSrcScn3DMSqv::refreshOwner() {
  // The workspace object can exist before its window does, and UpdateData needs the window, hence
  // the handle test.
  if (m_pWorkspace && m_pWorkspace->GetSafeHwnd()) {
    // UpdateData(FALSE) copies the dialog's members into its controls, so a changed member must be
    // written before refreshOwner is called, and control edits not yet read back are overwritten.
    m_pWorkspace->UpdateData(FALSE);
    m_pWorkspace->refreshViews(true);
  } else {
    // With no workspace window, only this view can show the change.
    redraw(TRUE);
  }
}

void CStaticMEGSrcScn3DMSqv::OnRotation() { operation(301); }
void CStaticMEGSrcScn3DMSqv::OnZoom() { operation(302); }

void CStaticMEGSrcScn3DMSqv::OnReset() {
  // Only the reset depends on m_pM3D; the redraw is requested either way.
  if (m_pM3D) m_pM3D->resetWorldArchBall();
  redraw(TRUE);
}

void CStaticMEGSrcScn3DMSqv::OnShowSensors() {
  updateMEGData();
  refreshOwner();
}

void CStaticMEGSrcScn3DMSqv::OnSensorSize() { operation(407); }
void CStaticMEGSrcScn3DMSqv::OnSensorFiducialSize() { operation(406); }

void CStaticMEGSrcScn3DMSqv::OnAllCoils() {
  // Any nonzero value becomes 0 and 0 becomes 1, so the flag is always 0 or 1 after a toggle.
  m_iShowAllCoils = m_iShowAllCoils ? 0 : 1;
  redraw(TRUE);
}

void CStaticMEGSrcScn3DMSqv::OnReferenceSensors() {
  m_iAllMegChnl = m_iAllMegChnl ? 0 : 1;
  redraw(TRUE);
}

void CStaticMEGSrcScn3DMSqv::OnShowSourcesMS() {
  m_iShowSources = m_iShowSources ? 0 : 1;
  // The workspace keeps its own copy of this switch. It is set before refreshOwner so that the
  // refresh works with the new value.
  if (m_pWorkspace) m_pWorkspace->m_switches.showSources = m_iShowSources;
  refreshOwner();
}

void CStaticMEGSrcScn3DMSqv::OnShowSourceSelectorMS() {
  // The selection box can be toggled only while sources are shown; otherwise its flag keeps its
  // value.
  if (!m_iShowSources || !updateSrcFace()) return;
  m_pFaceSam->selectBox.m_bShown = m_pFaceSam->selectBox.m_bShown ? 0 : 1;
  redraw(FALSE);
}

void CStaticMEGSrcScn3DMSqv::OnSourceFiducialSizeMS() { operation(619); }

void CStaticMEGSrcScn3DMSqv::OnShowImageMS() {
  // Tested before the flip, so that without a volume the view's flag cannot drift from the one
  // stored in the volume.
  if (!updateAnaData()) return;
  m_iShowStructural = m_iShowStructural ? 0 : 1;
  // The volume carries the same value as the view; both must be set before the workspace refreshes
  // its views.
  m_pAnaData->show3DWord = m_iShowStructural;
  refreshOwner();
}

void CStaticMEGSrcScn3DMSqv::OnImageFiducialSizeMS() { operation(719); }
void CStaticMEGSrcScn3DMSqv::OnImageRangeMS() { operation(710); }
void CStaticMEGSrcScn3DMSqv::OnImageContrastMS() { operation(711); }

void CStaticMEGSrcScn3DMSqv::OnShowImageSelectorMS() {
  if (!m_pFaceAnaData) return;
  // This is the flag that showContextMenu reads for the tick and for enabling the move item, so
  // the next popup reflects the change. Other holders of the list see it too, but only this view
  // is redrawn here.
  m_pFaceAnaData->selector.m_bShown = m_pFaceAnaData->selector.m_bShown ? 0 : 1;
  redraw(FALSE);
}

void CStaticMEGSrcScn3DMSqv::OnMoveImageSelectorMS() { operation(717); }

void CStaticMEGSrcScn3DMSqv::OnRedrawWithData() {
  // Uses the dataset already bound, without refreshing the binding; with none the command does
  // nothing.
  if (m_pMEGData) redraw(TRUE);
}
