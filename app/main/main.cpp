// The program's entry: the application object, started with the desktop's services.
#include "app/SoravexApp.h"

int main(int argc, char** argv) {
  CSoravexApp app;
  return AfxWinMain(argc, argv);
}
