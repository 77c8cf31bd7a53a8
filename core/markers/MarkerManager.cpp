// Marker manager: the list of marker classes, lookups, per-trial reports and the dialogs.
#include "core/markers/MarkerManager.h"

#include "afx/MessageBox.h"
#include "core/markers/DlgTrigManager.h"
#include "core/markers/DlgTrigSetup.h"

#include <cstdlib>
#include <map>
#include <new>

// Keeps an ordered list of marker classes that it owns, together with the index of the current
// one. New classes go to the end of m_arrMarkers, so a position stays valid until a class is
// deleted or the list is cleared. Lookups and per-trial reports walk the list from the front and
// skip null entries, which makes the first match win. The derived manager adds deep copying and a
// modeless dialog that points back at it.
CMarkerManager::CMarkerManager() {
  m_trigScanParam.nScanMethod = 1;
  m_trigScanParam.nPulsePoint = 1;
  m_trigScanParam.dThreshold = 1.0;
  m_trigScanParam.strBaseName = "ScnTrig";
}

CMarkerManager::~CMarkerManager() { cleanMarks(); }

int CMarkerManager::setCurrentMark(int index) {
  const int n = getTotalMarkqv();
  if (n == 0) return 0;
  // Out-of-range requests are clamped: with three classes, 7 selects index 2 and -4 selects index
  // 0.
  m_nCurrentMark = index < 0 ? 0 : (index >= n ? n - 1 : index);
  return markerAt(m_nCurrentMark) ? 1 : 0;
}

CMarkerDataqv* CMarkerManager::getMarker(int index, bool makeCurrent) {
  const int n = getTotalMarkqv();
  if (n == 0) return nullptr;
  if (index == -1) index = m_nCurrentMark;
  // This test also catches a current index of -1, as left by cleanMarks. The current class changes
  // only after the index has passed.
  if (index < 0 || index >= n) return nullptr;
  if (makeCurrent) m_nCurrentMark = index;
  return markerAt(index);
}

CMarkerDataqv* CMarkerManager::getMarkerRoundIndx(int index, bool makeCurrent) {
  const int n = getTotalMarkqv();
  if (n == 0) return nullptr;
  if (index == -1) index = m_nCurrentMark;
  // Unlike getMarker, this clamps instead of refusing, so a list with entries always yields a
  // position: with three classes, 5 becomes 2.
  index = index < 0 ? 0 : (index >= n ? n - 1 : index);
  if (makeCurrent) m_nCurrentMark = index;
  return markerAt(index);
}

// The manager takes ownership of a class passed in and overwrites its name and colour; without one
// it creates its own. The result is the index of the class, which also becomes current.
int CMarkerManager::newMegMarkerqv(CString name, unsigned long colour, CMarkerDataqv* cls) {
  if (!cls) cls = new (std::nothrow) CMarkerDataqv;
  if (!cls) {
    AfxMessageBox("Add new Marker error!");
    return 0;
  }
  cls->m_nColour = static_cast<int>(colour);
  cls->m_strName = name;
  m_nCurrentMark = static_cast<int>(m_arrMarkers.Add(cls));
  return m_nCurrentMark;
}

// Takes ownership but leaves the current class alone, unlike the other adding methods that return
// an index.
int CMarkerManager::addMarker(CMarkerDataqv* cls) {
  if (!cls) return -1;
  return static_cast<int>(m_arrMarkers.Add(cls));
}

int CMarkerManager::addTrigger(int value, int tolerance, unsigned begin, unsigned end) {
  auto* cls = new (std::nothrow) CMarkerDataqv;
  if (!cls) return 0;
  cls->m_nTrigValue = value;
  cls->m_nValueTolerance = tolerance;
  cls->m_nPreRangeCentre = begin;
  cls->m_nPreRangeDeviation = 0;
  // The post range is stored as a length from the begin, not as an end position: begin 100 and end
  // 350 give a pre centre of 100 and a post centre of 250.
  cls->m_nPostRangeCentre = static_cast<unsigned>(end - begin);
  cls->m_nPostRangeWidth = 0;
  m_nCurrentMark = static_cast<int>(m_arrMarkers.Add(cls));
  return m_nCurrentMark;
}

int CMarkerManager::addTrigger2(int mainClass, int value, CString name, bool keepSource) {
  auto* cls = new (std::nothrow) CMarkerDataqv;
  if (!cls) return 0;
  cls->m_nMainClass = mainClass;
  cls->m_nTrigValue = value;
  cls->m_strName = name;
  cls->m_bCreated = true;
  // The source name set here is the key that addFindMatchMarker compares. Value 5 with name "Go"
  // also gives the comment "5->Go".
  if (keepSource) {
    cls->m_nSourceValue = value;
    cls->m_strSourceName = name;
    cls->m_strComments.Format("%d->%s", value, name);
  }
  m_nCurrentMark = static_cast<int>(m_arrMarkers.Add(cls));
  return m_nCurrentMark;
}

// Adds a deep copy and returns the new class count, or, when merging finds a class of equal
// trigger value, widens that class and returns 0. The source stays with the caller either way.
int CMarkerManager::copyNewTrigType(CMarkerDataqv* src, bool mergeSameValue) {
  if (!src) return getTotalMarkqv();
  if (mergeSameValue) {
    for (void* v : m_arrMarkers) {
      auto* cls = static_cast<CMarkerDataqv*>(v);
      if (!cls || cls->getTrigV() != src->getTrigV()) continue;
      cls->m_nValueTolerance = 0;
      const long long d = std::llabs(static_cast<long long>(static_cast<int>(src->m_nPreRangeCentre)) -
                                     static_cast<int>(cls->m_nPreRangeCentre));
      // The deviation only grows, to cover the farthest centre merged so far. With a held centre
      // of 200 and deviation 10, a source at 260 raises it to 60, and a later one at 230 (distance
      // 30) leaves it there.
      if (d > cls->m_nPreRangeDeviation) cls->m_nPreRangeDeviation = d;
      return 0;
    }
  }
  auto* cls = new (std::nothrow) CMarkerDataqv;
  if (!cls) return 0;
  *cls = *src;
  m_nCurrentMark = static_cast<int>(m_arrMarkers.Add(cls));
  return getTotalMarkqv();
}

// The result tells who owns the argument: after 2 the manager holds it, after 1 it was matched and
// is not added, so a separate class remains the caller's, less its last point.
int CMarkerManager::addFindMatchMarker(CMarkerDataqv* cls) {
  if (!cls) return 0;
  for (void* v : m_arrMarkers) {
    auto* match = static_cast<CMarkerDataqv*>(v);
    if (!match || match->m_strSourceName.Compare(cls->m_strSourceName) != 0) continue;
    // The newest point moves over; a class without points has nothing to give.
    const INT_PTR last = cls->m_arrMarkPts.GetSize() - 1;
    if (last >= 0 && match != cls) {
      match->m_arrMarkPts.Add(cls->m_arrMarkPts.GetAt(last));
      // Only the pointer is taken out, so the point has a single owner again, the matching class.
      cls->m_arrMarkPts.RemoveAt(last);
    }
    return 1;
  }
  m_arrMarkers.Add(cls);
  return 2;
}

int CMarkerManager::addFindMatchMarkers(std::vector<CMarkerDataqv*>& classes) {
  std::map<CString, CMarkerDataqv*> byKey;
  for (void* v : m_arrMarkers) {
    auto* held = static_cast<CMarkerDataqv*>(v);
    if (held) byKey.emplace(held->m_strSourceName, held);  // the first of equal keys, as the search finds it
  }
  int appended = 0;
  for (CMarkerDataqv*& cls : classes) {
    if (!cls) continue;
    auto found = byKey.find(cls->m_strSourceName);
    if (found == byKey.end()) {
      // Registering the new key lets later classes in the same call join this one. With "A" held,
      // a list of A, B, B appends only the first B and returns 1.
      byKey.emplace(cls->m_strSourceName, cls);
      m_arrMarkers.Add(cls);
      ++appended;
    } else if (found->second != cls) {
      for (void* p : cls->m_arrMarkPts) found->second->m_arrMarkPts.Add(p);
      // The points now belong to the held class, so the array is emptied before the class is
      // deleted.
      cls->m_arrMarkPts.RemoveAll();
      delete cls;
    }
    // The loop variable refers to the vector slot itself, so an exception later in the loop leaves
    // no handed-over pointer behind in the caller's list.
    cls = nullptr;
  }
  classes.clear();
  return appended;
}

int CMarkerManager::deleteMegMarkerqv(int index) {
  const int n = getTotalMarkqv();
  if (n == 0) return 0;
  if (index == -1) index = m_nCurrentMark;
  index = index < 0 ? 0 : (index >= n ? n - 1 : index);
  // The class is destroyed: taken out of the list it has no owner left and would leak.
  delete markerAt(index);
  m_arrMarkers.RemoveAt(index);
  m_arrMarkers.FreeExtra();
  const int left = getTotalMarkqv();
  if (left == 0) {
    m_nCurrentMark = -1;
  } else if (m_nCurrentMark >= left) {
    // Keeps the current index inside the shortened list: deleting index 3 of four classes while it
    // is current makes 2 current.
    m_nCurrentMark = left - 1;
  }
  return m_nCurrentMark;
}

int CMarkerManager::cleanMarks() {
  // The cast matters: deleting through void* would not run the class destructor.
  for (void* v : m_arrMarkers) delete static_cast<CMarkerDataqv*>(v);
  m_arrMarkers.RemoveAll();
  m_nCurrentMark = -1;
  return 1;
}

CMarkerDataqv* CMarkerManager::findMatchMarkerData(CMarkerDataqv* cls) const {
  if (!cls) return nullptr;
  return findMatchMarkerDataV(cls->m_nTrigValue);
}

CMarkerDataqv* CMarkerManager::findMatchMarkerDataV(__int64 value) const {
  for (void* v : m_arrMarkers) {
    auto* cls = static_cast<CMarkerDataqv*>(v);
    if (cls && cls->m_nTrigValue == value) return cls;
  }
  return nullptr;
}

CMarkerDataqv* CMarkerManager::findMatchMarkerVlmNam(__int64 value, CString name, int create, int both) {
  for (void* v : m_arrMarkers) {
    auto* cls = static_cast<CMarkerDataqv*>(v);
    if (!cls) continue;
    const bool sameValue = cls->m_nTrigValue == value;
    const bool sameName = cls->m_strName.Compare(name) == 0;
    // With both set, value and name must agree; otherwise either is enough, and an earlier class
    // matching by name beats a later one matching by value.
    if (both ? (sameValue && sameName) : (sameValue || sameName)) return cls;
  }
  if (!create) return nullptr;
  auto* cls = new (std::nothrow) CMarkerDataqv;
  if (!cls) return nullptr;
  cls->m_nTrigValue = value;
  cls->m_strName = name;
  // The created class does not become the current one.
  m_arrMarkers.Add(cls);
  return cls;
}

int CMarkerManager::getTrialTrigID(int trial) const {
  for (INT_PTR i = 0; i < m_arrMarkers.GetSize(); ++i) {
    const CMarkerDataqv* cls = markerAt(i);
    if (cls && cls->findTrial(trial)) return static_cast<int>(i);
  }
  return -1;
}

CString CMarkerManager::getTrialTriggerName(int trial) const {
  const int i = getTrialTrigID(trial);
  // A found index never names a null entry, because getTrialTrigID skips those, so the result can
  // be dereferenced directly.
  return i < 0 ? CString("Trigger?") : markerAt(i)->m_strName;
}

CString CMarkerManager::getTrialAllTrigInfoPro(int trial, __int64& count) const {
  count = 0;
  CString text;
  text.Format("Trial %d ", trial);
  for (void* v : m_arrMarkers) {
    auto* cls = static_cast<CMarkerDataqv*>(v);
    if (!cls) continue;
    int repeat = 0;
    for (void* q : cls->m_arrMarkPts) {
      auto* p = static_cast<MarkTrigClass*>(q);
      if (!p || p->trial != trial) continue;
      text.AppendFormat(" Time2SpBC:%f Time2SpE:%f Pt2SpBC:%I64d Pt2SpE:%I64d   ", p->timeBegin, p->timeEnd, p->ptBegin,
                        p->ptEnd);
      ++repeat;
    }
    // Classes without a mark in the trial are reported too. Classes with 2, 0 and 1 marks give
    // repeats of 2, 0 and 1 and a total of 3.
    text.AppendFormat("*Repeat:%d  ", repeat);
    count += repeat;
  }
  // The total is the number of marks of the trial over all classes.
  text.AppendFormat("*TotalMark:%d  \n", static_cast<int>(count));
  return text;
}

CString CMarkerManager::getTrialAllTrigInfoStd(int trial, __int64& count) const {
  count = 0;
  CString text;
  text.Format("%d ", trial);
  if (m_arrMarkers.GetSize() == 0) {
    text += " \n";
    return text;
  }
  int classes = 0;
  for (void* v : m_arrMarkers) {
    auto* cls = static_cast<CMarkerDataqv*>(v);
    if (!cls || cls->getTotalTrgMrkPts() == 0) continue;
    int k = 0;
    for (void* q : cls->m_arrMarkPts) {
      auto* p = static_cast<MarkTrigClass*>(q);
      if (!p || p->trial != trial) continue;
      // The class name is printed once, with its first mark in the trial; further marks add only
      // time and position.
      if (k == 0) {
        text.AppendFormat(" %s  %f   %I64d ", cls->m_strName, p->timeBegin, p->ptBegin);
        ++classes;
      } else {
        text.AppendFormat(" %f  %I64d ", p->timeBegin, p->ptBegin);
      }
      ++k;
    }
    if (k > 0) text.AppendFormat("  %d  ", k);
  }
  if (classes == 0) {
    text += " \n";
  } else {
    text.AppendFormat(" %d  \n", classes);
    // Here count is the number of classes with a mark in the trial, not of marks: 2, 0 and 1 marks
    // give 2.
    count = classes;
  }
  return text;
}

int CMarkerManager::setAllBackup() {
  for (void* v : m_arrMarkers) {
    if (v) static_cast<CMarkerDataqv*>(v)->setMarkPts2Bk();
  }
  return getTotalMarkqv();
}

int CMarkerManager::reloadAllBackup() {
  for (void* v : m_arrMarkers) {
    if (v) static_cast<CMarkerDataqv*>(v)->reloadBkMarkPts();
  }
  return getTotalMarkqv();
}

// The complete class.

CMarkerManagerqv::CMarkerManagerqv() { m_nCurrentMark = -1; }

CMarkerManagerqv::~CMarkerManagerqv() {
  // The dialog holds a pointer to this manager, so it must go before the classes do. The base
  // destructor calls cleanMarks again, on a list that is empty by then.
  if (m_pDlgTrigManager) {
    m_pDlgTrigManager->DestroyWindow();
    delete m_pDlgTrigManager;
    m_pDlgTrigManager = nullptr;
  }
  cleanMarks();
}

CMarkerManagerqv& CMarkerManagerqv::operator=(const CMarkerManagerqv& other) {
  // Without this test, self-assignment would destroy the classes about to be copied.
  if (this == &other) return *this;
  cleanMarks();
  m_strDescription = other.m_strDescription;
  m_trigScanParam = other.m_trigScanParam;
  // Must follow cleanMarks, which resets the index to -1. The dialog pointer is not copied, since
  // each manager deletes its own.
  m_nCurrentMark = other.m_nCurrentMark;
  // The two extra fields are copied too: a copy left with the defaults would write them, in
  // place of the stored values, into the file it is saved to.
  m_dExtraValue = other.m_dExtraValue;
  m_nExtraSetting = other.m_nExtraSetting;
  for (void* v : other.m_arrMarkers) {
    if (!v) continue;
    auto* cls = new (std::nothrow) CMarkerDataqv;
    if (!cls) continue;
    *cls = *static_cast<CMarkerDataqv*>(v);
    m_arrMarkers.Add(cls);
  }
  return *this;
}

int CMarkerManagerqv::showTrigManager(CWnd* /*owner*/) {
  if (!m_pDlgTrigManager) {
    m_pDlgTrigManager = new CDlgTrigManager;
    m_pDlgTrigManager->Create(CDlgTrigManager::IDD, nullptr);
  }
  // The pointer has to be set before showCurrentMarker is called on the dialog.
  m_pDlgTrigManager->m_pMarkerManager = this;
  m_pDlgTrigManager->ShowWindow(SW_SHOWNORMAL);
  m_pDlgTrigManager->showCurrentMarker();
  return 1;
}

int CMarkerManagerqv::setupTrgClsMks(CMarkerDataqv& cls, TrigScanParam* scan) {
  CDlgTrigSetup dlg;
  dlg.m_pMarker = &cls;
  dlg.m_pScanParam = scan;
  return dlg.DoModal() == IDOK ? 1 : 0;
}

int CMarkerManagerqv::setupTrgClsMks1(CMarkerDataqv* cls) {
  CDlgTrigSetup dlg;
  dlg.m_pMarker = cls;
  return dlg.DoModal() == IDOK ? 1 : 0;
}
