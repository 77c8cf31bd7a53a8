// CMtgIndividualRef ... CMtgIndividualRefqv: the individual-reference montage, each output
// channel with its own weighted reference (bipolar pairs, Laplacian neighbours), with its
// archive "MTGINDIVIDUALREF".
#pragma once

#include "analysis/montage/Montage.h"

#include "afx/Collections.h"

class CArchive;
class CMDTrialqv;
class CMtgUnit4IndividualRefqv;

class CMtgIndividualRef : public CMontageqv {
 public:
  CMtgIndividualRef();
  ~CMtgIndividualRef();

  // Deletes every unit; the number held.
  int cleanIndividualChnlRefAry();
  // The first unit whose list id is listId, which becomes the selected one; null when none.
  CMtgUnit4IndividualRefqv* findSelectChnl(int listId);
  // A bipolar unit: the channel minus one reference of weight 1; divisor 1.
  CMtgUnit4IndividualRefqv* addChnlRefPair(const CString& channel, int channelIndex, const CString& reference,
                                           int referenceIndex);
  // The same with both indices looked up in the channel table (-1 when missing).
  CMtgUnit4IndividualRefqv* addChnlRefPairS(const CString& channel, const CString& reference);
  // A Laplacian unit: four references of weight 1, divisor 4.
  CMtgUnit4IndividualRefqv* addChnlRef4(const CString& channel, int channelIndex, const CString& r1,
                                        const CString& r2, const CString& r3, const CString& r4, int i1, int i2,
                                        int i3, int i4);
  CMtgUnit4IndividualRefqv* addChnlRef4S(const CString& channel, const CString& r1, const CString& r2,
                                         const CString& r3, const CString& r4);
  // Deletes unit `index` (-1 the selected one, clamped); the new count, 0 for an empty list.
  int removeSelectChnl(int index);

  CPtrArray units;  // owned CMtgUnit4IndividualRefqv*, in output channel order
  int selectedUnit = 0;
};

class CMtgIndividualRef01Prcs : public CMtgIndividualRef {
 public:
  // Fills target with one channel per unit: the unit's channel minus its weighted references
  // over its divisor (when not 0). Channels resolve by name in the source; a reference that
  // does not resolve is left out. 1 on success; 0 when no reference of any unit resolves.
  int doIndividualRefX(CMDTrialqv* source, CMDTrialqv* target);
  // Inside the trial: each unit's channel is restored from its raw backup and its reference,
  // formed from the backups, subtracted; the units are recorded in the trial's montage layer.
  // 1 when done; 0 when no unit has a reference of two or more entries.
  int dIRsubstract(CMDTrialqv* trial);
  // Hands the units to the trial's montage layer and has the trial subtract them.
  int doIndividualRef(CMDTrialqv* trial);
  // The trial undoes its recorded references and forgets them; 1.
  int reverseCRadd(CMDTrialqv* trial);
};

class CMtgIndividualRef09File : public CMtgIndividualRef01Prcs {
 public:
  static constexpr int kVersion = 20160704;
  int serialize(CArchive& ar);

 private:
  int serialize20160704(CArchive& ar);
};

class CMtgIndividualRefqv : public CMtgIndividualRef09File {
 public:
  // Edits the selected unit in the channel operator dialog; 0 without units.
  int editMtgRefChnlAry();
};
