// Notes per plane and slice of the bio-image renderer.
#include "display/bio_render/BioAnaDataRnd2D02Note.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/Dialog.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"

#include <new>

// Keeps one note map per view plane, keyed by slice number, and draws or edits the notes of a
// slice. Callers pick the map by plane code and take the slice from the image's plane position
// unless one is given. The key is narrowed to a WORD both when drawing and when editing, so both
// reach the same list.
CBioAnaDataRnd2D02Note::NoteMap* CBioAnaDataRnd2D02Note::notesOf(int plane) {
  switch (plane) {
    case kPlaneCoronal: return &notesCoronal;
    case kPlaneSagittal: return &notesSagittal;
    case kPlaneAxial: return &notesAxial;
    default: return nullptr;
  }
}

int CBioAnaDataRnd2D02Note::showImageNotes(CDC* dc, int left, int top, float zoom, int plane) {
  if (!showNotes || plane == -1) return 0;
  NoteMap* map = notesOf(plane);
  if (!map) return 0;
  // Drawing also makes the plane current, which getDavaredarNoteFace later relies on to choose its
  // map.
  currentViewPlane = plane;
  const INT64* slice = planeSliceOf(plane);
  // Without an image there is no slice to draw, yet the call counts as handled.
  if (!slice) return 1;
  slice_notes::draw(*map, static_cast<WORD>(*slice), dc, left, top, zoom);
  return 1;
}

CDavaredarNoteFaceqv* CBioAnaDataRnd2D02Note::findOrCreate(int plane, INT64 slice) {
  NoteMap* map = notesOf(plane);
  if (!map) {
    AfxMessageBox("Wrong paint plane", MB_OK);
    return nullptr;
  }
  return slice_notes::listOf(*map, static_cast<WORD>(slice));
}

void CBioAnaDataRnd2D02Note::retitleEditor(int plane, INT64 slice) {
  CString title;
  const char* format = plane == kPlaneCoronal ? "Coronal:%d" : plane == kPlaneSagittal ? "Sagittal:%d" : "Axial:%d";
  title.Format(format, static_cast<int>(slice));
  slice_notes::retitleEditor(title);
}

CDavaredarNoteFaceqv* CBioAnaDataRnd2D02Note::showNoteDialogPlane(unsigned* p, int plane, int slice, CWnd* parent) {
  plane = resolvePlane(plane);
  if (!warnUnlessViewPlane(plane)) return nullptr;
  const INT64* current = planeSliceOf(plane);
  // Slice -1 means the plane's current slice, or 0 when no image is attached.
  const INT64 s = slice == -1 ? (current ? *current : 0) : slice;
  CDavaredarNoteFaceqv* face = findOrCreate(plane, s);
  if (!face) return nullptr;
  face->showNoteEditDialog(p, parent);
  retitleEditor(plane, s);
  return face;
}

CDavaredarNoteFaceqv* CBioAnaDataRnd2D02Note::getDavaredarNoteFace() {
  const int plane = currentViewPlane;
  const INT64* current = planeSliceOf(plane);
  const INT64 s = current ? *current : 0;
  CDavaredarNoteFaceqv* face = findOrCreate(plane, s);
  if (face) retitleEditor(plane, s);
  return face;
}
