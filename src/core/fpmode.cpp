#include "core/fpmode.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fenv.h>
#include <unistd.h>
#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace tavro {

namespace {
constexpr int kTraps = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
std::function<void(const char*)>& hook_ref() {
  static std::function<void(const char*)> hook;  // process-wide: a signal has no context
  return hook;
}

void on_fpe(int, siginfo_t* info, void*) {
  const char* what = "FLOATING-POINT EXCEPTION";
  switch (info ? info->si_code : 0) {
    case FPE_FLTINV: what = "FLOATING-POINT EXCEPTION: INVALID OPERATION"; break;
    case FPE_FLTDIV: what = "FLOATING-POINT EXCEPTION: DIVISION BY ZERO"; break;
    case FPE_FLTOVF: what = "FLOATING-POINT EXCEPTION: OVERFLOW"; break;
    default: break;
  }
  // Traps are synchronous: the handler may write the run's files.
  fedisableexcept(kTraps);
  // The hook reports it as every stop, on the console too.
  if (hook_ref()) hook_ref()(what);
  else std::fprintf(stderr, "%s\n", what);
  std::fflush(nullptr);
  _exit(1);
}
}  // namespace

void set_floating_point_mode() {
  feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(kTraps);
#if defined(__SSE__) || defined(__x86_64__)
  _mm_setcsr(_mm_getcsr() | 0x8040);  // flush-to-zero and denormals-are-zero
#endif
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = on_fpe;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGFPE, &sa, nullptr);
}

void set_trap_report_hook(std::function<void(const char*)> hook) { hook_ref() = std::move(hook); }

TrapsMasked::TrapsMasked() : saved_(fegetexcept()) { fedisableexcept(kTraps); }

TrapsMasked::~TrapsMasked() {
  feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(saved_);
}

}  // namespace tavro
