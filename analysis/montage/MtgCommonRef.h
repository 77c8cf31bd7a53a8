// CMtgCommonRef ... CMtgCommonRefqv: the common-reference montage, one weighted reference over a
// divisor subtracted from every input channel, with its archive "MTGCOMMONREF".
#pragma once

#include "analysis/montage/Montage.h"

#include "afx/Collections.h"

class CArchive;
class CMDTrialqv;
class CMtgChnlIdNameqv;

class CMtgCommonRef : public CMontageqv {
 public:
  CMtgCommonRef();
  ~CMtgCommonRef();

  // Frees inputs and operators and sets the divisor to 1; the number of operators held.
  int cleanPaCmRfChnls();
  int cleanInput1Chnls();
  // The first input whose list id is listId, which becomes the selected one; null when none.
  CMtgChnlIdNameqv* findSelectChnl(int listId);
  // Rebuilds the reference text from the operators and the divisor; 1.
  int updateCommonRefName();
  // Appends an input channel or a reference operator (weight 1 unless given).
  CMtgChnlIdNameqv* addInputChnl(int index, const CString& chnlName);
  int addRefOperator(int index, const CString& chnlName, double weight = 1.0);

  CPtrArray inputChnls;  // owned CMtgChnlIdNameqv*
  int selectedInput = 0;
  CString refText = CString("CommonRef Unknown");
  CPtrArray refOperators;  // owned CMtgChnlOperatorqv*
  double divisor = 1.0;
  int trailingFlag = 0;
};

class CMtgCommonRef01Prcs : public CMtgCommonRef {
 public:
  // Fills target with one re-referenced channel per input channel of the source; the source
  // is not changed. Every operator, one or many, is weighted and the sum divided by the divisor
  // (when it is not 0); operators and inputs resolve by name in the source trial. 1 on success.
  int doCommonRefWx(CMDTrialqv* source, CMDTrialqv* target);
  // Subtracts the reference inside the trial (from the backups too with the B form) and records
  // what was done in the trial's montage layer (mode 0, or 1 with the backups); asks first
  // unless noAsk is set. 1 when done.
  int doCRsubstractW(CMDTrialqv* trial, int noAsk);
  int doCRsubstractWB(CMDTrialqv* trial, int noAsk);
  // Hands the montage to the trial's montage layer and has the trial subtract it.
  int doCommonRefW(CMDTrialqv* trial);
  // The trial adds its recorded reference back and forgets it; 1.
  int reverseCRadd(CMDTrialqv* trial);

 protected:
  struct Reference;
  // The reference over the trial's samples (and backups when asked); false when no operator
  // resolves or the trial holds no samples (or backups) to build it from.
  bool formReference(CMDTrialqv* trial, Reference& out, bool withBackup = true);
  int substractInPlace(CMDTrialqv* trial, int noAsk, bool withBackup);
};

class CMtgCommonRef09File : public CMtgCommonRef01Prcs {
 public:
  static constexpr int kVersion = 20160704;
  // 1 when stored or read; 0 for another tag (with a message) or another version.
  int serialize(CArchive& ar);

 private:
  int serialize20160704(CArchive& ar);
};

class CMtgCommonRefqv : public CMtgCommonRef09File {
 public:
  // Edits the reference operators in the channel operator dialog (the montage's own list);
  // on OK the divisor too. 1.
  int editMtgRefCm();
};
