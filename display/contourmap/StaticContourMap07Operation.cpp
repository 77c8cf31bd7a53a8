// The map's menu commands, sensor marks and names, and sensor picking.
#include "display/contourmap/StaticContourMap07Operation.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/Menu.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/contourmap/MapPixels.h"

#include <algorithm>
#include <cmath>

using contourmap::truncInt;

namespace {

// Lets the user act on sensors through a menu or a click, and draws their marks and names.
// Commands and picks change per-channel flags for all trials, and the marks read the same flags
// back to choose their pens. Picking also sets the current channel, which the toggling commands
// then act on. Drawing and picking share sensorPoint, so a mark and its hit area coincide when
// both work with the same picture size. updateMEGData has to succeed before trial or megData is
// used.
const afxui::MenuTemplateRegistration registerMapMenu({
    .id = ID_CONTOURMAP_MENU,
    .items = {{0,
               "ContourMap",
               {{ID_CONTOURMAP_SET_BAD_SENSOR, "Set Bad Sensor", {}},
                {0, "", {}},
                {ID_CONTOURMAP_SWITCH_SELECTION, "Switch Selection", {}},
                {ID_CONTOURMAP_CLEAN_SELECTION, "Clean Selection", {}},
                {0, "", {}},
                {ID_CONTOURMAP_SWITCH_VISIBILITY, "Switch Visibility", {}}}}}});

}  // namespace

IMPLEMENT_DYNAMIC(CStaticContourMap07Operation, CStaticContourMap06Line)
BEGIN_MESSAGE_MAP(CStaticContourMap07Operation, CStaticContourMap06Line)
  ON_COMMAND(ID_CONTOURMAP_SWITCH_VISIBILITY, &CStaticContourMap07Operation::OnSwitchVisibility)
  ON_COMMAND(ID_CONTOURMAP_SWITCH_SELECTION, &CStaticContourMap07Operation::OnSwitchSelection)
  ON_COMMAND(ID_CONTOURMAP_SET_BAD_SENSOR, &CStaticContourMap07Operation::OnSetBadSensor)
  ON_COMMAND(ID_CONTOURMAP_CLEAN_SELECTION, &CStaticContourMap07Operation::OnCleanSelection)
END_MESSAGE_MAP()

int CStaticContourMap07Operation::showContextMenu(CPoint screenPoint, CPoint clientPoint) {
  menuPoint = clientPoint;
  CMenu menu;
  if (menu.LoadMenu(ID_CONTOURMAP_MENU)) {
    // The commands sit in the submenu under the single top entry, so that is what gets tracked.
    // This window is passed as owner, which brings the chosen command to the message map above.
    if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTBUTTON, screenPoint.x, screenPoint.y, this);
    menu.DestroyMenu();
  }
  return 1;
}

void CStaticContourMap07Operation::OnSetBadSensor() {
  CWaitCursor wait;
  if (!updateMEGData()) return;
  const int i = trial->getCurntChnlIndx();
  megData->setGoodChnl4Alltrials(i, megData->isGoodChnl4Alltrials(i) ? 0 : 1);
  // The grid's list holds only good channels, so changing the flag alters both the list and the
  // cell weights derived from it. Both resets must precede rebuildMap, which then starts from
  // nothing.
  if (updateMEGData()) {
    resetField();
    resetGrid();
  }
  rebuildMap();
  Invalidate(TRUE);
}

void CStaticContourMap07Operation::OnSwitchSelection() {
  if (!updateMEGData()) return;
  const int i = trial->getCurntChnlIndx();
  megData->setSelectChnl4Alltrials(i, megData->isSelectChnl4Alltrials(i) ? 0 : 1, false);
  // Selection plays no part in which sensors the grid uses, so a repaint is enough; the same holds
  // for visibility.
  Invalidate(TRUE);
}

void CStaticContourMap07Operation::OnCleanSelection() {
  if (!updateMEGData()) return;
  megData->setSelectChnl4Alltrials(0, 0, true);
  Invalidate(TRUE);
}

void CStaticContourMap07Operation::OnSwitchVisibility() {
  if (!updateMEGData()) return;
  const int i = trial->getCurntChnlIndx();
  megData->setShowChnl4Alltrials(i, megData->isShowChnl4Alltrials(i) ? 0 : 1);
  Invalidate(TRUE);
}

// ---- Sensor-name font and the picked-sensor text ---------------------------------------------

IMPLEMENT_DYNAMIC(CStaticContourMap080DrawBasic, CStaticContourMap07Operation)
BEGIN_MESSAGE_MAP(CStaticContourMap080DrawBasic, CStaticContourMap07Operation)
END_MESSAGE_MAP()

CStaticContourMap080DrawBasic::CStaticContourMap080DrawBasic() {
  sensorRadius = 2;
  // A positive height asks for a cell height of 12, and weight 0 for the default weight.
  sensorLogFont.lfHeight = 12;
  sensorLogFont.lfWeight = 0;
  sensorLogFont.lfCharSet = 0;
  const char16_t face[] = u"Arial";
  // std::end of the array lies past its terminating zero, so the copy ends the face name properly.
  std::copy(std::begin(face), std::end(face), sensorLogFont.lfFaceName);
  sensorFont = new CFont;
  sensorFont->CreateFontIndirect(&sensorLogFont);
}

// Deleting the font also frees its GDI object, so it must not be selected in a DC by then;
// drawSensorNames selects the previous font back for that reason.
CStaticContourMap080DrawBasic::~CStaticContourMap080DrawBasic() {
  delete sensorFont;
  sensorFont = nullptr;
}

// Maps a sensor position to a pixel, reflected across the width when mirrored, with height
// cancelling out in y. The result is held inside the picture: in a width of 300, x 310 becomes
// 299, and mirrored it becomes -10 and then 0. The inner max keeps the upper bound from falling
// below 0 for an empty picture, as std::clamp requires ordered bounds.
CPoint CStaticContourMap080DrawBasic::sensorPoint(double x, double y, int width, int height, bool mirror) const {
  const double m = frameMargin / 2;
  int px = contourmap::pixelInt(scaleX * x + m);
  if (mirror) px = width - px;
  const int py = height - contourmap::pixelInt(height - (scaleY * y + m));
  return CPoint(std::clamp(px, 0, std::max(0, width - 1)), std::clamp(py, 0, std::max(0, height - 1)));
}

// ---- Sensor marks, names and picking ----------------------------------------------------------

IMPLEMENT_DYNAMIC(CStaticContourMap08aMeg, CStaticContourMap080DrawBasic)
BEGIN_MESSAGE_MAP(CStaticContourMap08aMeg, CStaticContourMap080DrawBasic)
END_MESSAGE_MAP()

namespace {

// The size of the picture a DC paints on.
CSize pictureSize(CDC* dc) { return CSize(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)); }

}  // namespace

// Marks that are switched off count as success, while a map that still has no sensors after a
// rebuild gives 0.
int CStaticContourMap08aMeg::drawSensors(CDC* target, int mirror) {
  if (!target) return 0;
  if (!showSensors) return 1;
  if (!updateMEGData()) return 0;
  if (grid.sensorCount <= 0) rebuildMap();
  if (grid.sensorCount <= 0) return 0;
  try {
    const CSize size = pictureSize(target);
    CPen normal(PS_SOLID, sensorPenWidth, foregroundColour), hidden(PS_SOLID, sensorPenWidth, RGB(125, 125, 125)),
        selected(PS_SOLID, sensorPenWidth, RGB(255, 255, 0)), current(PS_SOLID, sensorPenWidth, RGB(255, 0, 0));
    CPen* old = target->SelectObject(&normal);
    const int currentChannel = trial->getCurntChnlIndx();
    for (int k = 0; k < grid.sensorCount; ++k) {
      const SnsrLocIndx& s = grid.sensors[k];
      // The order of the tests sets the priority: selected, then hidden, then current. A selected
      // sensor that is also current is therefore yellow, not red, and a hidden one is still drawn,
      // in grey.
      CPen* pen = &normal;
      if (megData->isSelectChnl4Alltrials(s.channel))
        pen = &selected;
      else if (!megData->isShowChnl4Alltrials(s.channel))
        pen = &hidden;
      else if (s.channel == currentChannel)
        pen = &current;
      target->SelectObject(pen);
      const CPoint p = sensorPoint(s.x, s.y, size.cx, size.cy, mirror != 0);
      // AngleArc first draws a line from the current position to the start of the arc. Angle 0
      // lies at x + radius, so moving there leaves no stray line.
      target->MoveTo(p.x + sensorRadius, p.y);
      target->AngleArc(p.x, p.y, sensorRadius, 0.0f, 360.0f);
    }
    // The local pens are destroyed at the end of this block, so none of them may still be
    // selected.
    target->SelectObject(old);
  } catch (...) {
    mapMessage("Draw sensor error !");
    return 0;
  }
  return 1;
}

// The first character picks the column and the second the row; a missing or other character falls
// to the last one. "LF12" gives row 1, column 0, which is RGB(125, 0, 122). "MLF12" gives row 4,
// column 2, plain blue, so the colour depends on how the name was shortened.
COLORREF CStaticContourMap08aMeg::spatialNameColour(const CString& label) {
  const TCHAR first = label.GetLength() > 0 ? label[0] : 0;
  const TCHAR second = label.GetLength() > 1 ? label[1] : 0;
  const int side = first == 'L' ? 0 : first == 'R' ? 1 : 2;
  static const COLORREF table[5][3] = {
      {RGB(0, 255, 153), RGB(255, 153, 0), RGB(0, 153, 255)},      // C
      {RGB(125, 0, 122), RGB(125, 255, 204), RGB(0, 204, 255)},    // F
      {RGB(0, 200, 255), RGB(255, 125, 51), RGB(51, 125, 255)},    // O
      {RGB(255, 255, 0), RGB(255, 102, 102), RGB(102, 102, 255)},  // P
      {RGB(0, 255, 0), RGB(255, 0, 0), RGB(0, 0, 255)},            // another
  };
  const int region = second == 'C' ? 0 : second == 'F' ? 1 : second == 'O' ? 2 : second == 'P' ? 3 : 4;
  return table[region][side];
}

int CStaticContourMap08aMeg::drawSensorNames(CDC* target, int mirror) {
  if (!target) return 0;
  if (!showSensorNames) return 1;
  if (!updateMEGData()) return 0;
  // Unlike drawSensors, this does not rebuild the map; without sensors there is simply nothing to
  // write.
  if (grid.sensorCount <= 0) return 1;
  const CSize size = pictureSize(target);
  const COLORREF oldColour = target->GetTextColor();
  const int oldMode = target->SetBkMode(TRANSPARENT);
  CFont* oldFont = sensorFont ? target->SelectObject(sensorFont) : nullptr;
  int result = 1;
  target->SetTextColor(textColour);
  for (int k = 0; k < grid.sensorCount; ++k) {
    const SnsrLocIndx& s = grid.sensors[k];
    const CMDChannelqv* ch = trial->getChannel(s.channel);
    if (!ch) continue;
    const CString name = ch->getSensorTypeName();
    // Length 1 keeps the last four characters and 2 the first four: "MLF12" becomes "LF12" or
    // "MLF1". Other settings keep the full name.
    const CString label = nameLength == 1 ? name.Right(4) : nameLength == 2 ? name.Left(4) : name;
    if (spatialNameColours) {
      if (label.IsEmpty()) {
        mapMessage("Draw sensor error !");
        result = 0;
        // Leaves the loop rather than the method, so that the colour, background mode and font are
        // still restored below. The remaining names are not drawn.
        break;
      }
      target->SetTextColor(spatialNameColour(label));
    }
    const CPoint p = sensorPoint(s.x, s.y, size.cx, size.cy, mirror != 0);
    const CSize extent = target->GetTextExtent(label);
    // Centres the label on the sensor, given the default left and top text alignment: a label 30
    // wide at x 100 starts at 85.
    target->TextOut(p.x - extent.cx / 2, p.y - extent.cy / 2, label);
  }
  target->SetTextColor(oldColour);
  target->SetBkMode(oldMode);
  if (oldFont) target->SelectObject(oldFont);
  return result;
}

// Finds the sensor under a client point and makes it current, optionally toggling its flags. It
// returns 1 without doing anything when marks are off, and 0 when no sensor is hit. It does not
// call Invalidate, so showing the change is left to the caller.
int CStaticContourMap08aMeg::pickSensor(CPoint point, bool mirror, bool toggleSelect, bool toggleShow) {
  if (!showSensors) return 1;
  if (!updateMEGData()) return 0;
  if (grid.sensorCount <= 0) rebuildMap();
  if (grid.sensorCount <= 0 || trial->getTotalChannel() <= 0) return 0;
  // The size comes from the client rectangle, whereas drawSensors asks the DC; both must agree for
  // a click to meet its mark.
  const int width = clientRect.right - clientRect.left, height = clientRect.bottom - clientRect.top;
  for (int k = 0; k < grid.sensorCount; ++k) {
    const SnsrLocIndx& s = grid.sensors[k];
    if (s.channel < 0) continue;
    const CPoint p = sensorPoint(s.x, s.y, width, height, mirror);
    // The hit area is a square with its borders excluded: radius 2 accepts one pixel to each side
    // of the centre, 3 x 3 in all. Where marks overlap, the first in list order wins.
    if (!(p.x - sensorRadius < point.x && point.x < p.x + sensorRadius && p.y - sensorRadius < point.y &&
          point.y < p.y + sensorRadius))
      continue;
    const int i = s.channel;
    try {
      trial->setCurrentChannel(i);
      if (const CMDChannelqv* ch = trial->getChannel(i)) clickedSensorText = ch->getSensorTypeName();
      if (toggleSelect) megData->setSelectChnl4Alltrials(i, megData->isSelectChnl4Alltrials(i) ? 0 : 1, false);
      if (toggleShow) megData->setShowChnl4Alltrials(i, megData->isShowChnl4Alltrials(i) ? 0 : 1);
    } catch (...) {
      mapMessage("Draw sensor error !");
      return 0;
    }
    return 1;
  }
  return 0;
}

// The message map adds no entries, so menu commands pass up the base classes to the handlers in
// CStaticContourMap07Operation.
IMPLEMENT_DYNAMIC(CStaticContourMap08bEeg, CStaticContourMap08aMeg)
BEGIN_MESSAGE_MAP(CStaticContourMap08bEeg, CStaticContourMap08aMeg)
END_MESSAGE_MAP()
