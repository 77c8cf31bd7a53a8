// The notes of a renderer's slices: one note list per slice number, made when first asked for.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "records/medimage_note/DavaredarNoteFace.h"

#include <map>
#include <memory>

class CDC;

namespace slice_notes {

using NoteMap = std::map<WORD, std::unique_ptr<CDavaredarNoteFaceqv>>;

// The slice's notes drawn at (left, top) by zoom, when it has any.
void draw(const NoteMap& map, WORD slice, CDC* dc, int left, int top, float zoom);
// The slice's note list, made when it has none; null, with nothing left in the map, when it
// cannot be made.
CDavaredarNoteFaceqv* listOf(NoteMap& map, WORD slice);
// The open note editor, if any, titled and its fields written.
void retitleEditor(const CString& title);

}  // namespace slice_notes
