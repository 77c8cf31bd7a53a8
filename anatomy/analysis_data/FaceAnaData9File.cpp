// The volume list record and its file.
#include "anatomy/analysis_data/FaceAnaData9File.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "anatomy/analysis_data/RecordTag.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

const char* const kFilter = "Medical 3D Image(*.m3d)|*.m3d|All Files(*.*)|*.*||";

// The pick record refuses a foreign tag or version without a word: the list says it.
int serializePick(CArchive& ar, C3DPickqv& pick) {
  if (pick.serialize(ar)) return 1;
  AfxMessageBox("AnaData File format error");
  return 0;
}

}  // namespace

int CFaceAnaData9File::serializeItems(CArchive& ar) {
  for (int i = 0; i < totalItem; ++i) {
    INT32 present = items[i] ? 1 : 0;
    exchange(ar, present);
    if (!present) continue;
    if (ar.IsLoading()) {
      items[i] = new (std::nothrow) CAnaDataqv;
      if (!items[i]) return 0;
    }
    // A record that fails leaves the archive at an unknown place: nothing after it is read.
    if (!items[i]->serializeCAnaDataqvx(ar)) return 0;
  }
  return 1;
}

int CFaceAnaData9File::serialize20170303(CArchive& ar) {
  exchange(ar, name);
  exchange(ar, {&totalItem, &currentItem});
  if (ar.IsLoading() && (totalItem < 0 || totalItem > kMaxItems)) {
    AfxMessageBox("AnaData File format error");
    totalItem = 0;
    currentItem = -1;
    return 0;
  }
  if (!serializeItems(ar)) return 0;
  for (INT32& c : cutEdge) exchange(ar, c);
  exchange(ar, optionFlag);
  exchange(ar, {&extractCount, &optionWord1, &optionWord2});
  const int selectorRead = selector.serialize(ar);
  const int pickRead = selectorRead ? serializePick(ar, pick) : 0;
  if (ar.IsLoading()) keepCurrentInList();
  return selectorRead && pickRead ? 1 : 0;
}

int CFaceAnaData9File::serialize20101003(CArchive& ar) {
  // Only loading reaches this layout.
  ar >> name >> cutEdge[4] >> optionFlag >> extractCount >> totalItem >> currentItem;
  if (totalItem < 0 || totalItem > kMaxItems) {
    AfxMessageBox("AnaData File format error");
    totalItem = 0;
    currentItem = -1;
    return 0;
  }
  const int itemsRead = serializeItems(ar);
  const int selectorRead = itemsRead ? selector.serialize(ar) : 0;
  const int pickRead = selectorRead ? serializePick(ar, pick) : 0;
  keepCurrentInList();
  return itemsRead && selectorRead && pickRead ? 1 : 0;
}

int CFaceAnaData9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("FACEANADATA") << static_cast<INT32>(kVersion);
    if (!serialize20170303(ar)) return 0;
    ar.Flush();
    return 1;
  }
  INT32 version = 0;
  if (!anatomy::readRecordTag(ar, "FACEANADATA", "AnaData File format error", version)) return 0;
  if (version != 20170303 && version != 20101003) return 0;
  // The record is read into a fresh list that replaces this one only when it was read whole:
  // a damaged record never costs the volumes held now. The fresh list starts from this one's
  // fields, so that a 20101003 record keeps the cut-edge elements and option words it does
  // not carry.
  auto fresh = std::make_unique<CFaceAnaData9File>();
  for (int i = 0; i < 5; ++i) fresh->cutEdge[i] = cutEdge[i];
  fresh->optionWord1 = optionWord1;
  fresh->optionWord2 = optionWord2;
  const int read = version == 20170303 ? fresh->serialize20170303(ar) : fresh->serialize20101003(ar);
  if (read) takeOver(*fresh);
  return read;
}

void CFaceAnaData9File::takeOver(CFaceAnaData9File& other) {
  cleanAnaData();
  for (int i = 0; i < kMaxItems; ++i) {
    items[i] = other.items[i];
    other.items[i] = nullptr;
    if (items[i] && items[i]->selector == &other.selector) items[i]->set3DSelect(&selector);
    if (items[i] && items[i]->pick == &other.pick) items[i]->set3DPickqv(&pick);
  }
  totalItem = other.totalItem;
  currentItem = other.currentItem;
  other.totalItem = 0;
  other.currentItem = -1;
  name = other.name;
  for (int i = 0; i < 5; ++i) cutEdge[i] = other.cutEdge[i];
  optionFlag = other.optionFlag;
  extractCount = other.extractCount;
  optionWord1 = other.optionWord1;
  optionWord2 = other.optionWord2;
  selector = other.selector;
  pick = other.pick;
}

int CFaceAnaData9File::loadFile(const CString& path, int& read) {
  read = 0;
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return 0;
  try {
    CArchive ar(&file, CArchive::load, 4096);
    read = serialize(ar);
  } catch (const CException& e) {
    AfxMessageBox(e.GetErrorMessage());
    read = 0;
  }
  file.Abort();
  return 1;
}

int CFaceAnaData9File::openFaceAnaDataStd() {
  CWaitCursor wait;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                     CString(kFilter));
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return 0;
  // A file that could not be read is reported by its message and counts as not opened.
  int read = 0;
  return loadFile(dialog.GetPathName(), read) && read ? 1 : 0;
}

int CFaceAnaData9File::openFaceAnaDataX(CString path) {
  int read = 0;
  return loadFile(path, read) && read ? 1 : 0;
}

int CFaceAnaData9File::saveFaceAnaData() {
  if (name.IsEmpty()) name = CString("Medical 3D image.m3d");
  CFileDialog dialog(FALSE, CString(), name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CString(kFilter));
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return 0;
  CString path = dialog.GetPathName();
  if (path.Find(CString(".m3d")) < 0) path += CString(".m3d");
  CSaveFile file;
  if (!file.Open(path)) return 0;
  try {
    CArchive ar(&file, CArchive::store, 4096);
    if (!serialize(ar)) {
      ar.Abort();
      return 0;
    }
    ar.Close();
  } catch (const CException& e) {
    AfxMessageBox(e.GetErrorMessage());
    return 0;
  }
  return file.Commit() ? 1 : 0;
}
