// CAnaTempNativeData to CAnaTempNativeDataqv: a template volume list, a native (individual)
// volume list and a third one held together for template-based common coordinates; and
// CFaceAnaTempNatvData to CFaceAnaTempNatvDataqv: the list of such pairs with a current one,
// which the program hands to the template and native viewer.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"

class CFaceAnaDataqv;

class CAnaTempNativeData {
 public:
  CAnaTempNativeData() = default;
  CAnaTempNativeData(const CAnaTempNativeData&) = delete;
  CAnaTempNativeData& operator=(const CAnaTempNativeData&) = delete;
  // Destroys the three lists: native, template, third.
  ~CAnaTempNativeData();

  // Destroys each list whose flag is non-zero (native, template, third) and nulls it; 1.
  int cleanData(int native, int templ, int third);

  CFaceAnaDataqv* templ = nullptr;   // owned; null until opened
  CFaceAnaDataqv* native = nullptr;  // owned
  CFaceAnaDataqv* third = nullptr;   // owned; never made here
  CString name;
};

class CAnaTempNativeData07Show2D : public CAnaTempNativeData {};
class CAnaTempNativeData07Show3D : public CAnaTempNativeData07Show2D {};

class CAnaTempNativeData09File : public CAnaTempNativeData07Show3D {
 public:
  // Asks before replacing a template that is there ("Delete the existing template data?"; No
  // keeps everything and gives 0), then lets the user choose a volume-list file into a new
  // list, whose current volume gets its best millimetre origin. 1 when a file was read; a
  // cancelled or failed choice gives 0 and leaves the new, empty list in place.
  int openTemplate();
  // The same for the native volume ("Delete the existing native (individual) data?").
  int openNative();

 private:
  static int openInto(CFaceAnaDataqv*& slot, const char* question);
};

class CAnaTempNativeDataqv : public CAnaTempNativeData09File {};

class CFaceAnaTempNatvData {
 public:
  CFaceAnaTempNatvData() = default;
  CFaceAnaTempNatvData(const CFaceAnaTempNatvData&) = delete;
  CFaceAnaTempNatvData& operator=(const CFaceAnaTempNatvData&) = delete;
  // Destroys the pairs.
  ~CFaceAnaTempNatvData();

  // The pair at index (-1: the current index); null for an empty list or an index outside it.
  CAnaTempNativeDataqv* getAnaTempNativeData(int index) const;
  // The current pair, the stored index clamped into the list first. An empty list gets a new
  // empty pair when create is non-zero ("Making Template-native data error!?" and null when it
  // cannot be made), else null.
  CAnaTempNativeDataqv* checkInitAnaTempNativeData(int create);

  CPtrArray pairs;  // of CAnaTempNativeDataqv*, owned
  int currentIndex = 0;
  CString name;
};

class CFaceAnaTempNatvData02Prcs : public CFaceAnaTempNatvData {};
class CFaceAnaTempNatvData08Show : public CFaceAnaTempNatvData02Prcs {};
class CFaceAnaTempNatvData09File : public CFaceAnaTempNatvData08Show {};
class CFaceAnaTempNatvDataqv : public CFaceAnaTempNatvData09File {};
