/*
 * Writes a second pair of GiD files holding only the section resultants of the shells. The
 * ordinary GiD writers are reused: since they write to fixed units, those units are pointed at the
 * second pair for the duration of a call and then given back. Between calls the pair stays open on
 * units 101 and 102, which also carry the file paths from one call to the next. Mode 1 starts the
 * files with the mesh, mode 2 appends a step and mode 0 closes them.
 */
#include "output/sweet_output.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "core/fixed.h"
#include "output/gid_results_shell.h"
#include "output/gid_shell.h"
#include "setup/element_records.h"
#include "setup/point_records.h"

namespace tavro {

namespace {

constexpr int kMesh = 3, kResults = 4, kCopy = 34;  // the writers' units
constexpr int kSweetMesh = 101, kSweetResults = 102;

std::string sweet_name(const Analysis& A, const char* suffix) {
  const std::string msh = rtrim(A.C.CRA(10));  // base name plus ".post.msh"
  const std::string own = ".post.msh";
  // Drops the last nine characters without comparing them: "run.post.msh" with "_Sh.post.res"
  // gives "run_Sh.post.res". A shorter name is kept whole.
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
    // The path has to be taken while the unit is still open, before the close below.
    if (h.open) h.path = U.path(h.unit);
    U.close(h.unit);
  }
  // Both paths are read before their units close, because the files are reopened by path, first on
  // the writers' units and then on their own.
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
  // Reopened at the end, so the next step follows what was just written and mode 2 finds both
  // units open.
  U.open(kSweetMesh, mesh, Position::Append);
  U.open(kSweetResults, results, Position::Append);
  // A unit that was closed on entry stays closed.
  for (const Held& h : held)
    if (h.open) U.open(h.unit, h.path, Position::Append);
}

// The bending moments (record words 4-6) and shear forces (7-8) of each
// active element's point averaged at its nodes, as two node blocks at T.
void smoothed_resultants(Analysis& A, double T) {
  Control& C = A.C;
  const OutputState& O = A.OUT;
  // One slot more than NPOIN, so node numbers index directly and slot 0 stays empty.
  const std::size_t n = static_cast<std::size_t>(std::max(C.NPOIN, 0)) + 1;
  std::vector<std::array<double, 5>> sum(n);
  std::vector<int> count(n, 0);
  std::array<double, 5> v{};
  for (int e = 1; e <= C.NELEM; ++e) {
    if (!A.M.active(e)) continue;
    BASE5O_SH(A, e);
    // Five words from word 4 of the section record in the converged state. One point stands for
    // the whole element, so each of its nodes gets the same contribution.
    load_point_words(A, Family::Shell, PointRecord::Results, e, O.XGAUS(1), O.YGAUS(1), 1, 0, 1, 4, 5,
                     v.data());
    for (int k = 1; k <= C.NNODE; ++k) {
      const int node = std::abs(A.E.LNODS(k));
      if (node < 1 || node > C.NPOIN) continue;
      for (std::size_t i = 0; i < 5; ++i) sum[static_cast<std::size_t>(node)][i] += v[i];
      ++count[static_cast<std::size_t>(node)];
    }
  }
  struct Part {
    const char* name;
    const char* components;
    std::size_t first, count;
  };
  // `first` indexes the five words read: the shear part starts at 3, so its two values are record
  // words 7 and 8, and its third column is written as zero.
  for (const Part& p : {Part{"Smoothed//Bending", R"("Mxx" "Myy" "Mxy")", 0, 3},
                        Part{"Smoothed//Shear", R"("Qx" "Qy" "Qz")", 3, 2}}) {
    A.U.write(kResults, std::string("Result \"") + p.name + "\" STEP " + fx::E(15, 8, T) +
                            " Vector Onnodes");
    A.U.write(kResults, std::string("ComponentNames ") + p.components);
    A.U.write(kResults, "Values");
    for (std::size_t node = 1; node < n; ++node) {
      std::string row = fx::I(10, static_cast<int>(node));
      // A node without an active element has count 0 and gets a row of zeros rather than a
      // division by zero, so every node number appears in the block.
      const double c = count[node] > 0 ? 1.0 / count[node] : 0.0;
      for (std::size_t i = 0; i < 3; ++i)
        row += fx::E(14, 6, i < p.count ? sum[node][p.first + i] * c : 0.0);
      A.U.write(kResults, row);
    }
    A.U.write(kResults, "End Values");
  }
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
      // A step is skipped silently unless mode 1 has opened both files.
      if (!U.is_open(kSweetMesh) || !U.is_open(kSweetResults)) return;
      on_sweet_files(A, [&] {
        Control& C = A.C;
        // NOUTP(3) is shared with the listings, so its value is saved here and put back once the
        // writers are done.
        const int layers = C.NOUTP(3);
        C.NOUTP(3) = 0;  // the resultants only
        POST_DISP_SH(A, C.gid_step);
        POST_PARAM_SH(A);
        POST_STRS_SH(A, C.gid_step, 1);
        smoothed_resultants(A, C.gid_step);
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
