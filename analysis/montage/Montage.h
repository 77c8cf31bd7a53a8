// CMontage ... CMontageqv: what every EEG montage carries (its names, class, type, list row and
// the channel table against which channel names resolve), and the resolution of names.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"

#include <functional>
#include <vector>

class CArchive;
class CMDChannelqv;
class CMEGDataqv;

class CMontage {
 public:
  enum Class : int { commonRef = 0, individualRef = 1 };

  CMontage() = default;
  CMontage(const CMontage&) = delete;
  CMontage& operator=(const CMontage&) = delete;

  CString getMtgClassName() const;
  CString getMtgTypeName() const;

  CMEGDataqv* dataSet = nullptr;  // not owned
  CString name = CString("MontageCR Unknown");
  CString author = CString("Soravex");
  int mtgClass = commonRef;
  int mtgType = 5;
  int listId = 0;
  int chnlCount = 0;
  CMDChannelqv** chnlTable = nullptr;  // not owned: a trial's channel array
};

namespace mtg {
// One weighted channel of a reference.
struct RefTerm {
  const CMDChannelqv* channel;
  double weight;
};
}  // namespace mtg

class CMontage01Prcs : public CMontage {
 public:
  // Whether a channel's label names the electrode `name`: the label is the name (ignoring
  // case), or the name, or its twin among the renamed 10-20 pairs T3/T7, T4/T8, T5/P7, T6/P8,
  // A1/M1, A2/M2, stands as a whole part of the label's electrode: the label without a leading
  // modality word ("EEG", "POL", ...) and without the reference after a '-'. So "EEG Fp1-REF",
  // "EEG-Fp1", "Fp1-A1" and "Fp1." name Fp1, while "FC3" does not name C3 nor "Fp1-A1" A1.
  static bool labelNamesElectrode(const CString& label, const CString& name);
  // The first channel of the table whose label names `name` (as labelNamesElectrode decides);
  // -1 when none. A name never matches a longer one that contains it ("F3" is not "AF3").
  int findChnlID4NameS(const CString& name) const;
  static int findChnlID4Name(int count, CMDChannelqv* const* channels, const CString& name);
  // The channel a stored term or input denotes: its index when the channel there carries its
  // name (or the name is empty), else the channel found by name; -1 when there is none. A file
  // made on another cap thus never reads a channel by a stale index.
  int resolveChnl(int index, const CString& name) const;
  // resolveChnl, with the channel found written back into `index` (left as it was when none).
  int bindChnl(int& index, const CString& name) const {
    const int c = resolveChnl(index, name);
    if (c >= 0) index = c;
    return c;
  }
  void setChnlTable(int count, CMDChannelqv** channels) {
    chnlCount = channels ? count : 0;
    chnlTable = channels;
  }
  // Appends a term for every operator (CMtgChnlOperatorqv*) of ops whose channel resolves, and
  // widens length and backupLength to the longest samples and backups among them; the number
  // appended.
  int appendTerms(const CPtrArray& ops, std::vector<mtg::RefTerm>& terms, INT64& length, INT64& backupLength) const;
};

class CMontage09file : public CMontage01Prcs {};

class CMontageqv : public CMontage09file {
 public:
  // Asks for the montage's name and author; 1.
  int showDlgMtgDatabaseSetup();
};

namespace mtg {
// The frame of a montage file record: the tag and the version, then body. Loading a record of
// another tag or version is a message and 0; storing flushes after the body.
int serializeTagged(CArchive& ar, const char* tag, int version, const std::function<int(CArchive&)>& body);

// The rest of a loaded record after its class: a record whose class cls is not `expected` is
// damaged (a message and 0); then the slot count and, for each slot whose presence flag is
// set, readItem. 0 when an item fails.
int loadSlots(CArchive& ar, int cls, int expected, const std::function<bool(CArchive&)>& readItem);

// The first of the owned items (Item*) whose list id, idOf(item), is id; it becomes the
// selected one (its index in `selected`). Null when none.
template <class Item, class IdOf>
Item* findSelected(const CPtrArray& items, int& selected, int id, IdOf idOf) {
  for (INT_PTR i = 0; i < items.GetSize(); ++i) {
    auto* item = static_cast<Item*>(items.GetAt(i));
    if (item && idOf(*item) == id) {
      selected = static_cast<int>(i);
      return item;
    }
  }
  return nullptr;
}

// Adds every term's weighted samples into ref and, when backup is given, its weighted backup
// samples into *backup, in the terms' order; then divides both by divisor when it is not 0. The
// buffers are as long as the longest term's samples (backups).
void sumReference(const std::vector<RefTerm>& terms, double divisor, std::vector<double>& ref,
                  std::vector<double>* backup);

// Writes from's samples and backups minus the reference (as far as the reference reaches) into
// to, with from's channel description. 1 written or skipped (no target, no samples or backups
// on either side), 0 when the target cannot hold them.
int writeReferenced(const CMDChannelqv* from, CMDChannelqv* to, const std::vector<double>& ref,
                    const std::vector<double>& refBackup);
}  // namespace mtg
