// CFaceMontage ... CFaceMontageqv: the montage library's entry point. It owns the montage list,
// builds the standard montages for a trial, keeps the list in a montage file (.mtg) and applies
// a montage to a dataset as a new dataset of re-referenced trials.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"

class CArchive;
class CArrayMEDataSetqv;
class CDocument;
class CMDChannelqv;
class CMDTrialqv;
class CMEGDataqv;
class CMontageqv;
class CWnd;

class CFaceMontage {
 public:
  CFaceMontage() = default;
  CFaceMontage(const CFaceMontage&) = delete;
  CFaceMontage& operator=(const CFaceMontage&) = delete;
  ~CFaceMontage();

  // Deletes every montage; the number held. The current index stays.
  int cleanMtgDatabase();
  // Builds the ten standard montages for the current trial of the facade's dataset, in front of
  // the list; 1 when they were built.
  int initCommonRefStd();
  static int ID4Name(int count, CMDChannelqv* const* channels, const CString& name);

  int getMtgCount() const { return static_cast<int>(mtgList.GetSize()); }
  CMontageqv* getMtgAt(int index) const;

  CArrayMEDataSetqv* dataSetList = nullptr;  // not owned
  CMEGDataqv* dataSet = nullptr;             // not owned
  CMDTrialqv* trial = nullptr;               // not owned
  // The index of that trial: a trial loaded in place of another may reuse its address, so the
  // pointer alone cannot tell that the trial changed.
  int trialIndex = -1;
  CPtrArray mtgList;                         // owned CMtgCommonRefqv* or CMtgIndividualRefqv*
  int currentIndex = -1;
  int stdCount = 0;

 protected:
  // Each builds one standard montage from the channels and inserts it at the standard count;
  // 0 (and nothing inserted) when the channel array holds a null entry.
  int stdMtg01A1A2(int count, CMDChannelqv** channels);
  int stdMtg02Mastoid(int count, CMDChannelqv** channels);
  int stdMtg03ChestNeck(int count, CMDChannelqv** channels);
  int stdMtg04Cz(int count, CMDChannelqv** channels);
  int stdMtg05Nose(int count, CMDChannelqv** channels);
  int stdMtg06Average(int count, CMDChannelqv** channels);
  int stdMtg07IrAvrgWt(int count, CMDChannelqv** channels);
  int stdMtg08IrLongitudinal(int count, CMDChannelqv** channels);
  int stdMtg09IrTransverse(int count, CMDChannelqv** channels);
  int stdMtg10IrLaplacian(int count, CMDChannelqv** channels);

  // Deletes a montage whole, whichever class it is.
  static void deleteMontage(CMontageqv* montage);

 private:
  int stdTwoRef(int count, CMDChannelqv** channels, int position, const char* name, int type, const char* first,
                const char* second, const char* const texts[4]);
  // Builders 4 and 5: one reference channel found by its name.
  int stdOneRef(int count, CMDChannelqv** channels, int position, const char* name, int type, const char* search,
                const char* missing);
  int stdAverage(int count, CMDChannelqv** channels, int position, const char* name, int type, const char* text);
  int insertAt(int position, CMontageqv* montage);
};

class CFaceMontage01Prcs : public CFaceMontage {
 public:
  // The first montage with that list id, which becomes current; null when none.
  CMontageqv* findMtgDatabase4ListID(int listId);
  // -1 the current one; clamped into the list; null for an empty list.
  CMontageqv* getCurrentMtgDatabase(int index);
  // Deletes one montage (-1 the current one, clamped); the count before, 0 for an empty list.
  int removeMontage(int index);

  // Applies the montage to the current dataset of the list (or the facade's dataset): every
  // trial when allTrials is set, else the current one, into a new dataset bound to the
  // document and handed to addDatasets (which takes it over when it returns non-zero). Trial
  // files get names no earlier file holds, so nothing on disk is overwritten. Returns the
  // number of trials re-referenced; `status` tells the user what happened. A dataset in which
  // no trial could be re-referenced is not handed over.
  int applyMontage2NewData(CMontageqv* montage, int allTrials, CDocument* document,
                           int (*addDatasets)(CPtrArray*, CDocument*), CString& status);
};

class CFaceMontage09File : public CFaceMontage01Prcs {
 public:
  static constexpr int kVersion = 20160704;
  int serialize(CArchive& ar);
  // Writes the list through a temporary file renamed over the target: 1 when the whole file
  // was written; ".mtg" is appended when the path holds none.
  int saveFaceMontageData(const CString& path);
  // Reads a montage file into a new list that replaces this one only when the whole file was
  // read; the list is unchanged otherwise. 1 when read.
  int openFaceMontageData(const CString& path);
  // The same after asking for the file; 0 when cancelled.
  int saveFaceMontageDataStd();
  int openFaceMontageDataStd();

 private:
  int serialize20160704(CArchive& ar);
};

class CFaceMontageqv : public CFaceMontage09File {
 public:
  CFaceMontageqv() = default;
  ~CFaceMontageqv();
  // Offers the standard montages when the current dataset or trial of the list changed since
  // the last call, then shows the montage dialog (made on first use, kept for the facade's
  // life); 1 when shown.
  int doMontage(CArrayMEDataSetqv* datasets, CWnd* view, CDocument* (*getDocument)(),
                int (*addDatasets)(CPtrArray*, CDocument*));

  CWnd* view = nullptr;  // not owned
  CDocument* (*getDocumentCb)() = nullptr;
  int (*addDatasetsCb)(CPtrArray*, CDocument*) = nullptr;
  class CDlgMontageSetup* dialog = nullptr;  // owned
};
