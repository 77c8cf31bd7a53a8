// A scan engine for the front ends' thread tests: per slice it reports progress the way the
// pipelines do (the info text and message 32777 to a visible dialog), polls the stop flag and
// waits a little; at the end it adds its images through a callback. A gate holds it after a
// given slice until the test opens it, so a test can act in the middle of a scan.
#pragma once

#include "source/cai_engines/source_scan_basic_process/ScanPipelineServices.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

struct CFakeScanEngine {
  CDialog* dialog = nullptr;
  CString* infText = nullptr;
  std::atomic<int32_t>* stopFlag = nullptr;
  int slices = 5;
  int sliceMicroseconds = 200;
  int result = 1;        // what a scan that ran to its end returns
  int holdAfter = -1;    // the slice after which the scan waits for the gate (-1: never)
  std::atomic<bool> gate{false};
  std::atomic<bool> held{false};
  std::atomic<int> slicesDone{0};
  std::atomic<int> scans{0};
  std::function<void()> addImages;  // on the worker, after a scan that was not stopped

  int gridSrcScan() {
    ++scans;
    slicesDone = 0;
    for (int s = 0; s < slices; ++s) {
      CString line;
      line.Format("FakeScan slice %d of %d", s + 1, slices);
      srcscan::showScanInfo(dialog, infText, line, 32777);
      std::this_thread::sleep_for(std::chrono::microseconds(sliceMicroseconds));
      ++slicesDone;
      if (s == holdAfter) {
        held = true;
        while (!gate.load() && !(stopFlag != nullptr && stopFlag->load() != 0))
          std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
      if (stopFlag != nullptr && stopFlag->load() != 0) {
        srcscan::showScanInfo(dialog, infText, CString("FakeScan stopped"), 32777);
        return 0;
      }
    }
    if (addImages) addImages();
    return result;
  }
};
