// Character and paragraph formatting of a rich edit's selection: bold characters and bulleted
// paragraphs. The text the control exchanges stays plain; the formatting is what it shows.
#pragma once

class CRichEditCtrl;

namespace afxui {

// Whether every character of the selection is bold (without a selection: the format typed next).
bool richEditSelectionBold(const CRichEditCtrl& edit);
// Makes the selection bold or not (without a selection: what is typed next); false while the
// control is not bound to a window.
bool setRichEditSelectionBold(CRichEditCtrl& edit, bool bold);
// Whether the paragraph at the start of the selection is bulleted.
bool richEditSelectionBulleted(const CRichEditCtrl& edit);
// Makes every paragraph the selection touches bulleted or plain; false while not bound.
bool setRichEditSelectionBulleted(CRichEditCtrl& edit, bool bulleted);

}  // namespace afxui
