// The board input parameters: where a board is reached and how long to wait for it.
#pragma once

#include <string>

struct BrainFlowInputParams {
  std::string serial_port;
  std::string mac_address;
  std::string ip_address;
  int ip_port = 0;
  int ip_protocol = 0;
  std::string other_info;
  int timeout = 10;
  std::string serial_number;

  bool operator==(const BrainFlowInputParams&) const = default;
};
