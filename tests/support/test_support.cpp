/*
 * Gives the test suites scratch folders, whole-file reads and writes, and two ways to run the
 * program on a data file passed in FOR005. One goes through a shell pipe and waits for the exit
 * status; the other forks, sets the limits and returns at once, so the caller has to wait for the
 * process itself. Linking this code also turns the floating-point traps on during static
 * initialisation.
 */
#include "test_support.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/fpmode.h"

namespace tavro::test {

namespace {
// Every test runs with the floating-point traps of a real run, so a division
// by zero or an invalid operation fails the test instead of passing silently.
const bool traps_on = [] {
  set_floating_point_mode();
  return true;
}();
}  // namespace

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tavro-XXXXXX").string();
  // mkdtemp fills in the X's inside tmpl itself, so the name has to be copied to path_ before tmpl
  // goes.
  char* p = mkdtemp(tmpl.data());
  if (!p) std::abort();
  path_ = p;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

int run_tavro(const std::string& workdir, const std::string& data_file, std::string* console) {
  std::string cmd = "cd '" + workdir + "' && FOR005='" + data_file + "' '" + TAVRO_EXE + "'";
  cmd += console ? " 2>&1" : " >/dev/null 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int st = pclose(p);
  if (console) *console = out;
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

pid_t start_tavro(const std::string& workdir, const std::string& data_file, const std::string& sink,
                  rlim_t limit, bool quiet) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open(sink.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const rlimit files{limit, limit}, cores{0, 0};
    setrlimit(RLIMIT_FSIZE, &files);
    setrlimit(RLIMIT_CORE, &cores);
    // An ignored signal stays ignored across execl, so the program inherits this setting.
    if (quiet) signal(SIGXFSZ, SIG_IGN);
    // The sink is already open here, so a relative sink is taken from the caller's folder and not
    // from workdir.
    if (out < 0 || chdir(workdir.c_str()) != 0) _exit(127);
    dup2(out, 1);
    dup2(out, 2);
    setenv("FOR005", data_file.c_str(), 1);
    execl(TAVRO_EXE, TAVRO_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

}  // namespace tavro::test
