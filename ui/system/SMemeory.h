// CSMemeory, CSMemeoryqv: the available physical memory, which memory-hungry analyses compare
// their estimates with.
#pragma once

class CSMemeory {
 public:
  // Available physical memory in MB (bytes / 1048576); 0.0 when the status cannot be read.
  double getAvailableMemoryMB();
  // Reads the memory status; always 1.
  int traceSystemMemory();
};

class CSMemeoryqv : public CSMemeory {};
