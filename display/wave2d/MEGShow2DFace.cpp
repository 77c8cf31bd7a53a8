// The waveform display facade and its settings archive.
#include "display/wave2d/MEGShow2DFace.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>

// Positions the drawer's view, reports its display state, sizes the channel name bar and wraps the
// drawer's settings in an archive envelope. All state lives in the drawer; the methods here that
// need the dataset or trial first call updateMEGData and return 0 when it fails. On loading,
// serialize checks a tag and version and then hands over to the body for that version. The newer
// body is the drawer's archive alone, while the older one puts an integer before it and a spectral
// section after it.
int CMEGShow2DFace::setShowDrawBgnPt2End() {
  if (!drawer.updateMEGData()) return 0;
  drawer.beginSample = std::max<INT64>(drawer.megData->getTotalSample() - 1, 0);
  return 1;
}

int CMEGShow2DFace::setCurrentTotalChannel(int current, int total) {
  // Each value is tested by itself, so one can be set while the other stays.
  if (current != -1) drawer.currentShownChannel = current;
  if (total != -1) drawer.totalShownChannels = total;
  return 0;
}

unsigned CMEGShow2DFace::getDisplayXpam(unsigned long& first, float& scale, int& columns) const {
  // The cast through UINT32 keeps the low 32 bits on every platform, since unsigned long is 64
  // bits wide on some.
  first = static_cast<unsigned long>(static_cast<UINT32>(drawer.beginSample));
  scale = static_cast<float>(drawer.timeScale);
  columns = drawer.displayMode == 1 ? drawer.displayColumns : 1;
  return drawer.displayMode;
}

int CMEGShow2DFace::setChannelNameOffSet(CDC* dc, CRect) {
  if (!drawer.updateMEGData() || !dc) return 0;
  // The trial pointer is read only after updateMEGData has succeeded.
  CMDTrialqv* trial = drawer.trial;
  if (!trial->getAllChannelPt()) return 0;
  // Text extents depend on the selected font, so the drawer's own is selected for measuring and
  // the previous one restored afterwards.
  CFont* old = dc->SelectObject(&drawer.font);
  bool measured = false;
  CSize extent;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    if (!trial->getChannel(i) || !drawer.megData->isShowChnl4Alltrials(i)) continue;
    const CSize s = dc->GetTextExtent(trial->getChannelName(i));
    if (!measured) {
      extent = s;
      measured = true;
    } else {
      // Only the width grows; the height comes from the first name measured. Names 40 and 55 wide
      // give an extent of 55 and a bar of 58.
      extent.cx = std::max(extent.cx, s.cx);
    }
  }
  dc->SelectObject(old);
  // With no channel shown there is nothing to measure; the name bar stays as it is.
  if (measured) {
    drawer.nameExtent = SIZE{extent.cx, extent.cy};
    drawer.nameBarHeight = extent.cy;
    drawer.nameBarWidth = extent.cx + 3;
  }
  return 1;
}

int CMEGShow2DFace::setChannelNameOffSetOld(CDC* dc, CRect rect) {
  if (!dc || !drawer.updateMEGData()) return 0;
  CFont* old = dc->SelectObject(&drawer.font);
  const CSize s = dc->GetTextExtent(drawer.megData->getLongestChannelName());
  dc->SelectObject(old);
  // The lower limit of 6 wins over the quarter. In a rectangle 400 wide a name of 130 is cut to
  // 100, but in one 20 wide the quarter is 5 and the result 6.
  const int width = std::max(std::min<int>(s.cx, rect.Width() / 4), 6);
  drawer.nameExtent = SIZE{width, s.cy};
  drawer.nameBarWidth = width;
  drawer.nameBarHeight = s.cy;
  return 1;
}

// ---- Settings archive ----

int CMEGShow2DFace09File::serialize20110609(CArchive& ar) { return drawer.serializeqv(ar); }

int CMEGShow2DFace09File::serialize20080120(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<INT32>(0);
    drawer.serializeqv(ar);
    return 1;
  }
  INT32 leading = 0;
  ar >> leading;
  drawer.serializeqv(ar);
  CString tag;
  ar >> tag;
  if (tag != CString("MEGSPCTMDRAW")) {
    AfxMessageBox("MEG spectral draw file is corrupted!");
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  if (version != 20080120) {
    AfxMessageBox("Wrong spectral draw wave file format!!?");
    return 0;
  }
  // The spectral drawer's settings, no longer used: 8 int32, a bool, 12 doubles, an int32,
  // 2 doubles, 2 bools, 4 doubles, 3 bools, 7 doubles and 7 int32.
  BYTE skipped[270];
  // 32 + 1 + 96 + 4 + 16 + 2 + 32 + 3 + 56 + 28 = 270 bytes, with one byte per bool; the archive
  // then stands right behind the section.
  ar.ReadExact(skipped, sizeof(skipped));
  return 1;
}

int CMEGShow2DFace09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MEGSHOWCONFIG");
    // This version covers the envelope only. The drawer's archive inside has its own tag and
    // version, so a new drawer layout needs no change here.
    ar << static_cast<INT32>(20110609);
    serialize20110609(ar);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("MEGSHOWCONFIG")) {
    AfxMessageBox("MEG configuration file is corrupted!");
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  if (version == 20110609) return serialize20110609(ar);
  if (version == 20080120) return serialize20080120(ar);
  AfxMessageBox("Wrong MEG Show 2D face file format!!?");
  return 0;
}
