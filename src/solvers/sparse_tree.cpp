#include "solvers/sparse_tree.h"

#include <dlfcn.h>
#include <dmumps_c.h>
#include <metis.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "core/fpmode.h"
#include "core/sanitizers.h"

namespace tavro {

namespace {
constexpr int kJobInit = -1, kJobEnd = -2, kJobAnalyse = 1, kJobFactorise = 2, kJobSolve = 3;
constexpr int kUseCommWorld = -987654;

using EngineCall = void (*)(DMUMPS_STRUC_C*);

// The entry of copy i (0-based) of the engine's library, each in a
// namespace of its own with its own copies of the libraries it needs; null
// where it cannot be loaded. A copy is loaded when first asked for and
// kept to the end of the process: the loader does not give back the
// thread-local space a copy takes, so copies loaded again for every
// analysis would soon run out of it. The copies are code and the engine's
// own state, the same for every run of the process.
EngineCall engine_copy(int i) {
  static std::mutex mutex;
  static std::vector<EngineCall> calls;
  static bool failed = false;
  std::lock_guard<std::mutex> lock(mutex);
  while (!failed && static_cast<int>(calls.size()) <= i) {
    Dl_info info{};
    void* handle = nullptr;
    if (!kSanitizerAllocator && dladdr(reinterpret_cast<void*>(&dmumps_c), &info) != 0 && info.dli_fname)
      handle = dlmopen(LM_ID_NEWLM, info.dli_fname, RTLD_NOW | RTLD_LOCAL);
    void* call = handle ? dlsym(handle, "dmumps_c") : nullptr;
    if (call == nullptr) {
      failed = true;
      break;
    }
    // A part's BLAS keeps to its thread, also where the copy found a
    // threaded OpenBLAS: the parts themselves take the cores.
    if (void* set = dlsym(handle, "openblas_set_num_threads"))
      reinterpret_cast<void (*)(int)>(set)(1);
    calls.push_back(reinterpret_cast<EngineCall>(call));
  }
  return i < static_cast<int>(calls.size()) ? calls[static_cast<std::size_t>(i)] : nullptr;
}

// One engine instance: a library copy's entry (or the process's own), its
// structure, and the matrix it reads.
struct Instance {
  EngineCall call = &dmumps_c;
  DMUMPS_STRUC_C id{};
  bool started = false;
  std::vector<MUMPS_INT> irn, jcn, order;
  std::vector<double> a;

  MUMPS_INT& icntl(int k) { return id.icntl[k - 1]; }
  int run(int job) {
    id.job = job;
    TrapsMasked masked;
    call(&id);
    return id.infog[0] < 0 ? id.infog[0] : 0;
  }
  // Positive definite mode, silent, the order given, factors in memory.
  bool start(int n) {
    id.comm_fortran = kUseCommWorld;
    id.par = 1;
    id.sym = 1;
    if (run(kJobInit) != 0) return false;
    started = true;
    icntl(1) = -1;
    icntl(2) = -1;
    icntl(3) = -1;
    icntl(4) = 0;
    icntl(7) = 1;
    icntl(8) = 0;
    icntl(10) = 0;
    icntl(14) = 20;
    icntl(22) = 0;
    id.n = n;
    return true;
  }
  void point() {
    id.nnz = static_cast<std::int64_t>(irn.size());
    id.irn = irn.data();
    id.jcn = jcn.data();
    id.a = a.data();
    id.perm_in = order.data();
  }
  // A positive definite factorisation: no error and no negative pivot.
  bool factorise() {
    point();
    return run(kJobFactorise) == 0 && id.infog[11] == 0;
  }
  ~Instance() {
    if (started) run(kJobEnd);
  }
};

// Runs f(0) .. f(count - 1), each in a thread of its own, and `here` (if
// given) in the calling thread meanwhile; false if any returns false or
// throws.
bool in_parallel(int count, const std::function<bool(int)>& f,
                 const std::function<bool()>& here = {}) {
  std::vector<char> ok(static_cast<std::size_t>(count), 0);
  std::vector<std::thread> threads;
  try {
    for (int p = 0; p < count; ++p)
      threads.emplace_back([&, p] {
        try {
          ok[static_cast<std::size_t>(p)] = f(p) ? 1 : 0;
        } catch (...) {
          ok[static_cast<std::size_t>(p)] = 0;
        }
      });
  } catch (const std::exception&) {
    for (auto& t : threads) t.join();
    return false;
  }
  bool here_ok = true;
  try {
    if (here) here_ok = here();
  } catch (...) {
    here_ok = false;
  }
  for (auto& t : threads) t.join();
  return here_ok && std::all_of(ok.begin(), ok.end(), [](char c) { return c != 0; });
}
}  // namespace

// A part: its interior equations (local 1..ni) and the separator unknowns
// it couples with (local ni + 1 .. ni + nb), its engine, its complement.
struct TreePart {
  Instance engine;
  std::vector<int> eqs;       // caller's equation (0-based) of every interior unknown
  std::vector<int> boundary;  // separator unknown (0-based) of every boundary unknown
  std::vector<int> src;       // caller's entry (0-based) of every entry; -1 a boundary diagonal
  std::vector<MUMPS_INT> schur_vars;
  std::unique_ptr<double[]> schur;  // written by the factorisation
  std::vector<double> rhs, reduced;
};

struct SparseTree::Separators {
  Instance engine;
  bool analysed = false;
  // Entries: first the separators' own (values from sep_entry_src_), then
  // the lower triangle of every part's complement, part by part.
  std::vector<double> rhs;
};

SparseTree::SparseTree() = default;
SparseTree::~SparseTree() = default;

int solver_threads() {
  for (const char* name : {"OPENBLAS_NUM_THREADS", "OMP_NUM_THREADS"})
    if (const char* v = std::getenv(name)) return std::max(1, std::atoi(v));
  return 1;
}

int tree_parts(int n, int threads, int min_equations) {
  if (threads < 2 || n < min_equations) return 0;
  return threads >= 8 ? 8 : threads >= 4 ? 4 : 2;
}

std::unique_ptr<SparseTree> SparseTree::analyse(int n, const int* ia, const int* ja,
                                                const EquationBlocks& g, int parts) {
  if (parts != 2 && parts != 4 && parts != 8) return nullptr;
  int levels = 0;
  while ((1 << levels) < parts) ++levels;
  const int nb = g.blocks();
  // Part of every block (-1: a separator) and the depth of its separator.
  std::vector<int> part(nb, -1), depth(nb, 0);
  std::function<bool(const std::vector<int>&, int, int)> split =
      [&](const std::vector<int>& verts, int level, int first) -> bool {
    if (level == levels) {
      if (verts.empty()) return false;
      for (int v : verts) part[v] = first;
      return true;
    }
    if (verts.size() < 3) return false;
    std::vector<int> local(nb, -1);
    for (std::size_t i = 0; i < verts.size(); ++i) local[verts[i]] = static_cast<int>(i);
    std::vector<idx_t> xadj{0}, adjncy, vwgt;
    for (int v : verts) {
      for (int k = g.adj_first[v]; k < g.adj_first[v + 1]; ++k)
        if (local[g.adj[k]] >= 0) adjncy.push_back(local[g.adj[k]]);
      xadj.push_back(static_cast<idx_t>(adjncy.size()));
      vwgt.push_back(g.eq_first[v + 1] - g.eq_first[v]);
    }
    idx_t nv = static_cast<idx_t>(verts.size()), sepsize = 0;
    std::vector<idx_t> where(verts.size());
    idx_t options[METIS_NOPTIONS];
    METIS_SetDefaultOptions(options);
    options[METIS_OPTION_NUMBERING] = 0;
    options[METIS_OPTION_SEED] = 1;
    int status;
    {
      TrapsMasked masked;
      status = METIS_ComputeVertexSeparator(&nv, xadj.data(), adjncy.data(), vwgt.data(), options,
                                            &sepsize, where.data());
    }
    if (status != METIS_OK) return false;
    std::vector<int> side[2];
    for (std::size_t i = 0; i < verts.size(); ++i) {
      if (where[i] == 2) {
        depth[verts[i]] = level;
      } else {
        side[where[i]].push_back(verts[i]);
      }
    }
    const int half = 1 << (levels - level - 1);
    return split(side[0], level + 1, first) && split(side[1], level + 1, first + half);
  };
  std::vector<int> all(nb);
  for (int b = 0; b < nb; ++b) all[b] = b;
  if (!split(all, 0, 0)) return nullptr;

  std::unique_ptr<SparseTree> t(new SparseTree);
  t->n_ = n;
  // Every equation's part and local number (interior) or separator unknown.
  std::vector<int> part_of(n, -2), local_of(n, -1);
  for (int p = 0; p < parts; ++p) t->parts_.push_back(std::make_unique<TreePart>());
  for (int b = 0; b < nb; ++b)
    if (part[b] >= 0)
      for (int k = g.eq_first[b]; k < g.eq_first[b + 1]; ++k) {
        const int e = g.eqs[k] - 1;
        if (e < 0 || e >= n || part_of[e] != -2) return nullptr;
        TreePart& P = *t->parts_[part[b]];
        part_of[e] = part[b];
        local_of[e] = static_cast<int>(P.eqs.size());
        P.eqs.push_back(e);
      }
  // Separator unknowns: deeper separators first (the parts' neighbours
  // before the separators above them), each in block order.
  for (int level = levels - 1; level >= 0; --level)
    for (int b = 0; b < nb; ++b)
      if (part[b] < 0 && depth[b] == level)
        for (int k = g.eq_first[b]; k < g.eq_first[b + 1]; ++k) {
          const int e = g.eqs[k] - 1;
          if (e < 0 || e >= n || part_of[e] != -2) return nullptr;
          part_of[e] = -1;
          local_of[e] = static_cast<int>(t->sep_eqs_.size());
          t->sep_eqs_.push_back(e);
        }
  if (std::find(part_of.begin(), part_of.end(), -2) != part_of.end()) return nullptr;
  const int ns = static_cast<int>(t->sep_eqs_.size());

  // Boundary unknowns of every part: the separator unknowns its interior
  // couples with, in separator order.
  std::vector<std::vector<int>> boundary_of(parts, std::vector<int>(ns, -1));
  for (int r = 0; r < n; ++r)
    for (int k = ia[r] - 1; k < ia[r + 1] - 1; ++k) {
      const int c = ja[k] - 1;
      const int pr = part_of[r], pc = part_of[c];
      if (pr >= 0 && pc >= 0 && pr != pc) return nullptr;  // no separator between them
      if (pr >= 0 && pc < 0) boundary_of[pr][local_of[c]] = 0;
      if (pr < 0 && pc >= 0) boundary_of[pc][local_of[r]] = 0;
    }
  for (int p = 0; p < parts; ++p) {
    TreePart& P = *t->parts_[p];
    for (int s = 0; s < ns; ++s)
      if (boundary_of[p][s] == 0) {
        boundary_of[p][s] = static_cast<int>(P.boundary.size());
        P.boundary.push_back(s);
      }
  }
  // The entries of every part and of the separators' own system.
  Instance& S = (t->sep_ = std::make_unique<Separators>())->engine;
  for (int r = 0; r < n; ++r)
    for (int k = ia[r] - 1; k < ia[r + 1] - 1; ++k) {
      const int c = ja[k] - 1;
      const int pr = part_of[r], pc = part_of[c];
      if (pr < 0 && pc < 0) {
        S.irn.push_back(local_of[r] + 1);
        S.jcn.push_back(local_of[c] + 1);
        t->sep_entry_src_.push_back(k);
        continue;
      }
      const int p = pr >= 0 ? pr : pc;
      TreePart& P = *t->parts_[p];
      const int ni = static_cast<int>(P.eqs.size());
      auto local = [&](int e, int pe) { return pe >= 0 ? local_of[e] + 1 : ni + boundary_of[p][local_of[e]] + 1; };
      P.engine.irn.push_back(local(r, pr));
      P.engine.jcn.push_back(local(c, pc));
      P.src.push_back(k);
    }
  for (int p = 0; p < parts; ++p) {
    TreePart& P = *t->parts_[p];
    const int ni = static_cast<int>(P.eqs.size()), nbd = static_cast<int>(P.boundary.size());
    for (int i = 1; i <= nbd; ++i) {  // the complement's diagonal in the pattern
      P.engine.irn.push_back(ni + i);
      P.engine.jcn.push_back(ni + i);
      P.src.push_back(-1);
      P.schur_vars.push_back(ni + i);
    }
    P.engine.a.assign(P.src.size(), 0.0);
    P.schur = std::make_unique_for_overwrite<double[]>(static_cast<std::size_t>(nbd) * nbd);
    P.rhs.assign(static_cast<std::size_t>(ni + nbd), 0.0);
    P.reduced.assign(static_cast<std::size_t>(nbd), 0.0);
  }

  // Every part: the nested-dissection order of its blocks (the boundary
  // unknowns last), its library copy, its analysis; in parallel.
  std::vector<EquationBlocks> part_blocks(parts);
  {
    std::vector<int> block_local(nb, -1);
    for (int b = 0; b < nb; ++b) {
      if (part[b] < 0) continue;
      EquationBlocks& pb = part_blocks[part[b]];
      block_local[b] = pb.blocks();
      for (int k = g.eq_first[b]; k < g.eq_first[b + 1]; ++k) pb.eqs.push_back(local_of[g.eqs[k] - 1] + 1);
      pb.eq_first.push_back(static_cast<int>(pb.eqs.size()));
    }
    for (int b = 0; b < nb; ++b) {
      if (part[b] < 0) continue;
      EquationBlocks& pb = part_blocks[part[b]];
      for (int k = g.adj_first[b]; k < g.adj_first[b + 1]; ++k)
        if (part[g.adj[k]] == part[b]) pb.adj.push_back(block_local[g.adj[k]]);
      pb.adj_first.push_back(static_cast<int>(pb.adj.size()));
    }
  }
  // The orders one after the other: the ordering library's random numbers
  // come from one state of its own, which threads would share.
  for (int p = 0; p < parts; ++p) {
    TreePart& P = *t->parts_[p];
    if ((P.engine.call = engine_copy(p)) == nullptr) return nullptr;
    P.engine.order =
        nested_dissection_order(static_cast<int>(P.eqs.size() + P.boundary.size()), part_blocks[p]);
  }
  const bool analysed = in_parallel(parts, [&](int p) {
    TreePart& P = *t->parts_[p];
    const int m = static_cast<int>(P.eqs.size() + P.boundary.size());
    if (!P.engine.start(m)) return false;
    P.engine.icntl(19) = 1;  // the complement, centralised, lower triangle by rows
    P.engine.id.size_schur = static_cast<MUMPS_INT>(P.boundary.size());
    P.engine.id.listvar_schur = P.schur_vars.data();
    P.engine.id.schur = P.schur.get();
    P.engine.point();
    return P.engine.run(kJobAnalyse) == 0;
  });
  if (!analysed) return nullptr;
  return t;
}

bool SparseTree::analyse_separators() {
  // Every complement's lower triangle enters the separators' system
  // after their own entries (the engine sums the entries of one position).
  Instance& S = sep_->engine;
  const int ns = separator_equations();
  std::size_t entries = S.irn.size();
  for (const auto& P : parts_) entries += P->boundary.size() * (P->boundary.size() + 1) / 2;
  S.irn.reserve(entries);
  S.jcn.reserve(entries);
  for (const auto& P : parts_)
    for (std::size_t i = 0; i < P->boundary.size(); ++i)
      for (std::size_t j = 0; j <= i; ++j) {
        S.irn.push_back(P->boundary[i] + 1);
        S.jcn.push_back(P->boundary[j] + 1);
      }
  S.a.assign(S.irn.size(), 0.0);
  // The separators' system in its numbering (deeper separators first).
  S.order.resize(static_cast<std::size_t>(ns));
  for (int s = 0; s < ns; ++s) S.order[static_cast<std::size_t>(s)] = s + 1;
  sep_->rhs.assign(static_cast<std::size_t>(ns), 0.0);
  if (!S.start(ns)) return false;
  S.point();
  return (sep_->analysed = S.run(kJobAnalyse) == 0);
}

bool SparseTree::factorise(const double* a) {
  // The separators' system is analysed (once) while the parts factorise.
  const bool parts_ok = in_parallel(
      parts(),
      [&](int p) {
        TreePart& P = *parts_[p];
        for (std::size_t j = 0; j < P.src.size(); ++j) P.engine.a[j] = P.src[j] >= 0 ? a[P.src[j]] : 0.0;
        return P.engine.factorise();
      },
      [&] { return sep_->analysed || analyse_separators(); });
  if (!parts_ok) return false;
  Instance& S = sep_->engine;
  std::size_t j = 0;
  for (int k : sep_entry_src_) S.a[j++] = a[k];
  // A complement comes as its lower triangle by rows.
  for (const auto& P : parts_) {
    const std::size_t nbd = P->boundary.size();
    for (std::size_t r = 0; r < nbd; ++r)
      for (std::size_t c = 0; c <= r; ++c) S.a[j++] = P->schur[r * nbd + c];
  }
  return S.factorise();
}

bool SparseTree::solve(const double* b, double* x) {
  // Condensation of every part onto its boundary.
  const bool condensed = in_parallel(parts(), [&](int p) {
    TreePart& P = *parts_[p];
    const std::size_t ni = P.eqs.size();
    for (std::size_t i = 0; i < ni; ++i) P.rhs[i] = b[P.eqs[i]];
    std::fill(P.rhs.begin() + static_cast<std::ptrdiff_t>(ni), P.rhs.end(), 0.0);
    Instance& E = P.engine;
    E.point();
    E.id.rhs = P.rhs.data();
    E.id.nrhs = 1;
    E.id.lrhs = static_cast<MUMPS_INT>(P.rhs.size());
    E.id.redrhs = P.reduced.data();
    E.id.lredrhs = static_cast<MUMPS_INT>(P.reduced.size());
    E.icntl(26) = 1;
    return E.run(kJobSolve) == 0;
  });
  if (!condensed) return false;
  std::vector<double>& xs = sep_->rhs;
  for (std::size_t s = 0; s < sep_eqs_.size(); ++s) xs[s] = b[sep_eqs_[s]];
  for (const auto& P : parts_)
    for (std::size_t i = 0; i < P->boundary.size(); ++i) xs[P->boundary[i]] += P->reduced[i];
  Instance& S = sep_->engine;
  S.point();
  S.id.rhs = xs.data();
  S.id.nrhs = 1;
  S.id.lrhs = static_cast<MUMPS_INT>(xs.size());
  if (S.run(kJobSolve) != 0) return false;
  // Expansion of every part from the separators' solution.
  const bool expanded = in_parallel(parts(), [&](int p) {
    TreePart& P = *parts_[p];
    for (std::size_t i = 0; i < P.boundary.size(); ++i) P.reduced[i] = xs[P.boundary[i]];
    Instance& E = P.engine;
    E.icntl(26) = 2;
    if (E.run(kJobSolve) != 0) return false;
    for (std::size_t i = 0; i < P.eqs.size(); ++i) x[P.eqs[i]] = P.rhs[i];
    return true;
  });
  if (!expanded) return false;
  for (std::size_t s = 0; s < sep_eqs_.size(); ++s) x[sep_eqs_[s]] = xs[s];
  return true;
}

}  // namespace tavro
