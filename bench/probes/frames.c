// Preloaded into the game by tools/measure.sh: counts the frames handed to the X server and notes
// the time of the first and the last, in a file shared with the script. Shared words: 0 frames
// handed over, 1 time of the first, 2 time of the last, 3 time of the exec (written by the
// launcher); nanoseconds of the monotonic clock. 4: the process's CPU time (user and system, all
// threads, from the exec) when the first frame had been handed over, in nanoseconds.
// 8 to 407: how many intervals between two frames handed over fell in each quarter millisecond
// (8 + n: n/4 to (n+1)/4 ms; the last, 99.75 ms or more).
// With VX_MEASURE_RECTS set (a recording run, not a measured one) each frame's rectangles are
// written to that file, a line a frame: "x,y,w,h" separated by spaces, or "whole".
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

static volatile uint64_t* shared;
static int rectsFd = -1;

static uint64_t Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (uint64_t)t.tv_sec * 1000000000u + (uint64_t)t.tv_nsec;
}

__attribute__((constructor)) static void Open(void) {
  const char* rects = getenv("VX_MEASURE_RECTS");
  if (rects) rectsFd = open(rects, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
  const char* path = getenv("VX_MEASURE_FILE");
  int fd = path ? open(path, O_RDWR) : -1;
  if (fd < 0) return;
  void* p = mmap(NULL, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  if (p != MAP_FAILED) shared = p;
}

static void Shown(void) {
  if (!shared) return;
  const uint64_t t = Now();
  if (shared[0] == 0) {
    struct timespec cpu;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    shared[1] = t;
    shared[4] = (uint64_t)cpu.tv_sec * 1000000000u + (uint64_t)cpu.tv_nsec;
  }
  if (shared[0] != 0) {
    const uint64_t quarters = (t - shared[2]) / 250000u;
    shared[8 + (quarters < 399 ? quarters : 399)] += 1;
  }
  shared[2] = t;
  shared[0] = shared[0] + 1;
}

int SDL_UpdateWindowSurface(void* window) {
  static int (*real)(void*);
  if (!real) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  const int result = real(window);
  if (rectsFd >= 0 && write(rectsFd, "whole\n", 6) != 6) rectsFd = -1;
  Shown();
  return result;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
  static int (*real)(void*, const void*, int);
  if (!real)
    real = (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  const int result = real(window, rects, count);
  if (rectsFd >= 0) {
    // SDL_Rect: four ints.
    const int* r = rects;
    char line[65536];
    size_t used = 0;
    for (int i = 0; i < count && used + 64 < sizeof line; ++i, r += 4)
      used += (size_t)snprintf(line + used, sizeof line - used, "%s%d,%d,%d,%d", i ? " " : "", r[0],
                               r[1], r[2], r[3]);
    line[used++] = '\n';
    if (write(rectsFd, line, used) != (ssize_t)used) rectsFd = -1;
  }
  Shown();
  return result;
}

void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  Shown();
}
