// Bold characters and bulleted paragraphs in the text edit behind a CRichEditCtrl.
#include "afxui/RichEditFormat.h"

#include "afxui/RichEdit.h"
#include "afxui/detail/WindowImpl.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextListFormat>

using namespace afxui::detail;

namespace afxui {

namespace {

// Reads and changes bold and bullets through text cursors on the document behind the control,
// without touching its characters. Bold applies to the selected characters or, with a bare caret,
// to the format typed next; bullets apply to whole blocks, so a caret is enough. The public
// functions find the widget from the handle and answer false when there is none.
bool isBold(const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; }

// The first and last block that the cursor's selection touches.
void selectedBlocks(const QTextCursor& c, QTextBlock& first, QTextBlock& last) {
  // A selection that ends at the very start of a paragraph touches it too: in "ab\ncd", 0 to 3
  // gives both blocks.
  QTextDocument* doc = c.document();
  first = doc->findBlock(c.selectionStart());
  last = doc->findBlock(c.selectionEnd());
}

}  // namespace

bool richEditSelectionBold(const CRichEditCtrl& edit) {
  auto* p = widgetAs<QPlainTextEdit>(edit.m_hWnd);
  if (!p) return false;
  const QTextCursor c = p->textCursor();
  if (!c.hasSelection()) return isBold(p->currentCharFormat());
  QTextCursor probe(p->document());
  // charFormat() describes the character before the position, hence the shift by one: a selection
  // from 2 to 5 probes 3, 4 and 5, which are the characters at 2, 3 and 4.
  for (int pos = c.selectionStart() + 1; pos <= c.selectionEnd(); ++pos) {
    probe.setPosition(pos);
    if (!isBold(probe.charFormat())) return false;
  }
  return true;
}

bool setRichEditSelectionBold(CRichEditCtrl& edit, bool bold) {
  auto* p = widgetAs<QPlainTextEdit>(edit.m_hWnd);
  if (!p) return false;
  // Only the weight is set, so merging leaves the other character properties as they are.
  QTextCharFormat f;
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  QTextCursor c = p->textCursor();
  if (c.hasSelection())
    c.mergeCharFormat(f);
  else
    p->mergeCurrentCharFormat(f);
  return true;
}

bool richEditSelectionBulleted(const CRichEditCtrl& edit) {
  auto* p = widgetAs<QPlainTextEdit>(edit.m_hWnd);
  if (!p) return false;
  const QTextCursor c = p->textCursor();
  return p->document()->findBlock(c.selectionStart()).textList() != nullptr;
}

bool setRichEditSelectionBulleted(CRichEditCtrl& edit, bool bulleted) {
  auto* p = widgetAs<QPlainTextEdit>(edit.m_hWnd);
  if (!p) return false;
  QTextBlock first, last;
  selectedBlocks(p->textCursor(), first, last);
  QTextCursor c(p->document());
  // Groups the changes to all blocks into one undo step; endEditBlock must be reached on every
  // path.
  c.beginEditBlock();
  QTextList* list = nullptr;
  for (QTextBlock b = first; b.isValid(); b = b.next()) {
    if (bulleted) {
      // Plain blocks join the first list met or made, and blocks already in a list keep theirs.
      // For plain, bulleted, plain, the first block starts a list, the second is left alone and
      // the third joins the first.
      if (!b.textList()) {
        if (!list) {
          c.setPosition(b.position());
          list = c.createList(QTextListFormat::ListDisc);
        } else {
          list->add(b);
        }
      } else if (!list) {
        list = b.textList();
      }
    } else if (QTextList* in = b.textList()) {
      in->remove(b);
      c.setPosition(b.position());
      // Read after remove(), since the earlier format still names the list and would put the block
      // back. remove() leaves the list's indent on the block, so it is reset.
      QTextBlockFormat bf = b.blockFormat();
      bf.setIndent(0);
      c.setBlockFormat(bf);
    }
    // Tested after the work so that the last block is included.
    if (b == last) break;
  }
  c.endEditBlock();
  return true;
}

}  // namespace afxui
