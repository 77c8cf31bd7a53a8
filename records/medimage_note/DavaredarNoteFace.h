// CDavaredarNoteFace ... CDavaredarNoteFaceqv: the notes of one image (one slice of one plane):
// adding notes after asking for their text, drawing them all at an origin and zoom, the archive
// record "MINOTEDATA", and the operations that show the one note editor of the process.
#pragma once

#include "records/medimage_note/DavaredarNoteItem.h"

#include "afx/Collections.h"
#include "afx/Geometry.h"
#include "afx/Types.h"

class CArchive;
class CDC;
class CDialog;
class CWnd;
struct HDC__;
typedef HDC__* HDC;

class CDavaredarNoteFace {
 public:
  CDavaredarNoteFace() = default;
  // A copy holds copies of every note.
  CDavaredarNoteFace(const CDavaredarNoteFace& other);
  CDavaredarNoteFace& operator=(const CDavaredarNoteFace&) = delete;
  ~CDavaredarNoteFace();

  // Asks for the note's text (the modal prompt) and adds a two-point note of the kind, with
  // the editor's current pen when there is an editor; 1 added, 2 when the prompt was cancelled.
  int addNoteItem(CPoint& p0, CPoint& p1, int type);
  // The same for a note with a list of points (CPoint*, copied; null entries skipped).
  int addNoteItemA(CPtrArray& points, int type);
  // Draws every note in list order; the number of entries of the list.
  int drawNoteItem(HDC hdc, int x, int y, float scale);
  int drawNoteItem(CDC* dc, int x, int y, float scale);
  // The number of notes held (null entries not counted).
  int noteCount() const;
  // The note shown as entry `index` of the editor's list (null entries skipped); null outside.
  CDavaredarNoteItemqv* noteAt(int index) const;
  // Deletes that note and removes it from the list; FALSE outside.
  BOOL removeNoteAt(int index);
  // Exchanges the notes with another list.
  void swap(CDavaredarNoteFace& other);

  CPtrArray m_arNoteItems;  // CDavaredarNoteItemqv*, owned
  // The note editor of the process, shared by all note lists; null until first made.
  static CDialog* m_pDlgDavaredarNoteEditor;

 private:
  int addNote(CDavaredarNoteItemqv* note, int type);
};

class CDavaredarNoteFace3File : public CDavaredarNoteFace {
 public:
  // Stores or loads the list. Loading appends the stored notes to those the list holds; a
  // wrong tag says "MINOTEDATA file format error!" and gives 0, another version gives 0, and a
  // damaged body gives 0 after its message. Whatever fails, the list keeps the notes it had;
  // an archive that ends early throws CArchiveException.
  int serialize(CArchive& ar);

 private:
  int serialize2003_8_16(CArchive& ar);
};

class CDavaredarNoteFaceqv : public CDavaredarNoteFace3File {
 public:
  // The note editor of the process, or null before it was first made.
  static CDialog* getNoteEditDlg();
  // Makes sure the editor exists, shows it and brings it to the front; 0 when it cannot be made.
  int setNoteEditDialogForegroundWnd(CWnd* parent);
  // As above, gives the editor the address that the shape buttons set and lists this list's
  // notes in it; 0 when it cannot be made.
  int showNoteEditDialog(UINT* noteType, CWnd* parent);
  // Lists this list's notes in the editor and selects entry `index` (-1: the last; clamped),
  // showing its text; 0 when the list is empty, 1 otherwise (also without an editor).
  int updateMINoteList(CWnd* parent, int index);

 private:
  static int makeEditor();
};
