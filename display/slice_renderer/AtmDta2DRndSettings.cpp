// The renderer settings record: the current layout in both directions, the older ones read only.
#include "display/slice_renderer/AtmDta2DRndSettings.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afxui/GdiRecords.h"

namespace {

// Moves the renderer's settings between a plain record and an archive. Loading goes from the head
// (tag and version) through readBody to the reader of that version, while storing uses the newest
// layout. The layouts are nested: a later one calls an earlier one and appends its own fields, in
// one chain for the current format and another for most of the older ones. Plain fields carry no
// names or lengths, so the order of the statements is the format itself. A read fills the record
// as it goes, so after a failure the record may be half filled.
const char* const kFormatError = "ANARENDDATA file format error!";

// Returns 0 so that a caller can report and fail in one statement.
int formatError() {
  AfxMessageBox(kFormatError, MB_OK);
  return 0;
}

// The count is not stored, so n is part of the format: another value would shift everything read
// after it.
void exchangeInts(CArchive& ar, INT32* values, int n) {
  for (int i = 0; i < n; ++i) exchange(ar, values[i]);
}

}  // namespace

// Clones each note, so the record stays independent of the renderer's map. A slice with a null
// note keeps its entry, and the entries come out in ascending slice order.
void copyNoteMap(const RendNoteMap& from, RendNoteMapRecord& to) {
  to.clear();
  for (const auto& [slice, note] : from) {
    RendNoteEntry e;
    e.slice = slice;
    if (note) e.note = std::make_unique<CDavaredarNoteFaceqv>(*note);
    to.push_back(std::move(e));
  }
}

// The notes are moved, not copied, so a record can be taken over just once. The target is cleared
// first: an empty record therefore empties the map.
void takeNoteMap(RendNoteMapRecord& from, RendNoteMap& to) {
  to.clear();
  for (RendNoteEntry& e : from)
    if (e.note) to[e.slice] = std::move(e.note);
  from.clear();
}

// ---- head and dispatch ----

void CAtmDta2DRndSettings::writeHead(CArchive& ar) { ar << CString(kTag) << kVersion; }

int CAtmDta2DRndSettings::readHead(CArchive& ar, INT32& version) {
  CString tag;
  ar >> tag;
  // The version is read only after the tag matched; on a mismatch the caller's variable stays
  // untouched.
  if (tag.CompareNoCase(CString(kTag)) != 0) return formatError();
  ar >> version;
  return 1;
}

// Versions are matched exactly, not by range. A new one needs a case in readBody as well as a
// place here or in isKnownVersion, or it is refused.
bool CAtmDta2DRndSettings::isOlderLayout(INT32 version) {
  switch (version) {
    case 20020216:
    case 2001010:  // the stored number of that layout has seven digits
    case 20030722:
    case 20030816:
    case 20040116:
    case 20050516: return true;
    default: return false;
  }
}

bool CAtmDta2DRndSettings::isKnownVersion(INT32 version) {
  return isOlderLayout(version) || version == 20060627 || version == 20110216 || version == 20160909;
}

int CAtmDta2DRndSettings::readBody(CArchive& ar, INT32 version) {
  // Cleared first, so that a reused record doesn't report sections of an earlier read. The plain
  // fields are not reset: one that the layout lacks keeps its former value.
  textFontRead = notesRead = volumeRead = infoLayoutRead = false;
  switch (version) {
    case 20020216: return serialize2002_02_16(ar);
    case 2001010: return serialize2002_10_10(ar);
    case 20030722: return serialize2003_7_23(ar);
    case 20030816: return serialize2003_8_16(ar);
    case 20040116: return serializeAtmDta2DRndqv2004_01_16(ar);
    case 20050516: return serializeAtmDta2DRndqv2005_5_16(ar);
    case 20060627: return serializeAtmDta2DRndqv20060627(ar);
    case 20110216: return serialize20110216(ar);
    case 20160909: return serialize20160909(ar);
    default: return 0;
  }
}

int CAtmDta2DRndSettings::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    writeHead(ar);
    return serialize20160909(ar);
  }
  INT32 version = 0;
  if (!readHead(ar, version)) return 0;
  return readBody(ar, version);
}

// ---- the current layout ----

int CAtmDta2DRndSettings::serialize20160909(CArchive& ar) {
  // The earlier layout comes first and whole, then the six switches. A field added inside an inner
  // layout would also change how files of the older versions are read.
  if (!serialize20110216(ar)) return 0;
  exchangeInts(ar, displaySwitches, 6);
  return 1;
}

int CAtmDta2DRndSettings::serialize20110216(CArchive& ar) {
  if (!serializeAtmDta2DRndqv20060627(ar)) return 0;
  exchange(ar, centreAnchored);
  return 1;
}

int CAtmDta2DRndSettings::serializeAtmDta2DRndqv20060627(CArchive& ar) {
  // The blocks have no markers between them, so this order alone tells where each begins. The
  // first block that fails stops the chain, since what follows could no longer be located.
  if (!_01serializeAtmDta2DRnd(ar) || !_02serializeAtmDta2DRn1Pmt(ar) || !_03serializeAtmDta2DRnd2Digit(ar) ||
      !_04serializeAtmDta2DRnd2Function(ar) || !_06serializeAtmDta2DRnd2Plane(ar) ||
      !_07serializeAtmDta2DRnd3FullScrn(ar))
    return 0;
  return 1;
}

int CAtmDta2DRndSettings::_01serializeAtmDta2DRnd(CArchive& ar) {
  exchange(ar, {&focusShown, &focusScale, &autoZoom, &autoCentre, &reservedSettingA, &reservedSettingB,
                &notesShown, &highQualityScaling});
  serializePen(dashDotPen1, ar);
  serializePen(dashDotPen2, ar);
  if (!polygon.serialize(ar)) return formatError();
  return 1;
}

int CAtmDta2DRndSettings::_02serializeAtmDta2DRn1Pmt(CArchive& ar) {
  exchange(ar, voxelShift);
  exchange(ar, voxelGain);
  exchange(ar, overlayZoom);
  exchange(ar, {&zoomCoronal, &zoomSagittal, &zoomAxial});
  exchange(ar, showSubjectInfo);
  exchange(ar, {&textColour, &orientationColour});
  exchange(ar, showOrientation);
  exchange(ar, textPointSize);
  serializeLogFont(textLogFont, ar);
  // Set only on loading, because storing runs through the same code and must not claim that a font
  // was read.
  if (ar.IsLoading()) textFontRead = true;
  // The result is ignored on purpose: 0 only means that no font follows. The text font above has
  // no presence word and is always there.
  serializeFont(orientationFont, ar);
  return 1;
}

int CAtmDta2DRndSettings::_03serializeAtmDta2DRnd2Digit(CArchive& ar) {
  exchange(ar, {&showTrackPointer, &showFiducialPts, &showSensorPts, &showShapePts, &showDigitOverlay});
  return 1;
}

int CAtmDta2DRndSettings::_04serializeAtmDta2DRnd2Function(CArchive& ar) {
  // Each braced list holds pointers of one type, so a new call starts where the type changes; the
  // archive order still runs straight through.
  exchange(ar, showSrcImg2D);
  exchange(ar, srcImgFactor);
  exchange(ar, {&showAllMegSensors, &showVirtualOnly});
  exchange(ar, {&mergeWithMri, &lowerColourGrey, &upperColourGrey});
  return 1;
}

int CAtmDta2DRndSettings::_06serializeAtmDta2DRnd2Plane(CArchive& ar) {
  exchange(ar, showColorCodeMarks);
  exchangeInts(ar, imgLeft, 3);
  exchangeInts(ar, imgTop, 3);
  exchangeInts(ar, imgRight, 3);
  exchangeInts(ar, imgBottom, 3);
  // Sagittal comes first here, but coronal in the 2003 layout. The three maps have the same form,
  // so a swapped order would raise no error and put the notes on the wrong plane.
  if (!serializeNoteMap(sagittalNotes, ar) || !serializeNoteMap(coronalNotes, ar) ||
      !serializeNoteMap(axialNotes, ar))
    return 0;
  // Reached only when all three maps were read, so the flag never stands for a partial set.
  if (ar.IsLoading()) notesRead = true;
  return 1;
}

int CAtmDta2DRndSettings::_07serializeAtmDta2DRnd3FullScrn(CArchive& ar) {
  RendFullScreen& f = fullScreen;
  exchange(ar, {&f.fullScreen, &f.fullScreenActive});
  exchangeInts(ar, f.axialGrid, 4);
  exchangeInts(ar, f.coronalGrid, 4);
  exchangeInts(ar, f.sagittalGrid, 4);
  // The order changes within this block: the grids above go axial, coronal, sagittal, while these
  // go axial, sagittal, coronal.
  exchange(ar, {&f.axialStart, &f.axialColumns, &f.axialRows, &f.sagittalStart, &f.sagittalColumns,
                &f.sagittalRows, &f.coronalStart, &f.coronalColumns, &f.coronalRows, &f.imageBorder});
  return 1;
}

// ---- sub-records ----

void CAtmDta2DRndSettings::serializePen(LOGPEN& pen, CArchive& ar) {
  if (ar.IsStoring())
    afxui::writePenRecord(ar, pen);
  else
    afxui::readPenRecord(ar, pen);
}

void CAtmDta2DRndSettings::serializeLogFont(LOGFONT& font, CArchive& ar) {
  if (ar.IsStoring())
    afxui::writeLogFontRecord(ar, font);
  else
    afxui::readLogFontRecord(ar, font);
}

int CAtmDta2DRndSettings::serializeFont(RendFontRecord& font, CArchive& ar) {
  if (ar.IsStoring()) {
    // A font without handle still writes its presence word 0: with nothing written, the reader
    // would take the next field for the presence word and read the rest out of step.
    ar << static_cast<INT32>(font.present ? 1 : 0);
    if (!font.present) return 0;
    afxui::writeLogFontRecord(ar, font.font);
    return 1;
  }
  INT32 present = 0;
  ar >> present;
  // Only the value 1 announces a font. For any other value nothing more is read, and font.font
  // keeps its old content.
  font.present = present == 1;
  if (!font.present) return 0;
  afxui::readLogFontRecord(ar, font.font);
  return 1;
}

int CAtmDta2DRndSettings::serializeNoteMap(RendNoteMapRecord& map, CArchive& ar) {
  if (ar.IsStoring()) {
    // The count includes entries without a note, which write just a 0. Three entries with the
    // middle one empty give 3, then 1 with slice and note, 0, and 1 with slice and note; reading
    // them back gives two entries.
    ar << static_cast<INT32>(map.size());
    for (RendNoteEntry& e : map) {
      ar << static_cast<INT32>(e.note ? 1 : 0);
      if (!e.note) continue;
      ar << e.slice;
      e.note->serialize(ar);
    }
    return 1;
  }
  INT32 count = 0;
  ar >> count;
  // Every entry takes at least its present flag: a count beyond the data ends the archive.
  if (count > 0) ar.RequireHold(count, sizeof(INT32));
  // Entries gather in a local list that replaces the map at the end, so a failure or an exception
  // halfway leaves the map as it was.
  RendNoteMapRecord read;
  for (INT32 i = 0; i < count; ++i) {
    INT32 present = 0;
    ar >> present;
    // An absent entry has no slice number behind its flag, so the next word is already the next
    // entry's flag.
    if (present != 1) continue;
    RendNoteEntry e;
    ar >> e.slice;
    e.note = std::make_unique<CDavaredarNoteFaceqv>();
    // The note list's own record: its tag, version and notes.
    if (!e.note->serialize(ar)) return 0;
    read.push_back(std::move(e));
  }
  map = std::move(read);
  return 1;
}

int CAtmDta2DRndSettings::readInfoLayout(RendInfoLayout& layout, CArchive& ar) {
  INT32 tag = 0;
  ar >> tag;
  // Tested before anything is changed; the 0 makes the 2004 reader give up, as the fields behind
  // this block can't be found.
  if (tag != RendInfoLayout::kVersion) {
    AfxMessageBox("DlgImgInfoShowCntrl file error!", MB_OK);
    return 0;
  }
  // A list with another tag has said so and keeps what it held; the next list is read.
  RendInfoLayout read = layout;
  for (CListbImgParm::ReadList& list : read.lists) list.load(ar);
  layout = std::move(read);
  return 1;
}

void CAtmDta2DRndSettings::writeInfoLayout(const RendInfoLayout& layout, CArchive& ar) {
  ar << RendInfoLayout::kVersion;
  for (const CListbImgParm::ReadList& list : layout.lists) {
    // Each list repeats the layout's version as its own tag. A list with two codes and one text
    // becomes tag, 2, code, code, 1, text.
    ar << RendInfoLayout::kVersion << static_cast<INT32>(list.codes.size());
    for (UINT c : list.codes) ar << static_cast<INT32>(c);
    ar << static_cast<INT32>(list.texts.size());
    for (const CString& t : list.texts) ar << t;
  }
}

// ---- the older layouts (loading only) ----

int CAtmDta2DRndSettings::serialize2002_02_16(CArchive& ar) {
  // This layout can only be read; the test keeps the extractions below off an archive opened for
  // storing.
  if (ar.IsStoring()) return 0;
  RendVolumeValues& v = volume;
  // Maximum precedes minimum in both pairs. They have the same type, so exchanging them would go
  // unnoticed while reading.
  ar >> v.brightness2D >> v.contrast2D >> focusShown >> v.grayMax >> v.grayMin >> v.showMax2D >> v.showMin2D;
  ar >> currentViewPlane >> focusScale >> autoZoom >> autoCentre;
  volumeRead = true;
  return 1;
}

int CAtmDta2DRndSettings::serialize2002_10_10(CArchive& ar) {
  if (ar.IsStoring()) return 0;
  RendVolumeValues& v = volume;
  // The same six values as in the layout above but in another order: the limits come first, and
  // contrast precedes brightness.
  ar >> v.grayMax >> v.grayMin >> v.showMax2D >> v.showMin2D >> v.contrast2D >> v.brightness2D;
  // The plane is stored twice; the second value is the one kept.
  ar >> focusShown >> currentViewPlane >> focusScale >> autoZoom >> autoCentre >> currentViewPlane;
  // Only the coronal zoom is stored in this layout; the sagittal and axial ones keep the record's
  // values.
  ar >> reservedSettingA >> showSubjectInfo >> reservedSettingB >> zoomCoronal >> fullScreen.fullScreenActive;
  ar >> overlayZoom >> fullScreen.fullScreen >> textColour >> textPointSize;
  afxui::readLogFontRecord(ar, textLogFont);
  textFontRead = true;
  volumeRead = true;
  return 1;
}

int CAtmDta2DRndSettings::serialize2003_7_23(CArchive& ar) {
  if (ar.IsStoring()) return 0;
  // The only volume value in this layout; the others keep what the record held, which is 0 in a
  // fresh one.
  ar >> volume.contrast2D;
  ar >> focusShown >> currentViewPlane >> focusScale >> autoZoom >> autoCentre >> currentViewPlane;
  ar >> reservedSettingA >> showSubjectInfo >> reservedSettingB >> textColour >> textPointSize;
  afxui::readLogFontRecord(ar, textLogFont);
  textFontRead = true;
  const int coronal = 1;  // slot of the coronal plane in imgLeft and imgTop
  ar >> zoomCoronal >> imgLeft[coronal] >> imgTop[coronal] >> fullScreen.fullScreenActive >> overlayZoom;
  // The axial grid origin: x first here.
  ar >> fullScreen.axialGrid[2] >> fullScreen.axialGrid[0] >> fullScreen.imageBorder >> fullScreen.fullScreen;
  volumeRead = true;
  return 1;
}

int CAtmDta2DRndSettings::serialize2003_8_16(CArchive& ar) {
  // Storing is refused by the innermost reader, so this layout and the two built on it need no
  // test of their own.
  if (!serialize2003_7_23(ar)) return 0;
  // Coronal first in this layout.
  if (!serializeNoteMap(coronalNotes, ar) || !serializeNoteMap(sagittalNotes, ar) ||
      !serializeNoteMap(axialNotes, ar))
    return 0;
  notesRead = true;
  return 1;
}

int CAtmDta2DRndSettings::serializeAtmDta2DRndqv2004_01_16(CArchive& ar) {
  if (!serialize2003_8_16(ar)) return 0;
  ar >> showOrientation >> orientationColour;
  INT32 infoPresent = 0;
  ar >> infoPresent;
  // Any value but 0 announces the block here, unlike the font record, which wants exactly 1.
  if (infoPresent != 0) {
    if (!readInfoLayout(infoLayout, ar)) return 0;
    infoLayoutRead = true;
  }
  // Read whether or not the information block was there, since its own presence word always
  // follows.
  serializeFont(orientationFont, ar);
  return 1;
}

int CAtmDta2DRndSettings::serializeAtmDta2DRndqv2005_5_16(CArchive& ar) {
  if (!serializeAtmDta2DRndqv2004_01_16(ar)) return 0;
  // These two fields are all that this layout adds; in the current one they open the parameter
  // block.
  ar >> voxelShift >> voxelGain;
  return 1;
}
