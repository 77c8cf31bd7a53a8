// Start-up, the document template and its resources, File > Open and the open dispatcher.
#include "app/SoravexApp.h"

#include "afx/FileFind.h"
#include "afx/MessageBox.h"
#include "afxui/Accelerator.h"
#include "afxui/BitmapResource.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "afxui/DocTemplate.h"
#include "afxui/CmdUI.h"
#include "afxui/Menu.h"
#include "afxui/StringTable.h"
#include "afxui/Ui.h"
#include "analysis/ai_disease_manager/ManageOneWaveDisease.h"
#include "app/AboutDlg.h"
#include "app/DlgAuthorName.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"
#include "app/SoravexView.h"
#include "app/WorkingFolder.h"
#include "d3d11gl/DXGI.h"
#include "d3d11gl/QtContextProvider.h"
#include "render3d/gl/GL4d.h"
#include "ui/screen_splash/ScrnFlash.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <deque>
#include <string>
#include <vector>
#include <thread>

namespace {

// Command numbers for the menu rows, the string table and the message map further down. This
// application object handles ID_MAKE_DATASET_FOLDER and ID_FILE_FTP itself; the others serve here
// as menu or string entries and are acted on by other command targets. Many menu rows give their
// number directly, so before a new value is added, search the tables for the number as well as for
// a name.
enum : UINT {
  ID_IMPORT_MEG_PRO = 214,
  ID_SHOW_SETTINGS = 103,
  ID_ADD_DATASET = 149,
  ID_MAKE_DATASET_FOLDER = 33001,
  ID_FILE_FTP = 182,
  // The montage setup and the epilepsy review window, which no other command opens.
  ID_EEG_MONTAGE = CSoravexViewqv::ID_EEG_MONTAGE,
  // Taken from the view's own constant rather than written as a number again, so the menu row and
  // the view's command cannot drift apart.
  ID_EPILEPSY_REVIEW = CSoravexViewqv::ID_EPILEPSY_REVIEW,
};

// An entry with number 0, no text and no children. A submenu also has number 0, but it carries a
// text and a list of children, so the text and the children tell the two apart. The menu tables
// below copy this object while the program's static objects are built, in the order they stand in
// the file, so it has to stay above them.
const afxui::MenuItem separator{0, "", {}};

// The keys the menus name: Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+P; without a document window only
// New and Open.
const afxui::AcceleratorTableRegistration registerMainKeys(
    {.id = IDR_MAINFRAME,
     .entries = {{FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW}, {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN}}});
// New and Open are repeated so that this table is complete by itself; Save and Print act on a
// document and therefore appear only here. The "\tCtrl+S" in a menu row is just text shown at the
// right edge of the item. The key itself works through this table, so a changed shortcut has to be
// changed in both places.
const afxui::AcceleratorTableRegistration registerDocumentKeys(
    {.id = IDR_SORAVEXTYPE,
     .entries = {{FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
                 {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
                 {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
                 {FVIRTKEY | FCONTROL, 'P', ID_FILE_PRINT}}});

// The short menu bar, registered under the same number that LoadFrame is given in InitInstance. In
// the texts, "&" marks the letter to press with Alt and the part after "\t" is the key hint.
// "Recent File" is a placeholder: by MFC convention the recent-file list takes the place of the
// item numbered ID_FILE_MRU_FILE1, so that row must keep its number although its text is normally
// not seen.
const afxui::MenuTemplateRegistration registerMainMenu({
    .id = IDR_MAINFRAME,
    .items = {{0, "&File", {{ID_FILE_NEW, "&New\tCtrl+N", {}},
                            {ID_FILE_OPEN, "&Open...\tCtrl+O", {}},
                            {ID_IMPORT_MEG_PRO, "Import MEG Data Pro...", {}},
                            {ID_MAKE_DATASET_FOLDER, "Make a Folder for New Dataset", {}},
                            {ID_FILE_FTP, "FTP...", {}},
                            separator,
                            {ID_FILE_PRINT_SETUP, "P&rint Setup...", {}},
                            separator,
                            {ID_FILE_MRU_FILE1, "Recent File", {}},
                            separator,
                            {ID_APP_EXIT, "E&xit", {}}}},
              {0, "&View", {{ID_VIEW_TOOLBAR, "&Toolbar", {}},
                            {ID_VIEW_STATUS_BAR, "&Status Bar", {}},
                            {ID_SHOW_SETTINGS, "Show Settings", {}}}},
              {0, "&Help", {{ID_APP_ABOUT, "&About Soravex...", {}}}}},
});

// The "Virtual" menu: the makers, the group managers, one submenu a wave group (its manager,
// its show and its analysis item), the spectra and the source coherence.
std::vector<afxui::MenuItem> virtualMenu() {
  // Three parallel tables, one column a wave group, read at k - 1. The numbers follow no formula:
  // group 1 has 33010, 276 and 33073, group 2 has 33081, 33082 and 33083, group 4 has 33088, 33089
  // and 33090. A further group needs an entry in each table and a higher bound in the loop below;
  // a bound raised alone would read past the arrays.
  static const UINT managers[9] = {33010, 33081, 33084, 33088, 33092, 33096, 33100, 33104, 33108};
  static const UINT shows[9] = {276, 33082, 33085, 33089, 33093, 33097, 33101, 33105, 33109};
  static const UINT analyses[9] = {33073, 33083, 33086, 33090, 33094, 33098, 33102, 33106, 33110};
  // The fixed head of the menu. The nine submenus are appended behind its last separator, and the
  // spectrum and coherence items follow them after the loop, so the order of these steps is the
  // order on the screen.
  std::vector<afxui::MenuItem> items = {{274, "Compute  Virtual (Source) Wave Std...", {}},
                                        {33056, "Compute Virtual (Source) Wave Prof", {}},
                                        separator,
                                        {33111, "Virtual Wave Group Managers", {}},
                                        separator};
  // The items keep pointers to their texts, which live as long as the program.
  static std::deque<std::string> texts;
  // Stores a composed text and returns a pointer to it. The container must be one that leaves its
  // elements in place when it grows: a deque does so on emplace_back, whereas a vector would move
  // its strings and leave the earlier pointers dangling. One run of the loop adds 36 texts, four
  // for each of nine groups, and a second call of virtualMenu would add 36 more.
  auto text = [](std::string t) { return texts.emplace_back(std::move(t)).c_str(); };
  // k is the group's number as the user reads it, from 1 to 9, which is why the tables are indexed
  // with k - 1.
  for (int k = 1; k <= 9; ++k) {
    const std::string n = std::to_string(k);
    // The wording depends on the group: k = 1 gives "Virtual (Source)  Wave Manager 1", k = 3
    // gives "Virtual (Source) Wave Manage 3" and k = 4 gives "Virtual (Source) Wave Manager 4".
    // Commands are found by number, so these texts are for display only.
    const std::string manager = k == 1   ? "Virtual (Source)  Wave Manager 1"
                                : k <= 3 ? "Virtual (Source) Wave Manage " + n
                                         : "Virtual (Source) Wave Manager " + n;
    const std::string show = k == 1 ? "Show Virtual (Source) Wave 1..." : "Virtual (Source) Wave Show " + n;
    // The submenu itself has number 0 because it only opens; its three children carry the
    // commands. For k = 2 this adds "Virtual Sensor Wave Group 2" with 33081 for the manager,
    // 33082 for the show and 33083 for the analysis. The local strings end with this pass of the
    // loop, so each one goes through text() first and the item never points into a local.
    items.push_back({0, text("Virtual Sensor Wave Group " + n),
                     {{managers[k - 1], text(manager), {}}, {shows[k - 1], text(show), {}},
                      {analyses[k - 1], text("Virtual Wave Analysis " + n), {}}}});
  }
  // The literal texts here need no call of text(), since string literals last as long as the
  // program. The leading separator divides these items from the ninth wave group.
  items.insert(items.end(), {separator,
                             {338, "Compute Virtual (Source) Spectrum...", {}},
                             {339, "Show Virtual (Source) Spectrum...", {}},
                             separator,
                             {340, "Compute Virtual (Source) Wave Coherence...", {}},
                             {33012, "Virtual  (Source)  Wave Coherence Manager", {}},
                             {342, "Show Virtual (Source) Wave Coherence 3D...", {}},
                             separator,
                             {341, "Compute Virtual (Source ) Spectral Coherence...", {}},
                             separator});
  return items;
}

// The full menu bar, under the number that the document template in InitInstance is created with.
// Building it calls virtualMenu(), so that function has to be defined above. Some commands stand
// in two menus, such as 340 and 342 under both Virtual and Network, or 379 and 383 under both Edit
// and AI. They share one number, so one handler serves both places, and renumbering a command
// means changing each row that has it.
const afxui::MenuTemplateRegistration registerDocumentMenu({
    .id = IDR_SORAVEXTYPE,
    .items = {{0, "&File", {{ID_FILE_NEW, "&New\tCtrl+N", {}},
                            {ID_FILE_OPEN, "&Open...\tCtrl+O", {}},
                            {ID_FILE_CLOSE, "&Close", {}},
                            {ID_FILE_SAVE, "&Save\tCtrl+S", {}},
                            {ID_FILE_SAVE_AS, "Save &As...", {}},
                            separator,
                            {ID_ADD_DATASET, "Add MEG/EEG Dataset...", {}},
                            {ID_IMPORT_MEG_PRO, "Import MEG/EEG Data Pro...", {}},
                            {ID_MAKE_DATASET_FOLDER, "Make a Folder for New Dataset", {}},
                            {ID_FILE_FTP, "FTP...", {}},
                            {0, "Import Others", {{159, "Import 3D MRI/CT", {}},
                                                  {313, "Import MRI/CT Pro...", {}},
                                                  {33029, "Import Dicom Files", {}},
                                                  {33030, "Import Nifti Files", {}},
                                                  {33025, "Import Fif MRI/CT...", {}},
                                                  {33014, "Import M3D Image...", {}},
                                                  separator,
                                                  {33031, "Import Nifti as Sources", {}},
                                                  {33027, "Import Source Imaging", {}},
                                                  {33028, "Import Volumetric Source Network", {}},
                                                  separator,
                                                  {33114, "Import Record MEX", {}},
                                                  {189, "Import Trial Binary", {}},
                                                  {33128, "OPM QuSpin-QZFM Data", {}},
                                                  {33129, "OPM OSTREN NI Data", {}},
                                                  {33130, "Cardiomag36C", {}},
                                                  {33131, "Genetesis MCG", {}},
                                                  separator,
                                                  {311, "Setup Import Directory", {}}}},
                            {0, "Export", {{215, "Export MRI CT as M3D..", {}},
                                           {33015, "Export Source Images", {}},
                                           {33016, "Export Volumetric Source Networks", {}},
                                           separator,
                                           {186, "Export Trial Binary ", {}},
                                           {187, "Export Trial Text ", {}},
                                           {206, "Export Sensor Info...", {}}}},
                            separator,
                            {ID_FILE_PRINT, "&Print...\tCtrl+P", {}},
                            {ID_FILE_PRINT_PREVIEW, "Print Pre&view", {}},
                            {ID_FILE_PRINT_SETUP, "P&rint Setup...", {}},
                            separator,
                            {ID_FILE_MRU_FILE1, "Recent File", {}},
                            separator,
                            {ID_APP_EXIT, "E&xit", {}}}},
              {0, "&View", {{ID_VIEW_TOOLBAR, "&Toolbar", {}},
                            {ID_VIEW_STATUS_BAR, "&Status Bar", {}},
                            {ID_SHOW_SETTINGS, "Show Settings", {}},
                            separator,
                            {117, "Move Forward", {}},
                            {118, "Move Backward", {}},
                            {120, "Move Stop", {}},
                            {157, "Move Setup", {}},
                            separator,
                            {139, "Move X...", {}},
                            {178, "Move Y...", {}},
                            separator,
                            {328, "Refresh", {}},
                            {378, "Optimize View", {}},
                            {33075, "Use Buffer for Fast Draw", {}},
                            {33076, "Refresh Buffer for Fast Draw", {}}}},
              {0, "&Display", {{138, "Show Whole Trial", {}},
                               {130, "Draw waveform...", {}},
                               {135, "Channel Group", {}},
                               separator,
                               {152, "Contour Map 2D", {}},
                               {33005, "Contour Map EEG 2D", {}},
                               {32977, "Topographic Wave", {}},
                               {33004, "Topographic Wave EEG", {}},
                               {291, "Contour Map 3D", {}},
                               {33006, "Contour Map EEG 3D", {}},
                               separator,
                               {184, "Single", {}},
                               {185, "Multiple", {}},
                               {300, "Update Combo Box...", {}},
                               separator,
                               {358, "MEG Recording Information", {}}}},
              {0, "&Spectrum", {{147, "Continuous Wavelet Transform (CWT)...", {}},
                                {330, "Gabor Transform...", {}},
                                {0, "Super Fast Computing", {{33049, "Cuda CWT...", {}}, {33051, "Cuda Gabor...", {}}}},
                                separator,
                                {208, "Active 2D Topography...", {}},
                                {217, "Active 2D Single Channel", {}},
                                {292, "Control 2D Topography...", {}},
                                {293, "Control 2D Single Channel", {}},
                                {295, "Act-Ctl 2D Topography", {}},
                                {296, "Act-Ctl 2D Single Channel", {}},
                                {0, "Contour 2D Field Line", {{32979, "Active ", {}}, {32980, "Control", {}}, {32981, "Mix AC", {}}}},
                                separator,
                                {332, "Active 3D Contourmap", {}},
                                {333, "Active 3D Single Channel", {}},
                                {334, "Control 3D Contourmap", {}},
                                {335, "Control 3D Single Channel", {}},
                                {336, "Act-Ctl 3D Contourmap", {}},
                                {337, "Act-Ctl 3D Single Channel", {}},
                                separator,
                                {0, "Fourier Transform", {{33116, "Compute Fourier", {}},
                                                          {33117, "Show Active", {}},
                                                          {33118, "Show Control", {}},
                                                          {33119, "Show Act_Control", {}},
                                                          {33121, "Select Channel View", {}}}},
                                {196, "Compute Trial Spectrum...", {}},
                                {218, "Check Trial Spectrum", {}},
                                separator,
                                {350, "Power/Phase Compute", {}},
                                {32968, "Oscillation Process", {}},
                                {0, "Advanced Processing", {{349, "Select Class Operator", {}},
                                                            {298, "Spectral Data Edit", {}},
                                                            {352, "Spectral Filter Basic...", {}},
                                                            {353, "Spectral Filter Standard...", {}},
                                                            {329, "Multi-trial Spectral Processing", {}}}},
                                {351, "Frequency Justify", {}}}},
              {0, "Wa&veCxC", {{270, "Compute Wave CxC...", {}},
                               {281, "Wave CxC Manager...", {}},
                               separator,
                               {322, "Show Active Wave CxC 2D Link...", {}},
                               {325, "Show Control Wave CxC 2D Link...", {}},
                               {327, "Show  Act-Ctl Wave CxC 2D Link...", {}},
                               separator,
                               {271, "Show  Active Wave CxC 3D Link ...", {}},
                               {345, "Show Control Wave CxC 3D Link...", {}},
                               {346, "Show Act-Ctl Wave CxC 3D Link...", {}},
                               separator,
                               {33007, "Show Active CxC Matrix", {}},
                               {33008, "Show Control CxC Matrix", {}},
                               {33009, "Show Act-Ctl CxC Matrix", {}},
                               separator,
                               {321, "Show Active CxC Wave (virtual Channel)...", {}},
                               {324, "Show Control CxC Wave (Virtual Channel)...", {}},
                               {326, "Show  Act-Ctl CxC Wave (Virtual Channel)...", {}},
                               separator,
                               {390, "Show Active Wave CxC 2D Topo...", {}},
                               {391, "Show Control Wave CxC 2D Topo...", {}},
                               {392, "Show Act-Ctl Wave CxC 2D Topo..", {}},
                               separator,
                               {32982, "Show Active Wave CxC Contour 2D", {}},
                               {32983, "Show Control Wave CxC Contour 2D", {}},
                               {32985, "Show Act-Ctl Wave CxC Contour 2D", {}}}},
              {0, "S&pectralCxC", {{272, "Compute Spectral CxC..", {}},
                                   {343, "Set CWT for Spectral CxC...", {}},
                                   {344, "Set Gabor for Spcectral CxC..", {}},
                                   {282, "Spectral CxC Manager", {}},
                                   separator,
                                   {315, "Show Active Spectral CxC 2D Topo.", {}},
                                   {316, "Show Active Spectral CxC 2D One Channel...", {}},
                                   {317, "Show Control Specral CxC 2D Topo...", {}},
                                   {318, "Show Control Spectral CxC 2D One Channel...", {}},
                                   {319, "Show  Act-Ctl Spectral CxC 2D Topo...", {}},
                                   {320, "Show  Act-Ctl Spectral 2D One Channel...", {}},
                                   separator,
                                   {323, "Show Active Spectral CxC 3D Map...", {}},
                                   {347, "Show Control Spectral CxC 3D Map...", {}},
                                   {348, "Show Act-Ctl Spectral CxC 3D Map...", {}},
                                   {354, "Show Active Spcectral CxC 3D One Channel...", {}},
                                   {355, "Show Control Spectral CxC 3D One Channel...", {}},
                                   {356, "Show Act-Ctl Spectral CxC 3D One Channel...", {}},
                                   separator,
                                   {387, "Show Active CxC 2D Link...", {}},
                                   {388, "Show Control CxC 2D Link...", {}},
                                   {389, "Show Act-Ctl CxC 2D Link...", {}},
                                   {32961, "Show Active CxC 3D Link...", {}},
                                   {32962, "Show Control CxC 3D Link...", {}},
                                   {32963, "Show Act-Ctl CxC 3D Link...", {}},
                                   {0, "Contour 2D Field Line", {{32986, "Show Active Spectral Cxc 2D FieldLine...", {}},
                                                                 {32987, "Show Control Spectral CxC 2D FieldLine...", {}},
                                                                 {32988, "Show Act-Ctl Spectral CxC 2D FieldLine...", {}}}}}},
              {0, "F&ilter", {{283, "Filter Basic", {}},
                              {190, "Filter Standard...", {}},
                              separator,
                              {299, "Multi-Filter Analysis", {}}}},
              {0, "&Edit", {{357, "Re-Sampling", {}},
                            separator,
                            {200, "Check Channel Polarity", {}},
                            {301, "Check Trial Record", {}},
                            separator,
                            {310, "Trigger Manager", {}},
                            {287, "Trigger Mark", {}},
                            {32991, "Trial Trigger Information", {}},
                            separator,
                            {161, "Visual Select Mark", {}},
                            {288, "Segment Mark", {}},
                            {286, "Trial Classify Mark", {}},
                            {383, "Threshold Marks", {}},
                            {382, "Pattern-Template Marks", {}},
                            {359, "Select-Cut Settings", {}},
                            {381, "Select-Cut Marks", {}},
                            separator,
                            {379, "Threshold Detect Settings", {}},
                            {380, "Pattern-Template Match Settings", {}},
                            {ID_EPILEPSY_REVIEW, "Epilepsy Review...", {}},
                            separator,
                            {290, "Measure Auto-Record...", {}},
                            {33039, "Measure Channel Value and Standard Deviation", {}},
                            separator,
                            {305, "Good Trial...", {}},
                            {304, "Good Channel...", {}},
                            {306, "Hide Channel...", {}},
                            {307, "Hide Bad Channels...", {}},
                            separator,
                            {361, "Add Select to Replace or Cut", {}},
                            {360, "Select Replace or Cut Settings", {}},
                            separator,
                            {33048, "SEEG Probe", {}},
                            {155, "MEG Sensor", {}},
                            {33002, "EEG Electrode", {}},
                            {ID_EEG_MONTAGE, "EEG Montage...", {}}}},
              {0, "W&aveform", {{160, "Average Trials", {}},
                                {33023, "Combine Trials", {}},
                                {33024, "Cut Data to Trials", {}},
                                {33017, "Trial Manager", {}},
                                separator,
                                {150, "Normalize", {}},
                                {175, "Normalization Settings", {}},
                                separator,
                                {289, "Measurement Results", {}},
                                {302, "Check Files...", {}}}},
              {0, "Group", {{364, "Multi-Trial Operator", {}},
                            separator,
                            {32976, "Drag-Drop Entire Trial..", {}},
                            {32996, "Drag-Drop Select to Match Begin...", {}},
                            {32997, "Drag-Drop Select to Match Center...", {}},
                            {32998, "Drag-Drop Select to Match End...", {}},
                            separator,
                            {33077, "View Draw Begin", {}},
                            separator,
                            {367, "Select Wave Viewer", {}},
                            {33120, "Select Frequency Viewer", {}}}},
              {0, "Vi&rtual", virtualMenu()},
              {0, "&Source", {separator,
                              {195, "Wave Amp Source Imaging (Function..).", {}},
                              separator,
                              {33055, "Mark/Classify/Trigger Source Imaging(Epilepsy...)", {}},
                              separator,
                              {0, "Super Fast Source Scan", {{33054, "CUDA Source Imaging (GS)", {}},
                                                             {33053, "CUDA Source Imaging (PA)", {}}}},
                              separator,
                              {363, "Wave CxC Source Imaging...", {}},
                              {368, "Wave Amp CxC Source Imaging...", {}},
                              separator,
                              {362, "Spectral Mag Source Imaging...", {}},
                              {210, "Spectral CxC Source Imaging...", {}},
                              {369, "Spectral Mag CxC Source Imaging...", {}},
                              separator,
                              {365, "Wave Multipolar Source Imaging", {}},
                              {366, "Spectral Multipolar Source Imaging", {}},
                              separator,
                              {331, "Source-spectral Imaging...", {}},
                              separator,
                              {33022, "SEEG iEEG to Source Imaging", {}},
                              separator,
                              {32966, "Source Manager...", {}},
                              {33061, "Source Process...", {}},
                              separator,
                              {191, "Forward Simulation...", {}}}},
              {0, "&Network", {{370, "Neuronet from Sources", {}},
                               {371, "Neuronet from Waveforms", {}},
                               separator,
                               {32967, "Neuronet Manager", {}},
                               separator,
                               {372, "Show Neural Netowork", {}},
                               separator,
                               {340, "Compute Virtual (Source) Wave Coherence...", {}},
                               {33012, "Virtual  (Source)  Wave Coherence Manager", {}},
                               {342, "Show Virtual (Source) Wave Coherence 3D...", {}}}},
              {0, "&MSI", {{284, "Pelmira", {}},
                           separator,
                           {373, "MSI 2D Axial Viewer", {}},
                           {375, "MSI 2D Coronal Viewer", {}},
                           {374, "MSI 2D Sagittal Viewer", {}},
                           separator,
                           {308, "MSI 3D Viewer", {}},
                           separator,
                           {376, "Segmentation Standard...", {}},
                           {377, "Segmentation Professional", {}},
                           separator,
                           {33112, "Template Common Coordinates", {}}}},
              {0, "ICA", {{33018, "ICA Std", {}},
                          separator,
                          {33019, "Manage ICA Data", {}},
                          {33021, "Show ICA Data", {}},
                          separator,
                          {33058, "ICA with Trained Data", {}},
                          {33059, "IC Project to Sensor Data", {}},
                          separator,
                          {33122, "Synthetic Gradiometer Setting", {}},
                          {33123, "Synthetic Data", {}},
                          separator,
                          {33125, "RMS", {}}}},
              {0, "&Tool", {{193, "High Order Gradient", {}},
                            {192, "Setup Channel", {}},
                            separator,
                            {32969, "Check Trigger Standard", {}},
                            {32970, "Check Trigger Professional", {}},
                            {32971, "Load Recorded Trigger", {}},
                            {32972, "Trigger Channel DC-off temp", {}},
                            {32973, "Trigger Channel DC-off perm", {}},
                            separator,
                            {312, "DICOM Inspector 1", {}},
                            {314, "DICOM Inspector 2", {}},
                            separator,
                            {33013, "Clinical or Research Note", {}},
                            {33126, "Launche Acq", {}},
                            separator,
                            {194, "Finite Fit Time...", {}},
                            {207, "Finite Fit Spectrum....", {}}}},
              {0, "AI", {{33041, "Artificial Intelligent (AI) Manager", {}},
                         separator,
                         {33042, "Add Select Channel Data to AI...", {}},
                         {33043, "Add Baseline Statistic to AI...", {}},
                         separator,
                         {33044, "AI Analysis and Suggestions", {}},
                         {33045, "AI Mark Diagnoses", {}},
                         separator,
                         {33046, "Detect Spike-Wave with AI", {}},
                         {33047, "Detect HFO (Ripple/Fast Ripple) with AI", {}},
                         {33048, "Detect ILFO (Slow Shift) with AI", {}},
                         separator,
                         {380, "Pattern-Template Match Settings", {}},
                         {382, "Pattern-Template Marks", {}},
                         separator,
                         {379, "Threshold Detect Settings", {}},
                         {383, "Threshold Marks", {}}}},
              {0, "Analysis", {{33063, "Fourier Transform", {}},
                               {33068, "Show Frequency Data", {}},
                               separator,
                               {33064, "Hilbert Transform", {}},
                               {33069, "Show Hilbert Data", {}},
                               separator,
                               {33065, "Entropy ", {}},
                               {33070, "Show Entropy Data", {}},
                               separator,
                               {33066, "Kurtosis and Deviation", {}},
                               {33071, "Show Kurtosis data", {}},
                               separator,
                               {33067, "Skewness and Variance", {}},
                               {33072, "Show Skewness data", {}}}},
              {0, "&Help", {{ID_APP_ABOUT, "&About ...", {}}}}},
});

// Each command's text has up to two parts: the sentence before the newline is the status bar
// prompt and the words after it are the toolbar tip. An entry without a newline, such as 282, has
// a prompt only. The IDR_SORAVEXTYPE entry is different. It is the document template's string of
// seven fields, split at the newlines, with the first one left empty; ".meg" is the fifth. Adding
// or dropping a newline there would shift each later field, and the default extension and the
// registered type with them.
const afxui::StringTableRegistration registerStrings({
    {IDR_MAINFRAME, "Soravex"},
    {IDR_SORAVEXTYPE, "\nSoravex\nSoravex\nSoravex Files (*.meg)\n.meg\nSoravex.Document\nSoravex Document"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document or a recording\nOpen"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_SHOW_SETTINGS, "Show or hide dialog toolbar for showing\nShow Settings"},
    {147, "Continue Time-Frequency Analysis\n CWT"},
    {208, "Show Spectral Contourmap in 2D \nContourmap 2D"},
    {217, "Show Spectrum for Single channel in 2D \n2D Single Channel Spectrum "},
    {218, "Check trial spectral data\nCheck Trial Spectral Data"},
    {330, "Gabor Transformation\n GT"},
    {145, "Show the spectrogram window\nShow spectrogram "},
    {151, "Accumulate time-frequency data from all trial into one average trial \nAccumulate Block Time-Frequency Data ..."},
    {176, "Accumulate continuous time-frequency data into one averaged trial\nAccumulate Continuous Time-Frequency Data"},
    {197, "Short-time (term) Fourier Analysis\nSTFT (or SWFT)"},
    {298, "Show dialog for operating of spectral data\nSpectral Operator"},
    {332, "Show Spectral Contour Map in 3D \n3D Spectral Contour Map"},
    {333, "Show Spectrum for Single channel in 3D \n3D Single Channel Spectrum "},
    {349, "Show dialog for select class  operator such as active-control substraction\nSelect Class Operator"},
    {350, "Show dialog for computing spectral power or phase\nSpectral Power/Phase Computing"},
    {351, "Show dialog for justifying frequency range and weights\nFrequency Justify"},
    {352, "Spectral Filter Basic \nSpectral Filter Basic"},
    {353, "Spectral Filter Standard\nSpectral Filter Standard"},
    {32968, "Oscillation components processing\n Oscillation Processing"},
    {272, "Setup parameters to compute spectral coherence\nCompute Spectral Coherence"},
    {282, "Show manager of  cross-channel spectral coherence"},
    {343, "Setup parameters to compute spectral coherence with CWT\nCompute Spectral Coherence with CWT"},
    {344, "Setup parameters to compute spectral coherence with Gabor\nCompute Spectral Coherence with Gabor"},
    {200, "Check the polarity of the sensor or electrodes\nCheck the Polarity"},
    {301, "Check the recorded trials and virtual trials\nCheck Trials"},
    {310, "Show trigger manager\nShow Trigger Manager"},
    {33018, "Compute ICA waveform\nCompute ICA waveform"},
    {33019, "ICA component manager\nICA Manager"},
    {33021, "Show ICA waveform\nShow ICA"},
    {274, "Compute Virtual Sensor Waveform\n Compute Virtual Sensor Waveform"},
    {276, "Show Virtual Sensor Waveform\nShow Virtual Sensor Waveform"},
    {277, "Edit Virtual Sensor Waveform\n Edit Virtual Sensor Waveform"},
    {338, "Compute Virtual Sensor Spectrum\n Compute Virtual Sensor Spectrum"},
    {339, "Show Virtual Sensor Spectrum\nShow Virtual Sensor Spectrum"},
    {340, "Compute source coherence with virtual wave data\nCompute Source Coherence with Virtual Waves"},
    {341, "Compute source coherence with virtual spectral data\nCompute Source Coherence with Virtual Spectral Data"},
    {342, "Show source coherence in 3D \nShow Source Coherence in 3D"},
    {357, "Re-sampling Data\nRe-sampling Data"},
    {359, "Selection for Cut Settings \n Selection for Cut Settings"},
    {160, "Average over multiple trials \nAverage Multiple Trials"},
    {33023, "Combine multiple trials \nCombine Multiple Trials"},
    {33024, "Cut one waveform data to multiple trials according to trigger/markers\nCut One Data to Trials"},
    {364, "Compute the substraction, addition and time of two trial data\n Trial Operator"},
    {195, "Volumetrically estimate the source of waveform data\nVolumetric Estimation of Waveform Data"},
    {210, "Volumetrically estimate the source of spectrogram data \nVolumetric Estimation of Sepctral Sources"},
    {331, "Volumetrically estimate the source of spectrogram data \nVolumetric Estimation of Sepctral Sources"},
    {363, "Volumetrically estimate the source of waveform channel-cross-channel data\nVolumetric Estimation of Wave CxC "
          "Data"},
    {365, "Volumetrical localization of multipolar sources or waveforms \n Imaging Multipolar Sources"},
    {162, "Localize magnetic sources\nLocalize Magnetic Sources"},
    {180, "Show active magnetic source imaging with linked to the waveforms\nActive MSI"},
    {370, "Volumetric Imaging Coherence Sources from source data"},
    {371, "Volumetric Imaging Conherence Sources from waveforms"},
    {372, "Show Volumetric Imaging of Coherent Sources (VICS)"},
    {284, "Window for viewing  volumetric source images in 2D and 3D\nMSI in 2D and 3D"},
    {308, "Show 3D Magnetic Source Imaging\nShow 3D MSI"},
    {312, "Check and display DICOM file information \n Check DICOM file information"},
    {33022, "Show Dialog for transforming SEEG or iEEG data to volumetric source imaging \nSEEG iEEG to Sources"},
});

// Pairs of a shown text and its patterns, split by "|", with several patterns split by ";" and
// "||" closing the list. The filters are chosen by position, counted from 1: the ".fif" filter is
// the fifth and "All Files" the tenth. A pair inserted in the middle moves the position of those
// behind it.
const char16_t* const kOpenFilter =
    u"MEG Files(*.meg;*.exg;*.meg4;*.res4;*.eeg;*.infods;*.fif;*.edf; *.avg; *.cnt;*e,*; *c,*; config; hs_file)"
    u"|*.meg;*.exg;*.meg4;*.res4;*.eeg;*.infods;*.fif;*.edf; *.avg; *.cnt;*e,*; *c,*; config; hs_file"
    u"|CTF MEG File (*.meg4)|*.meg4|CTF Dataset (*.ds)|*.ds|CTF MEG Data (*.meg4)|*.meg4"
    u"|Neuromag MEG Data (*.fif)|*.fif"
    u"|BTI(4D) MEG Data(*.avg; *.cnt;*e,*; *c,*; config; hs_file)|*.avg; *.cnt;*e,*; *c,*; config; hs_file "
    u"|MCG Data (*.asc;*.lvm)|*.asc;*.lvm|Acq Data (*.mega;*.trla)|*.mega; *.trla"
    u"|BrainVision Data (*.vhdr; *.vmrk)| *.vhdr; *.vmrk "
    u"|All Files(*.*)|*.*||";

// The position of the filter the user last confirmed in the open dialog, counted from 1 as the
// dialog does. It lives in memory only, so each start of the program begins with the first filter
// again.
int g_openFilterIndex = 1;

// The splash picture: the program's name on a dark panel, registered once under the name the
// splash screen asks for.
void registerSplashPicture() {
  // Makes a second call return at once, so the picture is drawn and registered a single time in
  // the process. The flag is set before the drawing and has no lock; the one caller is
  // InitInstance.
  static bool registered = false;
  if (registered) return;
  registered = true;
  const int width = 480, height = 240;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap picture;
  picture.CreateCompatibleBitmap(&dc, width, height);
  // The bitmap that was in the device context is kept so that it can be put back after drawing. A
  // bitmap has to be selected before the calls below can draw on it.
  CBitmap* old = dc.SelectObject(&picture);
  dc.FillSolidRect(0, 0, width, height, RGB(16, 32, 64));
  // A strip along the lower edge: with a height of 240 it covers the rows from 228 to the bottom.
  // It is painted after the dark panel, which fills the whole area and would otherwise cover it.
  dc.FillSolidRect(0, height - 12, width, 12, RGB(64, 160, 220));
  // Text is drawn without a background box of its own, so the dark panel shows between the
  // letters.
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(255, 255, 255));
  dc.TextOut(24, 24, CString(u"Soravex"));
  dc.TextOut(24, 48, CString(u"MEG, EEG, MCG and MRI workstation"));
  // Takes the picture out of the device context before it is registered and before both local
  // objects are destroyed. A GDI bitmap that is still selected cannot be selected elsewhere or
  // deleted properly.
  dc.SelectObject(old);
  // The name has to match the one InitInstance passes to setShowBmS, letter for letter, because
  // the name is the only link between the two.
  afxui::registerBitmapResource(CString(u"IDB_MEG_SCREEN_FLASH"), picture);
}

// Returns the last extension of the final path component, in lower case and with its dot, or an
// empty string. Trailing separators are dropped first, so a folder counts by its own name:
// "C:\data\Rest.DS\" gives ".ds". Only the last dot counts, so "scan.nii.gz" gives ".gz". The
// parameter is taken by value because the function shortens its own copy.
CString lowerFinalExtension(CString path) {
  while (path.GetLength() > 1 && (path.Right(1) == u"/" || path.Right(1) == u"\\")) path = path.Left(path.GetLength() - 1);
  // Both kinds of slash can occur in one path, and the later of the two ends the folder part.
  // ReverseFind gives -1 when there is none, so the larger value is also right when just one kind
  // is present, and -1 from both means that the path is a bare name.
  const int cut = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
  const CString name = cut >= 0 ? path.Mid(cut + 1) : path;
  // The dot is looked for in the name alone, so that a dot in a folder's name is not taken for an
  // extension: "C:\v1.2\config" has none. The test for greater than 0 also leaves out names that
  // begin with their only dot, so a file called ".meg" counts as having no extension.
  const int dot = name.ReverseFind(u'.');
  CString ext = dot > 0 ? name.Mid(dot) : CString();
  ext.MakeLower();
  return ext;
}

// An exact comparison with no folding of case. It therefore expects the output of
// lowerFinalExtension and list entries written in lower case with their dot. An empty extension
// matches none of the lists used in this file.
bool isOneOf(const CString& ext, std::initializer_list<const char16_t*> list) {
  for (const char16_t* e : list)
    if (ext == e) return true;
  return false;
}

}  // namespace

// The commands that reach the application object. New and Print Setup go straight to the base
// class, which does not connect these two by itself in MFC, so without their rows the menu items
// would stay disabled. Open has its own handler because the dialog's filter and the resulting
// document's path need extra work. Commands not listed here go on to the map of CWinApp.
BEGIN_MESSAGE_MAP(CSoravexApp, CWinApp)
  ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, &CSoravexApp::onFileOpen)
  ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
  ON_COMMAND(ID_APP_ABOUT, &CSoravexApp::onAppAbout)
  ON_COMMAND(ID_MAKE_DATASET_FOLDER, &CSoravexApp::onMakeDatasetFolder)
  ON_COMMAND(ID_FILE_FTP, &CSoravexApp::onFileFtp)
  ON_UPDATE_COMMAND_UI(ID_MAKE_DATASET_FOLDER, &CSoravexApp::onUpdateMakeDatasetFolder)
END_MESSAGE_MAP()

CSoravexApp::CSoravexApp() : CWinApp(u"Soravex") {}

// The one OpenGL compatibility context that every 3D window of the program draws on, kept for
// the whole process, and the presenter that shows the Direct3D views' frames in their windows.
// Where none can be made the 3D windows say that they have no context.
static void installSharedGLContext() {
  // Created on the first call and held for the life of the process. release() gives up the smart
  // pointer's ownership, so no destructor takes the context down at exit while other static
  // objects may still be using it.
  static d3d11gl::QtContextProvider* provider =
      d3d11gl::QtContextProvider::createOffscreen(d3d11gl::GLProfile::Compatibility, nullptr).release();
  if (!provider) return;
  // Reached only with a context in hand. After a failed creation neither the provider nor the
  // presenter is set, and start-up goes on without them.
  d3d11gl::setCurrentProvider(provider);
  d3d11gl::setWindowPresenter(&glview::presentToWindow);
}

// Start-up runs in a fixed order: the graphics context, the splash, the settings, the document
// template, the main frame, the command line, and last the showing of the frame. Each step relies
// on those before it, since a document can only be opened once the template and the frame exist.
// By MFC's rule a FALSE result ends the program without entering the message loop.
BOOL CSoravexApp::InitInstance() {
  // Comes first so that a 3D window finds the context even when it is made by a document opened
  // from the command line further down.
  installSharedGLContext();
  // The wave-disease knowledge base signs new records with the name the user gives, never with
  // the computer's or the login's.
  setOneWaveDiseaseAuthorPrompt(&CDlgAuthorName::ask);
  CScrnFlashqv splash;
  // The picture must be registered before setShowBmS asks for it by name on the next line. Both
  // steps are skipped when the splash is turned off.
  if (m_bSplash) registerSplashPicture();
  if (m_bSplash) splash.setShowBmS(u"IDB_MEG_SCREEN_FLASH", 2000);
  // Taken after the splash has been put up, so the minimum time measured below starts when the
  // user can see it.
  const auto started = std::chrono::steady_clock::now();
  // Must come before LoadStdProfileSettings, which reads the recent files from the place this call
  // selects.
  SetRegistryKey(u"Soravex");
  // Keeps up to nine recent files. Besides filling the File menu, the list gives ftpStartFolder
  // its folder.
  LoadStdProfileSettings(9);
  // What a program that ended without closing its documents left in its working folders.
  CWorkingFolder::removeStale();
  // Ties the document, its child frame and its view together under IDR_SORAVEXTYPE, the number
  // that also names the menu, the keys and the seven-part string registered above. The application
  // takes ownership of the template. It is added before the command line is handled, because
  // OnFileNew and OpenDocumentFile have nothing to create documents with until then.
  AddDocTemplate(new CMultiDocTemplate(IDR_SORAVEXTYPE, RUNTIME_CLASS(CSoravexDocqv), RUNTIME_CLASS(CChildFrame),
                                       RUNTIME_CLASS(CSoravexViewqv)));
  auto* frame = new CMainFrame;
  // Loads the frame with the menu, keys and title registered under IDR_MAINFRAME. Without a main
  // frame there is no place for documents, so a failure here ends the start-up.
  if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
    delete frame;
    return FALSE;
  }
  // Set before anything is opened, so that message boxes and document windows made during the
  // opening have a main window to belong to. onFileFtp hands it on as the parent window as well.
  m_pMainWnd = frame;
  frame->DragAcceptFiles(TRUE);
  // The shell calls come after AddDocTemplate because the file types to register are read from the
  // templates, and EnableShellOpen goes before RegisterShellFileTypes, which is the order MFC asks
  // for.
  EnableShellOpen();
  RegisterShellFileTypes(TRUE);
  // A start without arguments leaves the command at its default, FileNew, so it goes through
  // ProcessShellCommand and begins with an empty document. A path on the command line makes it
  // FileOpen, which is handled apart so that folders and the other recording kinds work too; its
  // result is not needed, as there is no next file.
  CCommandLineInfo info;
  ParseCommandLine(info);
  if (info.m_nShellCommand == CCommandLineInfo::FileOpen) {
    // As a dropped file: a folder opens what it holds. A file that cannot be read has said
    // why; the program starts all the same, with an empty workspace.
    openFileByExtension(info.m_strFileName);
  } else if (!ProcessShellCommand(info)) {
    // A shell command that fails, or one that asks for no window to stay open, ends the program
    // here.
    return FALSE;
  }
  // Keeps the splash up for at least one second. If loading took 0.4 seconds the thread sleeps for
  // the other 0.6; if it took 1.5 there is no wait. With the splash turned off no time is added.
  if (m_bSplash) {
    const auto elapsed = std::chrono::steady_clock::now() - started;
    if (elapsed < std::chrono::seconds(1)) std::this_thread::sleep_for(std::chrono::seconds(1) - elapsed);
  }
  // The frame is shown after the first document has been dealt with and the splash has had its
  // time, so the window comes up with its content. m_nCmdShow carries the state asked for by
  // whoever started the program, such as minimised.
  frame->ShowWindow(m_nCmdShow);
  frame->UpdateWindow();
  return TRUE;
}

// Makes a document through the ordinary New command and returns it, or null. OnFileNew returns
// nothing, so the result is picked up from m_pCurDoc, which has to be set while the document is
// being made. It is cleared first so that a failure gives null and not the document that was
// current before.
CDocument* CSoravexApp::newDocument() {
  m_pCurDoc = nullptr;
  OnFileNew();
  return m_pCurDoc;
}

void CSoravexApp::onFileOpen() {
  CFileDialog dialog(TRUE, CString(), CString(), OFN_FILEMUSTEXIST | OFN_EXPLORER, CString(kOpenFilter));
  // Starts the dialog with the filter confirmed last time. The dialog writes the user's choice
  // back into the same field, and it is read from there after OK.
  dialog.m_ofn.nFilterIndex = static_cast<DWORD>(g_openFilterIndex);
  // Cancelling leaves both the remembered filter and the current document as they were.
  if (dialog.DoModal() != IDOK) return;
  g_openFilterIndex = static_cast<int>(dialog.m_ofn.nFilterIndex);
  // The chosen file opens in a document of its own (or brings forward the document of that
  // file), asking nothing.
  const CString path = dialog.GetPathName();
  // The result can be null when the file could not be opened. The cast below then gives null as
  // well, and the path step is skipped.
  m_pCurDoc = OpenDocumentFile(path);
  // A file saved as a document while it was read names the document after that file.
  auto* doc = dynamic_cast<CSoravexDocqv*>(m_pCurDoc);
  // Acts only when reading the file left a document under another path than the one chosen.
  // Passing true also puts that path on the recent list, so the next start from there opens the
  // saved document.
  if (doc && !doc->m_strOpenedPath.IsEmpty() && doc->m_strOpenedPath != path)
    doc->SetPathName(doc->m_strOpenedPath, true);
}

// Gives the folder of the most recent file as the place for the FTP window to start in. For a
// newest entry of "C:\data\s01\rest.meg" the result is "C:\data\s01". With no list, no entries or
// no usable folder it falls back to the root of drive C.
CString CSoravexApp::ftpStartFolder() const {
  if (m_pRecentFileList) {
    for (int i = 0; i < m_pRecentFileList->GetCount(); ++i) {
      const CString& entry = (*m_pRecentFileList)[i];
      // Empty slots are passed over, since the list has a fixed number of places and may be only
      // partly filled.
      if (entry.IsEmpty()) continue;
      if (entry.GetLength() > 1) {
        const int cut = std::max(entry.ReverseFind(u'/'), entry.ReverseFind(u'\\'));
        // A position of 0 would leave an empty folder and -1 means there is no separator, so
        // neither is used.
        if (cut > 0) return entry.Left(cut);
      }
      // Only the first entry that is not empty is looked at. If it yields no folder, the fallback
      // is used rather than the folder of an older file.
      break;
    }
  }
  return CString(u"C:\\");
}

// Fetches files over FTP and opens them one by one, as dropped files are opened.
void CSoravexApp::onFileFtp() {
  CStringArray fetched;
  // A false result means there is nothing to open, and the current document stays untouched.
  if (!m_ftp.showFtpMainDoMo(ftpStartFolder(), &fetched, m_pMainWnd)) return;
  for (INT_PTR i = 0; i < fetched.GetSize(); ++i)
    if (!openFileByExtension(fetched.GetAt(i))) break;
}

// Flips a setting and does nothing else at once. The menu shows its state through
// onUpdateMakeDatasetFolder.
void CSoravexApp::onMakeDatasetFolder() { m_bDatasetFolder = !m_bDatasetFolder; }

void CSoravexApp::onUpdateMakeDatasetFolder(CCmdUI* ui) {
  // Enabled with or without a document, as the setting belongs to the program. The check mark is
  // set from the flag each time the item is updated, so it follows the flag wherever that is
  // changed.
  ui->Enable(TRUE);
  ui->SetCheck(m_bDatasetFolder ? 1 : 0);
}

void CSoravexApp::onAppAbout() {
  CAboutDlg about;
  about.DoModal();
}

// Sends one path to the right way of opening and tells the caller whether to go on with the next:
// 1 to continue, 0 to stop. The tests run in order and the first match wins. A folder named
// "rest.ds" is therefore opened as a recording, because its extension is tested before the folder
// test is reached. Dropped files, FTP files, folder contents and the command line share this one
// road.
int CSoravexApp::openFileByExtension(const CString& path) {
  CWaitCursor wait;
  const CString ext = lowerFinalExtension(path);
  // Into the document opened last when the user agrees (0: the caller stops), else into a new
  // document, with `opened` as the result.
  auto addToCurrentOrOpen = [&](int opened) {
    // Gives null both when no document is current and when it is of another class. In either case
    // the user is not asked and the path gets a document of its own.
    auto* current = dynamic_cast<CSoravexDocqv*>(m_pCurDoc);
    if (current && AfxMessageBox(u"Would you like to add the file on to the current dataset?", MB_YESNO) == IDYES) {
      // The data joins the document that is already open, so m_pCurDoc stays as it is.
      current->importFile(path);
      return 0;
    }
    m_pCurDoc = OpenDocumentFile(path);
    return opened;
  };
  if (isOneOf(ext, {u".meg", u".exg"})) {
    // These always get a document of their own; the question about adding to the current dataset
    // is not put. The 0 ends the caller's loop.
    m_pCurDoc = OpenDocumentFile(path);
    return 0;
  }
  if (isOneOf(ext, {u".vhdr", u".ahdr", u".mega"})) {
    m_pCurDoc = OpenDocumentFile(path);
    // Of these three, ".mega" stops the caller's loop, while ".vhdr" and ".ahdr" let it go on to
    // the next file.
    return ext == u".mega" ? 0 : 1;
  }
  // ".mri" takes the recording's road (the caller stops after it), though an image is read.
  // The EEG endings are here too: dropped alone they would be handed to the folder step, which
  // opens nothing and says nothing, so that the user's file would be passed over unread.
  const bool recording = isOneOf(ext, {u".ds", u".meg4", u".res4", u".fif", u".asc", u".lvm", u".mri", u".edf",
                                       u".bdf", u".eeg", u".avg", u".cnt", u".infods", u".dip"}) ||
                         CSoravexDoc09FileA::is4DFileName(path);
  // Gives 0 whichever way the user answers, so a list of dropped recordings ends after its first
  // one.
  if (recording) return addToCurrentOrOpen(0);
  // Images and volume lists: the caller goes on with the next file after a new document.
  if (isImageKind(path)) return addToCurrentOrOpen(1);
  // Comes after the extension tests, because some recordings are themselves folders, such as those
  // ending in ".ds", and must not be taken apart into their files. The path is converted with its
  // explicit length.
  if (QFileInfo(QString::fromUtf16(path.GetString(), path.GetLength())).isDir()) return openFilesInFolder(path);
  // Neither a known kind nor a folder. The user is told, and the 1 lets the caller carry on with
  // the remaining files.
  AfxMessageBox(u"Can't add the file into this document!", MB_OK);
  return 1;
}

// True for ".m3d" and for names the document's reader recognises as images or NIfTI volumes. The
// name alone decides; the file is not opened. Both the dispatcher and the folder filter call this,
// so the two agree on what an image is.
bool CSoravexApp::isImageKind(const CString& path) {
  return lowerFinalExtension(path) == u".m3d" || CSoravexDoc09FileA::isImageFileName(path) ||
         CSoravexDoc09FileA::isNiftiFileName(path);
}

// Decides by name whether a file found in a folder is worth passing to openFileByExtension. The
// extensions are listed here separately from that function, so a new kind of recording has to be
// added in both: left out here, it would be passed over in folders without a word, though it would
// open when dropped alone.
bool CSoravexApp::isOpenableFile(const CString& path) {
  const CString ext = lowerFinalExtension(path);
  return isOneOf(ext, {u".meg", u".exg", u".vhdr", u".ahdr", u".mega", u".ds", u".meg4", u".res4", u".fif", u".asc",
                       u".lvm", u".edf", u".bdf", u".eeg", u".avg", u".cnt", u".infods", u".dip"}) ||
         CSoravexDoc09FileA::is4DFileName(path) || isImageKind(path);
}

// Opens the recordings and images lying directly in a folder, in order of name. Sub-folders are
// not entered, so the calls to openFileByExtension below cannot lead back here through nested
// folders. The names are gathered before anything is opened, which keeps files created during the
// opening out of the list.
int CSoravexApp::openFilesInFolder(const CString& folder) {
  CFileFind find;
  BOOL more = find.FindFile(folder + u"/*");
  std::vector<CString> files;
  while (more) {
    // FindNextFile must be called before the first file's details can be read. It returns false on
    // the last file while that file is still valid, so the result is kept for the loop's test and
    // the rest of the pass still handles the current file.
    more = find.FindNextFile();
    // This leaves out "." and ".." as well as real sub-folders, including recordings that are
    // folders.
    if (find.IsDots() || find.IsDirectory()) continue;
    // Files no reader takes (notes, the parts of a recording named by another file) are passed
    // over rather than each refused with a message.
    if (isOpenableFile(find.GetFilePath())) files.push_back(find.GetFilePath());
  }
  // With nothing to open the user gets one message naming the folder, instead of a drop that seems
  // to do nothing. The 1 lets the caller go on to its next path.
  if (files.empty()) {
    AfxMessageBox(CString(u"No recording was found in the folder \"") + folder + u"\".", MB_OK | MB_ICONINFORMATION);
    return 1;
  }
  // The file system promises no order, so the names are sorted to make the result repeatable. The
  // comparison goes character by character: "run10.fif" comes before "run2.fif", and capitals come
  // before small letters.
  std::sort(files.begin(), files.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
  // Follows the same rule as the other callers: the first 0 ends the loop. In a folder with
  // "a.fif" and "b.fif", the first gives 0 and the second is not opened.
  for (const CString& f : files)
    if (!openFileByExtension(f)) break;
  // A 0 from a file stops the loop above but is not passed on, so a folder among several dropped
  // paths does not keep the later ones from being opened.
  return 1;
}
