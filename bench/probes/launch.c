// Notes the monotonic time in the shared file just before it execs the program, so
// tools/measure.sh can time exec to the first frame.
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int fd = open(getenv("VX_MEASURE_FILE"), O_RDWR);
  volatile uint64_t* shared = mmap(NULL, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  shared[3] = (uint64_t)t.tv_sec * 1000000000u + (uint64_t)t.tv_nsec;
  execv(argv[1], argv + 1);
  perror("execv");
  return 127;
}
