// CAtmDta2DRndSettings: every field of the renderer settings archive "ANARENDDATA" in archive
// order, with the block operations of the current layout (in the archive's direction) and the
// readers of the older layouts. The renderer reads a file into this record first and takes the
// values over only when the whole body was read, so that a damaged file changes nothing.
#pragma once

#include "records/medimage_note/DavaredarNoteFace.h"
#include "display/slice_renderer/DlgImgInfoShowCntrl.h"
#include "outside/common_analysis_data/AnalysisRecords.h"

#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/Gdi.h"

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

class CArchive;

// A font record: present (int32 1 or 0), then the LOGFONT when present.
struct RendFontRecord {
  bool present = false;
  LOGFONT font{};
};

// One entry of a note map record; an entry without a note is stored as present 0.
struct RendNoteEntry {
  WORD slice = 0;
  std::unique_ptr<CDavaredarNoteFaceqv> note;
};
using RendNoteMapRecord = std::vector<RendNoteEntry>;

// A renderer's note map (slice to its note list) into a record, every note copied, and a read
// record into a map; an entry stored again under the same slice replaces the earlier one.
using RendNoteMap = std::map<WORD, std::unique_ptr<CDavaredarNoteFaceqv>>;
void copyNoteMap(const RendNoteMap& from, RendNoteMapRecord& to);
void takeNoteMap(RendNoteMapRecord& from, RendNoteMap& to);

// Zooms divide and multiply sizes: a zero, negative or non-finite one from a damaged file keeps
// the value the renderer had.
template <class T>
void takeZoom(T& member, T stored) {
  if (std::isfinite(stored) && stored > 0) member = stored;
}

// The image-information layout block of the older layouts: five lists in stored order (middle,
// bottom-right, top-right, bottom-left, top-left), each as the layout's own list reader reads it.
struct RendInfoLayout {
  static constexpr INT32 kVersion = 20040116;
  std::array<CListbImgParm::ReadList, 5> lists;
};

// The full-screen grid block: 24 int32 in this order.
struct RendFullScreen {
  INT32 fullScreen = 0, fullScreenActive = 0;
  INT32 axialGrid[4] = {};  // origin y, end y, origin x, end x
  INT32 coronalGrid[4] = {};
  INT32 sagittalGrid[4] = {};
  INT32 axialStart = 0, axialColumns = 0, axialRows = 0;
  INT32 sagittalStart = 0, sagittalColumns = 0, sagittalRows = 0;
  INT32 coronalStart = 0, coronalColumns = 0, coronalRows = 0;
  INT32 imageBorder = 0;
  bool operator==(const RendFullScreen&) const = default;
};

// The 2D display values of the volume that the older layouts carry.
struct RendVolumeValues {
  INT64 brightness2D = 0;
  double contrast2D = 0;
  INT64 grayMin = 0, grayMax = 0, showMin2D = 0, showMax2D = 0;
  bool operator==(const RendVolumeValues&) const = default;
};

class CAtmDta2DRndSettings {
 public:
  static constexpr const char* kTag = "ANARENDDATA";
  static constexpr INT32 kVersion = 20160909;

  CAtmDta2DRndSettings() = default;
  CAtmDta2DRndSettings(CAtmDta2DRndSettings&&) = default;
  CAtmDta2DRndSettings& operator=(CAtmDta2DRndSettings&&) = default;

  // Storing: the tag, version 20160909 and blocks 1 to 8; 1. Loading: the tag (compared without
  // regard to case; "ANARENDDATA file format error!" and 0 on a difference), the version and
  // its layout; 0 for an unknown version (no message) or a damaged body. A body cut short
  // throws the archive's end-of-file error.
  int serialize(CArchive& ar);
  // Reads the tag and the version; 0 with the message on a wrong tag.
  static int readHead(CArchive& ar, INT32& version);
  static void writeHead(CArchive& ar);
  static bool isKnownVersion(INT32 version);
  // The six oldest layouts carry values of the volume, so they need one to be read into.
  static bool isOlderLayout(INT32 version);
  // Reads the body of a known version; 0 for another one or a damaged body.
  int readBody(CArchive& ar, INT32 version);

  // Blocks 1 to 8 in the archive's direction.
  int serialize20160909(CArchive& ar);
  int serialize20110216(CArchive& ar);
  int serializeAtmDta2DRndqv20060627(CArchive& ar);
  int _01serializeAtmDta2DRnd(CArchive& ar);
  int _02serializeAtmDta2DRn1Pmt(CArchive& ar);
  int _03serializeAtmDta2DRnd2Digit(CArchive& ar);
  int _04serializeAtmDta2DRnd2Function(CArchive& ar);
  int _06serializeAtmDta2DRnd2Plane(CArchive& ar);
  int _07serializeAtmDta2DRnd3FullScrn(CArchive& ar);

  // The older layouts, read only.
  int serialize2002_02_16(CArchive& ar);
  int serialize2002_10_10(CArchive& ar);
  int serialize2003_7_23(CArchive& ar);
  int serialize2003_8_16(CArchive& ar);
  int serializeAtmDta2DRndqv2004_01_16(CArchive& ar);
  int serializeAtmDta2DRndqv2005_5_16(CArchive& ar);

  // Sub-records in the archive's direction. A note map count below 0 or beyond what the
  // archive holds is refused ("ANARENDDATA file format error!", 0).
  static void serializePen(LOGPEN& pen, CArchive& ar);
  static void serializeLogFont(LOGFONT& font, CArchive& ar);
  // 0 when the record says that no font follows.
  static int serializeFont(RendFontRecord& font, CArchive& ar);
  static int serializeNoteMap(RendNoteMapRecord& map, CArchive& ar);
  // Loading only: "DlgImgInfoShowCntrl file error!" for another layout tag, "Wrong
  // CListbImagParm format!" for another list tag, 0 for either or a damaged count.
  static int readInfoLayout(RendInfoLayout& layout, CArchive& ar);
  static void writeInfoLayout(const RendInfoLayout& layout, CArchive& ar);

  // 1. Base block.
  INT32 focusShown = 0, focusScale = 0, autoZoom = 1, autoCentre = 1;
  INT32 reservedSettingA = 0, reservedSettingB = 0;
  INT32 notesShown = 1, highQualityScaling = 1;
  LOGPEN dashDotPen1{}, dashDotPen2{};
  CPolyGonqv polygon;
  // 2. Parameter block.
  INT32 voxelShift = 0;
  double voxelGain = 1.0;
  float overlayZoom = 1.0f;
  double zoomCoronal = 1.0, zoomSagittal = 1.0, zoomAxial = 1.0;
  INT32 showSubjectInfo = 0;
  UINT32 textColour = 0, orientationColour = 0;
  bool showOrientation = true;
  INT32 textPointSize = 90;
  LOGFONT textLogFont{};
  RendFontRecord orientationFont;
  // 3. Digitiser block.
  bool showTrackPointer = true, showFiducialPts = true, showSensorPts = true, showShapePts = true,
       showDigitOverlay = true;
  // 4. Overlay block.
  INT32 showSrcImg2D = 0;
  double srcImgFactor = 0.9;
  bool showAllMegSensors = false, showVirtualOnly = false;
  INT32 mergeWithMri = 0, lowerColourGrey = 0, upperColourGrey = 0;
  // 5. Plane block.
  INT32 showColorCodeMarks = 1;
  INT32 imgLeft[3] = {}, imgTop[3] = {}, imgRight[3] = {}, imgBottom[3] = {};  // axial, coronal, sagittal
  RendNoteMapRecord sagittalNotes, coronalNotes, axialNotes;
  // 6. Full-screen block.
  RendFullScreen fullScreen;
  // 7 and 8.
  INT32 centreAnchored = 0;
  INT32 displaySwitches[6] = {};

  // Only in the older layouts.
  INT32 currentViewPlane = 0;
  RendVolumeValues volume;
  RendInfoLayout infoLayout;

  // What the last read held beyond the plain fields: the text LOGFONT (the text font is made
  // again from it), the note maps, the volume values and the information layout.
  bool textFontRead = false, notesRead = false, volumeRead = false, infoLayoutRead = false;
};

