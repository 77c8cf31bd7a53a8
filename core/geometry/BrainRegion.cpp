// Brain point labels: list handling, region and atlas names, .bpl files and the editor.
#include "core/geometry/BrainRegion.h"

#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"
#include "core/geometry/BrainAreaLabels.h"
#include "core/geometry/DlgSetupBrainPointLabel.h"

#include <new>
#include <cmath>
#include <memory>
#include <unordered_set>

namespace {

// Keeps a list of brain point labels, looks up region and area names, tests whether a point lies
// within a label's range, and reads and writes the list as a tagged, versioned archive. The list
// owns its labels through untyped pointers, and currentIndex marks the chosen one, with -1 for
// none. Opening and saving both pass through serializeBpt, which picks the layout and hands over
// to one shared body. The modeless editor is created on first use and works on this list, so it is
// destroyed before the labels.
const char kBplTag[] = "BrainPointLabel";
// Files of both versions can be read, but only the later one is written. It adds the region to
// each record.
constexpr int kVersion20190912 = 20190912;
constexpr int kVersion20190917 = 20190917;
const char kFormatError[] = "Brain Area label File format error";
const char kBplFilter[] = "Brain Area Label(*.bpl)|*.bpl|All Files(*.*)|*.*||";
const char kUnknownArea[] = "Unknown Brain Area";

const char* const kRegionNames[14] = {
    "Brain Region",  "Left Frontal",   "Right Frontal",   "Left Temporal", "Right Temporal",
    "Left Parietal", "Right Parietal", "Left Occipital",  "Right Occipital", "Left Insula",
    "Right Insula",  "Cerebellum",     "Diencephalon",    "Midbrain"};

// getLabel4BrainArea checks its index against kAreaCount and then reads kBrainAreaLabels, so the
// two sizes must agree.
static_assert(CBrainRegion::kAreaCount == kBrainAreaLabelCount);

}  // namespace

// Static, so every instance shares these three addresses. They point at doubles owned by the
// caller.
double* CBrainRegion::m_dMsiSlt[3] = {nullptr, nullptr, nullptr};

// CBrainRegion

CBrainRegion::CBrainRegion() : currentIndex(-1) {}

CBrainRegion::~CBrainRegion() { cleanAll(); }

int CBrainRegion::cleanAll() {
  cleanPtrBal(pointLabels);
  currentIndex = -1;
  return 1;
}

// A pointer that occurs twice in the list is deleted once, since the set remembers what has gone.
// Null entries are passed over.
int CBrainRegion::cleanPtrBal(CPtrArray& list) {
  std::unordered_set<void*> deleted;
  for (void* p : list) {
    if (p && deleted.insert(p).second) delete static_cast<ME_BRAIN_POINT_LABEL*>(p);
  }
  list.RemoveAll();
  return 1;
}

// Removes one label, with -1 meaning the current one, and returns how many remain. An index
// outside the list changes nothing and returns 0, the same value as after removing the last label.
int CBrainRegion::deleteBrainPtLabel(int index) {
  INT64 i = index == -1 ? currentIndex : index;
  const INT64 n = pointLabels.GetSize();
  if (i < 0 || i >= n) return 0;
  delete static_cast<ME_BRAIN_POINT_LABEL*>(pointLabels[static_cast<INT_PTR>(i)]);
  pointLabels.RemoveAt(static_cast<INT_PTR>(i));
  const INT64 size = pointLabels.GetSize();
  // The lower bound comes first so that an empty list ends at -1: 0 is not below size 0, so it
  // becomes 0 - 1. With three labels and the last one current, removing it moves the index from 2
  // to 1.
  if (currentIndex < 0) currentIndex = 0;
  if (currentIndex >= size) currentIndex = size - 1;
  return static_cast<int>(size);
}

// Unlike deletion, this clamps the index, so with no current label -1 gives the first entry. The
// list keeps ownership of the result.
ME_BRAIN_POINT_LABEL* CBrainRegion::getBrainPtLabel(int index) {
  const INT64 n = pointLabels.GetSize();
  if (n == 0) return nullptr;
  INT64 i = index == -1 ? currentIndex : index;
  if (i < 0) i = 0;
  if (i >= n) i = n - 1;
  return static_cast<ME_BRAIN_POINT_LABEL*>(pointLabels[static_cast<INT_PTR>(i)]);
}

CString CBrainRegion::getLabel4BrainArea(int area) {
  if (area < 0 || area >= kAreaCount) return CString(kUnknownArea);
  return CString(kBrainAreaLabels[area]);
}

CString CBrainRegion::getLabel4BrainRegion(int region) {
  // Slot 0 holds the general name, which also serves for numbers outside 1 to 13.
  if (region < 1 || region > 13) return CString(kRegionNames[0]);
  return CString(kRegionNames[region]);
}

int CBrainRegion::pointInBrainRegion(int region, const double* xyz) {
  if (!xyz) return 0;
  for (void* p : pointLabels) {
    const auto* l = static_cast<const ME_BRAIN_POINT_LABEL*>(p);
    if (!l || l->region != region) continue;
    const double dx = l->x - xyz[0], dy = l->y - xyz[1], dz = l->z - xyz[2];
    // The border is outside: a label with range 0 does not match even its own centre.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < l->range) return 1;
  }
  return 0;
}

// Stores the addresses, not the values, so the doubles must outlive their use here.
// releaseMsiSelectXyzPtr takes them back.
int CBrainRegion::setMsiSelectXyzPtr(double* x, double* y, double* z) {
  m_dMsiSlt[0] = x;
  m_dMsiSlt[1] = y;
  m_dMsiSlt[2] = z;
  return 1;
}

// Clears only the slots that hold one of the given addresses, so an owner that goes away late does
// not remove addresses set since by another. Returns the number cleared, 0 to 3.
int CBrainRegion::releaseMsiSelectXyzPtr(const double* x, const double* y, const double* z) {
  int released = 0;
  for (double*& slot : m_dMsiSlt) {
    if (slot && (slot == x || slot == y || slot == z)) {
      slot = nullptr;
      ++released;
    }
  }
  return released;
}

// CBrainRegion02Prcs

int CBrainRegion02Prcs::getPointBrainRegion(double, double, double) { return 0; }

// CBrainRegion09File

int CBrainRegion09File::openBrainPointLabel() {
  CWaitCursor wait;
  CFileDialog dlg(TRUE, CString(), CString(), OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, CString(kBplFilter));
  dlg.m_ofn.nFilterIndex = 1;
  if (dlg.DoModal() != IDOK) return 0;
  CFile file;
  if (!file.Open(dlg.GetPathName(), CFile::modeRead | CFile::typeBinary)) return 0;
  // Content that is rejected has said so in its own message; the open still counts as done. A
  // file that ends early raises the archive's exception to the caller.
  CArchive ar(&file, CArchive::load, 4096);
  serializeBpt(ar);
  ar.Close();
  file.Close();
  return 1;
}

int CBrainRegion09File::saveBrainPointLabel() {
  CFileDialog dlg(FALSE, CString(), CString("BrainAreaLabel.bpl"), OFN_OVERWRITEPROMPT, CString(kBplFilter));
  dlg.m_ofn.nFilterIndex = 1;
  if (dlg.DoModal() != IDOK) return 0;
  CString path = dlg.GetPathName();
  // MakeLower changes the string in place, so the search uses a copy and the chosen path keeps its
  // case.
  CString lower = path;
  if (lower.MakeLower().Find(".bpl") < 0) path += ".bpl";
  // Written beside the target and renamed over it only when complete.
  const bool saved = afx::saveArchive(path, [&](CArchive& ar) {
    if (!serializeBpt(ar)) return false;
    // Empties the archive's buffer into the file before success is reported.
    ar.Flush();
    return true;
  });
  return saved ? 1 : 0;
}

// The tag and version come before the body in both directions. On loading they are checked before
// the body runs, so a foreign tag or an unknown version leaves the present list untouched.
int CBrainRegion09File::serializeBpt(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kBplTag) << kVersion20190917;
    return serializeBpt20190917(ar);
  }
  CString tag;
  ar >> tag;
  if (tag != kBplTag) {
    AfxMessageBox(kFormatError);
    return 0;
  }
  int version = 0;
  ar >> version;
  int result = 0;
  if (version == kVersion20190912) {
    result = serializeBpt20190912(ar);
  } else if (version == kVersion20190917) {
    result = serializeBpt20190917(ar);
  } else {
    AfxMessageBox(kFormatError);
    return 0;
  }
  if (!result) AfxMessageBox(kFormatError);
  return result;
}

int CBrainRegion09File::serializeBpt20190912(CArchive& ar) { return serializeBody(ar, false); }

int CBrainRegion09File::serializeBpt20190917(CArchive& ar) { return serializeBody(ar, true); }

// The storing and loading halves must keep the same field order, with coordinates and extra values
// interleaved. A new field needs a new version, as hasRegion shows.
int CBrainRegion09File::serializeBody(CArchive& ar, bool hasRegion) {
  if (ar.IsStoring()) {
    ar << static_cast<INT64>(currentIndex) << static_cast<INT64>(pointLabels.GetSize());
    for (void* p : pointLabels) {
      const auto* l = static_cast<const ME_BRAIN_POINT_LABEL*>(p);
      if (!l) {
        // A null entry is stored as its flag alone and skipped on loading, so three entries with
        // one null come back as two labels.
        ar << 0;
        continue;
      }
      ar << 1 << l->pointId;
      if (hasRegion) ar << l->region;
      ar << l->area;
      ar << l->x << l->extraValue[0] << l->y << l->extraValue[1] << l->z << l->extraValue[2] << l->range
         << l->extraValue[3];
      ar << l->label;
    }
    return 1;
  }
  // The list is cleared first and every label appended as it is read: a file that ends early
  // raises the archive's exception with the labels read before it in the list.
  cleanAll();
  INT64 current = -1, count = 0;
  ar >> current >> count;
  // Taken as stored; getBrainPtLabel and deleteBrainPtLabel compare it with the list size when
  // they use it.
  currentIndex = current;
  for (INT64 i = 0; i < count; ++i) {
    int flag = 0;
    ar >> flag;
    if (flag == 0) continue;
    // Owns the label until it joins the list, so a read that throws in the middle of a record
    // frees it.
    std::unique_ptr<ME_BRAIN_POINT_LABEL> l;
    try {
      l = std::make_unique<ME_BRAIN_POINT_LABEL>();
    } catch (const std::bad_alloc&) {
      return 0;  // a record that cannot be created: the reader fails with what it read
    }
    ar >> l->pointId;
    if (hasRegion) ar >> l->region;
    ar >> l->area;
    ar >> l->x >> l->extraValue[0] >> l->y >> l->extraValue[1] >> l->z >> l->extraValue[2] >> l->range >>
        l->extraValue[3];
    ar >> l->label;
    pointLabels.Add(l.release());
  }
  return 1;
}

// CBrainRegionqv

CBrainRegionqv::CBrainRegionqv() : pointManagerDialog(nullptr) {}

// The base destructor, which deletes the labels, runs only after this body.
CBrainRegionqv::~CBrainRegionqv() {
  // The editor goes before the labels it shows.
  if (pointManagerDialog) {
    pointManagerDialog->DestroyWindow();
    delete pointManagerDialog;
    pointManagerDialog = nullptr;
  }
}

// The addresses are set before the editor is created or shown. A later call reuses the same window
// with the new owner and addresses.
int CBrainRegionqv::showDlgBrainAreaPointManager(CWnd* owner, double* x, double* y, double* z) {
  setMsiSelectXyzPtr(x, y, z);
  if (!pointManagerDialog) {
    auto* dialog = new CDlgSetupBrainPointLabel(nullptr);
    if (!dialog->Create(CDlgSetupBrainPointLabel::IDD, nullptr)) {
      delete dialog;
      return 0;
    }
    // Stored only once the window exists, so a failed creation leaves the member null and the next
    // call tries again.
    pointManagerDialog = dialog;
  }
  pointManagerDialog->attach(this, owner);
  pointManagerDialog->ShowWindow(SW_SHOWNORMAL);
  pointManagerDialog->pointList.refreshList();
  pointManagerDialog->UpdateData(FALSE);
  pointManagerDialog->SetForegroundWindow();
  return 1;
}

int CBrainRegionqv::detachOwner(const CWnd* owner) {
  return pointManagerDialog ? pointManagerDialog->detachOwner(owner) : 0;
}
