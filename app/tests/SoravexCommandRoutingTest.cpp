// Every command of the program's menus, of its two toolbars and of the view's pop-up menu
// reaches a handler in the command routing of a document that holds a dataset, or is one that
// is left without a handler on purpose (and so shown disabled): a command the program leaves
// without action, or one whose library is not built yet. Every command also stands where the
// program shows it. Then the windows that the recently wired commands open.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "afx/ProfileSettings.h"
#include "afxui/ControlBar.h"
#include "afxui/DC.h"
#include "afxui/DocTemplate.h"
#include "afxui/FrameInput.h"
#include "afxui/Menu.h"
#include "afxui/StringTable.h"
#include "afxui/MouseInput.h"
#include "afxui/Ui.h"
#include "afxui/UserInput.h"
#include "analysis/epilepsy/MegEpiFace.h"
#include "analysis/montage/DlgMontageSetup.h"
#include "analysis/montage/FaceMontage.h"
#include "app/DlgMEGDataImporter.h"
#include "app/MainFrm.h"
#include "app/SoravexApp.h"
#include "app/SoravexDoc.h"
#include "app/SoravexView.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/dialogs/DlgEegChannelManager.h"
#include "dataset/dialogs/DlgMEGChannelManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/temp_native/DlgTempNatvRegist.h"
#include "display/temp_native/FaceAnaTempNativeShow2D.h"
#include "outside/seeg_ieeg_to_volume_source/DlgSeegIeeg2Vsi.h"
#include "render3d/meg_render_contour_map_3d_d3d/DlgContourMap3DWaveform.h"
#include "render3d/meg_render_contour_map_3d_d3d/Rend3DContourMapFace.h"
#include "outside/seeg_ieeg_to_volume_source/FaceSeegIeeg2VlmSrcImg.h"
#include "app/tests/ProgramFixture.h"
#include "testsupport/TestSupport.h"

namespace {

constexpr UINT kMontage = CSoravexViewqv::ID_EEG_MONTAGE;
constexpr UINT kEpilepsy = CSoravexViewqv::ID_EPILEPSY_REVIEW;

// Where the program shows each command: the main menu (no document open), the pop-ups of the
// document menu by title, the view's pop-up menu, and the main and display toolbars.
const std::vector<UINT> kMainMenu = {57600, 57601, 214, 57606, 57616, 57665, 59392, 59393, 57664};

const std::map<std::string, std::vector<UINT>> kDocumentMenu = {
    {"&File", {57600, 57601, 57603, 57604, 149,   214,   33001, 182,   159,   313,   33029, 33030,
               33025, 33014, 33031, 33027, 33028, 33114, 189,   33128, 33129, 33130, 33131, 311,
               215,   33015, 33016, 186,   187,   206,   57607, 57609, 57606, 57616, 57665}},
    {"&View", {59392, 59393, 103, 117, 118, 120, 157, 139, 178, 328, 378, 33075, 33076}},
    {"&Display", {138, 130, 135, 152, 33005, 32977, 33004, 291, 33006, 184, 185, 300, 358}},
    {"&Spectrum", {147,   330,   33049, 33051, 208,   217,   292, 293, 295, 296, 32979, 32980, 32981, 332,
                   333,   334,   335,   336,   337,   350,   32968, 349, 298, 352, 353,   351,   218,   33116,
                   33117, 33118, 33119, 33121, 196,   329}},
    {"Wa&veCxC", {270, 281, 322, 325, 327, 271, 345, 346, 33007, 33008, 33009, 321, 324, 326, 390, 391, 392,
                  32982, 32983, 32985}},
    {"S&pectralCxC", {272, 343, 344, 282, 315, 316, 317, 318, 319, 320, 323, 347, 348, 354, 355, 356, 387, 388,
                      389, 32961, 32962, 32963, 32986, 32987, 32988}},
    {"F&ilter", {283, 190, 299}},
    {"&Edit", {357, 200, 301, 310, 287, 32991, 161, 288, 286, 383, 382, 359, 381, 379, 380, kEpilepsy, 290,
               33039, 305, 304, 306, 307, 361, 360, 33048, 155, 33002, kMontage}},
    {"W&aveform", {160, 33023, 33024, 33017, 150, 175, 289, 302}},
    {"Group", {364, 32976, 32996, 32997, 32998, 33077, 367, 33120}},
    {"Vi&rtual", {274,   33056, 33111, 33010, 33081, 33084, 33088, 33092, 33096, 33100, 33104, 33108,
                  276,   33082, 33085, 33089, 33093, 33097, 33101, 33105, 33109, 33073, 33083, 33086,
                  33090, 33094, 33098, 33102, 33106, 33110, 338,   339,   340,   33012, 342,   341}},
    {"&Source", {195, 33055, 33054, 33053, 363, 368, 362, 210, 369, 365, 366, 331, 33022, 32966, 33061, 191}},
    {"&Network", {370, 371, 32967, 372, 340, 33012, 342}},
    {"&MSI", {284, 373, 375, 374, 308, 376, 377, 33112}},
    {"ICA", {33018, 33019, 33021, 33058, 33059, 33122, 33123, 33125}},
    {"&Tool", {193, 192, 32969, 32970, 32971, 32972, 32973, 312, 314, 33013, 33126, 194, 207}},
    {"AI", {33041, 33042, 33043, 33044, 33045, 33046, 33047, 33048, 380, 382, 379, 383}},
    {"Analysis", {33063, 33064, 33065, 33066, 33067, 33068, 33069, 33070, 33071, 33072}},
    {"&Help", {57664}},
};

const std::vector<UINT> kViewMenu = {138, 33034, 32992, 32993, 32994, 32995, 306, 33039, 305,
                                     304, 361,   360,   307,   192,   187,   33037, 33038, 188};
const std::vector<UINT> kMainTools = {57600, 57601, 57603, 157, 118, 120, 117, 190, 299, 152, 163, 284, 308, 33013};
const std::vector<UINT> kDisplayTools = {135, 155, 267, 266, 268, 269, 130, 156, 139, 178, 138, 161, 300};

// Commands that the program leaves without a handler: they have no action of their own.
struct Unhandled {
  UINT id;
  const char* why;
};
const Unhandled kWithoutAction[] = {
    {186, "Export Trial Binary: no handler"},
    {33129, "OPM OSTREN NI Data: no handler"},
    {33130, "Cardiomag36C: no handler"},
    {33131, "Genetesis MCG: no handler"},
    {366, "Spectral Multipolar Source Imaging: no handler"},
    {33122, "Synthetic Gradiometer Setting: no handler"},
    {33123, "Synthetic Data: no handler"},
    {33125, "RMS: no handler"},
    {33045, "AI Mark Diagnoses: no handler"},
    {33046, "Detect Spike-Wave with AI: no handler"},
    {33047, "Detect HFO (Ripple/Fast Ripple) with AI: no handler"},
};

// Commands that stand on no menu or toolbar the program loads (the spare menu "Temp", or no item
// at all) and are reached through their ids; each has its handler.
const UINT kReachedByIdOnly[] = {107, 127, 134, 144, 145, 146, 148, 151, 153, 162, 164, 171, 172, 176, 177,
                                 179, 180, 181, 197, 216, 273, 277, 278, 279, 280, 294, 297, 303, 33040, 33057};

// Commands whose Part gives them no action: each has its handler, so the item is on (or off) by
// its own rule, and choosing it changes nothing.
struct WithoutAction {
  UINT id;
  bool withoutData;    // enabled in a document without datasets
  bool withData;       // enabled with a MEG dataset (no spectra)
  bool withSpectrum;   // enabled once the trial holds active spectra
};
const WithoutAction kNoActionCommands[] = {
    {191, true, true, true},     // "Forward Simulation...": always
    {33126, true, true, true},   // "Launche Acq": always
    {33049, true, true, true},   // "Cuda CWT...": left enabled
    {33051, false, false, false},  // "Cuda Gabor...": never
    {194, false, true, true},    // "Finite Fit Time...": with a current dataset
    {207, false, false, true},   // "Finite Fit Spectrum....": with active spectra to draw
    {33054, false, true, true},  // "CUDA Source Imaging (GS)": with a current dataset
    {33053, false, false, false},  // "CUDA Source Imaging (PA)": never
};

// Commands whose library holds only the entry points' declarations so far; each gets its
// handler when its library is built, and leaves this list then.
struct Pending {
  const char* library;
  std::vector<UINT> ids;
};
const std::vector<Pending> kLibrariesNotBuilt = {};

// The command ids of a menu, its sub-menus included.
void collectMenu(const CMenu& menu, std::set<UINT>& ids) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    const UINT id = menu.GetMenuItemID(i);
    if (id == static_cast<UINT>(-1)) {
      if (CMenu* sub = menu.GetSubMenu(i)) collectMenu(*sub, ids);
    } else if (id != 0) {
      ids.insert(id);
    }
  }
}

std::set<UINT> menuCommands(UINT resource) {
  std::set<UINT> ids;
  CMenu menu;
  if (menu.LoadMenu(resource)) collectMenu(menu, ids);
  return ids;
}

// The commands of each pop-up of a menu bar, by title.
std::map<std::string, std::set<UINT>> popupCommands(UINT resource) {
  std::map<std::string, std::set<UINT>> popups;
  CMenu menu;
  if (!menu.LoadMenu(resource)) return popups;
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    CMenu* sub = menu.GetSubMenu(i);
    if (!sub) continue;
    CString title;
    menu.GetMenuString(static_cast<UINT>(i), title, MF_BYPOSITION);
    collectMenu(*sub, popups[std::string(title.toUtf8())]);
  }
  return popups;
}

std::set<UINT> toolBarCommands(UINT resource) {
  std::set<UINT> ids;
  if (const afxui::ToolBarTemplate* bar = afxui::findToolBarTemplate(resource))
    for (UINT id : bar->items)
      if (id) ids.insert(id);
  return ids;
}

// Every command the program shows, with where it stands.
std::map<UINT, std::string> shownCommands() {
  std::map<UINT, std::string> shown;
  for (UINT id : menuCommands(IDR_MAINFRAME)) shown[id] = "menu 108";
  for (const auto& [title, ids] : popupCommands(IDR_SORAVEXTYPE))
    for (UINT id : ids) shown[id] = "menu " + title;
  for (UINT id : menuCommands(115)) shown[id] = "pop-up menu 115";
  for (UINT id : toolBarCommands(IDR_MAINFRAME)) shown[id] = "toolbar 108";
  for (UINT id : toolBarCommands(IDR_DISPLAYBAR)) shown[id] = "toolbar 110";
  return shown;
}

// A dataset of two (or `trials`) trials of `channels` channels of the given type, 200 samples each.
CMEGDataqv* smallDataset(const std::vector<const char*>& names, int type, int trials = 2) {
  auto* data = new CMEGDataqv();
  const int channels = static_cast<int>(names.size());
  EXPECT_EQ(data->initMEGData(trials, channels, 200), 1);
  for (int t = 0; t < trials; ++t) {
    CMDTrialqv* trial = data->getMDTrial(t);
    for (int c = 0; c < channels; ++c) {
      CMDChannelqv* ch = trial->getChannel(c);
      ch->setChannelType(type);
      ch->setChannelName(CString(names[static_cast<size_t>(c)]), false);
      ch->_cleanTimeDataC(true);
      std::vector<double> samples(200);
      for (size_t i = 0; i < samples.size(); ++i) samples[i] = (c + 1) * static_cast<double>(i % 20) + t;
      EXPECT_EQ(ch->addData(200, samples.data()), 200);
      ch->backup2RawData();
    }
    EXPECT_EQ(data->checkInitChnlParam(trial), 1);
  }
  data->getMEGRecordInfoqv()->sampleRate = 1000.0;
  data->setSessionName(CString("routing"));
  return data;
}

CMEGDataqv* megDataset() { return smallDataset({"MLC11", "MLC12", "MRC11"}, 100); }
CMEGDataqv* eegDataset() { return smallDataset({"Fp1", "Fp2", "C3", "C4", "O1", "O2"}, 302); }

class CommandRoutingTest : public programtest::DocumentFixture {
 protected:
  CMEGDataqv* load(CMEGDataqv* data) {
    EXPECT_EQ(doc->addNewDataset(data), 1);
    CRect rect;
    activeView()->GetClientRect(&rect);
    doc->getShow2DFace()->autoFitView(rect, doc->getDatasetList(), true, true);
    // The mouse finds samples only on a drawn display.
    CBitmap shot;
    EXPECT_TRUE(afxui::renderWindow(activeView(), shot));
    return data;
  }
  // Asked as the framework asks before it greys an item for want of a handler.
  bool hasHandler(UINT id) {
    AFX_CMDHANDLERINFO info;
    return main().OnCmdMsg(id, CN_COMMAND, nullptr, &info) && info.pTarget;
  }
};

TEST_F(CommandRoutingTest, EveryCommandStandsWhereTheProgramShowsIt) {
  struct Place {
    std::string name;
    const std::vector<UINT>& expected;
    std::set<UINT> present;
  };
  std::vector<Place> places = {{"menu 108", kMainMenu, menuCommands(IDR_MAINFRAME)},
                               {"pop-up menu 115", kViewMenu, menuCommands(115)},
                               {"toolbar 108", kMainTools, toolBarCommands(IDR_MAINFRAME)},
                               {"toolbar 110", kDisplayTools, toolBarCommands(IDR_DISPLAYBAR)}};
  const auto popups = popupCommands(IDR_SORAVEXTYPE);
  for (const auto& [title, ids] : kDocumentMenu) {
    const auto found = popups.find(title);
    places.push_back({"menu " + title, ids, found == popups.end() ? std::set<UINT>{} : found->second});
  }
  for (const Place& p : places)
    for (UINT id : p.expected) EXPECT_TRUE(p.present.count(id)) << id << " is missing from " << p.name;
  EXPECT_EQ(popups.size(), kDocumentMenu.size()) << "the document menu's pop-ups";
}

TEST_F(CommandRoutingTest, EveryShownCommandHasAHandlerOrIsListedWhyNot) {
  load(megDataset());
  std::map<UINT, std::string> listed;
  for (const Unhandled& u : kWithoutAction) EXPECT_TRUE(listed.emplace(u.id, u.why).second) << u.id << " listed twice";
  for (const Pending& p : kLibrariesNotBuilt)
    for (UINT id : p.ids) EXPECT_TRUE(listed.emplace(id, p.library).second) << id << " listed twice";

  const std::map<UINT, std::string> shown = shownCommands();
  for (const auto& [id, where] : shown) {
    const bool handled = hasHandler(id);
    const auto reason = listed.find(id);
    if (reason == listed.end())
      EXPECT_TRUE(handled) << id << " (" << where << ") has no handler and is not listed";
    else
      EXPECT_FALSE(handled) << id << " (" << where << ") now has a handler: take it off the list (" << reason->second
                            << ")";
  }
  for (const auto& [id, why] : listed) EXPECT_TRUE(shown.count(id)) << id << " is listed but shown nowhere (" << why << ")";
}

TEST_F(CommandRoutingTest, CommandsReachedOnlyByTheirIdsHaveHandlers) {
  load(megDataset());
  const std::map<UINT, std::string> shown = shownCommands();
  for (UINT id : kReachedByIdOnly) {
    EXPECT_TRUE(hasHandler(id)) << id;
    EXPECT_FALSE(shown.count(id)) << id << " is shown: it belongs to the lists above";
  }
}

TEST_F(CommandRoutingTest, CommandsWithoutHandlerAreShownDisabled) {
  load(megDataset());
  std::set<UINT> listed;
  for (const Unhandled& u : kWithoutAction) listed.insert(u.id);
  for (const Pending& p : kLibrariesNotBuilt) listed.insert(p.ids.begin(), p.ids.end());
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDR_SORAVEXTYPE));
  int seen = 0;
  for (int popup = 0; popup < menu.GetMenuItemCount(); ++popup)
    for (const auto& e : afxui::input::openMenu(main(), popup))
      if (listed.count(e.id)) {
        ++seen;
        EXPECT_FALSE(e.enabled) << e.id;
      }
  EXPECT_GT(seen, 0);
  for (UINT id : listed) EXPECT_FALSE(afxui::input::chooseMenuCommand(main(), id)) << id;
}

TEST_F(CommandRoutingTest, CommandsWithoutActionFollowTheirOwnEnableRules) {
  // The state the item shows when the user opens its pop-up (or sub-menu) of the document menu.
  const std::function<bool(const std::vector<int>&, UINT, bool&)> find = [&](const std::vector<int>& path, UINT id,
                                                                             bool& enabled) {
    const auto entries = afxui::input::openMenuPath(main(), path);
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].id == id) {
        enabled = entries[i].enabled;
        return true;
      }
      if (entries[i].id == 0 && !entries[i].separator) {
        std::vector<int> deeper = path;
        deeper.push_back(static_cast<int>(i));
        if (find(deeper, id, enabled)) return true;
      }
    }
    return false;
  };
  const auto menuState = [&](UINT id) {
    CMenu menu;
    EXPECT_TRUE(menu.LoadMenu(IDR_SORAVEXTYPE));
    bool enabled = false;
    for (int popup = 0; popup < menu.GetMenuItemCount(); ++popup)
      if (find({popup}, id, enabled)) return enabled;
    ADD_FAILURE() << id << " is on no pop-up of the document menu";
    return false;
  };
  for (const WithoutAction& c : kNoActionCommands) {
    EXPECT_TRUE(hasHandler(c.id)) << c.id;
    EXPECT_EQ(menuState(c.id), c.withoutData) << c.id << " without data";
  }
  load(megDataset());
  for (const WithoutAction& c : kNoActionCommands) EXPECT_EQ(menuState(c.id), c.withData) << c.id << " with data";
  CMEGDataqv* spectra = load(programtest::spectrumDataset(3, {0}));
  ASSERT_TRUE(spectra->hasSpectmData2Draw(0, 0));
  for (const WithoutAction& c : kNoActionCommands)
    EXPECT_EQ(menuState(c.id), c.withSpectrum) << c.id << " with spectra";
  // Choosing the enabled ones asks nothing and leaves the document as it was.
  boxes.clear();
  const int mode = doc->m_nWorkMode;
  for (const WithoutAction& c : kNoActionCommands)
    if (c.withSpectrum) EXPECT_TRUE(afxui::input::chooseMenuCommand(main(), c.id)) << c.id;
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(doc->m_nWorkMode, mode);
  EXPECT_EQ(doc->getDatasetList()->getTotalDataset(), 2);
  EXPECT_EQ(doc->getCurrentData(), spectra);
}

TEST_F(CommandRoutingTest, ChannelManagersOpenOnTheCurrentDataset) {
  CMEGDataqv* data = load(megDataset());
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 155));
  ASSERT_TRUE(data->m_pDlgMEGChannelManager);
  EXPECT_TRUE(data->m_pDlgMEGChannelManager->IsWindowVisible());
  EXPECT_EQ(data->m_pDlgMEGChannelManager->m_pMEGData, data);
  // A channel chosen in the manager becomes the display's current channel.
  EXPECT_EQ(data->m_pDlgMEGChannelManager->m_pfnChannelSelected, doc->m_cbSetCurrentChannels);
  ASSERT_TRUE(afxui::input::clickToolBarButton(main().m_wndDisplayBar, 155));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 33002));
  ASSERT_TRUE(data->m_pDlgEegChannelManager);
  EXPECT_TRUE(data->m_pDlgEegChannelManager->IsWindowVisible());
}

TEST_F(CommandRoutingTest, TheChannelManagersOpenWithTheirMenuBarsAndTheirCommandsRun) {
  CMEGDataqv* data = load(megDataset());
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 155));
  CDlgMEGChannelManager* meg = data->m_pDlgMEGChannelManager;
  ASSERT_TRUE(meg && meg->IsWindowVisible());
  ASSERT_NE(meg->GetMenu(), nullptr);
  EXPECT_EQ(afxui::input::openMenu(*meg, 0).size(), 1u);
  EXPECT_EQ(afxui::input::openMenu(*meg, 1).size(), 3u);
  ASSERT_EQ(testsupport::rowsOf(*meg, CDlgMEGChannelManager::IDC_SENSOR_LIST), 3);
  // "Good" of the bar refills the list from the dataset: a channel hidden meanwhile goes.
  data->setShowChnl4Alltrials(2, 0);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(*meg, CDlgMEGChannelManager::IDM_GOOD));
  EXPECT_EQ(testsupport::rowsOf(*meg, CDlgMEGChannelManager::IDC_SENSOR_LIST), 2);
  // A channel chosen in the list becomes the display's current channel.
  testsupport::clickListRow(*meg, CDlgMEGChannelManager::IDC_SENSOR_LIST, 1);
  EXPECT_EQ(doc->getShow2DFace()->getMegDrawqv()->currentShownChannel, 1);

  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 33002));
  CDlgEegChannelManager* eeg = data->m_pDlgEegChannelManager;
  ASSERT_TRUE(eeg && eeg->IsWindowVisible());
  ASSERT_NE(eeg->GetMenu(), nullptr);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(*eeg, CDlgEegChannelManager::IDM_DYNAMIC_UPDATE));
  EXPECT_EQ(eeg->m_nDynamicUpdate, 0);
}

TEST_F(CommandRoutingTest, MeasuringAppendsEachSelectionAndTheChannelValuesToTheResults) {
  load(megDataset());
  CSoravexViewqv* view = activeView();
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 290));
  EXPECT_EQ(doc->m_nWorkMode, 11);
  CDlgMEGMeasureResults* results = CDlgMEGMeasureResults::instance();
  ASSERT_TRUE(results && results->IsWindowVisible());
  results->m_strResults.Empty();
  // A drag over the waveforms in measuring mode records the selection.
  CRect client;
  view->GetClientRect(&client);
  const CPoint from(client.Width() / 3, client.Height() / 2), to(client.Width() / 2, client.Height() / 2);
  ASSERT_TRUE(afxui::input::mouseDown(*view, from));
  ASSERT_TRUE(afxui::input::mouseMove(*view, to));
  ASSERT_TRUE(afxui::input::mouseUp(*view, to));
  const CString measured = results->m_strResults;
  INT64 begin = 0, end = 0;
  doc->getCurrentData()->getSelect(begin, end);
  EXPECT_LT(begin, end);
  CString first;
  first.Format(u" routing      0      %I64d      ", begin);
  EXPECT_EQ(measured.Find(first), 0) << measured.toUtf8();
  EXPECT_EQ(measured.Right(1), CString(u"\n"));
  // The one-channel values are appended after it, shown in the window.
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 33039));
  EXPECT_GT(results->m_strResults.GetLength(), measured.GetLength());
  EXPECT_EQ(results->m_strResults.Left(measured.GetLength()), measured);
  EXPECT_GE(testsupport::textOf(*results, 253).Find(u"Mean+2SD"), 0);
  results->ShowWindow(SW_HIDE);
}

TEST_F(CommandRoutingTest, TheMontageSetupHandsTheMontagedDatasetToANewDocument) {
  load(eegDataset());
  files.choose(tmp.file("montaged.meg"));
  boxes.answer(IDYES);  // the standard montages for this trial
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), kMontage));
  CFaceMontageqv* montage = doc->getMontageFace();
  ASSERT_TRUE(montage && montage->dialog);
  EXPECT_TRUE(montage->dialog->IsWindowVisible());
  EXPECT_EQ(montage->dialog->dataSetList, doc->getDatasetList());
  ASSERT_GT(montage->getMtgCount(), 0);
  testsupport::clickListRow(*montage->dialog, CDlgMontageSetup::IDC_MONTAGES, 5);  // the average reference
  const int before = documentCount();
  testsupport::clickButton(*montage->dialog, CDlgMontageSetup::IDC_APPLY_MONTAGE);
  afxui::processEvents();
  ASSERT_EQ(documentCount(), before + 1);
  CSoravexDocqv* made = activeDoc();
  ASSERT_TRUE(made && made != doc);
  ASSERT_TRUE(made->getCurrentData());
  ASSERT_EQ(made->getCurrentData()->getTotalTrial(), 1);
  CMDTrialqv* trial = made->getCurrentData()->getTrialqv(0);
  ASSERT_TRUE(trial);
  EXPECT_EQ(trial->getTotalChannel(), 6);
  EXPECT_EQ(made->getCurrentData()->getTotalChnl_Visible(true), 6);
}

TEST_F(CommandRoutingTest, TheEpilepsyReviewWindowOpensOnceAndShowsAgain) {
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), kEpilepsy));
  CMegEpiFaceqv* review = doc->getMegEpiFace();
  ASSERT_TRUE(review && review->getFrame());
  CMegEpiMainFrame* frame = review->getFrame();
  EXPECT_TRUE(frame->IsWindowVisible());
  frame->ShowWindow(SW_HIDE);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), kEpilepsy));
  EXPECT_EQ(review->getFrame(), frame);
  EXPECT_TRUE(frame->IsWindowVisible());
}

TEST_F(CommandRoutingTest, TemplateCommonCoordinatesOpensTheViewerOnTheDocumentsPairs) {
  // Enabled without any dataset; the pairs and the viewer are made on first use and kept.
  EXPECT_EQ(doc->getTempNativeData(), nullptr);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 33112));
  CFaceAnaTempNatvDataqv* pairs = doc->getTempNativeData();
  CFaceAnaTempNativeShow2Dqv* show = doc->getTempNativeShow();
  ASSERT_TRUE(pairs && show && show->dialog);
  CDlgTempNatvRegistqv* viewer = show->dialog;
  EXPECT_TRUE(viewer->IsWindowVisible());
  CString caption;
  viewer->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Template and Native Images"));
  EXPECT_EQ(viewer->pairs, pairs);
  viewer->ShowWindow(SW_HIDE);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 33112));
  EXPECT_EQ(doc->getTempNativeData(), pairs);
  EXPECT_EQ(show->dialog, viewer);
  EXPECT_TRUE(viewer->IsWindowVisible());
}

// "SEEG iEEG to Source Imaging" is on with a dataset and opens the document's SEEG/iEEG source
// image window on its datasets, made once.
TEST_F(CommandRoutingTest, SeegIeegToSourceImagingOpensItsWindowOnTheDatasets) {
  EXPECT_FALSE(afxui::input::chooseMenuCommand(main(), 33022)) << "off without a dataset";
  EXPECT_EQ(doc->getSeegIeeg2VsiFace(false), nullptr);
  load(megDataset());
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 33022));
  CFaceSeegIeeg2VlmSrcImgqv* face = doc->getSeegIeeg2VsiFace(false);
  ASSERT_TRUE(face && face->getDialog());
  CDlgSeegIeeg2Vsi* window = face->getDialog();
  EXPECT_TRUE(window->IsWindowVisible());
  CString caption;
  window->GetWindowText(caption);
  EXPECT_EQ(caption, CString("SEEG iEEG to Volumetric Source Imaging"));
  EXPECT_EQ(testsupport::textOf(*window, CDlgSeegIeeg2Vsi::IDC_INFO),
            CString("Sites (SEEG contacts and iEEG electrodes) with data: 0"));
  window->ShowWindow(SW_HIDE);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 33022));
  EXPECT_EQ(face->getDialog(), window);
  EXPECT_TRUE(window->IsWindowVisible());
}

// The main toolbar's magnetic contour map opens the 3D MEG contour map of the current dataset,
// once; with no dataset the button is on and does nothing.
TEST_F(CommandRoutingTest, TheMagneticMapButtonOpensThe3DMegContourMap) {
  ASSERT_TRUE(afxui::input::clickToolBarButton(main().m_wndToolBar, 163));
  EXPECT_EQ(doc->m_pContourMap3D, nullptr);
  load(megDataset());
  ASSERT_TRUE(afxui::input::clickToolBarButton(main().m_wndToolBar, 163));
  CRend3DContourMapFaceqv* face = doc->getContourMap3DFace();
  ASSERT_TRUE(face && face->megDialog());
  CDlgMegContourMap3DWaveform* map = face->megDialog();
  EXPECT_TRUE(map->IsWindowVisible());
  map->ShowWindow(SW_HIDE);
  ASSERT_TRUE(afxui::input::clickToolBarButton(main().m_wndToolBar, 163));
  EXPECT_EQ(face->megDialog(), map);
  EXPECT_TRUE(map->IsWindowVisible());
  map->ShowWindow(SW_HIDE);
}

// The status bar and the tool tips of the spectrum and coherence commands read their strings.
TEST(CommandPromptTest, SpectrumAndCoherenceCommandsHaveTheirPromptAndTip) {
  const struct {
    UINT id;
    const char* prompt;
    const char* tip;
  } cases[] = {
      {145, "Show the spectrogram window", "Show spectrogram "},
      {151, "Accumulate time-frequency data from all trial into one average trial ",
       "Accumulate Block Time-Frequency Data ..."},
      {197, "Short-time (term) Fourier Analysis", "STFT (or SWFT)"},
      {333, "Show Spectrum for Single channel in 3D ", "3D Single Channel Spectrum "},
      {349, "Show dialog for select class  operator such as active-control substraction", "Select Class Operator"},
      {32968, "Oscillation components processing", " Oscillation Processing"},
      {282, "Show manager of  cross-channel spectral coherence", ""},
      {344, "Setup parameters to compute spectral coherence with Gabor", "Compute Spectral Coherence with Gabor"},
      {329, "Process multi-trial spectral data", "Process multi-trial spectral data"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(afxui::promptOf(c.id), CString(c.prompt)) << c.id;
    EXPECT_EQ(afxui::tooltipOf(c.id), CString(c.tip)) << c.id;
  }
}

// The time-frequency accumulations are on with more than one trial; the continuous one says
// when there is only one, the block one refreshes the display toolbar; the short-time Fourier
// transform is on and does nothing.
TEST_F(CommandRoutingTest, TimeFrequencyAccumulationsNeedMoreThanOneTrial) {
  EXPECT_FALSE(enabled(151));
  EXPECT_FALSE(enabled(176));
  CMEGDataqv* two = load(megDataset());
  EXPECT_TRUE(enabled(151));
  EXPECT_TRUE(enabled(176));
  EXPECT_TRUE(enabled(197));
  boxes.clear();
  for (UINT id : {197u, 176u, 151u}) EXPECT_TRUE(main().OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
  EXPECT_EQ(boxes.count(), 0u);
  // With one trial in the current dataset, the continuous accumulation says so.
  load(smallDataset({"MLC11", "MLC12"}, 100, 1));
  ASSERT_NE(doc->getCurrentData(), two);
  EXPECT_FALSE(enabled(176));
  EXPECT_FALSE(enabled(151)) << "both are on by the current dataset";
  // Chosen through its id, as the spare menu's items are.
  EXPECT_TRUE(doc->OnCmdMsg(176, CN_COMMAND, nullptr, nullptr));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.texts().front(), CString("Only one trial available!"));
}

// "Import MEG", reached through its id, asks for a recording and reads it in the background:
// Cancel starts nothing; a file that is no recording is read, fails and leaves no document.
TEST_F(CommandRoutingTest, ImportMegReadsTheChosenRecordingInTheBackground) {
  const int before = documentCount();
  files.cancel();
  ASSERT_TRUE(main().OnCmdMsg(127, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(files.requests().size(), 1u);
  EXPECT_FALSE(main().isImporting());
  const CString broken = tmp.file("broken.meg4");
  const std::string text = "not a recording";
  testsupport::writeFileBytes(tmp.path() + "/broken.meg4", std::vector<unsigned char>(text.begin(), text.end()));
  files.choose(broken);
  ASSERT_TRUE(main().OnCmdMsg(127, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(files.requests().size(), 2u);
  main().waitForImport();
  afxui::processEvents();
  EXPECT_EQ(documentCount(), before);
}

}  // namespace
