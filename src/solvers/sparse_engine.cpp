#include "solvers/sparse_engine.h"

#include <dmumps_c.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include "core/fpmode.h"
#include "core/stop.h"
#include "solvers/engine_calls.h"
#include "solvers/factor_files.h"
#include "solvers/fingerprint.h"
#include "solvers/sparse_ordering.h"
#include "solvers/sparse_tree.h"

// OpenBLAS's thread count, where the BLAS in the process is OpenBLAS (a
// weak reference: absent otherwise).
extern "C" void openblas_set_num_threads(int) __attribute__((weak));

namespace tavro {

static_assert(std::is_same_v<MUMPS_INT, int>, "the engine reads the pattern's columns in place");

namespace {
constexpr int kSingular = -10;          // the engine's number for a singular matrix
constexpr int kWorkspace = -9, kWorkspaceInt = -8;  // factorisation workspace too small
constexpr int kFactorFile = -90;  // a file of the out-of-core factors could not be written
// Factors estimated at most this large (bytes) are kept in memory: writing
// them to files and reading them back in every solution costs a good part
// of their arithmetic, but in memory they add their whole size to the peak.
// The plastic plate of bench/ (9,407 equations, 21 MB of factors, 7.8e8
// operations, 54 factorisations): 22.2 s and 61 MB peak with its factors
// in files, 21.0 s and 82 MB in memory; the peak weighs more there, so
// factors of that size go to files. Files do not count in the peak.
constexpr double kInCoreFactorBytes = 16.0 * 1024 * 1024;
// Smallest system solved by a tree of engines where threads are allowed:
// below it the separators' share of the work and the parts' set-up leave
// little to gain for the memory they take (bench/ bricks, 8 threads: 21,780
// equations solved in 0.52-0.68 s against 0.57-0.67 s on one core, with
// 427 MB against 97; 86,700 equations 2.4-2.9 s against 4.7-4.9 s).
constexpr int kTreeMinEquations = 50000;
// Fill-reducing ordering. Given the equation blocks of the pattern, the
// engine takes the nested-dissection order of the node graph (METIS,
// sparse_ordering.h); else its own SCOTCH (ICNTL(7) 3). Ordering plus
// analysis plus factorisation (s, positive definite mode, one core) on the
// cantilevers of bench/:
//              node METIS      SCOTCH        PORD
//   3d 22k     0.08 + 0.28   0.16 + 0.30   0.06 + 0.30
//   3d 87k     0.37 + 3.05   0.71 + 3.24   0.28 + 3.43   (6.4, 7.0, 7.7e10 flops)
//   2d 22k     0.05 + 0.05   0.07 + 0.05   0.07 + 0.06
//   2d 87k     0.23 + 0.20   0.27 + 0.21   0.27 + 0.23
// Operations the analysis estimates, node METIS / SCOTCH / PORD / AMF /
// AMD: plastic plate of bench/ (9,407 eq.) 7.78 / 8.38 / 7.37 / 11.6 /
// 17.2e8, 3d 22k 4.39 / 4.60 / 4.18 / 5.94 / 9.43e9. PORD's few per cent
// there do not carry over (3d 87k: 20 % more), and PORD ends the process
// on some small graphs ("no valid number of stages in multisector"). The
// options of METIS's nested dissection (separators per bisection, balance,
// seed, component ordering) move the estimate by -4 to +2 % from mesh to
// mesh, none lower on all of twelve bench meshes: its defaults stay.
constexpr int kOrdering = 3;
// The engine's setting of how factor files are written (KEEP(99)), and its
// value for writes made by the thread that factorises.
constexpr int kKeepWriter = 99;
constexpr int kWriterOwnThread = 0;
// Folder and name prefix of the out-of-core factor files. Each run's
// files carry its process number, "tavro_factors_<pid>_", so that a later
// run tells the files of a run that was killed from those of one at work.
constexpr const char* kFactorFolder = ".";
constexpr const char* kFactorPrefix = "tavro_factors_";

std::string factor_prefix() { return kFactorPrefix + std::to_string(getpid()) + "_"; }

// The process that wrote a factor file of that name; 0 for another name.
pid_t factor_file_owner(const std::string& name) {
  const std::string head = kFactorPrefix;
  if (name.compare(0, head.size(), head) != 0) return 0;
  std::size_t at = head.size();
  pid_t pid = 0;
  for (; at < name.size() && name[at] >= '0' && name[at] <= '9' && pid < 1 << 27; ++at)
    pid = pid * 10 + (name[at] - '0');
  return at < name.size() && name[at] == '_' ? pid : 0;
}
}  // namespace

void remove_stale_factor_files() {
  std::error_code ec;
  std::vector<std::filesystem::path> stale;
  for (std::filesystem::directory_iterator it(kFactorFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const pid_t owner = factor_file_owner(it->path().filename().string());
    if (owner <= 0 || owner == getpid()) continue;
    if (kill(owner, 0) != 0 && errno == ESRCH) stale.push_back(it->path());
  }
  for (const auto& p : stale) std::filesystem::remove(p, ec);
}

namespace {
using tavro::fingerprint;
std::uint64_t fingerprint(const EquationBlocks& g) {
  std::uint64_t h = 0;
  for (const std::vector<int>* v : {&g.eq_first, &g.eqs, &g.adj_first, &g.adj})
    h = fingerprint(v->data(), v->size(), h);
  return h;
}
}  // namespace

// The order of the blocks last given, kept for the run. The blocks are
// told apart by their fingerprint, so that they need not stay in memory
// beside the system: two different graphs with one fingerprint would only
// share an order (any order solves the system, the same to round-off).
// The blocks themselves are held while a tree of engines solves, which
// may hand the system back to the one engine.
struct SparseOrderKept {
  std::uint64_t key = 0;  // fingerprint of the blocks ordered (0: none)
  EquationBlocks blocks;
  std::vector<MUMPS_INT> order;
  int orderings = 0;  // orders computed
};

struct SparseEngine {
  DMUMPS_STRUC_C id{};
  bool initialised = false;
  int mtype = 0;                   // matrix type of the analysis held
  bool general_symmetric = false;  // a symmetric matrix was found not positive definite
  bool analysed = false;           // the analysis of the pattern below is held
  bool pattern_kept = false;       // the next analysis gets the pattern held, unchanged
  double in_core_limit = kInCoreFactorBytes;  // largest factors kept in memory (bytes)
  std::unique_ptr<SparseTree> tree;           // the parts' engines, where they solve
  int forced_parts = 0;                       // parts whatever the threads (0: by the threads)
  int tree_min_equations = kTreeMinEquations; // smallest system for the tree
  bool forward_wanted = false;     // the caller gives each factorisation its right-hand side
  bool forward_analysed = false;   // the analysis held eliminates forward in the factorisation
  std::vector<double> forward_rhs;  // the right-hand side the last factorisation eliminated
  int forward_nrhs = 0;             // its columns (0: none eliminated)
  int analyses = 0;                // analyses run by this engine
  std::vector<int> row_first;      // the row starts of the pattern taken (the caller's IA)
  std::size_t entries = 0;         // entries of the pattern taken
  std::vector<MUMPS_INT> irn;      // row of every entry, while the engine reads them
  std::uint64_t columns_key = 0;   // fingerprint of the columns analysed
  std::uint64_t source_key = 0;    // the caller's key of what the pattern was made from
  EquationBlocks blocks;           // blocks of the next pattern to analyse, if given
  std::vector<MUMPS_INT> order;    // position of every equation, if ordered here
  std::unique_ptr<FactorFileWatch> watch;  // from a factorisation to its solution

  // ICNTL and INFOG are published 1-based.
  MUMPS_INT& icntl(int k) { return id.icntl[k - 1]; }
  MUMPS_INT infog(int k) const { return id.infog[k - 1]; }

  int run(int job) { return run_engine_job(&dmumps_c, id, job); }
  // A symmetric matrix is first taken as positive definite (factors without
  // pivoting, the cheapest); general symmetric once that has failed.
  int start(int type) {
    blas_threads();
    mtype = type;
    const int err = start_engine(&dmumps_c, id, type != kMatrixSymmetric ? 0 : general_symmetric ? 2 : 1);
    initialised = err == 0;
    // Working-space margin (percent over the analysis' estimate). A
    // positive definite factorisation chooses no pivots, so the estimate
    // holds and the engine's own 5 % is enough; with factors in files the
    // solution fills the margin with factor blocks read back, so it counts
    // in the peak (bench/: 3d 87k 321 MB against 332 with 20 %, the p10k
    // plastic plate about 1 MB less). Pivoting may need more: 20 %. Too
    // little room is taken again with more (factorise).
    icntl(14) = id.sym == 1 ? 5 : 20;
    // A positive definite factorisation has no pivots to choose: scaling
    // the matrix changes nothing but the last bits and costs a pass over
    // it in every factorisation.
    if (id.sym == 1) icntl(8) = 0;
    // The factors go to files in the working folder (beside the restart
    // record) rather than memory: on large models they are most of the
    // memory, and reading them back in the solution costs little. The
    // engine names its files uniquely and removes them when it ends.
    icntl(22) = 1;
    // The engine writes its factors from the calling thread. Its own
    // writer thread, where a write fails (a full disc), ends without a word
    // and leaves the factorisation waiting for it for ever; written from
    // here, the failure comes back as an error and the factors stay in
    // memory. On one core it is also the cheaper (the 10k plastic plate of
    // bench/: 0.5 s less of 7 s of factorisation).
    id.keep[kKeepWriter - 1] = kWriterOwnThread;
    std::snprintf(id.ooc_tmpdir, sizeof id.ooc_tmpdir, "%s", kFactorFolder);
    std::snprintf(id.ooc_prefix, sizeof id.ooc_prefix, "%s", factor_prefix().c_str());
    return err;
  }
  // The analysis' estimate of the factors' size: INFOG(3) real entries,
  // a negative value counting millions.
  double factor_bytes() const {
    const double reals = infog(3) >= 0 ? infog(3) : -1.0e6 * infog(3);
    return reals * sizeof(double);
  }
  // The factorisation's BLAS may use the machine's cores where
  // OPENBLAS_NUM_THREADS or OMP_NUM_THREADS allow it (a threaded OpenBLAS
  // reads them itself); with neither set it keeps to one, so that a run
  // gives the same bits whatever the machine (threads split the sums).
  static void blas_threads() {
    if (std::getenv("OPENBLAS_NUM_THREADS") || std::getenv("OMP_NUM_THREADS")) return;
    if (openblas_set_num_threads) openblas_set_num_threads(1);
  }
  void finish() {
    tree.reset();
    watch.reset();
    if (initialised) run(kJobEnd);
    initialised = false;
    analysed = false;
  }

  // The order of `graph` (the blocks of kept.key), computed once for them: the
  // same blocks give the same order.
  void order_by(SparseOrderKept& kept, int n, const EquationBlocks& graph) {
    if (kept.order.size() != static_cast<std::size_t>(n)) {
      kept.order = nested_dissection_order(n, graph);
      ++kept.orderings;
    }
    order = kept.order;
  }
  // Analysis of the pattern taken (take_pattern) with the values at a.
  int analyse(int n, const double* a, const int* ja) {
    analysed = false;
    id.n = n;
    id.nnz = static_cast<std::int64_t>(entries);
    point_at(a, ja);
    if (order.empty()) {
      icntl(7) = kOrdering;
    } else {
      icntl(7) = 1;
      id.perm_in = order.data();
    }
    // In positive definite mode, a factorisation given its right-hand side
    // eliminates it forward while each front's factors are in memory, so
    // that the solution only substitutes backward: one pass less over
    // factors kept in files (the p10k plastic plate of bench/: its 54
    // solutions 0.36 s against 0.55 s). The engine fixes this in the
    // analysis; every factorisation then needs its right-hand side.
    forward_analysed = forward_wanted && id.sym == 1;
    icntl(32) = forward_analysed ? 1 : 0;
    forward_nrhs = 0;
    const int err = run(kJobAnalyse);
    analysed = err == 0;
    ++analyses;
    if (analysed) icntl(22) = factor_bytes() <= in_core_limit ? 0 : 1;
    return err;
  }
  // Factorisation of the values at a; with b (nrhs columns of n, x as
  // large) where the analysis eliminates forward in it, b's elimination
  // (the solution then only completes it).
  int factorise(const double* a, const int* ja, const double* b = nullptr, double* x = nullptr,
                int nrhs = 0) {
    forward_nrhs = 0;
    if (forward_analysed && (b == nullptr || x == nullptr || nrhs < 1)) {
      // A factorisation without its right-hand side: analysed again without
      // the elimination.
      forward_wanted = false;
      if (const int err = analyse(id.n, a, ja); err != 0) return err;
    }
    const std::size_t words =
        static_cast<std::size_t>(id.n) * static_cast<std::size_t>(std::max(nrhs, 0));
    if (forward_analysed) {
      id.rhs = x;
      id.nrhs = nrhs;
      id.lrhs = id.n;
    }
    point_at(a, ja);
    if (icntl(22) == 1 && !watch) {
      try {
        watch = std::make_unique<FactorFileWatch>(kFactorFolder, factor_prefix());
      } catch (const std::system_error&) {
        // No thread to spare: the factors are written as without the watch.
      }
    }
    auto attempt = [&] {
      if (forward_analysed) std::copy(b, b + words, x);
      return run(kJobFactorise);
    };
    int err = attempt();
    // Factors that cannot be written out (a full disc, a folder without
    // write access) are kept in memory instead.
    if (err == kFactorFile && icntl(22) == 1) {
      icntl(22) = 0;
      err = attempt();
    }
    // A factorisation that outgrows the workspace estimated by the
    // analysis (numerical pivoting) is repeated with more room.
    for (int retry = 0; retry < 3 && (err == kWorkspace || err == kWorkspaceInt); ++retry) {
      icntl(14) = 2 * icntl(14) + 20;
      err = attempt();
    }
    if (err == 0 && forward_analysed) {
      forward_rhs.assign(b, b + words);
      forward_nrhs = nrhs;
    }
    return err;
  }
  // A symmetric matrix that fails as positive definite (an error, or a
  // negative pivot) is analysed and factorised again as general symmetric,
  // for this and every later solve of the handle; its errors are then
  // those of the general symmetric mode.
  int factorise_symmetric_or_general(const double* a, const int* ja, const double* b = nullptr,
                                     double* x = nullptr, int nrhs = 0) {
    int err = factorise(a, ja, b, x, nrhs);
    if (id.sym != 1 || (err == 0 && infog(12) == 0)) return err;
    const int n = id.n;
    finish();
    general_symmetric = true;
    if ((err = start(mtype)) != 0) return err;
    if ((err = analyse(n, a, ja)) != 0) return err;
    return factorise(a, ja);
  }

  // The pattern given to the engine: its row starts are kept here, the
  // columns are read where the caller holds them. Returns false when it is
  // the pattern of the analysis already held (the same row starts, and
  // columns with the same fingerprint).
  bool take_pattern(int n, const int* ia, const int* ja) {
    const std::size_t nnz = static_cast<std::size_t>(std::max(0, ia[n] - 1));
    if (std::exchange(pattern_kept, false) && analysed && id.n == n && entries == nnz)
      return false;
    const std::uint64_t key = fingerprint(ja, nnz);
    if (analysed && id.n == n && entries == nnz && key == columns_key &&
        std::equal(ia, ia + n + 1, row_first.begin(), row_first.end()))
      return false;
    if (mtype == kMatrixSymmetric)
      for (int r = 1; r <= n; ++r)
        for (int k = ia[r - 1]; k < ia[r]; ++k)
          if (ja[k - 1] > r)
            fatal("COLUMN " + std::to_string(ja[k - 1]) + " OF ROW " + std::to_string(r) +
                  " IS ABOVE THE DIAGONAL OF A SYMMETRIC SPARSE PATTERN");
    row_first.assign(ia, ia + n + 1);
    entries = nnz;
    columns_key = key;
    release_rows();
    return true;
  }
  // The row of every entry, made from the row starts where it is not held
  // (an entry outside every row keeps row 0).
  const MUMPS_INT* rows() {
    if (irn.size() != entries) {
      irn.assign(entries, 0);
      const int n = static_cast<int>(row_first.size()) - 1;
      for (int r = 1; r <= n; ++r)
        for (int k = std::max(row_first[r - 1], 1);
             k < row_first[r] && k <= static_cast<int>(entries); ++k)
          irn[k - 1] = r;
    }
    return irn.data();
  }
  // Whether the last factorisation eliminated exactly this right-hand side.
  bool eliminated(const double* b, int nrhs) const {
    const std::size_t words = forward_rhs.size();
    return forward_nrhs > 0 && nrhs == forward_nrhs && b != nullptr &&
           (words == 0 || std::memcmp(b, forward_rhs.data(), words * sizeof(double)) == 0);
  }
  // Only the analysis and the factorisation read the rows, and a solution
  // with refinement: a positive definite system lets them go once
  // factorised, so that they do not stay beside the factors in the
  // solution (1.2 MB on the p10k plate of bench/); the next factorisation
  // makes them again (a pass over the row starts).
  void release_rows() { std::vector<MUMPS_INT>().swap(irn); }
  // The matrix the engine reads in every phase: the rows made here (unless
  // `with_rows` is false), the caller's columns and values (read, never
  // written).
  void point_at(const double* a, const int* ja, bool with_rows = true) {
    id.irn = with_rows ? const_cast<MUMPS_INT*>(rows()) : nullptr;
    id.jcn = const_cast<MUMPS_INT*>(ja);
    id.a = const_cast<double*>(a);
  }
};

const char* sparse_error_meaning(int error) {
  switch (error) {
    case kSingular: return "SINGULAR MATRIX";
    case -6: return "SINGULAR STRUCTURE";
    case -40: return "NOT POSITIVE DEFINITE";
    case -5: case -7: case -13: return "OUT OF MEMORY";
    case -8: case -9: case -11: case -12: case -14: case -15: return "WORKSPACE TOO SMALL";
    case -2: case -16: return "SYSTEM SIZE OUT OF RANGE";
    case -50: return "ORDERING FAILED";
    case kFactorFile: return "FACTOR FILES NOT WRITTEN";
    default: break;
  }
  // The save and restore files of the factors.
  if (error <= -70 && error >= -79) return "FACTOR FILES NOT WRITTEN";
  return "INTERNAL ERROR";
}

SparseHandle::SparseHandle() = default;
SparseHandle::~SparseHandle() {
  if (engine) engine->finish();
}

void sparse_engine_blocks(SparseHandle& pt, EquationBlocks blocks) {
  if (!pt.engine) pt.engine = std::make_unique<SparseEngine>();
  pt.engine->blocks = std::move(blocks);
}

void sparse_engine_in_core_limit(SparseHandle& pt, double bytes) {
  if (!pt.engine) pt.engine = std::make_unique<SparseEngine>();
  pt.engine->in_core_limit = bytes;
}

void sparse_engine_tree(SparseHandle& pt, int parts, int min_equations) {
  if (!pt.engine) pt.engine = std::make_unique<SparseEngine>();
  pt.engine->forced_parts = parts;
  pt.engine->tree_min_equations = min_equations;
}

void sparse_engine_forward_in_factorisation(SparseHandle& pt) {
  if (!pt.engine) pt.engine = std::make_unique<SparseEngine>();
  pt.engine->forward_wanted = true;
}

void sparse_engine_pattern_kept(SparseHandle& pt) {
  if (pt.engine) pt.engine->pattern_kept = true;
}

void sparse_engine_set_source(SparseHandle& pt, std::uint64_t key) {
  if (!pt.engine) pt.engine = std::make_unique<SparseEngine>();
  pt.engine->source_key = key;
}

std::uint64_t sparse_engine_source(const SparseHandle& pt) {
  return pt.engine ? pt.engine->source_key : 0;
}

bool sparse_engine_analysis_reusable(const SparseHandle& pt) {
  if (!pt.engine) return false;
  const SparseEngine& E = *pt.engine;
  return E.initialised && E.analysed && E.mtype == kMatrixSymmetric && !E.general_symmetric;
}

SparseEngineState sparse_engine_state(const SparseHandle& pt) {
  SparseEngineState st;
  if (pt.order) st.orderings = pt.order->orderings;
  if (!pt.engine) return st;
  const SparseEngine& E = *pt.engine;
  st.started = E.initialised;
  st.general_symmetric = E.general_symmetric;
  st.analyses = E.analyses;
  st.factors_in_files = E.initialised && E.analysed && !E.tree && E.id.icntl[21] == 1;
  st.tree_parts = E.tree ? E.tree->parts() : 0;
  return st;
}

void sparse_engine(SparseHandle& pt, int phase, int mtype, int n, const double* a, const int* ia,
                   const int* ja, int nrhs, const SparseControl& iparm, const double* b, double* x,
                   int& error) {
  error = 0;
  if (phase == -1) {
    if (pt.engine) pt.engine->finish();
    pt.engine.reset();
    return;
  }
  if (!pt.engine) pt.engine = std::make_unique<SparseEngine>();
  SparseEngine& E = *pt.engine;
  // Another matrix type needs an engine started in that mode.
  if (E.initialised && E.mtype != mtype) {
    E.finish();
    E.general_symmetric = false;
  }
  if (!E.initialised && (error = E.start(mtype)) != 0) return;
  switch (phase) {
    case 11: {
      EquationBlocks blocks = std::exchange(E.blocks, EquationBlocks{});
      if (!E.take_pattern(n, ia, ja)) break;  // this analysis is held
      E.order.clear();
      E.tree.reset();
      if (blocks.blocks() > 0) {
        if (!pt.order) pt.order = std::make_unique<SparseOrderKept>();
        SparseOrderKept& kept = *pt.order;
        const std::uint64_t key = fingerprint(blocks) | 1;
        if (key != kept.key) {
          kept.order.clear();
          kept.key = key;
        }
        kept.blocks = EquationBlocks{};
        // A positive definite system large enough, with threads allowed,
        // takes the tree of engines (which orders its parts itself); a
        // symmetric system found indefinite before keeps the one engine.
        const int parts = E.forced_parts > 0 ? (n >= E.tree_min_equations ? E.forced_parts : 0)
                                             : tree_parts(n, solver_threads(), E.tree_min_equations);
        if (parts > 0 && mtype == kMatrixSymmetric && !E.general_symmetric)
          E.tree = SparseTree::analyse(n, ia, ja, blocks, parts);
        if (E.tree) {
          kept.blocks = std::move(blocks);
          E.id.n = n;
          E.analysed = true;
          ++E.analyses;
          break;
        }
        E.order_by(kept, n, blocks);
      }
      error = E.analyse(n, a, ja);
      break;
    }
    case 22:
#ifdef __GLIBC__
      // The pages the passes since the last solution freed inside the heap
      // go back to the system before the engine takes its working space
      // (the heap's large pages would otherwise keep them whole): the p10k
      // plate of bench/ peaks about 1 MB lower.
      malloc_trim(0);
#endif
      // A tree whose factorisation fails (a part not positive definite)
      // leaves the system to the one engine, with its own diagnostics.
      if (E.tree && E.tree->factorise(a)) break;
      if (E.tree) {
        E.tree.reset();
        E.order_by(*pt.order, n, pt.order->blocks);
        if ((error = E.analyse(n, a, ja)) != 0) break;
      }
      error = E.factorise_symmetric_or_general(a, ja, b, x, nrhs);
      if (error == 0 && E.id.sym == 1) E.release_rows();
      break;
    case 33: {
      if (E.tree) {
        if (E.tree->solve(b, x) && std::all_of(x, x + n, [](double v) { return std::isfinite(v); }))
          break;
        E.tree.reset();
        E.order_by(*pt.order, n, pt.order->blocks);
        if ((error = E.analyse(n, a, ja)) != 0 ||
            (error = E.factorise_symmetric_or_general(a, ja, b, x, nrhs)) != 0)
          break;
      }
      // A factorisation that eliminated another right-hand side (or none)
      // is repeated with this one.
      if (E.forward_analysed && !E.eliminated(b, nrhs) &&
          (error = E.factorise_symmetric_or_general(a, ja, b, x, nrhs)) != 0)
        break;
      for (int i = 0; i < n * nrhs; ++i) x[i] = b[i];
      // Without refinement the solution reads the factors alone.
      E.point_at(a, ja, E.id.sym != 1);
      E.id.rhs = x;
      E.id.nrhs = nrhs;
      E.id.lrhs = n;
      // Largest number of refinement steps; none after a positive definite
      // factorisation, which perturbs no pivot.
      E.icntl(10) = E.id.sym == 1 ? 0 : iparm[7];
      error = E.run(kJobSolve);
      E.watch.reset();
      if (error == 0)
        for (int i = 0; i < n * nrhs; ++i)
          if (!std::isfinite(x[i])) error = kSingular;
#ifdef __GLIBC__
      // The work arrays the factorisation freed inside the heap go back to
      // the system, so that the rest of the increment does not pile its
      // own arrays on top of them (peak memory of bench/: 3d 87k 429 MB
      // without, 406 MB with).
      malloc_trim(0);
#endif
      break;
    }
    default:
      break;
  }
}

}  // namespace tavro
