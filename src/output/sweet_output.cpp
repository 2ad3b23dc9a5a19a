#include "output/sweet_output.h"

#include <array>
#include <cstdio>
#include <string>

#include "core/fixed.h"
#include "output/gid_results_shell.h"
#include "output/gid_shell.h"

namespace tavro {

namespace {

constexpr int kMesh = 3, kResults = 4, kCopy = 34;  // the writers' units
constexpr int kSweetMesh = 101, kSweetResults = 102;

std::string sweet_name(const Analysis& A, const char* suffix) {
  const std::string msh = rtrim(A.C.CRA(10));  // base name plus ".post.msh"
  const std::string own = ".post.msh";
  const std::string base = msh.size() >= own.size() ? msh.substr(0, msh.size() - own.size()) : msh;
  return base + suffix;
}

// Runs `write` with the writers' units on the two files (the copy unit on a
// scratch file), then gives every unit back what it had, open at its end.
template <class Write>
void on_sweet_files(Analysis& A, Write write) {
  Units& U = A.U;
  struct Held {
    int unit;
    bool open;
    std::string path;
  };
  std::array<Held, 3> held{{{kMesh, false, ""}, {kResults, false, ""}, {kCopy, false, ""}}};
  for (Held& h : held) {
    h.open = U.is_open(h.unit);
    if (h.open) h.path = U.path(h.unit);
    U.close(h.unit);
  }
  const std::string mesh = U.path(kSweetMesh), results = U.path(kSweetResults);
  const std::string scratch = sweet_name(A, "_Sh.post.tmp");
  U.close(kSweetMesh);
  U.close(kSweetResults);
  U.open(kMesh, mesh, Position::Append);
  U.open(kResults, results, Position::Append);
  U.open(kCopy, scratch, Position::Start);
  write();
  for (const Held& h : held) U.close(h.unit);
  std::remove(scratch.c_str());
  U.open(kSweetMesh, mesh, Position::Append);
  U.open(kSweetResults, results, Position::Append);
  for (const Held& h : held)
    if (h.open) U.open(h.unit, h.path, Position::Append);
}

}  // namespace

void SWEETOUTPUT(Analysis& A, int MODE) {
  Units& U = A.U;
  switch (MODE) {
    case 1:
      U.close(kSweetMesh);
      U.close(kSweetResults);
      // Both written anew.
      for (const char* suffix : {"_Sh.post.msh", "_Sh.post.res"}) std::remove(sweet_name(A, suffix).c_str());
      U.open(kSweetMesh, sweet_name(A, "_Sh.post.msh"), Position::Start);
      U.open(kSweetResults, sweet_name(A, "_Sh.post.res"), Position::Start);
      on_sweet_files(A, [&] { GEOPOST_SH(A); });
      break;
    case 2:
      if (!U.is_open(kSweetMesh) || !U.is_open(kSweetResults)) return;
      on_sweet_files(A, [&] {
        Control& C = A.C;
        const int layers = C.NOUTP(3);
        C.NOUTP(3) = 0;  // the resultants only
        POST_DISP_SH(A, C.TTIME);
        POST_PARAM_SH(A);
        POST_STRS_SH(A, C.TTIME, 1);
        C.NOUTP(3) = layers;
      });
      break;
    case 0:
      U.close(kSweetMesh);
      U.close(kSweetResults);
      break;
    default:
      break;
  }
}

}  // namespace tavro
