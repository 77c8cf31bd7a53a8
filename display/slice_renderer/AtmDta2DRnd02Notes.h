// CAtmDta2DRnd02Notes: one note list per (plane, slice), drawn with the slice it belongs to and
// opened in the shared note editor.
#pragma once

#include "display/slice_renderer/AtmDta2DRnd01Pmt.h"
#include "display/slice_renderer/SliceNotes.h"
#include "records/medimage_note/DavaredarNoteFace.h"

#include <map>
#include <memory>

class CAtmDta2DRnd02Notes : public CAtmDta2DRnd01Pmt {
 public:
  using NoteMap = slice_notes::NoteMap;

  CAtmDta2DRnd02Notes() = default;
  ~CAtmDta2DRnd02Notes() override = default;

  // Draws the notes of the plane's current slice; never makes a list. 0 when notes are off,
  // for plane -1 or another plane code, else 1.
  int showImageNotes(CDC* dc, int x0, int y0, float zoom, int plane);
  // The list of (plane, slice), made when missing, opened in the note editor; null with
  // "Wrong paint plane" for another plane code.
  CDavaredarNoteFaceqv* showNoteDialogPlane(unsigned* result, int plane, int slice, CWnd* parent);
  CDavaredarNoteFaceqv* getDavaredarNoteFace();
  // The editor's title: the current plane and its slice.
  CString sliceCaption() const;
  // The map of a plane; null for another code.
  NoteMap* notesOf(int plane);

  NoteMap sagittalNotes, coronalNotes, axialNotes;

 private:
  CDavaredarNoteFaceqv* listFor(int plane, int slice);
  void retitleEditor();
};
