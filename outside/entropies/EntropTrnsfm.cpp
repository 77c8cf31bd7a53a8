// The entropy method selector and its names.
#include "outside/entropies/EntropTrnsfm.h"

CEntropTrnsfm::CEntropTrnsfm() : name(methodName(approximate)) {}

CString CEntropTrnsfm::methodName(int method) {
  switch (method) {
    case approximate:
      return CString("Appr Entropy");
    case sample1:
      return CString("Sample Entropy 1");
    case sample2:
      return CString("Sample Entropy 2");
    default:
      return CString();
  }
}

int CEntropTrnsfm::setMethod(int method) {
  // The range check relies on approximate and sample2 being the lowest and highest enumerators, so
  // a method added after sample2 needs this bound moved and its own case in methodName.
  if (method < approximate || method > sample2) return 0;
  this->method = method;
  name = methodName(method);
  return 1;
}
