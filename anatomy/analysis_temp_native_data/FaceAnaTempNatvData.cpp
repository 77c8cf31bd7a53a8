// The template and native volume pair and the list of pairs.
#include "anatomy/analysis_temp_native_data/FaceAnaTempNatvData.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"

#include <new>

CAnaTempNativeData::~CAnaTempNativeData() { cleanData(1, 1, 1); }

int CAnaTempNativeData::cleanData(int nativeFlag, int templFlag, int thirdFlag) {
  // Nulling each pointer after its delete makes repeated calls harmless, including the
  // destructor's call after an earlier partial clean.
  if (nativeFlag) {
    delete native;
    native = nullptr;
  }
  if (templFlag) {
    delete templ;
    templ = nullptr;
  }
  if (thirdFlag) {
    delete third;
    third = nullptr;
  }
  return 1;
}

int CAnaTempNativeData09File::openInto(CFaceAnaDataqv*& slot, const char* question) {
  if (slot) {
    if (AfxMessageBox(question, MB_YESNO) != IDYES) return 0;
    // The old list goes before the file is chosen, so cancelling the choice does not bring it
    // back.
    delete slot;
    slot = nullptr;
  }
  slot = new (std::nothrow) CFaceAnaDataqv;
  if (!slot || !slot->openFaceAnaDataStd()) return 0;
  // A list that was read may still have no current volume, hence the test before placing the
  // origin.
  if (CAnaDataqv* v = slot->getAnaData(-1)) v->setXYZoMm2Best();
  return 1;
}

int CAnaTempNativeData09File::openTemplate() { return openInto(templ, "Delete the existing template data?"); }

int CAnaTempNativeData09File::openNative() { return openInto(native, "Delete the existing native (individual) data?"); }

CFaceAnaTempNatvData::~CFaceAnaTempNatvData() {
  // The array stores untyped pointers; the cast is needed for the destructor of the pair, and thus
  // its lists, to run.
  for (INT_PTR i = 0; i < pairs.GetSize(); ++i) delete static_cast<CAnaTempNativeDataqv*>(pairs[i]);
  pairs.RemoveAll();
}

CAnaTempNativeDataqv* CFaceAnaTempNatvData::getAnaTempNativeData(int index) const {
  // The stored index is used as it is, without clamping: with one pair and a stored 5, -1 gives
  // null.
  if (index == -1) index = currentIndex;
  if (index < 0 || index >= pairs.GetSize()) return nullptr;
  return static_cast<CAnaTempNativeDataqv*>(pairs[index]);
}

CAnaTempNativeDataqv* CFaceAnaTempNatvData::checkInitAnaTempNativeData(int create) {
  if (pairs.GetSize() == 0) {
    if (!create) return nullptr;
    auto* pair = new (std::nothrow) CAnaTempNativeDataqv;
    if (!pair) {
      AfxMessageBox("Making Template-native data error!?", MB_OK);
      return nullptr;
    }
    pairs.Add(pair);
  }
  // The list is not empty here, so `last` is at least 0 and the clamped index is valid.
  const int last = static_cast<int>(pairs.GetSize()) - 1;
  if (currentIndex < 0) currentIndex = 0;
  if (currentIndex > last) currentIndex = last;
  return static_cast<CAnaTempNativeDataqv*>(pairs[currentIndex]);
}
