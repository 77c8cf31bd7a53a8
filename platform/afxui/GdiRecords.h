// The archived forms of a logical pen and a logical font, as the renderers' settings files
// keep them: the 16-byte pen record (colour, width x, width y, style: the LOGPEN members with
// the colour first) and the 92-byte LOGFONT record (the members in declaration order, the face
// name as all 32 UTF-16 units). Little-endian, as every archive here.
#pragma once

#include "afx/Archive.h"
#include "afxui/Gdi.h"

#include <cstddef>

static_assert(sizeof(LOGPEN) == 16, "LOGPEN is the 16-byte Win32 record");
static_assert(sizeof(LOGFONTW) == 92, "LOGFONTW is the 92-byte Win32 record");

namespace afxui {

inline constexpr size_t kPenRecordBytes = 16;
inline constexpr size_t kLogFontRecordBytes = 92;

void writePenRecord(CArchive& ar, const LOGPEN& pen);
// Throws CArchiveException(endOfFile) when fewer than 16 bytes are left; nothing is changed then.
void readPenRecord(CArchive& ar, LOGPEN& pen);

// The face name is written as it is held, all 32 units; reading keeps all 32 as well (the font
// made from the record ends the name at unit 31 in any case).
void writeLogFontRecord(CArchive& ar, const LOGFONT& font);
// Throws CArchiveException(endOfFile) when fewer than 92 bytes are left; nothing is changed then.
void readLogFontRecord(CArchive& ar, LOGFONT& font);

}  // namespace afxui
