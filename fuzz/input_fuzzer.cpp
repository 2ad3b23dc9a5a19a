// libFuzzer target over the whole input road: the bytes are a data file
// (with its companion files, see input_files.h), run in this process from the head through the model, the load intervals
// and the increments, as the executable runs it. A stop is the run's normal
// answer to bad input; a crash, a sanitizer report, a hang or a memory
// blow-up is a fault of ours.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <fenv.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <stdlib.h>

#include "core/array.h"
#include "core/fpmode.h"
#include "input_files.h"
#include "run/start.h"

namespace {

namespace fs = std::filesystem;

// Every input runs in a folder of its own, removed once the run is over:
// a campaign stopped at any moment leaves at most the folder of the input
// it was running.
std::string new_run_folder() {
  std::string t = (fs::temp_directory_path() / "tavro-fuzz-XXXXXX").string();
  if (!mkdtemp(t.data())) std::abort();
  return t;
}

// A floating-point trap ends a run of the executable with its report; here
// the report's hook returns to the input loop.
sigjmp_buf trap_return;

// The return from a trap skips the destructors of the run's frames, so what
// they held stays allocated: the process's leak check at exit is off once a
// trap has been seen (the executable ends at a trap and leaks nothing).
volatile bool trap_seen = false;

}  // namespace

extern "C" int __lsan_is_turned_off() { return trap_seen ? 1 : 0; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A small machine: one array may take at most 256 MiB, well inside the
  // campaign's memory limit.
  tavro::set_allocation_ceiling(std::size_t{256} << 20);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string folder = new_run_folder();
  const std::string name = folder + "/f.dts";
  const auto files =
      tavro::fuzz::split_input(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& [ext, text] : files) {
    std::ofstream f(folder + "/f." + ext, std::ios::binary);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  std::FILE* console = std::fopen("/dev/null", "w");
  {
    tavro::Analysis A;
    A.U.set_workdir(folder);
    A.U.set_console(console);
    tavro::set_floating_point_mode();
    tavro::set_trap_report_hook([](const char*) { siglongjmp(trap_return, 1); });
    if (sigsetjmp(trap_return, 1) == 0)
      tavro::run_analysis(A, name);
    else
      trap_seen = true;
    tavro::set_trap_report_hook(nullptr);
    fedisableexcept(FE_ALL_EXCEPT);
    feclearexcept(FE_ALL_EXCEPT);
    A.U.set_console(stdout);
  }
  std::fclose(console);
  std::error_code ec;
  fs::remove_all(folder, ec);
  return 0;
}
