// Key to first changed pixels, for tools/measure.sh: with the game in play on $DISPLAY, presses
// the pause key (P) to stop it, waits until the screen stands still, then presses P again and
// takes the time until any pixel of the screen differs, read back through XShmGetImage in a
// loop. Prints one line of milliseconds a try, "latency ms: 16.2 9.8 ...", and then how long one
// read-back takes (the figures' granularity): "read-back ms: 2.1". The key goes through
// the XTEST extension (libXtst, loaded at run time: xdotool brings it), as a real key would.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

typedef int (*FakeKey)(Display*, unsigned int, Bool, unsigned long);

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void Press(Display* display, FakeKey fake, unsigned int key) {
  fake(display, key, True, 0);
  fake(display, key, False, 0);
  XFlush(display);
}

int main(int argc, char** argv) {
  const int tries = argc > 1 ? atoi(argv[1]) : 10;
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
  FakeKey fake = xtst ? (FakeKey)dlsym(xtst, "XTestFakeKeyEvent") : NULL;
  Display* display = XOpenDisplay(NULL);
  if (fake == NULL || display == NULL || !XShmQueryExtension(display)) {
    fprintf(stderr, "latency: needs an X server with XShm and libXtst\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
  XShmSegmentInfo segment;
  memset(&segment, 0, sizeof segment);
  XImage* image = XShmCreateImage(display, DefaultVisual(display, screen),
                                  (unsigned)DefaultDepth(display, screen), ZPixmap, NULL, &segment,
                                  (unsigned)width, (unsigned)height);
  if (image == NULL) return 1;
  const size_t bytes = (size_t)image->bytes_per_line * (size_t)height;
  segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment.shmid < 0) return 1;
  segment.shmaddr = image->data = shmat(segment.shmid, NULL, 0);
  segment.readOnly = False;
  XShmAttach(display, &segment);
  XSync(display, False);
  shmctl(segment.shmid, IPC_RMID, NULL);
  unsigned char* still = malloc(bytes);
  const unsigned int key = XKeysymToKeycode(display, XK_p);

  double readTime = 0;
  long reads = 0;
  printf("latency ms:");
  for (int i = 0; i < tries; ++i) {
    Press(display, fake, key);  // pause
    // Still: two reads 100 ms apart alike (the message held, the frame clock stopped).
    int ready = 0;
    XShmGetImage(display, root, image, 0, 0, AllPlanes);
    memcpy(still, image->data, bytes);
    for (int wait = 0; wait < 30 && !ready; ++wait) {
      usleep(100000);
      XShmGetImage(display, root, image, 0, 0, AllPlanes);
      ready = memcmp(still, image->data, bytes) == 0;
      if (!ready) memcpy(still, image->data, bytes);
    }
    if (!ready) {
      printf(" -");
      continue;
    }
    const double start = NowMs();
    Press(display, fake, key);  // resume
    double seen = -1;
    while (NowMs() - start < 1000) {
      const double before = NowMs();
      XShmGetImage(display, root, image, 0, 0, AllPlanes);
      readTime += NowMs() - before;
      ++reads;
      if (memcmp(still, image->data, bytes) != 0) {
        seen = NowMs() - start;
        break;
      }
    }
    if (seen < 0)
      printf(" -");
    else
      printf(" %.1f", seen);
    fflush(stdout);
    usleep(300000);  // some play before the next pause
  }
  printf("\nread-back ms: %.1f\n", reads > 0 ? readTime / (double)reads : 0.0);
  XShmDetach(display, &segment);
  XCloseDisplay(display);
  return 0;
}
