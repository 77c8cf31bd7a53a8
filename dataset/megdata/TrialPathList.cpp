// The trial path list with its folded-name index.
#include "dataset/megdata/TrialPathList.h"

// Folds a path to its index key: `C:\Data\T1.trl` and `c:/data/t1.trl` both give `c:/data/t1.trl`.
CString CTrialPathList::keyOf(const CString& path) {
  CString key(path);
  key.Replace(u'\\', u'/');
  key.MakeLower();
  return key;
}

void CTrialPathList::forget(const CString& path) {
  const auto it = m_keys.find(keyOf(path));
  // Entries with the same key share one count, so dropping one of two leaves 1 and `contains`
  // still finds the path; the key goes only at zero.
  if (it != m_keys.end() && --it->second <= 0) m_keys.erase(it);
}

void CTrialPathList::SetAt(INT_PTR i, const CString& path) {
  const CString old = m_paths.GetAt(i);  // throws for a bad index before anything changes
  forget(old);
  m_paths.SetAt(i, path);
  ++m_keys[keyOf(path)];
}

INT_PTR CTrialPathList::Add(const CString& path) {
  const INT_PTR at = m_paths.Add(path);
  ++m_keys[keyOf(path)];
  return at;
}

void CTrialPathList::RemoveAt(INT_PTR i, INT_PTR count) {
  if (i < 0 || count < 0 || i + count > m_paths.GetSize()) {
    m_paths.RemoveAt(i, count);  // refuses the range as the array does
    return;
  }
  // The keys are worked out from the stored paths, so they must be forgotten before the array
  // drops those entries.
  for (INT_PTR k = i; k < i + count; ++k) forget(m_paths.GetAt(k));
  m_paths.RemoveAt(i, count);
}

void CTrialPathList::RemoveAll() {
  m_paths.RemoveAll();
  m_keys.clear();
}

void CTrialPathList::assign(const CStringArray& paths) {
  RemoveAll();
  for (const CString& p : paths) Add(p);
}

bool CTrialPathList::contains(const CString& path) const { return m_keys.count(keyOf(path)) > 0; }
