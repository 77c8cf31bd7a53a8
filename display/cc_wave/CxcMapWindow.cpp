// The shared pieces of the cross-channel map windows.
#include "display/cc_wave/CxcMapWindow.h"

#include "analysis/channel_coherence/SnsCohData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_wave/DlgCxcTopLink2DMap.h"
#include "ui/DlgPenSetup.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"

namespace cxcmapwnd {

afxui::DialogTemplate windowTemplate(UINT id, const char* caption, int cx, int cy,
                                     std::vector<afxui::DialogControl> controls) {
  return {.id = id,
          .caption = caption,
          .cx = cx,
          .cy = cy,
          .fontName = "MS Sans Serif",
          .fontSize = 8,
          .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
          .controls = std::move(controls),
          .menu = cxclinkdlg::IDM_MAP_MENU};
}

// Both outputs are written on every call, null where nothing was found. With a dataset but no
// trial the result is 0 while data is set.
int findCurrentTrial(CArrayMEDataSetqv* list, CMEGDataqv*& data, CMDTrialqv*& trial) {
  data = list ? list->getSessionData(-1) : nullptr;
  trial = data ? data->getTrialqv(-1) : nullptr;
  return trial ? 1 : 0;
}

// Both boxes are emptied before the checks, so missing data leaves them empty and not with the
// names of an earlier matrix.
void fillChannelBoxes(CSnsCohDataqv* data, CMEGDataqv* megData, CComboBox& mainBox, CComboBox& crossBox) {
  mainBox.ResetContent();
  crossBox.ResetContent();
  if (!data || !data->matrices || !megData || data->rowTotal <= 0) return;
  const INT64 row = std::clamp<INT64>(data->currentRow, 0, data->rowTotal - 1);
  for (INT64 i = 0; i < data->columnTotal; ++i) {
    const INT64 ch = data->matrices[row][i].colChannel;
    // The number is checked before it is narrowed to int. A channel out of range still adds an
    // empty entry, so that entry i keeps standing for column i.
    const CString name =
        ch >= 0 && ch <= 0x7FFFFFFF ? megData->getChnlName_PhycVirt(static_cast<int>(ch), false) : CString();
    mainBox.AddString(name);
    crossBox.AddString(name);
  }
  // The choice goes by position, so channels with equal names cannot be confused.
  mainBox.SetCurSel(static_cast<int>(row));
  crossBox.SetCurSel(static_cast<int>(data->currentColumn));
}

bool chooseRow(CSnsCohDataqv* data, int sel) {
  if (sel < 0 || !data) return false;
  // The inner max keeps the bounds in order when there are no rows: the upper bound is then 0, not
  // -1. With 64 rows a choice of 70 becomes 63.
  data->currentRow = std::clamp<INT64>(sel, 0, std::max<INT64>(0, data->rowTotal - 1));
  return true;
}

bool chooseColumn(CSnsCohDataqv* data, int sel) {
  if (sel < 0 || !data) return false;
  data->currentColumn = std::clamp<INT64>(sel, 0, std::max<INT64>(0, data->columnTotal - 1));
  return true;
}

// A range of 0 to 2 is widened, 5 to 15 is kept. The ends are read back from the data, so the
// caller's fields match what setSelect stored.
void widenFirstSelection(CSnsCohDataqv& data, INT64& begin, INT64& end) {
  if (end - begin >= 10) return;
  data.setSelect(0, 10);
  begin = data.selectStart;
  end = data.selectEnd;
}

CString classCaption(int dataClass, const char* map) {
  static const char* const classes[3] = {"Active Selection: ", "Control Selection: ", "Active-Control Result: "};
  return CString(dataClass >= 0 && dataClass <= 2 ? classes[dataClass] : "Unknown ") + CString(map);
}

bool hintMissingData(CDC& dc, const CSnsCohDataqv* data) {
  if (!data) {
    dc.TextOut(2, 2, CString("Please compute channel-channel data first!"));
    return false;
  }
  if (!data->matrices) {
    dc.TextOut(2, 2, CString("Please compute channel-channel data or select other class of data!"));
    return false;
  }
  return true;
}

// The old pair is released first, so an empty area leaves both pointers null. The caller owns the
// new pair and frees it through releaseMemoryPicture.
bool makeMemoryPicture(CDC* dc, const CRect& area, CBitmap*& bitmap, CDC*& memDC) {
  releaseMemoryPicture(bitmap, memDC);
  if (area.Width() <= 0 || area.Height() <= 0) return false;
  bitmap = new CBitmap;
  // Made from the target dc, because a new memory DC holds a monochrome bitmap and would yield a
  // monochrome picture.
  bitmap->CreateCompatibleBitmap(dc, area.Width(), area.Height());
  memDC = new CDC;
  memDC->CreateCompatibleDC(dc);
  memDC->SelectObject(bitmap);
  return true;
}

void drawHeadOutline(CDC* dc, COLORREF colour, int left, int top, int right, int bottom, int startY, int noseX,
                     float noseAngle, int columns, int rows) {
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, colour);
  CPen* old = dc->SelectObject(&pen);
  // A 64 by 64 grid gives radius 8; a 10 by 10 grid would give 1 and is raised to 2.
  const int r = std::max(2, (columns + rows) / 16);
  // Equal start and end points make Arc draw the full ellipse.
  dc->Arc(left, top, right, bottom, left, startY, left, startY);
  // AngleArc first draws a line from the current position to the start of its arc. Moving to the
  // centre each time prevents a line across the map from the previous figure.
  dc->MoveTo(noseX, startY);
  dc->AngleArc(noseX, startY, r, noseAngle, 180.0f);
  const int middle = (top + bottom) / 2;
  dc->MoveTo(left, middle);
  // Angles run counterclockwise from the right, so 90 plus 180 bulges to the left, and -90 plus
  // 180 below to the right.
  dc->AngleArc(left, middle, r, 90.0f, 180.0f);
  dc->MoveTo(right, middle);
  dc->AngleArc(right, middle, r, -90.0f, 180.0f);
  // The local pen must leave the DC before it is destroyed at the end of the function.
  dc->SelectObject(old);
}

void releaseMemoryPicture(CBitmap*& bitmap, CDC*& memDC) {
  // The DC goes first, since GDI does not delete a bitmap that is still selected into one.
  delete memDC;
  memDC = nullptr;
  delete bitmap;
  bitmap = nullptr;
}

void normalizeData(CSnsCohDataqv* data) {
  CWaitCursor wait;
  if (data) data->normRMS();
}

void checkDataRange(CSnsCohDataqv* data) {
  CWaitCursor wait;
  if (data) data->checkDataRange();
}

void chooseLinkPen(UINT id, CPen& linkPen, CPen& positivePen, CPen& negativePen, CWnd* map) {
  CPenSetupqv setup;
  // Any id other than black or red picks the negative pen. The dialog receives the address of the
  // caller's own pen, not a copy.
  CPen* pen = id == cxclinkdlg::ID_BLACK_PEN ? &linkPen : id == cxclinkdlg::ID_RED_PEN ? &positivePen : &negativePen;
  setup.setupPen(pen, map);
}

}  // namespace cxcmapwnd
