// The speed a pty pair carries, through termios2 (its header cannot share a file with
// <termios.h>).
#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

unsigned ptySpeed(int fd) {
  struct termios2 t {};
  return ioctl(fd, TCGETS2, &t) == 0 ? t.c_ospeed : 0;
}
