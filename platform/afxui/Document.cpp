// The document's path and title.
#include "afxui/Document.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

void CDocument::SetPathName(const CString& path, bool /*addToRecentFiles*/) {
  m_strPathName = path;
  // The title is the file name, as the frame shows it; both separators are understood because
  // stored paths may come from Windows.
  const int slash = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
  SetTitle(path.Mid(slash + 1));
}
