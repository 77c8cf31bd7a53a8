// The note list of one image: adding, drawing, its archive record and the editor operations.
#include "records/medimage_note/DavaredarNoteFace.h"

#include "records/medimage_note/DlgDavaredarNoteEditor.h"
#include "records/medimage_note/DlgDavaredarNoteNew.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/Gdi.h"

#include <memory>

namespace {

const char* const kListTag = "MINOTEDATA";
const char* const kListFormatError = "MINOTEDATA file format error!";
constexpr INT32 kVersion = 20030816;

// Gives null while no editor has been made, since dynamic_cast on a null pointer yields null;
// callers test the result before use.
CDlgDavaredarNoteEditor* editor() {
  return dynamic_cast<CDlgDavaredarNoteEditor*>(CDavaredarNoteFace::m_pDlgDavaredarNoteEditor);
}

// CPtrArray holds bare pointers and frees nothing itself, so the notes are deleted before the
// array is emptied. Null entries do no harm to delete.
void deleteNotes(CPtrArray& notes) {
  for (INT_PTR i = 0; i < notes.GetSize(); ++i) delete static_cast<CDavaredarNoteItemqv*>(notes[i]);
  notes.RemoveAll();
}

}  // namespace

// One editor shared by all note lists, null until makeEditor() succeeds.
CDialog* CDavaredarNoteFace::m_pDlgDavaredarNoteEditor = nullptr;

// Copies each note, so the two lists own separate objects. Null entries are left out: a list of A,
// null, B becomes copies of A and B, in two slots instead of three.
CDavaredarNoteFace::CDavaredarNoteFace(const CDavaredarNoteFace& other) {
  for (INT_PTR i = 0; i < other.m_arNoteItems.GetSize(); ++i)
    if (auto* note = static_cast<const CDavaredarNoteItemqv*>(other.m_arNoteItems[i]))
      m_arNoteItems.Add(new CDavaredarNoteItemqv(*note));
}

CDavaredarNoteFace::~CDavaredarNoteFace() {
  // The editor lets go of a list that goes away while it shows it.
  if (CDlgDavaredarNoteEditor* dlg = editor(); dlg && dlg->m_listNotes.m_pNoteFace == this) {
    // The editor must let go of the list before the notes are deleted below; otherwise it would go
    // on showing a list whose notes are gone.
    dlg->m_listNotes.fillNoteList(nullptr);
    dlg->m_strNote.Empty();
    dlg->UpdateData(FALSE);
  }
  deleteNotes(m_arNoteItems);
}

// Exchanges the pointers alone. No note is copied or deleted, and each one still has exactly one
// owner afterwards.
void CDavaredarNoteFace::swap(CDavaredarNoteFace& other) {
  CPtrArray mine;
  mine.Copy(m_arNoteItems);
  m_arNoteItems.Copy(other.m_arNoteItems);
  other.m_arNoteItems.Copy(mine);
}

// Counts the notes, not the slots: null entries add 0, so the result can be lower than the array's
// size.
int CDavaredarNoteFace::noteCount() const {
  int n = 0;
  for (INT_PTR i = 0; i < m_arNoteItems.GetSize(); ++i) n += m_arNoteItems[i] != nullptr;
  return n;
}

// The index counts non-null notes, in step with noteCount(). In null, A, null, B, index 1 gives B:
// the nulls are passed without counting, A lowers the index to 0 and B matches. An index past the
// last note gives null.
CDavaredarNoteItemqv* CDavaredarNoteFace::noteAt(int index) const {
  if (index < 0) return nullptr;
  for (INT_PTR i = 0; i < m_arNoteItems.GetSize(); ++i) {
    auto* note = static_cast<CDavaredarNoteItemqv*>(m_arNoteItems[i]);
    if (note && index-- == 0) return note;
  }
  return nullptr;
}

BOOL CDavaredarNoteFace::removeNoteAt(int index) {
  if (index < 0) return FALSE;
  for (INT_PTR i = 0; i < m_arNoteItems.GetSize(); ++i) {
    auto* note = static_cast<CDavaredarNoteItemqv*>(m_arNoteItems[i]);
    // The null test comes first so that an empty slot does not use up the index, the same counting
    // as in noteAt(). The slot position i, not the index, is then what RemoveAt needs.
    if (!note || index-- != 0) continue;
    delete note;
    m_arNoteItems.RemoveAt(i);
    return TRUE;
  }
  return FALSE;
}

// Takes over the note: from here the list owns it and deletes it in its destructor.
int CDavaredarNoteFace::addNote(CDavaredarNoteItemqv* note, int type) {
  note->m_nNoteType = type;
  // New notes take the editor's current pen.
  if (CDlgDavaredarNoteEditor* dlg = editor(); dlg && dlg->m_pPen) {
    const LOGPEN& pen = dlg->m_pPen->logPen();
    // The note owns its pen, so the old one is deleted before a new one is built from the editor
    // pen's values. Sharing the editor's pen would give it two owners.
    delete note->m_pPen;
    note->m_pPen = new CPen(static_cast<int>(pen.lopnStyle), pen.lopnWidth.x, pen.lopnColor);
  }
  m_arNoteItems.Add(note);
  return 1;
}

int CDavaredarNoteFace::addNoteItem(CPoint& p0, CPoint& p1, int type) {
  CDlgDavaredarNoteNew prompt;
  // Returns 2 when the prompt is cancelled and 1 when a note was added. The note is created after
  // the prompt, so a cancel leaves nothing to undo.
  if (prompt.DoModal() != IDOK) return 2;
  auto note = std::make_unique<CDavaredarNoteItemqv>();
  note->add2Pts(p0, p1);
  note->m_strNote = prompt.m_strNote;
  return addNote(note.release(), type);
}

int CDavaredarNoteFace::addNoteItemA(CPtrArray& points, int type) {
  CDlgDavaredarNoteNew prompt;
  if (prompt.DoModal() != IDOK) return 2;
  auto note = std::make_unique<CDavaredarNoteItemqv>();
  note->addPointsA(points);
  note->m_strNote = prompt.m_strNote;
  return addNote(note.release(), type);
}

int CDavaredarNoteFace::drawNoteItem(HDC hdc, int x, int y, float scale) {
  for (INT_PTR i = 0; i < m_arNoteItems.GetSize(); ++i)
    if (auto* note = static_cast<CDavaredarNoteItemqv*>(m_arNoteItems[i])) note->drawNoteItem(hdc, x, y, scale);
  // This is the number of slots, null ones included, so it may be higher than noteCount().
  return static_cast<int>(m_arNoteItems.GetSize());
}

int CDavaredarNoteFace::drawNoteItem(CDC* dc, int x, int y, float scale) {
  for (INT_PTR i = 0; i < m_arNoteItems.GetSize(); ++i)
    if (auto* note = static_cast<CDavaredarNoteItemqv*>(m_arNoteItems[i])) note->drawNoteItem(dc, x, y, scale);
  return static_cast<int>(m_arNoteItems.GetSize());
}

// ---- archive ----------------------------------------------------------------------------------

int CDavaredarNoteFace3File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kListTag) << kVersion;
    const int result = serialize2003_8_16(ar);
    // Pushes the archive's buffered bytes on to its file before returning.
    ar.Flush();
    return result;
  }
  CString tag;
  ar >> tag;
  // The tag is compared without regard to case, so "minotedata" is accepted too.
  if (tag.CompareNoCase(CString(kListTag)) != 0) {
    AfxMessageBox(kListFormatError, MB_OK);
    return 0;
  }
  INT32 version = 0;
  ar >> version;
  // An unknown version is refused without a message, unlike a wrong tag.
  if (version != kVersion) return 0;
  return serialize2003_8_16(ar);
}

int CDavaredarNoteFace3File::serialize2003_8_16(CArchive& ar) {
  if (ar.IsStoring()) {
    // The count is the number of slots, and each slot then writes a flag, followed by the note if
    // there is one. A list of A, null is stored as 2, 1, A, 0.
    ar << static_cast<INT32>(m_arNoteItems.GetSize());
    for (INT_PTR i = 0; i < m_arNoteItems.GetSize(); ++i) {
      auto* note = static_cast<CDavaredarNoteItemqv*>(m_arNoteItems[i]);
      ar << static_cast<INT32>(note ? 1 : 0);
      if (note) note->serialize(ar);
    }
    return 1;
  }
  INT32 count = 0;
  ar >> count;
  if (count < 0) {
    AfxMessageBox(kListFormatError, MB_OK);
    return 0;
  }
  // Every entry takes at least its presence flag: a count beyond the data ends the archive, as
  // reading its entries would.
  ar.RequireHold(static_cast<ULONGLONG>(count), sizeof(INT32));
  // The notes are read into a list of their own (freed with it when reading stops early) and
  // appended only when the whole body was read.
  CDavaredarNoteFace read;
  for (INT32 i = 0; i < count; ++i) {
    INT32 present = 0;
    ar >> present;
    // An empty slot is skipped, not recreated, so the stored list A, null loads as A alone.
    if (present == 0) continue;
    if (present != 1) {
      AfxMessageBox(kListFormatError, MB_OK);
      return 0;
    }
    auto note = std::make_unique<CDavaredarNoteItemqv>();
    // Leaving here frees the note being read and, through the destructor of read, those before it;
    // this list is still untouched.
    if (note->load(ar) == CDavaredarNoteItem3File::LoadResult::failed) return 0;
    read.m_arNoteItems.Add(note.release());
  }
  // The loaded notes are added after those already present; loading does not clear the list first.
  m_arNoteItems.Append(read.m_arNoteItems);
  // Both arrays hold the same pointers at this point. Without emptying read, its destructor would
  // delete the notes this list has just taken over.
  read.m_arNoteItems.RemoveAll();
  return 1;
}

// ---- editor operations ------------------------------------------------------------------------

CDialog* CDavaredarNoteFaceqv::getNoteEditDlg() { return m_pDlgDavaredarNoteEditor; }

int CDavaredarNoteFaceqv::makeEditor() {
  if (m_pDlgDavaredarNoteEditor) return 1;
  auto dlg = std::make_unique<CDlgDavaredarNoteEditor>();
  // On failure the unique_ptr deletes the dialog and the shared pointer stays null, so a later
  // call can try again.
  if (!dlg->Create(CDlgDavaredarNoteEditor::IDD, nullptr)) {
    AfxMessageBox("Creating window failed!", MB_OK);
    return 0;
  }
  // Lives for the rest of the process; closing it only hides it.
  m_pDlgDavaredarNoteEditor = dlg.release();
  return 1;
}

int CDavaredarNoteFaceqv::setNoteEditDialogForegroundWnd(CWnd*) {
  if (!makeEditor()) return 0;
  if (!m_pDlgDavaredarNoteEditor->IsWindowVisible()) m_pDlgDavaredarNoteEditor->ShowWindow(SW_SHOW);
  m_pDlgDavaredarNoteEditor->SetForegroundWindow();
  return 1;
}

int CDavaredarNoteFaceqv::showNoteEditDialog(UINT* noteType, CWnd*) {
  if (!makeEditor()) return 0;
  CDlgDavaredarNoteEditor* dlg = editor();
  // The editor keeps the caller's pointer, not the number behind it, so that variable has to live
  // as long as the editor uses it.
  dlg->m_pnNoteType = noteType;
  dlg->ShowWindow(SW_SHOW);
  dlg->SetForegroundWindow();
  dlg->m_listNotes.fillNoteList(this);
  return 1;
}

int CDavaredarNoteFaceqv::updateMINoteList(CWnd*, int index) {
  const int count = noteCount();
  if (count == 0) return 0;
  CDlgDavaredarNoteEditor* dlg = editor();
  // With notes but no editor the call returns 1 and does nothing more; it does not create the
  // editor.
  if (!dlg) return 1;
  if (!dlg->IsWindowVisible()) dlg->ShowWindow(SW_SHOW);
  dlg->SetForegroundWindow();
  dlg->m_listNotes.fillNoteList(this);
  if (index == -1) index = count - 1;
  // -1 stands for the last note, and other values are brought into range. With three notes, -1 and
  // 9 both give 2 and -5 gives 0. The early return on an empty list guarantees that count - 1 is
  // at least 0, as clamp needs.
  index = std::clamp(index, 0, count - 1);
  dlg->m_listNotes.SetCurSel(index);
  const CDavaredarNoteItemqv* note = noteAt(index);
  dlg->m_strNote = note ? note->m_strNote : CString();
  dlg->UpdateData(FALSE);
  return 1;
}
