// Tissue items of the volume list: clones of the current item for extracted tissues, named
// copies of the first item for skin, bone, vessel, brain and tumor, and finding them again.
#include "anatomy/analysis_data/FaceAnaData.h"

#include "afx/MessageBox.h"
#include "afxui/afxui.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "core/geometry/VolumeListSteps.h"
#include "ui/DlgInputString.h"

#include <new>

namespace {

// Keeps the volumes in the array items, where the first totalItem slots are in use and currentItem
// picks one of them. New items enter at the end through appendNewItem, and the callers then fill
// them by assignment from the current or the first item. Lookups go by tissue type, but from
// opposite ends: initSegmentItem reuses the last match, while setCurrentVolume2 makes the first
// match current.
const char* const kListFull = "The volume list is full (99 items): delete an item and try again";

}  // namespace

CAnaDataqv* CFaceAnaData3Management::appendNewItem() {
  if (totalItem >= kMaxItems) return nullptr;
  auto* item = new (std::nothrow) CAnaDataqv;
  if (!item) return nullptr;
  items[totalItem] = item;
  ++totalItem;
  return item;
}

int CFaceAnaData3Management::cloneAnaDataqv(CWnd* parent) {
  if (totalItem <= 0) {
    AfxMessageBox("No volume data for clone");
    return 0;
  }
  CAnaDataqv* source = getAnaData(-1);
  if (!volumelist::askToExtract(source)) return 0;
  // Tested before appending, so that a null from appendNewItem below can only mean that memory ran
  // out.
  if (totalItem >= kMaxItems) {
    AfxMessageBox(kListFull);
    return 0;
  }
  CAnaDataqv* clone = appendNewItem();
  if (!clone) {
    AfxMessageBox("Initialize 3D points failed");
    return 0;
  }
  *clone = *source;
  clone->_00bkupAnaData(true);
  // appendNewItem has already raised totalItem: a clone added to 3 items sits at index 3, the
  // total is 4 and the current index becomes 3.
  currentItem = totalItem - 1;

  volumelist::nameExtracted<CDlgInputString>(*clone, parent, totalItem, extractCount, &selector);
  return 1;
}

int CFaceAnaData3Management::findTissueType(unsigned type) {
  return volumelist::activateTissueType(totalItem, type, currentItem, [this](int i) { return items[i]; });
}

// An item that already has this type is kept with its name and contents, and name is then ignored.
// Otherwise items[0] is copied, whichever item is current.
int CFaceAnaData3Management::initSegmentItem(CString name, unsigned type) {
  if (totalItem <= 0 || !items[0]) {
    AfxMessageBox("No structural data");
    return 0;
  }
  CAnaDataqv* item = nullptr;
  for (int i = totalItem - 1; i >= 0 && !item; --i)
    if (items[i] && items[i]->getTissueType() == type) item = items[i];
  if (!item) {
    if (totalItem >= kMaxItems) {
      AfxMessageBox(kListFull);
      return 0;
    }
    item = appendNewItem();
    if (!item) {
      AfxMessageBox("Initialize anatomy data failed");
      return 0;
    }
    *item = *items[0];
    item->_00bkupAnaData(true);
    item->setNewName(name);
    item->setTissueType(type);
  }
  item->checkDataRange();
  setSelector2AnaData(nullptr, true);
  return 1;
}

// When no item matches, currentItem stays as it was.
int CFaceAnaData3Management::setCurrentVolume2(unsigned type, const char* message) {
  for (int i = 0; i < totalItem; ++i) {
    if (items[i] && items[i]->getTissueType() == type) {
      currentItem = i;
      return 1;
    }
  }
  AfxMessageBox(message);
  return 0;
}

int CFaceAnaData3Management::setCurrentVolume2Skin() { return setCurrentVolume2(1, "No skin data!"); }
int CFaceAnaData3Management::setCurrentVolume2Bone() { return setCurrentVolume2(2, "No bone data!"); }
int CFaceAnaData3Management::setCurrentVolume2vessel() { return setCurrentVolume2(3, "No vessel data!"); }
int CFaceAnaData3Management::setCurrentVolume2Brain() { return setCurrentVolume2(5, "No brain data!"); }
int CFaceAnaData3Management::setCurrentVolume2Tumor() { return setCurrentVolume2(6, "No tumor data!"); }
