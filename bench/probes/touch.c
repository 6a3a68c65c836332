// For scale: how long this machine takes to write 8.3 MB of memory the first time (a 1920 x 1080
// window surface is that big, and the X server reads it all for the first frame). On a virtual
// machine whose page faults are slow this alone can take tens of milliseconds.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double Ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(void) {
  const size_t n = 1920 * 1080 * 4;
  char* p = malloc(n);
  if (p == NULL) return 1;
  const double t0 = Ms();
  // The empty asm says the memory is used, so the writes are not optimised away.
  memset(p, 1, n);
  __asm__ volatile("" : : "r"(p) : "memory");
  const double t1 = Ms();
  memset(p, 2, n);
  __asm__ volatile("" : : "r"(p) : "memory");
  const double t2 = Ms();
  printf("%.1f ms the first time, %.1f ms again\n", t1 - t0, t2 - t1);
  free(p);
  return 0;
}
