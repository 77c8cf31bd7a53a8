// The drawer settings archive.
#include "display/wave2d/MEGDraw9File.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <algorithm>
#include <cstring>

namespace {

// The archived settings as plain values, so that a body is read completely before the drawer
// takes it over.
struct Settings {
  // The reserved fields pass to and from the drawer like the others, so a value read from an
  // archive goes back out at the same position when it is stored again.
  int reserved1 = 0;
  unsigned displayMode = 0;
  unsigned reserved2 = 0;
  LOGPEN pens[CMEGDraw::penCount];
  COLORREF backgroundColour = 0, textBkColour = 0, textColour = 0;
  int fontFlag = 0;
  LOGFONT font;
  int totalShownChannels = 0, currentShownChannel = 0;
  RECT drawRect{}, mainRect{};
  int fitBaselineOnce = 0, autoColumns = 0, gridX = 0, gridY = 0;
  INT64 gridStep = 0, gridMajor = 0;
  int showBaseline = 0, showChannelName = 0, showDataValues = 0, showTrialInfo = 0, showMarks = 0;
  // exchange is resolved on the type of the field it is given, so changing one of these from INT64
  // to int would shift everything behind it in the archive.
  INT64 ptsPerView = 0, beginSample = 0, endSample = 0, selectX1 = 0, selectX2 = 0, columnGap = 0,
        bottomMargin = 0, nameBarWidth = 0, nameBarHeight = 0, baseLineY = 0;
  double timeScale = 0.0;
  SIZE nameExtent{};
  RECT timeLineRect{};
  int displayColumns = 0, reserved3 = 0, channelsPerColumn = 0, columnWidth = 0, rowHeight = 0, valueBarWidth = 0,
      overlayType = 0, reserved4 = 0;
  LOGPEN scalePen;
  int showScaleNote = 0, scaleBarX = 0, scaleBarY = 0, showPeak = 0;
};

// Reads into or writes from the values, by the archive's direction.
class Io {
 public:
  // The direction is taken once here; a helper must therefore not outlive a change of archive.
  explicit Io(CArchive& ar) : ar(ar), loading(ar.IsLoading() != 0) {}
  template <class T>
  void v(T& x) {
    exchange(ar, x);
  }
  // The fold over the comma operator runs strictly left to right, so the order of the arguments is
  // the order in the archive.
  template <class... T>
  void all(T&... x) {
    (v(x), ...);
  }
  // The four edges go through INT32, which keeps the record at 16 bytes whatever the width of the
  // RECT members. On storing, the assignment at the end puts back the same values.
  void rect(RECT& r) {
    INT32 a[4] = {r.left, r.top, r.right, r.bottom};
    for (INT32& x : a) v(x);
    r = RECT{a[0], a[1], a[2], a[3]};
  }
  void size(SIZE& s) {
    INT32 a[2] = {s.cx, s.cy};
    for (INT32& x : a) v(x);
    s.cx = a[0];
    s.cy = a[1];
  }
  // The archive order is colour, style, width x, width y, while LOGPEN itself starts with the
  // style. The members are therefore exchanged one by one and the struct cannot be copied as a
  // block.
  void pen(LOGPEN& p) {
    INT32 style = static_cast<INT32>(p.lopnStyle);
    INT32 wx = p.lopnWidth.x;
    INT32 wy = p.lopnWidth.y;
    all(p.lopnColor, style, wx, wy);
    p.lopnStyle = static_cast<UINT>(style);
    p.lopnWidth.x = wx;
    p.lopnWidth.y = wy;
  }
  // The flag, then (flag 1) five int32, eight bytes and 32 UTF-16 units of the face name.
  void font(int& flag, LOGFONT& f) {
    v(flag);
    // With flag 0 the record ends here and f keeps what it held; reading on would take the bytes
    // of the next field for a font.
    if (flag == 0) return;
    all(f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight);
    all(f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision, f.lfQuality,
        f.lfPitchAndFamily);
    if (loading) {
      ar.ReadExact(f.lfFaceName, sizeof(f.lfFaceName));
      // A stored name may fill all 32 units without a terminator, so the last unit is forced to
      // zero before the name is used as a string.
      f.lfFaceName[LF_FACESIZE - 1] = 0;
    } else {
      // The whole array is written, including what follows the terminator, because the reader
      // expects a fixed length.
      ar.Write(f.lfFaceName, sizeof(f.lfFaceName));
    }
  }

  CArchive& ar;
  bool loading;
};

// Also taken before loading: an older layout fills only some of the fields, and the rest go back
// through apply with the values the drawer has now. Reading a 20080120 body, for example, leaves
// the pens and the grid switches as they are. A new setting must be added here, in apply and in a
// body, or it is lost on the way.
Settings capture(const CMEGDraw& d) {
  Settings s;
  s.reserved1 = d.reserved1;
  s.displayMode = d.displayMode;
  s.reserved2 = d.reserved2;
  for (int i = 0; i < CMEGDraw::penCount; ++i) s.pens[i] = d.pens[i].logPen();
  s.backgroundColour = d.backgroundColour;
  s.textBkColour = d.textBkColour;
  s.textColour = d.textColour;
  // Flag 0 stands for a drawer without a created font; the stored record is then the flag alone.
  s.fontFlag = d.font.GetLogFont(&s.font) ? 1 : 0;
  s.totalShownChannels = d.totalShownChannels;
  s.currentShownChannel = d.currentShownChannel;
  s.drawRect = d.drawRect;
  s.mainRect = d.mainRect;
  s.fitBaselineOnce = d.fitBaselineOnce;
  s.autoColumns = d.autoColumns;
  s.gridX = d.gridX;
  s.gridY = d.gridY;
  s.gridStep = d.gridStep;
  s.gridMajor = d.gridMajor;
  s.showBaseline = d.showBaseline;
  s.showChannelName = d.showChannelName;
  s.showDataValues = d.showDataValues;
  s.showTrialInfo = d.showTrialInfo;
  s.showMarks = d.showMarks;
  s.ptsPerView = d.ptsPerView;
  s.beginSample = d.beginSample;
  s.endSample = d.endSample;
  s.selectX1 = d.selectX1;
  s.selectX2 = d.selectX2;
  s.columnGap = d.columnGap;
  s.bottomMargin = d.bottomMargin;
  s.nameBarWidth = d.nameBarWidth;
  s.nameBarHeight = d.nameBarHeight;
  s.baseLineY = d.baseLineY;
  s.timeScale = d.timeScale;
  s.nameExtent = d.nameExtent;
  s.timeLineRect = d.timeLineRect;
  s.displayColumns = d.displayColumns;
  s.reserved3 = d.reserved3;
  s.channelsPerColumn = d.channelsPerColumn;
  s.columnWidth = d.columnWidth;
  s.rowHeight = d.rowHeight;
  s.valueBarWidth = d.valueBarWidth;
  s.overlayType = d.overlayType;
  s.reserved4 = d.reserved4;
  s.scalePen = d.scalePen.logPen();
  s.showScaleNote = d.showScaleNote;
  s.scaleBarX = d.scaleBarX;
  s.scaleBarY = d.scaleBarY;
  s.showPeak = d.showPeak;
  return s;
}

// Replaces the pen only if it was not created yet or differs in style, width or colour. After an
// older body, whose pens are just the captured ones, the created pens compare equal and their
// handles stay.
void remakePen(CPen& pen, const LOGPEN& p) {
  const LOGPEN& now = pen.logPen();
  if (pen.isCreated() && now.lopnStyle == p.lopnStyle && now.lopnWidth.x == p.lopnWidth.x &&
      now.lopnWidth.y == p.lopnWidth.y && now.lopnColor == p.lopnColor)
    return;
  pen.CreatePenIndirect(&p);
}

void apply(const Settings& s, CMEGDraw& d) {
  d.reserved1 = s.reserved1;
  d.displayMode = s.displayMode;
  d.reserved2 = s.reserved2;
  for (int i = 0; i < CMEGDraw::penCount; ++i) remakePen(d.pens[i], s.pens[i]);
  d.backgroundColour = s.backgroundColour;
  d.textBkColour = s.textBkColour;
  d.textColour = s.textColour;
  // Without a font in the settings the drawer keeps the one it has.
  if (s.fontFlag) d.font.CreateFontIndirect(&s.font);
  d.totalShownChannels = s.totalShownChannels;
  d.currentShownChannel = s.currentShownChannel;
  d.drawRect = s.drawRect;
  d.mainRect = s.mainRect;
  d.fitBaselineOnce = s.fitBaselineOnce;
  d.autoColumns = s.autoColumns;
  d.gridX = s.gridX;
  d.gridY = s.gridY;
  d.gridStep = s.gridStep;
  d.gridMajor = s.gridMajor;
  d.showBaseline = s.showBaseline;
  d.showChannelName = s.showChannelName;
  d.showDataValues = s.showDataValues;
  d.showTrialInfo = s.showTrialInfo;
  d.showMarks = s.showMarks;
  d.ptsPerView = s.ptsPerView;
  d.beginSample = s.beginSample;
  d.endSample = s.endSample;
  // Both selection positions are held in pixel range like the lengths below.
  d.selectX1 = CMEGDraw::heldPixels(s.selectX1);
  d.selectX2 = CMEGDraw::heldPixels(s.selectX2);
  // Lengths in pixels beyond any picture (damaged or foreign) are held within reach.
  d.columnGap = CMEGDraw::heldPixels(s.columnGap);
  d.bottomMargin = CMEGDraw::heldPixels(s.bottomMargin);
  d.nameBarWidth = CMEGDraw::heldPixels(s.nameBarWidth);
  d.nameBarHeight = CMEGDraw::heldPixels(s.nameBarHeight);
  d.baseLineY = CMEGDraw::heldPixels(s.baseLineY);
  d.timeScale = s.timeScale;
  d.nameExtent = s.nameExtent;
  d.timeLineRect = s.timeLineRect;
  // The setters keep these in range; a stored value outside it (damaged or foreign) is held
  // there too, since the layouts loop over the columns.
  d.displayColumns = std::clamp(s.displayColumns, 1, 7);
  d.reserved3 = s.reserved3;
  d.channelsPerColumn = s.channelsPerColumn;
  d.columnWidth = static_cast<int>(CMEGDraw::heldPixels(s.columnWidth));
  d.rowHeight = static_cast<int>(CMEGDraw::heldPixels(s.rowHeight));
  d.valueBarWidth = static_cast<int>(CMEGDraw::heldPixels(s.valueBarWidth));
  // An overlay type outside 0 to 2 moves to the nearer end: 5 becomes 2 and -1 becomes 0.
  d.overlayType = std::clamp(s.overlayType, 0, 2);
  d.reserved4 = s.reserved4;
  remakePen(d.scalePen, s.scalePen);
  d.showScaleNote = s.showScaleNote;
  d.scaleBarX = static_cast<int>(CMEGDraw::heldPixels(s.scaleBarX));
  d.scaleBarY = static_cast<int>(CMEGDraw::heldPixels(s.scaleBarY));
  d.showPeak = s.showPeak;
  // The settings were made for the window the geometry was drawn in: the next fit keeps the
  // time span and the amplitude relative to it.
  d.fitMode = d.displayMode;
  // The fit reference below is computed from d rather than s, so it sees the held values; it has
  // to stay behind all the assignments above.
  const bool overlay = d.displayMode == 0;
  // In overlay mode a rectangle 1000 wide with a name bar of 60 and a gap of 10 leaves 930 for the
  // wave. In a column 300 wide, a value bar of 50 leaves 250 when values are shown and takes
  // nothing when they are not.
  d.fitWaveWidth = overlay ? d.drawRect.right - d.drawRect.left - d.nameBarWidth - d.columnGap
                          : d.columnWidth - (d.showDataValues ? d.valueBarWidth : 0);
  // Overlaid traces use the full height of the rectangle, while in the other modes each channel
  // has its own row.
  d.fitRowHeight = overlay ? d.drawRect.bottom - d.drawRect.top : d.rowHeight;
}

// The newer layouts (20170619 and 20190509).
void newBody(Io& io, Settings& s, bool newest) {
  // The sequence of calls is the file format for both directions, so no call may be moved, added
  // or dropped for an existing version.
  io.all(s.reserved1, s.displayMode, s.reserved2);
  for (LOGPEN& p : s.pens) io.pen(p);
  io.all(s.backgroundColour, s.textBkColour, s.textColour);
  io.font(s.fontFlag, s.font);
  io.all(s.totalShownChannels, s.currentShownChannel);
  io.rect(s.drawRect);
  io.rect(s.mainRect);
  io.v(s.fitBaselineOnce);
  // The 20170619 layout lacks this field and ptsPerView further down; when it is read, both keep
  // the values captured from the drawer.
  if (newest) io.v(s.autoColumns);
  io.all(s.gridX, s.gridY, s.gridStep, s.gridMajor);
  io.all(s.showBaseline, s.showChannelName, s.showDataValues, s.showTrialInfo, s.showMarks);
  if (newest) io.v(s.ptsPerView);
  io.all(s.beginSample, s.endSample, s.selectX1, s.selectX2, s.columnGap, s.bottomMargin, s.nameBarWidth,
         s.nameBarHeight, s.baseLineY);
  io.v(s.timeScale);
  io.size(s.nameExtent);
  io.rect(s.timeLineRect);
  io.all(s.displayColumns, s.reserved3, s.channelsPerColumn, s.columnWidth, s.rowHeight, s.valueBarWidth,
         s.overlayType, s.reserved4);
  io.pen(s.scalePen);
  io.all(s.showScaleNote, s.scaleBarX, s.scaleBarY, s.showPeak);
}

// The older layout; rows 1 to `rows` of the 20130330 body (10, 11 or 12).
void oldBody(Io& io, Settings& s, int rows) {
  // The order differs from the newer layouts, and pens, font, rectangles and background colour do
  // not occur at all.
  io.all(s.reserved1, s.displayMode, s.textBkColour, s.textColour);
  io.all(s.columnGap, s.bottomMargin, s.nameBarWidth, s.nameBarHeight, s.baseLineY);
  io.all(s.selectX1, s.selectX2, s.gridStep, s.gridMajor, s.displayColumns, s.reserved3, s.beginSample, s.timeScale);
  io.all(s.showBaseline, s.showChannelName);
  // Later versions only append: 10 rows end before this field, 11 include it, and 12 add the two
  // grid switches. A shorter body is thus a prefix of a longer one.
  if (rows >= 11) io.v(s.fitBaselineOnce);
  if (rows >= 12) io.all(s.gridX, s.gridY);
}

}  // namespace

// The exchange works on a captured copy, and the drawer is touched only after the last field has
// been read. An exception from the archive leaves this method before apply, so no half-read state
// can reach the drawer. An unknown version returns 0 without moving the archive.
int CMEGDraw9File::serializeBody(CArchive& ar, int version) {
  Io io(ar);
  Settings s = capture(*this);
  switch (version) {
    case 20190509: newBody(io, s, true); break;
    case 20170619: newBody(io, s, false); break;
    case 20130330: oldBody(io, s, 12); break;
    case 20091007: oldBody(io, s, 11); break;
    case 20080120: oldBody(io, s, 10); break;
    default: return 0;
  }
  if (io.loading) apply(s, *this);
  return 1;
}

// The direction comes from the archive, so these five can also write their old layouts, although
// serializeqv stores only the newest.
int CMEGDraw9File::serialize20080120(CArchive& ar) { return serializeBody(ar, 20080120); }
int CMEGDraw9File::serialize20091007(CArchive& ar) { return serializeBody(ar, 20091007); }
int CMEGDraw9File::serialize20130330(CArchive& ar) { return serializeBody(ar, 20130330); }
int CMEGDraw9File::serialize20170619(CArchive& ar) { return serializeBody(ar, 20170619); }
int CMEGDraw9File::serialize20190509(CArchive& ar) { return serializeBody(ar, 20190509); }

int CMEGDraw9File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MEGSHOWDRAW");
    ar << static_cast<INT32>(versionNewest);
    serialize20190509(ar);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("MEGSHOWDRAW")) {
    AfxMessageBox("MEG draw file is corrupted!");
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  // This list has to match the switch in serializeBody; a version added only there would still be
  // refused here with the message.
  switch (version) {
    case 20080120:
    case 20091007:
    case 20130330:
    case 20170619:
    case 20190509: return serializeBody(ar, version);
    default: break;
  }
  AfxMessageBox("Wrong draw wave file format!!?");
  return 0;
}

void CMEGDraw9File::_01BaseSerialPen(CArchive& ar, CPen& pen) {
  Io io(ar);
  LOGPEN p = pen.logPen();
  io.pen(p);
  // Storing leaves the pen alone; loading recreates it only if the record differs from it.
  if (io.loading) remakePen(pen, p);
}

int CMEGDraw9File::_02serializeFont(CArchive& ar, CFont& font) {
  Io io(ar);
  LOGFONT f;
  // On loading the initial 0 is just a placeholder that the record overwrites. On storing, a font
  // that yields no description gives 0 and only the flag is written.
  int flag = io.loading ? 0 : (font.GetLogFont(&f) ? 1 : 0);
  io.font(flag, f);
  if (io.loading && flag) font.CreateFontIndirect(&f);
  return flag;
}
