// The knowledge base record: owned item and diseases, the disease list's add and remove.
#include "OneWaveDisease.h"

#include "KbMeBase.h"
#include "analysis/ai_disease/Disease.h"

#include <new>

COneWaveDisease::~COneWaveDisease() {
  // The item first: its dialogs unregister from the diseases while these still exist.
  delete kbItem;
  kbItem = nullptr;
  for (INT_PTR i = 0; i < diseases.GetSize(); ++i) delete static_cast<CDiseaseqv*>(diseases[i]);
  diseases.RemoveAll();
}

CDiseaseqv* COneWaveDisease02Prcs::addDisease() {
  auto* d = new (std::nothrow) CDiseaseqv;
  if (!d) return nullptr;
  diseases.Add(d);
  curDisease = static_cast<INT32>(diseases.GetSize() - 1);
  return d;
}

int COneWaveDisease02Prcs::clampCurDisease() {
  const INT32 count = static_cast<INT32>(diseases.GetSize());
  if (curDisease >= count) curDisease = count - 1;
  if (curDisease < 0) curDisease = 0;
  return curDisease;
}

int COneWaveDisease02Prcs::deleteDisease(int index) {
  const INT32 count = static_cast<INT32>(diseases.GetSize());
  if (count == 0) return 0;
  if (index < 0) index = curDisease;
  if (index >= count) index = count - 1;
  if (index < 0) index = 0;
  diseases.RemoveAt(index);
  clampCurDisease();
  return static_cast<int>(diseases.GetSize());
}
