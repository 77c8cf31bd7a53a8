// CStimParaqvPatternLink ... CStimParaqvPatternLinkqv and CStimFaceqvPatternLink ...
// CStimFaceqvPatternLinkqv: the item whose one stimulus step is a sequence of other items, each
// shown for its trial count with its intervals, on one absolute schedule; with its archives.
#pragma once

#include "afx/Collections.h"
#include "stimulus/items/stimulus_general/StimFace.h"
#include "stimulus/items/stimulus_general/StimFaceOf.h"
#include "stimulus/items/stimulus_general/StimPara.h"

class CDialog;

// One element of the sequence.
struct StimLinkSets {
  StimLinkSets() = default;
  ~StimLinkSets();  // deletes the facade
  StimLinkSets(const StimLinkSets&) = delete;
  StimLinkSets& operator=(const StimLinkSets&) = delete;

  int nReserved = 0;
  CStimFaceqv* pStimFace = nullptr;  // owned
  int nListItemId = 0;
};

// A new facade of the modality of `module` (1000 ... 5000), null for any other.
CStimFaceqv* newLinkStimFace4Module(int module);

class CStimParaqvPatternLink : public CStimParaqv {
  DECLARE_DYNAMIC(CStimParaqvPatternLink)

 public:
  CStimParaqvPatternLink();
  ~CStimParaqvPatternLink() override;  // deletes the records and their facades

  // Times 300 ms, 30 trials, list id 0, name "PatternLink", module 6000, no interval.
  int _reset() override;
  int _cleanAllData();  // deletes every record; the current index stays; 1
  // -1: the current element. Null for a record without facade or an index outside the list.
  CStimFaceqv* getLinkStimFace(int index);
  CStimFaceqv* getLinkStimFaceCurrent();
  int getLinkStimName4ID(int index, CString& name);  // "Not Found" without facade; 1
  int getTotalStimTime(float& total);
  int getTotalInterval(float& total);
  int getTotalLinkStimuli() const { return static_cast<int>(m_arrLinkSets.GetSize()); }
  int setCurrent4List(int listItemId);

  CPtrArray m_arrLinkSets;  // StimLinkSets*, owned
  int m_nCurrentLink = -1;

 protected:
  StimLinkSets* recordAt(int index) const;
};

class CStimParaqvPatternLink02Stim : public CStimParaqvPatternLink {
  DECLARE_DYNAMIC(CStimParaqvPatternLink02Stim)

 public:
  int stimPreparation(int n);
  int stimClean();
  int checkResponse(CResponsePackageqv* pkg) override;  // to the element running; 0
  // The whole sequence: one trigger at its onset, then every element for its trials, each
  // stimulus and interval counted from the planned end of the one before. t: the onset.
  int sendStim(DWORD& t) override;
  int sendInterval(DWORD& t) override;
};

class CStimParaqvPatternLink09File : public CStimParaqvPatternLink02Stim {
  DECLARE_DYNAMIC(CStimParaqvPatternLink09File)

 public:
  static constexpr const char* kTag = "STIMPARAPATTERN01";
  static constexpr int kVersion20090229 = 20090229;
  // Loading: 1, or 0 for a wrong tag or version, a damaged base block, an element count beyond
  // the data, a damaged element or an element of unknown kind (its data cannot be skipped);
  // the elements read before a failure stay.
  int serialize(CArchive& ar) override;
};

class CStimParaqvPatternLinkqv : public CStimParaqvPatternLink09File {
  DECLARE_DYNAMIC(CStimParaqvPatternLinkqv)

 public:
  // Takes ownership; a null record is ignored; the record becomes current. 1.
  int addStimParaqvPatternLinkqv(StimLinkSets* rec);
  // Deletes the record (-1: the current one); 0 for an index outside the list or a null record.
  int deleteSelectItem(int index);
  StimLinkSets* editStimParaqvPatternLinkqv4ID(int index);
  StimLinkSets* getChildStimParaqvPatternLinkqv(int index) const { return recordAt(index); }
  StimLinkSets* getStimParaqvPatternLinkqv4ID(int listItemId) const;
  int setVisualLangSettings(CDialog* dlg);
  int updateStimParam();
};

class CStimFaceqvPatternLink : public CStimFaceParaOf<CStimParaqvPatternLinkqv> {
  DECLARE_DYNAMIC(CStimFaceqvPatternLink)

 public:
  CStimParaqvPatternLinkqv* getStimParaPatternLink(int create) {
    return paraOrNew(create, "Initialize stimulation pattern link error");
  }
  CStimParaqvPatternLinkqv* getStimParaqvPatternLinkqv() const { return m_pPara; }
  // Sets both pointers; a previous object is not deleted. 1.
  int setStimParaqvPatternLinkqv(CStimParaqvPatternLinkqv* para) {
    attach(para);
    return 1;
  }
  int _cleanStimParaqvData() {
    dropPara();
    return 1;
  }
};

// Every run call goes to the parameters, which prepare and clean their elements.
class CStimFaceqvPatternLink02Stim : public CStimFaceRunOf<CStimFaceqvPatternLink, true> {
  DECLARE_DYNAMIC(CStimFaceqvPatternLink02Stim)
};

// New parameters replace the held ones once read whole; a record without any keeps them.
inline constexpr StimFaceArchive kPatternLinkFaceArchive{"STIMFACEPATTERN01", 20050818,
                                                 "CStimFaceqvPatternLink09File", false, false, nullptr};

class CStimFaceqvPatternLink09File : public CStimFaceFileOf<CStimFaceqvPatternLink02Stim, kPatternLinkFaceArchive> {
  DECLARE_DYNAMIC(CStimFaceqvPatternLink09File)
};

class CStimFaceqvPatternLinkqv : public CStimFaceqvPatternLink09File {
  DECLARE_DYNAMIC(CStimFaceqvPatternLinkqv)

 public:
  // The "Stimulation Pattern Link Settings" dialog; 1 on OK. The parameters stay either way.
  int getNewPatternLink();
  // The language settings to every visual and parallel element; 0 without parameters.
  int setVisualLangSettings(CDialog* dlg);
};
