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
#include "solvers/engine_calls.h"

namespace tavro {

namespace {

// The dense kernels of the separators' systems: a BLAS and LAPACK (the
// process's, or those a copy of the engine's library brought), and the
// BLAS's thread count setting; null entries where one is missing.
// Fortran entries: every argument by address, the lengths of the
// character arguments last.
struct DenseKernels {
  using Potrf = void (*)(const char*, const int*, double*, const int*, int*, std::size_t);
  using Trsm = void (*)(const char*, const char*, const char*, const char*, const int*, const int*,
                        const double*, const double*, const int*, double*, const int*, std::size_t,
                        std::size_t, std::size_t, std::size_t);
  using Syrk = void (*)(const char*, const char*, const int*, const int*, const double*, const double*,
                        const int*, const double*, double*, const int*, std::size_t, std::size_t);
  using Gemv = void (*)(const char*, const int*, const int*, const double*, const double*, const int*,
                        const double*, const int*, const double*, double*, const int*, std::size_t);
  using Trsv = void (*)(const char*, const char*, const char*, const int*, const double*, const int*,
                        double*, const int*, std::size_t, std::size_t, std::size_t);
  Potrf potrf = nullptr;
  Trsm trsm = nullptr;
  Syrk syrk = nullptr;
  Gemv gemv = nullptr;
  Trsv trsv = nullptr;
  void (*threads)(int) = nullptr;
  bool found() const { return potrf && trsm && syrk && gemv && trsv; }
  // The BLAS on n threads, where it can be told.
  void use_threads(int n) const {
    if (threads) threads(n);
  }
};

// The kernels that `handle` (dlsym's) finds.
DenseKernels dense_kernels_of(void* handle) {
  DenseKernels d;
  d.potrf = reinterpret_cast<DenseKernels::Potrf>(dlsym(handle, "dpotrf_"));
  d.trsm = reinterpret_cast<DenseKernels::Trsm>(dlsym(handle, "dtrsm_"));
  d.syrk = reinterpret_cast<DenseKernels::Syrk>(dlsym(handle, "dsyrk_"));
  d.gemv = reinterpret_cast<DenseKernels::Gemv>(dlsym(handle, "dgemv_"));
  d.trsv = reinterpret_cast<DenseKernels::Trsv>(dlsym(handle, "dtrsv_"));
  d.threads = reinterpret_cast<void (*)(int)>(dlsym(handle, "openblas_set_num_threads"));
  return d;
}

// The process's own.
const DenseKernels& dense_kernels() {
  static const DenseKernels k = kSanitizerAllocator ? DenseKernels{} : dense_kernels_of(RTLD_DEFAULT);
  return k;
}

// A copy of the engine's library: its entry, its own copy of the ordering
// library's (null where that cannot be loaded), its BLAS and LAPACK.
struct EngineCopy {
  EngineCall call = nullptr;
  NodeNDCall node_nd = nullptr;
  DenseKernels dense;
};

// Copy i (0-based) of the engine's library, each in a namespace of its
// own with its own copies of the libraries it needs and of the ordering
// library; a null entry where it cannot be loaded. A copy is loaded when
// first asked for and kept to the end of the process: the loader does not
// give back the thread-local space a copy takes, so copies loaded again for
// every analysis would soon run out of it. The copies are code and the
// engine's own state, the same for every run of the process.
EngineCopy engine_copy(int i) {
  static std::mutex mutex;
  static std::vector<EngineCopy> copies;
  static bool failed = false;
  std::lock_guard<std::mutex> lock(mutex);
  while (!failed && static_cast<int>(copies.size()) <= i) {
    Dl_info info{}, metis{};
    void* handle = nullptr;
    if (!kSanitizerAllocator && dladdr(reinterpret_cast<void*>(&dmumps_c), &info) != 0 && info.dli_fname)
      handle = dlmopen(LM_ID_NEWLM, info.dli_fname, RTLD_NOW | RTLD_LOCAL);
    EngineCopy c;
    c.call = handle ? reinterpret_cast<EngineCall>(dlsym(handle, "dmumps_c")) : nullptr;
    if (c.call == nullptr) {
      failed = true;
      break;
    }
    // A part's BLAS keeps to its thread, also where the copy found a
    // threaded OpenBLAS: the parts themselves take the cores.
    c.dense = dense_kernels_of(handle);
    c.dense.use_threads(1);
    Lmid_t space{};
    if (dladdr(reinterpret_cast<void*>(&METIS_NodeND), &metis) != 0 && metis.dli_fname &&
        dlinfo(handle, RTLD_DI_LMID, &space) == 0)
      if (void* m = dlmopen(space, metis.dli_fname, RTLD_NOW | RTLD_LOCAL))
        c.node_nd = reinterpret_cast<NodeNDCall>(dlsym(m, "METIS_NodeND"));
    copies.push_back(c);
  }
  return i < static_cast<int>(copies.size()) ? copies[static_cast<std::size_t>(i)] : EngineCopy{};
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
  int run(int job) { return run_engine_job(call, id, job); }
  // Positive definite mode, silent, the order given, factors in memory.
  bool start(int n) {
    if (start_engine(call, id, 1) != 0) return false;
    started = true;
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

// A node: its interior unknowns (local 1..ni) and the separator unknowns
// above it that it couples with (local ni + 1 .. ni + nb), and the
// complement on those. A part's interior is equations of the caller's
// system, factorised by an engine of its own; a separator's is its own
// separator unknowns, which the complements of the nodes below make a
// dense block: its system is held and factorised dense (Cholesky), the
// interior first.
struct TreeNode {
  std::vector<int> eqs;       // caller's equation (0-based) of every interior unknown
  std::vector<int> inner;     // separator unknown of every interior unknown (a separator)
  std::vector<int> boundary;  // separator unknown (0-based) of every boundary unknown
  std::vector<int> above;     // the node above's local unknown (0-based) of every boundary unknown
  std::vector<int> src;       // caller's entry (0-based) of every own entry; -1 a zero
  std::vector<double> rhs, reduced;
  // A part: its engine (a boundary diagonal of zero in its pattern) and
  // the complement it writes, lower triangle by rows.
  Instance engine;
  DenseKernels kernels;  // those of the engine's library copy
  std::vector<MUMPS_INT> schur_vars;
  std::unique_ptr<double[]> schur;
  // A separator: the position in F of every own entry; F, the system by
  // columns (upper triangle: a complement by rows of its lower triangle
  // is read and added in order), then its factors: U11 (interior, A11 =
  // U11' U11), U12 and the complement in the boundary's block.
  std::vector<std::size_t> at;
  std::unique_ptr<double[]> F;  // its lower triangle never written

  int interior() const { return static_cast<int>(eqs.size()); }
  int unknowns() const { return static_cast<int>(eqs.size() + boundary.size()); }
  bool dense() const { return F != nullptr; }
  // The complement's entries (r, q), q = 0 .. r, of the boundary
  // unknowns, one after another.
  const double* complement_row(std::size_t r) const {
    const std::size_t ni = eqs.size(), nbd = boundary.size();
    return dense() ? F.get() + ni + (ni + r) * (ni + nbd) : schur.get() + r * nbd;
  }

  // A part's analysis, with the complement on its boundary.
  bool analyse() {
    if (!engine.start(unknowns())) return false;
    engine.icntl(19) = 1;  // the complement, centralised, lower triangle by rows
    engine.id.size_schur = static_cast<MUMPS_INT>(boundary.size());
    engine.id.listvar_schur = schur_vars.data();
    engine.id.schur = schur.get();
    engine.point();
    return engine.run(kJobAnalyse) == 0;
  }
  // A part's factorisation with the caller's values a.
  bool factorise_part(const double* a) {
    for (std::size_t j = 0; j < src.size(); ++j) engine.a[j] = src[j] >= 0 ? a[src[j]] : 0.0;
    return engine.factorise();
  }
  // A separator's: its own values from a and the complements of the two
  // nodes below summed into F; the interior's Cholesky factor, U12 and
  // the complement. False where the interior is not positive definite.
  bool factorise_dense(const double* a, const TreeNode& below0, const TreeNode& below1,
                       const DenseKernels& k) {
    const int ni = interior(), nbd = static_cast<int>(boundary.size()), ld = ni + nbd;
    const std::size_t n = static_cast<std::size_t>(ld);
    for (std::size_t c = 0; c < n; ++c) std::fill(F.get() + c * n, F.get() + c * n + c + 1, 0.0);
    for (std::size_t j = 0; j < src.size(); ++j) F[at[j]] += a[src[j]];
    // A complement's row r (its entries q <= r) into column above[r]:
    // above ascends, so every entry lands in the upper triangle.
    for (const TreeNode* c : {&below0, &below1})
      for (std::size_t r = 0; r < c->above.size(); ++r) {
        const double* row = c->complement_row(r);
        double* column = F.get() + static_cast<std::size_t>(c->above[r]) * n;
        for (std::size_t q = 0; q <= r; ++q) column[c->above[q]] += row[q];
      }
    int info = 0;
    const double one = 1.0, minus = -1.0;
    {
      TrapsMasked masked;
      k.potrf("U", &ni, F.get(), &ld, &info, 1);
      if (info != 0) return false;
      if (nbd > 0) {
        double* U12 = F.get() + static_cast<std::size_t>(ni) * n;
        k.trsm("L", "U", "T", "N", &ni, &nbd, &one, F.get(), &ld, U12, &ld, 1, 1, 1, 1);
        k.syrk("U", "T", &nbd, &ni, &minus, U12, &ld, &one, U12 + ni, &ld, 1, 1);
      }
    }
    return true;
  }
  // Condensation of rhs (the interior's right-hand side) onto the
  // boundary: reduced := -A_bi A_ii^-1 rhs; rhs keeps what the expansion
  // needs. Without a boundary rhs becomes the solution.
  bool condense(const DenseKernels& k) {
    if (!dense()) return solve_part(1);
    const int ni = interior(), nbd = static_cast<int>(boundary.size()), ld = ni + nbd, inc = 1;
    const double minus = -1.0, zero = 0.0;
    TrapsMasked masked;
    k.trsv("U", "T", "N", &ni, F.get(), &ld, rhs.data(), &inc, 1, 1, 1);
    if (nbd > 0) {
      k.gemv("T", &ni, &nbd, &minus, F.get() + static_cast<std::size_t>(ni) * ld, &ld, rhs.data(), &inc, &zero,
             reduced.data(), &inc, 1);
    } else {
      k.trsv("U", "N", "N", &ni, F.get(), &ld, rhs.data(), &inc, 1, 1, 1);
    }
    return true;
  }
  // Expansion from the boundary's solution in reduced: rhs becomes the
  // interior's solution.
  bool expand(const DenseKernels& k) {
    if (!dense()) return solve_part(2);
    const int ni = interior(), nbd = static_cast<int>(boundary.size()), ld = ni + nbd, inc = 1;
    const double minus = -1.0, one = 1.0;
    TrapsMasked masked;
    k.gemv("N", &ni, &nbd, &minus, F.get() + static_cast<std::size_t>(ni) * ld, &ld, reduced.data(), &inc, &one,
           rhs.data(), &inc, 1);
    k.trsv("U", "N", "N", &ni, F.get(), &ld, rhs.data(), &inc, 1, 1, 1);
    return true;
  }
  // A part's solution step `mode`: 1 condensation, 2 expansion.
  bool solve_part(int mode) {
    engine.point();
    engine.id.rhs = rhs.data();
    engine.id.nrhs = 1;
    engine.id.lrhs = static_cast<MUMPS_INT>(rhs.size());
    engine.id.redrhs = reduced.data();
    engine.id.lredrhs = static_cast<MUMPS_INT>(reduced.size());
    engine.icntl(26) = mode;
    return engine.run(kJobSolve) == 0;
  }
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
  // The library copies are loaded while the graph is split.
  std::jthread copies([parts] {
    try {
      engine_copy(parts - 1);
    } catch (...) {
    }
  });
  const int nb = g.blocks();
  // Node of every block: a part's (parts - 1 + p) or a separator's.
  std::vector<int> node_of_block(nb, -1);
  std::function<bool(const std::vector<int>&, int, int)> split =
      [&](const std::vector<int>& verts, int level, int index) -> bool {
    const int node = (1 << level) - 1 + index;
    if (level == levels) {
      if (verts.empty()) return false;
      for (int v : verts) node_of_block[v] = node;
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
        node_of_block[verts[i]] = node;
      } else {
        side[where[i]].push_back(verts[i]);
      }
    }
    return split(side[0], level + 1, 2 * index) && split(side[1], level + 1, 2 * index + 1);
  };
  std::vector<int> all(nb);
  for (int b = 0; b < nb; ++b) all[b] = b;
  if (!split(all, 0, 0)) return nullptr;

  std::unique_ptr<SparseTree> t(new SparseTree);
  t->n_ = n;
  t->parts_ = parts;
  const int nodes = 2 * parts - 1;
  auto level_of = [](int node) {
    int l = 0;
    while (node >= (2 << l) - 1) ++l;
    return l;
  };
  for (int i = 0; i < nodes; ++i) t->nodes_.push_back(std::make_unique<TreeNode>());
  // Every equation's node, its interior unknown there and its separator
  // unknown (-1 in a part). Separator unknowns: deeper separators first
  // (the parts' neighbours before the separators above them), each in
  // block order.
  std::vector<int> node_of(n, -1), local_of(n, -1), sep_of(n, -1);
  auto take = [&](int b) {
    TreeNode& N = *t->nodes_[node_of_block[b]];
    for (int k = g.eq_first[b]; k < g.eq_first[b + 1]; ++k) {
      const int e = g.eqs[k] - 1;
      if (e < 0 || e >= n || node_of[e] != -1) return false;
      node_of[e] = node_of_block[b];
      local_of[e] = N.interior();
      N.eqs.push_back(e);
    }
    return true;
  };
  for (int b = 0; b < nb; ++b)
    if (node_of_block[b] >= parts - 1 && !take(b)) return nullptr;
  for (int level = levels - 1; level >= 0; --level)
    for (int b = 0; b < nb; ++b)
      if (node_of_block[b] < parts - 1 && level_of(node_of_block[b]) == level) {
        if (!take(b)) return nullptr;
        TreeNode& N = *t->nodes_[node_of_block[b]];
        for (std::size_t i = N.inner.size(); i < N.eqs.size(); ++i) {
          sep_of[N.eqs[i]] = t->separator_equations();
          N.inner.push_back(t->separator_equations());
          t->sep_eqs_.push_back(N.eqs[i]);
        }
      }
  if (std::find(node_of.begin(), node_of.end(), -1) != node_of.end()) return nullptr;
  const int ns = t->separator_equations();
  for (int i = 0; i < parts - 1; ++i)
    if (t->nodes_[i]->eqs.empty()) return nullptr;

  // The node of every entry: the deeper of its two equations' nodes,
  // where the other is that node or one above it (else the separators do
  // not separate); -1 for a pair that is not.
  auto owner = [&](int r, int c) {
    int o = node_of[r], x = node_of[c];
    if (o == x) return o;
    if (level_of(o) < level_of(x)) std::swap(o, x);
    int up = o;
    while (level_of(up) > level_of(x)) up = (up - 1) / 2;
    return up == x ? o : -1;
  };
  // Boundary unknowns of every node: the separator unknowns above it its
  // own entries couple with and those of the nodes below it not its own,
  // in separator order (which numbers a node's interior before its
  // boundary).
  std::vector<std::vector<char>> coupled(static_cast<std::size_t>(nodes),
                                         std::vector<char>(static_cast<std::size_t>(ns), 0));
  std::vector<signed char> owner_of(static_cast<std::size_t>(ia[n] - 1));  // of every entry
  std::vector<std::size_t> entries(static_cast<std::size_t>(nodes), 0);
  for (int r = 0; r < n; ++r)
    for (int k = ia[r] - 1; k < ia[r + 1] - 1; ++k) {
      const int c = ja[k] - 1;
      const int o = owner(r, c);
      if (o < 0) return nullptr;
      owner_of[static_cast<std::size_t>(k)] = static_cast<signed char>(o);
      ++entries[static_cast<std::size_t>(o)];
      for (int e : {r, c})
        if (node_of[e] != o) coupled[o][sep_of[e]] = 1;
    }
  // The local unknown (1-based) in every node of the separator unknowns.
  std::vector<std::vector<int>> position(static_cast<std::size_t>(nodes));
  for (int i = nodes - 1; i >= 0; --i) {
    TreeNode& N = *t->nodes_[i];
    std::vector<char>& mark = coupled[i];
    if (i < parts - 1) {
      for (int c : {2 * i + 1, 2 * i + 2})
        for (int s : t->nodes_[c]->boundary) mark[s] = 1;
      for (int s : N.inner) mark[s] = 0;
    }
    std::vector<int>& pos = position[i];
    pos.assign(static_cast<std::size_t>(ns), 0);
    for (std::size_t j = 0; j < N.inner.size(); ++j) pos[N.inner[j]] = static_cast<int>(j) + 1;
    for (int s = 0; s < ns; ++s)
      if (mark[s] != 0) {
        N.boundary.push_back(s);
        pos[s] = N.unknowns();
      }
    mark = std::vector<char>();
  }
  if (!t->nodes_[0]->boundary.empty()) return nullptr;
  for (int i = 1; i < nodes; ++i) {
    TreeNode& N = *t->nodes_[i];
    for (int s : N.boundary) N.above.push_back(position[(i - 1) / 2][s] - 1);
    if (!std::is_sorted(N.above.begin(), N.above.end())) return nullptr;
  }
  // The entries of every node: a part's in its engine's pattern, a
  // separator's at their place in its dense system.
  auto local = [&](int o, int e) { return sep_of[e] < 0 ? local_of[e] + 1 : position[o][sep_of[e]]; };
  for (int i = 0; i < nodes; ++i) {
    TreeNode& N = *t->nodes_[i];
    const std::size_t m = entries[static_cast<std::size_t>(i)] + N.boundary.size();
    N.src.reserve(m);
    if (i < parts - 1) {
      N.at.reserve(m);
    } else {
      N.engine.irn.reserve(m);
      N.engine.jcn.reserve(m);
    }
  }
  for (int r = 0; r < n; ++r)
    for (int k = ia[r] - 1; k < ia[r + 1] - 1; ++k) {
      const int c = ja[k] - 1;
      const int o = owner_of[static_cast<std::size_t>(k)];
      TreeNode& N = *t->nodes_[o];
      const int lr = local(o, r), lc = local(o, c);
      N.src.push_back(k);
      if (o >= parts - 1) {
        N.engine.irn.push_back(lr);
        N.engine.jcn.push_back(lc);
      } else {
        const std::size_t hi = static_cast<std::size_t>(std::max(lr, lc) - 1), lo = static_cast<std::size_t>(std::min(lr, lc) - 1);
        N.at.push_back(lo + hi * static_cast<std::size_t>(N.unknowns()));
      }
    }
  for (int i = 0; i < nodes; ++i) {
    TreeNode& N = *t->nodes_[i];
    const int ni = N.interior(), nbd = static_cast<int>(N.boundary.size());
    N.reduced.assign(static_cast<std::size_t>(nbd), 0.0);
    if (i < parts - 1) {
      N.F = std::make_unique_for_overwrite<double[]>(static_cast<std::size_t>(ni + nbd) * static_cast<std::size_t>(ni + nbd));
      N.rhs.assign(static_cast<std::size_t>(ni), 0.0);
      continue;
    }
    Instance& E = N.engine;
    for (int j = 1; j <= nbd; ++j) {  // the complement's diagonal in the pattern
      E.irn.push_back(ni + j);
      E.jcn.push_back(ni + j);
      N.src.push_back(-1);
      N.schur_vars.push_back(ni + j);
    }
    E.a.assign(E.irn.size(), 0.0);
    N.schur = std::make_unique_for_overwrite<double[]>(static_cast<std::size_t>(nbd) * nbd);
    N.rhs.assign(static_cast<std::size_t>(ni + nbd), 0.0);
  }
  t->xs_.assign(static_cast<std::size_t>(ns), 0.0);

  // Every part: the nested-dissection order of its blocks (the boundary
  // unknowns last).
  std::vector<EquationBlocks> part_blocks(parts);
  {
    std::vector<int> block_local(nb, -1);
    for (int b = 0; b < nb; ++b) {
      const int p = node_of_block[b] - (parts - 1);
      if (p < 0) continue;
      EquationBlocks& pb = part_blocks[p];
      block_local[b] = pb.blocks();
      for (int k = g.eq_first[b]; k < g.eq_first[b + 1]; ++k) pb.eqs.push_back(local_of[g.eqs[k] - 1] + 1);
      pb.eq_first.push_back(static_cast<int>(pb.eqs.size()));
    }
    for (int b = 0; b < nb; ++b) {
      const int p = node_of_block[b] - (parts - 1);
      if (p < 0) continue;
      EquationBlocks& pb = part_blocks[p];
      for (int k = g.adj_first[b]; k < g.adj_first[b + 1]; ++k)
        if (node_of_block[g.adj[k]] == node_of_block[b]) pb.adj.push_back(block_local[g.adj[k]]);
      pb.adj_first.push_back(static_cast<int>(pb.adj.size()));
    }
  }
  // Every part in a thread with its library copy: its order (by the
  // copy's own ordering library, whose random numbers threads must not
  // share; else one after another by the process's), its analysis.
  copies.join();
  if (!dense_kernels().found()) return nullptr;
  std::vector<EngineCopy> copy(static_cast<std::size_t>(parts));
  for (int p = 0; p < parts; ++p) {
    const EngineCopy& c = copy[static_cast<std::size_t>(p)] = engine_copy(p);
    if (c.call == nullptr || !c.dense.found()) return nullptr;
    t->nodes_[parts - 1 + p]->engine.call = c.call;
    t->nodes_[parts - 1 + p]->kernels = c.dense;
  }
  const bool own_orders =
      std::all_of(copy.begin(), copy.end(), [](const EngineCopy& c) { return c.node_nd != nullptr; });
  auto order = [&](int p) {
    TreeNode& P = *t->nodes_[parts - 1 + p];
    P.engine.order = nested_dissection_order(P.unknowns(), part_blocks[p], copy[static_cast<std::size_t>(p)].node_nd);
  };
  if (!own_orders)
    for (int p = 0; p < parts; ++p) order(p);
  const bool analysed = in_parallel(parts, [&](int p) {
    if (own_orders) order(p);
    return t->nodes_[parts - 1 + p]->analyse();
  });
  if (!analysed) return nullptr;
  return t;
}

bool SparseTree::factorise(const double* a) {
  // The parts side by side; then the thread of the second part of two to
  // finish factorises the separator above them, by its library copy's BLAS
  // on the threads of the parts below that separator, and goes up so on.
  // A node's threads are fixed, so its sums are the same whichever copy
  // works for it.
  std::mutex mutex;
  std::vector<char> half_done(static_cast<std::size_t>(parts_), 0);
  bool failed = false;
  const int threads = solver_threads();
  return in_parallel(parts_, [&](int p) {
    int node = parts_ - 1 + p, below = 1;
    const DenseKernels& k = nodes_[node]->kernels;
    bool ok = nodes_[node]->factorise_part(a);
    while (node > 0) {
      const int up = (node - 1) / 2;
      {
        std::lock_guard<std::mutex> lock(mutex);
        failed = failed || !ok;
        if (failed) return false;
        if (half_done[static_cast<std::size_t>(up)] == 0) {
          half_done[static_cast<std::size_t>(up)] = 1;
          return true;
        }
      }
      below *= 2;
      k.use_threads(std::min(below, threads));
      ok = nodes_[up]->factorise_dense(a, *nodes_[2 * up + 1], *nodes_[2 * up + 2], k);
      k.use_threads(1);
      node = up;
    }
    return ok;
  });
}

// Every reduced right-hand side of node i added to those of the
// separators above it.
void SparseTree::lift(int i) {
  const TreeNode& N = *nodes_[i];
  for (std::size_t j = 0; j < N.boundary.size(); ++j) xs_[N.boundary[j]] += N.reduced[j];
}

bool SparseTree::solve(const double* b, double* x) {
  const DenseKernels& k = dense_kernels();
  // Condensation: the parts side by side onto the separators, then every
  // separator onto those above it, up to the top's solution.
  const bool condensed = in_parallel(parts_, [&](int p) {
    TreeNode& P = *nodes_[parts_ - 1 + p];
    const std::size_t ni = P.eqs.size();
    for (std::size_t i = 0; i < ni; ++i) P.rhs[i] = b[P.eqs[i]];
    std::fill(P.rhs.begin() + static_cast<std::ptrdiff_t>(ni), P.rhs.end(), 0.0);
    return P.condense(k);
  });
  if (!condensed) return false;
  for (std::size_t s = 0; s < sep_eqs_.size(); ++s) xs_[s] = b[sep_eqs_[s]];
  for (int p = 0; p < parts_; ++p) lift(parts_ - 1 + p);
  for (int i = parts_ - 2; i >= 0; --i) {
    TreeNode& N = *nodes_[i];
    for (std::size_t j = 0; j < N.inner.size(); ++j) N.rhs[j] = xs_[N.inner[j]];
    if (!N.condense(k)) return false;
    lift(i);
  }
  // Expansion: every separator from those above it, down to the parts.
  for (int i = 0; i < parts_ - 1; ++i) {
    TreeNode& N = *nodes_[i];
    for (std::size_t j = 0; j < N.boundary.size(); ++j) N.reduced[j] = xs_[N.boundary[j]];
    if (i > 0 && !N.expand(k)) return false;
    for (std::size_t j = 0; j < N.inner.size(); ++j) xs_[N.inner[j]] = N.rhs[j];
  }
  const bool expanded = in_parallel(parts_, [&](int p) {
    TreeNode& P = *nodes_[parts_ - 1 + p];
    for (std::size_t i = 0; i < P.boundary.size(); ++i) P.reduced[i] = xs_[P.boundary[i]];
    if (!P.expand(k)) return false;
    for (std::size_t i = 0; i < P.eqs.size(); ++i) x[P.eqs[i]] = P.rhs[i];
    return true;
  });
  if (!expanded) return false;
  for (std::size_t s = 0; s < sep_eqs_.size(); ++s) x[sep_eqs_[s]] = xs_[s];
  return true;
}

}  // namespace tavro
