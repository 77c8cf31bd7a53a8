// The acquisition dialogs' configuration record ("GUIDCONFIGDATA", also the content of a
// ".gci" guide file) and their settings file "DigitDataPhQv.ini" (save count, then the record),
// kept in the user's configuration folder and saved through a temporary file.
#pragma once

#include "afx/String.h"

class CArchive;
class CDigitDataqv;

class CPhAcqConfig {
 public:
  static constexpr int kVersion = 20060609;

  // Stores or loads the record; loading a foreign tag or version shows "Wrong file format!"
  // and returns 0 with nothing changed. The dataset's transform goes with it when attached.
  int serialize(CArchive& ar, CDigitDataqv* ds);

  static constexpr const char* kGuideFilter = "Guide Files(*.gci)|*.gci|All Files(*.*)|*.*||";

  // A ".gci" file: 1 written / read; 0 after "File could not be opened " or a bad record.
  int saveConfig(const CString& path, CDigitDataqv* ds);
  int openConfig(const CString& path, CDigitDataqv* ds);
  // The same through a file dialog: a name without ".gci" gets it; 0 when cancelled.
  int saveConfigAs(CDigitDataqv* ds);
  int openConfigAsk(CDigitDataqv* ds);
  // To the guide file in use, or through the dialog when there is none yet.
  int saveConfigOrAsk(CDigitDataqv* ds);

  // The settings file: reading ends quietly on any error (a first start has none); writing
  // stores one more than the held count, and a failure is shown.
  int readSettings(CDigitDataqv* ds);
  int writeSettings(CDigitDataqv* ds);

  // "<configuration folder>/Soravex/DigitDataPhQv.ini"; tests point the folder elsewhere.
  static CString settingsPath();
  static void setSettingsFolder(const CString& folder);

  CString m_strConfigPath;
  int m_nSaveCount = 0;

 private:
  // Loads into temporaries first so that a damaged record changes nothing.
  int load(CArchive& ar, CDigitDataqv* ds, bool quiet);
};
