#include "run/start.h"

#include <cstdio>

#include "base/analysis.h"
#include "base/files.h"
#include "base/stops.h"
#include "core/fpmode.h"
#include "core/stop.h"

namespace tavro {

int run_analysis(Analysis& A, const std::string& cprob) {
  int status = 0;
  try {
    A.C.CPROB = cprob;
    INICIAL(A, 1);
  } catch (const RunStop& s) {
    status = report_stop(A, s);
    if (!s.reported) std::fprintf(stderr, "tavro: %s\n", s.message.c_str());
  }
  A.U.close_all();
  return status;
}

int MAIN__() {
  set_floating_point_mode();
  Analysis A;
  return run_analysis(A, FILEDEF());
}

}  // namespace tavro
