// Preloaded into a game under measurement: prints, once, the milliseconds from
// the launch time the benchmark passes in KELVANO_BENCH_LAUNCH_NS (the wall clock)
// to the first frame the game hands to the screen, whichever SDL call it uses.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

// Shared by every wrapper below: the first present to return sets it, and later ones skip the
// report.
static int reported;

static void Report(void) {
  if (reported) return;
  // Set before the variables are read, so a run without them looks them up once and later frames
  // return at once.
  reported = 1;
  const char* launch = getenv("KELVANO_BENCH_LAUNCH_NS");
  const char* out = getenv("KELVANO_BENCH_PRESENT_FILE");
  if (!launch || !out) return;
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // Both times become nanoseconds, then milliseconds: a launch of 1000000000 against a clock of 1
  // s and 250000000 ns gives 250.0.
  const double ms = ((double)now.tv_sec * 1e9 + (double)now.tv_nsec - strtod(launch, NULL)) / 1e6;
  FILE* f = fopen(out, "w");
  if (!f) return;
  fprintf(f, "%.1f\n", ms);
  fclose(f);
}

// Defines a function under SDL's own name; RTLD_NEXT finds the library's one behind it, looked up
// on the first call and kept. Report runs after the real call, so the figure includes the present
// itself.
#define PASS_ON(ret, name, params, args)                      \
  ret name params {                                           \
    static ret(*next) params;                                 \
    if (!next) next = (ret(*) params)dlsym(RTLD_NEXT, #name); \
    ret result = next args;                                   \
    Report();                                                 \
    return result;                                            \
  }

PASS_ON(int, SDL_UpdateWindowSurface, (void* w), (w))
PASS_ON(int, SDL_UpdateWindowSurfaceRects, (void* w, const void* r, int n), (w, r, n))
PASS_ON(int, SDL_Flip, (void* s), (s))

void SDL_RenderPresent(void* r) {
  // Written out because PASS_ON stores a result, which a void function lacks.
  static void (*next)(void*);
  if (!next) next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  next(r);
  Report();
}
void SDL_GL_SwapWindow(void* w) {
  static void (*next)(void*);
  if (!next) next = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  next(w);
  Report();
}
// An SDL 1.2 call, as are SDL_UpdateRects and SDL_Flip.
void SDL_UpdateRect(void* s, int x, int y, unsigned w, unsigned h) {
  static void (*next)(void*, int, int, unsigned, unsigned);
  if (!next) next = (void (*)(void*, int, int, unsigned, unsigned))dlsym(RTLD_NEXT, "SDL_UpdateRect");
  next(s, x, y, w, h);
  Report();
}
void SDL_UpdateRects(void* s, int n, void* r) {
  static void (*next)(void*, int, void*);
  if (!next) next = (void (*)(void*, int, void*))dlsym(RTLD_NEXT, "SDL_UpdateRects");
  next(s, n, r);
  Report();
}
