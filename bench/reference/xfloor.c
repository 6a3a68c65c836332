// The floor for sending frames to the X server: plain Xlib, no SDL. Each frame it writes a new
// colour into the first pixel of each of a given set of rectangles of a shared-memory image (XShm
// where the server has it, else XPutImage) and sends each rectangle as its own request, then waits
// for the server as SDL does (XSync), paced to 60 frames a second. The rectangles come from a file
// of one frame a line, "x,y,w,h" separated by spaces, or "whole" for the whole window (the game's
// sent rectangles as the frame probe records them); the frames are played in a loop. Full screen (a
// window of the screen's size that the window manager leaves alone), or with --window a 640 x 480
// window. Counts its frames in the file named by VX_MEASURE_FILE as the frame probe does. Escape
// ends it.
// --merge N merges each frame's rectangles as the game's presenter does, neighbours in reading
// order into one box where the box has at most N pixels more than the two (to try the slack).
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

typedef struct {
  int x, y, w, h;
} Box;

typedef struct {
  int first, count;  // into the boxes
} Frame;

static int ByRow(const void* a, const void* b) {
  const Box *p = a, *q = b;
  return p->y != q->y ? (p->y > q->y) - (p->y < q->y) : (p->x > q->x) - (p->x < q->x);
}

static long AreaOf(const Box* b) {
  return (long)b->w * b->h;
}

// The frame's boxes merged in place; returns how many are left.
static int Merge(Box* boxes, int count, long slack) {
  if (count < 2) return count;
  qsort(boxes, (size_t)count, sizeof *boxes, ByRow);
  int kept = 0;
  for (int i = 1; i < count; ++i) {
    Box* box = &boxes[kept];
    const Box* next = &boxes[i];
    const int x0 = box->x < next->x ? box->x : next->x, y0 = box->y < next->y ? box->y : next->y;
    const int x1 = box->x + box->w > next->x + next->w ? box->x + box->w : next->x + next->w;
    const int y1 = box->y + box->h > next->y + next->h ? box->y + box->h : next->y + next->h;
    const Box both = {x0, y0, x1 - x0, y1 - y0};
    if (AreaOf(&both) <= AreaOf(box) + AreaOf(next) + slack)
      *box = both;
    else
      boxes[++kept] = *next;
  }
  return kept + 1;
}

static volatile uint64_t* shared;

static uint64_t Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (uint64_t)t.tv_sec * 1000000000u + (uint64_t)t.tv_nsec;
}

static void OpenShared(void) {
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

static int shmFailed;
static int OnError(Display* display, XErrorEvent* event) {
  (void)display;
  (void)event;
  shmFailed = 1;
  return 0;
}

int main(int argc, char** argv) {
  int windowed = 0;
  long slack = -1;
  const char* rectsPath = NULL;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--window") == 0)
      windowed = 1;
    else if (strcmp(argv[i], "--rects") == 0 && i + 1 < argc)
      rectsPath = argv[++i];
    else if (strcmp(argv[i], "--merge") == 0 && i + 1 < argc)
      slack = atol(argv[++i]);
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) return 1;
  const int screen = DefaultScreen(display);
  const int width = windowed ? 640 : DisplayWidth(display, screen);
  const int height = windowed ? 480 : DisplayHeight(display, screen);

  // The frames' rectangles, clipped to the window.
  Box* boxes = NULL;
  Frame* frames = NULL;
  int boxCount = 0, frameCount = 0, boxRoom = 0, frameRoom = 0;
  FILE* in = rectsPath ? fopen(rectsPath, "r") : NULL;
  char line[65536];
  while (in && fgets(line, sizeof line, in)) {
    if (frameCount == frameRoom) {
      frameRoom = frameRoom ? 2 * frameRoom : 256;
      frames = realloc(frames, sizeof *frames * (size_t)frameRoom);
    }
    Frame* f = &frames[frameCount++];
    f->first = boxCount;
    f->count = 0;
    for (char* word = strtok(line, " \n"); word; word = strtok(NULL, " \n")) {
      Box b = {0, 0, width, height};
      if (strcmp(word, "whole") != 0 && sscanf(word, "%d,%d,%d,%d", &b.x, &b.y, &b.w, &b.h) != 4)
        continue;
      if (b.x < 0) b.w += b.x, b.x = 0;
      if (b.y < 0) b.h += b.y, b.y = 0;
      if (b.x + b.w > width) b.w = width - b.x;
      if (b.y + b.h > height) b.h = height - b.y;
      if (b.w <= 0 || b.h <= 0) continue;
      if (boxCount == boxRoom) {
        boxRoom = boxRoom ? 2 * boxRoom : 1024;
        boxes = realloc(boxes, sizeof *boxes * (size_t)boxRoom);
      }
      boxes[boxCount++] = b;
      ++f->count;
    }
    if (slack >= 0) {
      f->count = Merge(boxes + f->first, f->count, slack);
      boxCount = f->first + f->count;
    }
  }
  if (in) fclose(in);
  if (frameCount == 0) {
    // No recording: a 40 x 40 square a frame.
    frames = malloc(sizeof *frames);
    boxes = malloc(sizeof *boxes);
    frames[0] = (Frame){0, 1};
    boxes[0] = (Box){width / 2, height / 2, 40, 40};
    frameCount = boxCount = 1;
  }

  XSetWindowAttributes attributes;
  memset(&attributes, 0, sizeof attributes);
  attributes.override_redirect = windowed ? False : True;
  attributes.background_pixel = BlackPixel(display, screen);
  attributes.event_mask = KeyPressMask | ExposureMask;
  const Window window =
      XCreateWindow(display, RootWindow(display, screen), 0, 0, (unsigned)width, (unsigned)height,
                    0, CopyFromParent, InputOutput, CopyFromParent,
                    CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  XStoreName(display, window, "xlib floor");
  XMapRaised(display, window);
  if (!windowed) XSetInputFocus(display, window, RevertToParent, CurrentTime);
  const GC gc = XCreateGC(display, window, 0, NULL);
  Visual* visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);

  // The image in shared memory, as SDL makes its window surface.
  XShmSegmentInfo segment;
  memset(&segment, 0, sizeof segment);
  XImage* image = NULL;
  int useShm = XShmQueryExtension(display);
  if (useShm) {
    image = XShmCreateImage(display, visual, (unsigned)depth, ZPixmap, NULL, &segment,
                            (unsigned)width, (unsigned)height);
    if (image) {
      segment.shmid =
          shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * (size_t)height, IPC_CREAT | 0600);
      segment.shmaddr = image->data = segment.shmid >= 0 ? shmat(segment.shmid, NULL, 0) : NULL;
      segment.readOnly = False;
      XErrorHandler old = XSetErrorHandler(OnError);
      if (image->data && image->data != (char*)-1) {
        XShmAttach(display, &segment);
        XSync(display, False);
      } else {
        shmFailed = 1;
      }
      XSetErrorHandler(old);
      if (segment.shmid >= 0) shmctl(segment.shmid, IPC_RMID, NULL);
      if (shmFailed) {
        image = NULL;  // the segment goes with the process
        useShm = 0;
      }
    } else {
      useShm = 0;
    }
  }
  if (!image) {
    char* data = calloc((size_t)height, (size_t)width * 4);
    image = XCreateImage(display, visual, (unsigned)depth, ZPixmap, 0, data, (unsigned)width,
                         (unsigned)height, 32, 0);
    if (!image) return 1;
  }
  memset(image->data, 0, (size_t)image->bytes_per_line * (size_t)height);
  fprintf(stderr, "xlib floor: %d x %d, %s, %d frames of rectangles\n", width, height,
          useShm ? "XShm" : "XPutImage", frameCount);
  // The window must be on the screen before the first frame counts.
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose) break;
  }
  OpenShared();

  const uint64_t period = 1000000000u / 60;
  uint64_t due = Now();
  for (unsigned n = 0;; ++n) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == KeyPress && XLookupKeysym(&event.xkey, 0) == XK_Escape) goto done;
    }
    const Frame* f = &frames[n % (unsigned)frameCount];
    const uint32_t colour = (n * 2654435761u) & 0xFFFFFFu;
    for (int i = 0; i < f->count; ++i) {
      const Box* b = &boxes[f->first + i];
      // One pixel a rectangle changes: the floor is the sending, not the drawing.
      *((uint32_t*)(image->data + (size_t)b->y * (size_t)image->bytes_per_line) + b->x) = colour;
      if (useShm)
        XShmPutImage(display, window, gc, image, b->x, b->y, b->x, b->y, (unsigned)b->w,
                     (unsigned)b->h, False);
      else
        XPutImage(display, window, gc, image, b->x, b->y, b->x, b->y, (unsigned)b->w,
                  (unsigned)b->h);
    }
    XSync(display, False);
    Shown();
    due += period;
    const uint64_t now = Now();
    if (due > now) {
      const struct timespec wait = {(time_t)((due - now) / 1000000000u),
                                    (long)((due - now) % 1000000000u)};
      nanosleep(&wait, NULL);
    } else {
      due = now;
    }
  }
done:
  if (useShm) XShmDetach(display, &segment);
  XCloseDisplay(display);
  return 0;
}
