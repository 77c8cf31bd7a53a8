// CBioAnaDataRnd2D02Note: the image notes of the bio-image renderer: one note list per plane and
// slice, drawn with its slice and opened in the shared note editor.
#pragma once

#include "display/bio_render/BioAnaDataRnd2D01Pmt.h"
#include "display/slice_renderer/SliceNotes.h"
#include "records/medimage_note/DavaredarNoteFace.h"

#include <map>
#include <memory>

class CWnd;

class CBioAnaDataRnd2D02Note : public CBioAnaDataRnd2D01Pmt {
 public:
  // Slice index (truncated to 16 bits) to its note list; the renderer owns the lists.
  using NoteMap = slice_notes::NoteMap;

  CBioAnaDataRnd2D02Note() = default;
  ~CBioAnaDataRnd2D02Note() = default;

  // Draws the notes of the plane's current slice; never makes a list. 0 when notes are off,
  // for plane -1 or another plane code, else 1.
  int showImageNotes(CDC* dc, int left, int top, float zoom, int plane);
  // The list of (plane, slice), made when missing, opened in the note editor; null with
  // "Wrong paint plane" for another plane code.
  CDavaredarNoteFaceqv* showNoteDialogPlane(unsigned* p, int plane, int slice, CWnd* parent);
  // The list of the current plane's current slice, made when missing.
  CDavaredarNoteFaceqv* getDavaredarNoteFace();
  // The map of a plane; null for another code.
  NoteMap* notesOf(int plane);

  NoteMap notesSagittal, notesCoronal, notesAxial;

 private:
  CDavaredarNoteFaceqv* findOrCreate(int plane, INT64 slice);
  void retitleEditor(int plane, INT64 slice);
};

// Layers that add nothing to the bio-image renderer.
class CBioAnaDataRnd2D03FidCnt00Basic : public CBioAnaDataRnd2D02Note {};
class CBioAnaDataRnd2D03FidCnt01Digit : public CBioAnaDataRnd2D03FidCnt00Basic {};
class CBioAnaDataRnd2D03FidCnt02Src : public CBioAnaDataRnd2D03FidCnt01Digit {};
class CBioAnaDataRnd2D03FidCnt03Sns : public CBioAnaDataRnd2D03FidCnt02Src {};
