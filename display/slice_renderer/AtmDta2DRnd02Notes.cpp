// Notes per slice of the slice renderer.
#include "display/slice_renderer/AtmDta2DRnd02Notes.h"

#include "afxui/DC.h"
#include "afxui/Dialog.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include <new>

// Keeps the notes of the three view planes in separate maps, with a list looked up by slice
// number. Drawing and editing both pick the map by plane code and take the slice from the volume's
// current position unless one is given. Another plane code yields null here, so a caller tests the
// result or checks the plane beforehand.
CAtmDta2DRnd02Notes::NoteMap* CAtmDta2DRnd02Notes::notesOf(int plane) {
  switch (plane) {
    case kPlaneCoronal: return &coronalNotes;
    case kPlaneSagittal: return &sagittalNotes;
    case kPlaneAxial: return &axialNotes;
    default: return nullptr;
  }
}

namespace {
INT64 currentSlice(const CAnaDataqv* v, int plane) {
  if (!v) return 0;
  return plane == kPlaneCoronal ? v->planeZ : plane == kPlaneSagittal ? v->planeX : v->planeY;
}
}  // namespace

// Drawing also makes the plane the current one, even without a volume, and so decides which plane
// sliceCaption and getDavaredarNoteFace use afterwards. A plane of -1 is refused, not resolved.
int CAtmDta2DRnd02Notes::showImageNotes(CDC* dc, int x0, int y0, float zoom, int plane) {
  if (!notesShown || plane == -1) return 0;
  NoteMap* map = notesOf(plane);
  if (!map) return 0;
  currentViewPlane = static_cast<UINT32>(plane);
  if (!anaData) return 1;
  slice_notes::draw(*map, static_cast<WORD>(currentSlice(anaData, plane)), dc, x0, y0, zoom);
  return 1;
}

// The map is used without a null test, so callers must first make sure that plane is a view plane.
// Slice -1 stands for the current slice, which is 0 without a volume.
CDavaredarNoteFaceqv* CAtmDta2DRnd02Notes::listFor(int plane, int slice) {
  NoteMap* map = notesOf(plane);
  return slice_notes::listOf(*map, static_cast<WORD>(slice == -1 ? currentSlice(anaData, plane) : slice));
}

CString CAtmDta2DRnd02Notes::sliceCaption() const {
  CString caption;
  switch (currentViewPlane) {
    case kPlaneCoronal: caption.Format("Coronal:%d", static_cast<int>(currentSlice(anaData, kPlaneCoronal))); break;
    case kPlaneSagittal: caption.Format("Sagittal:%d", static_cast<int>(currentSlice(anaData, kPlaneSagittal))); break;
    case kPlaneAxial: caption.Format("Axial:%d", static_cast<int>(currentSlice(anaData, kPlaneAxial))); break;
    default: caption = CString("Unknow view slice");
  }
  return caption;
}

void CAtmDta2DRnd02Notes::retitleEditor() {
  slice_notes::retitleEditor(sliceCaption());
}

CDavaredarNoteFaceqv* CAtmDta2DRnd02Notes::showNoteDialogPlane(unsigned* result, int plane, int slice, CWnd* parent) {
  plane = resolvePlane(plane);
  if (!warnUnlessViewPlane(plane)) return nullptr;
  CDavaredarNoteFaceqv* list = listFor(plane, slice);
  if (!list) return nullptr;
  list->showNoteEditDialog(result, parent);
  retitleEditor();
  return list;
}

// Works on the current plane and slice without opening the editor; the caption is renewed only
// when there is a list to return.
CDavaredarNoteFaceqv* CAtmDta2DRnd02Notes::getDavaredarNoteFace() {
  const int plane = static_cast<int>(currentViewPlane);
  if (!warnUnlessViewPlane(plane)) return nullptr;
  CDavaredarNoteFaceqv* list = listFor(plane, -1);
  if (list) retitleEditor();
  return list;
}
