/*
 * Solves the global system by the frontal method: elements are added one at a time into a small
 * dense front, and a variable is eliminated once its last element has gone in. Finished equations
 * go in blocks to in-memory records, which the back substitution reads from last to first. A new
 * factorisation also records where each element's variables sat; a call that keeps the stiffness
 * replays these records and reduces only the loads, so it must visit the same elements in the same
 * order.
 */
#include "stiffness/global_build.h"
#include "solvers/frontal.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/stops.h"
#include "core/fixed.h"
#include "core/records.h"
#include "solvers/solve_request.h"

namespace tavro {

namespace {

// Sequential scratch-file operations on the in-memory records.
void rewind(ScratchFile& f) { f.next = 0; }
void backspace(ScratchFile& f) {
  if (f.next > 0) --f.next;
}
void append(ScratchFile& f, const RecordWriter& w) {
  // Writing cuts off everything past the current position, so the first write after a rewind
  // discards the earlier factorisation, while a rewind alone keeps it readable.
  f.records.resize(f.next);
  f.records.push_back(w.bytes());
  ++f.next;
}
const std::vector<char>& next_record(ScratchFile& f, const char* what) {
  if (f.next >= f.records.size()) fatal(std::string("FRONTAL SOLVER: NO RECORD LEFT ON THE ") + what);
  return f.records[f.next++];
}

// The frontal solver's view of one call.
class Front {
 public:
  Front(Analysis& A, const ElementRoutines& R, int mode)
      : A_(A), C_(A.C), S_(A.S), R_(R), q_(A, mode), NFRON_(A.C.NFRON),
        NEBUF_(A.L.NELE1), symmetric_(A.C.ISIME != 1) {}

  void run();

 private:
  double& K(int r, int c) {
    return symmetric_ ? S_.GSTIF(NFUNS(std::min(r, c), std::max(r, c)))
                      : S_.GSTIF(NFUNA(c, r, NFRON_));
  }
  void mark_last_elements();
  void clear();
  void place_destinations();
  void assemble(bool anew);
  void eliminate(bool anew);
  void back_substitute(bool anew);
  void write_destinations();
  void read_destinations();
  void write_block();
  void read_block();
  void write_rhs();
  void read_rhs();
  bool prescribed(int v) const { return A_.G.IFFIX(v, 1) != 0; }

  Analysis& A_;
  Control& C_;
  SolverWork& S_;
  const ElementRoutines& R_;
  SolveRequest q_;
  const int NFRON_, NEBUF_;
  const bool symmetric_;
  int b_ = 0;  // position in the equation block
  int m_ = 0;  // equations eliminated in this call
};

void Front::mark_last_elements() {
  // Last (element, position) of every node, in the current numbering.
  std::vector<std::pair<int, int>> last(C_.NPOIN + 1, {0, 0});
  for (int e = 1; e <= C_.NELEM; ++e) {
    C_.IELEM = e;
    R_.load_element(A_, e);
    for (int j = 1; j <= C_.NNODE; ++j) {
      const int n = std::abs(A_.E.LNODS(j));
      if (n >= 1 && n <= C_.NPOIN) last[n] = {e, j};
    }
  }
  for (int i = 1; i <= C_.NPOIN; ++i) {
    const int n = A_.M.LPNTN(i);
    const auto [e, j] = last[n];
    if (e == 0) continue;
    C_.IELEM = e;
    // Loading the record again keeps the marks already stored for other nodes of the same element.
    R_.load_element(A_, e);
    A_.E.LNODS(j) = -n;
    R_.store_element(A_, e);
  }
}

void Front::clear() {
  S_.EQRHS.fill(0.0);
  S_.GSTIF.fill(0.0);
  for (int s = 1; s <= NFRON_; ++s) {
    S_.GLOAD(s) = 0.0;
    S_.VECRV(s) = 0.0;
    S_.NACVA(s) = 0;
    for (int j = 1; j <= NEBUF_; ++j) {
      S_.EQUAT(s, j) = 0.0;
      if (!symmetric_) S_.EQCOL(s, j) = 0.0;
    }
  }
}

void Front::place_destinations() {
  for (int j = 1; j <= C_.NNODE; ++j) {
    const int node = A_.E.LNODS(j);
    if (node == 0) continue;
    R_.load_node(A_, std::abs(node));
    for (int k = 1; k <= C_.NDOFN; ++k) {
      // With IPOSN 12 and NGLIB 3, k = 1, 2, 3 give variables 10, 11, 12. The negative sign tells
      // eliminate() that no later element carries the variable.
      const int v = C_.IPOSN - C_.NGLIB + k;
      S_.LOCEL((j - 1) * C_.NDOFN + k) = node < 0 ? -v : v;
    }
  }
  for (int d = 1; d <= C_.NEVAB; ++d) {
    const int v = std::abs(S_.LOCEL(d));
    int slot = 0;
    // A variable already in the front must be looked for first: if it sits in slot 5 while slot 2
    // is empty, taking slot 2 would split its equation.
    for (int s = 1; s <= C_.KFRON && !slot; ++s)
      if (S_.NACVA(s) == v) slot = s;
    for (int s = 1; s <= NFRON_ && !slot; ++s)
      if (S_.NACVA(s) == 0) slot = s;
    if (!slot) runend(A_, "  >>>> FRENTE MAS ANCHO QUE NFRON EN EL SOLVER FRONTAL", C_.IELEM, NFRON_);
    S_.NDEST(d) = slot;
    if (S_.NACVA(slot) == 0) S_.NACVA(slot) = v;
    if (slot > C_.KFRON) C_.KFRON = slot;
  }
}

void Front::assemble(bool anew) {
  const Array2<double>& load = q_.load();
  for (int i = 1; i <= C_.NEVAB; ++i) {
    const int r = S_.NDEST(i);
    S_.GLOAD(r) = S_.GLOAD(r) + load(i, 1);
    if (!anew) continue;
    // When symmetric, K() maps (r, c) and (c, r) to one entry, so adding all of ESTIF would count
    // the off-diagonal terms twice.
    const int jend = symmetric_ ? i : C_.NEVAB;
    for (int j = 1; j <= jend; ++j) {
      double& k = K(r, S_.NDEST(j));
      k = k + A_.E.ESTIF(i, j);
    }
  }
}

void Front::eliminate(bool anew) {
  for (int d = 1; d <= C_.NEVAB; ++d) {
    if (S_.LOCEL(d) >= 0) continue;
    const int v = -S_.LOCEL(d);
    int p = 0;
    for (int s = 1; s <= C_.KFRON && !p; ++s)
      if (S_.NACVA(s) == v) p = s;
    if (p) {
      if (++b_ > NEBUF_) {
        if (anew) {
          write_block();
        } else {
          // The loads of the full block are saved first, because read_block() overwrites EQRHS.
          write_rhs();
          read_block();
        }
        b_ = 1;
      }
      if (anew) {
        // Row and column p of the front move into position b of the block.
        for (int s = 1; s <= NFRON_; ++s) {
          if (symmetric_) {
            S_.EQUAT(s, b_) = K(s, p);
            K(s, p) = 0.0;
          } else {
            S_.EQCOL(s, b_) = K(s, p);
            // The diagonal stays until EQUAT has copied it as well.
            if (s != p) K(s, p) = 0.0;
            S_.EQUAT(s, b_) = K(p, s);
            K(p, s) = 0.0;
          }
        }
      }
      S_.EQRHS(b_) = S_.GLOAD(p);
      S_.GLOAD(p) = 0.0;
      ++m_;
      S_.NAMEV(b_) = v;
      S_.NPIVO(b_) = p;
      const double q = S_.EQUAT(p, b_);
      if (q == 0.0) {
        const std::string line = "0   PIVOTE CERO O NEGATIVO ENCONTRADO PARA LA VARIABLE. " + fx::I(4, v) +
                                 " DE VALOR " + fx::E(17, 6, q);
        A_.U.write(2, line);
        runend_naming(A_, "   PIVOTE CERO O NEGATIVO ENCONTRADO PARA LA VARIABLE.",
                      "VARIABLE " + std::to_string(v) + " DE VALOR " + note_value(q, 6), v, q);
      }
      // With the pivot zeroed, the loops below leave slot p of the front and of GLOAD at zero,
      // ready for its next variable. The pivot is put back afterwards for the back substitution.
      S_.EQUAT(p, b_) = 0.0;
      if (!symmetric_) S_.EQCOL(p, b_) = 0.0;
      auto column = [&](int s) { return symmetric_ ? S_.EQUAT(s, b_) : S_.EQCOL(s, b_); };
      if (prescribed(v)) {
        // A known value moves to the load side: each row loses its coefficient times u, and the
        // remaining stiffness needs no change.
        const double u = q_.prescribed()(v);
        for (int s = 1; s <= C_.KFRON; ++s) S_.GLOAD(s) = S_.GLOAD(s) - column(s) * u;
      } else {
        for (int s = 1; s <= C_.KFRON; ++s) {
          const double cs = column(s);
          const double f = cs / q;
          S_.GLOAD(s) = S_.GLOAD(s) - f * S_.EQRHS(b_);
          if (!anew || cs == 0.0) continue;
          const int tend = symmetric_ ? s : C_.KFRON;
          for (int t = 1; t <= tend; ++t) {
            double& k = symmetric_ ? S_.GSTIF(NFUNS(t, s)) : K(s, t);
            k = k - f * S_.EQUAT(t, b_);
          }
        }
      }
      S_.EQUAT(p, b_) = q;
      if (!symmetric_) S_.EQCOL(p, b_) = q;
      // KFRON drops only past empty slots at its end; a hole lower down stays until
      // place_destinations() reuses it.
      S_.NACVA(p) = 0;
    }
    while (C_.KFRON >= 1 && S_.NACVA(C_.KFRON) == 0) --C_.KFRON;
  }
}

void Front::back_substitute(bool anew) {
  FrontScratch& F = A_.SV.FRONT;
  // The last block is still in memory. With 5 equations and blocks of 2, b_ starts at 1 and k at
  // 2: block 2 is reached by stepping back, then block 1 by the rewind.
  int k = m_ / NEBUF_;
  for (int count = 0; count < m_; ++count) {
    if (b_ == 0) {
      if (k == 1) rewind(F.equations);
      else backspace(F.equations);
      read_block();
      backspace(F.equations);
      --k;
      b_ = NEBUF_;
      if (!anew) {
        backspace(F.rhs);
        // Must follow read_block(), whose EQRHS holds the loads of the factorisation, not of this
        // call.
        read_rhs();
        backspace(F.rhs);
      }
    }
    const int p = S_.NPIVO(b_), v = S_.NAMEV(b_);
    const double q = S_.EQUAT(p, b_);
    // A prescribed variable keeps its pivot in the row, so the sum below includes its own term,
    // and the negated remainder, the reaction, replaces the prescribed value: load 3, pivot 4 and
    // value 0.5 alone give -(3 - 2) = -1. A free variable's pivot is dropped, since VECRV(p) may
    // still hold the value of another variable that used the slot.
    if (prescribed(v)) S_.VECRV(p) = q_.prescribed()(v);
    else S_.EQUAT(p, b_) = 0.0;
    for (int s = 1; s <= NFRON_; ++s) S_.EQRHS(b_) = S_.EQRHS(b_) - S_.VECRV(s) * S_.EQUAT(s, b_);
    if (prescribed(v)) q_.prescribed()(v) = -S_.EQRHS(b_);
    else S_.VECRV(p) = S_.EQRHS(b_) / q;
    q_.result(v) = S_.VECRV(p);
    --b_;
  }
}

void Front::write_destinations() {
  RecordWriter w;
  w.put_array(S_.LOCEL).put_array(S_.NDEST).put_array(S_.NACVA).put(C_.KFRON);
  append(A_.SV.FRONT.destination, w);
}

void Front::read_destinations() {
  RecordReader r(next_record(A_.SV.FRONT.destination, "DESTINATION FILE"), "FRONTAL DESTINATIONS");
  r.get_array(S_.LOCEL).get_array(S_.NDEST).get_array(S_.NACVA).get(C_.KFRON);
}

void Front::write_block() {
  RecordWriter w;
  w.put_array(S_.EQUAT);
  if (!symmetric_) w.put_array(S_.EQCOL);
  w.put_array(S_.EQRHS).put_array(S_.NPIVO).put_array(S_.NAMEV);
  append(A_.SV.FRONT.equations, w);
}

void Front::read_block() {
  RecordReader r(next_record(A_.SV.FRONT.equations, "EQUATION FILE"), "FRONTAL EQUATIONS");
  r.get_array(S_.EQUAT);
  if (!symmetric_) r.get_array(S_.EQCOL);
  r.get_array(S_.EQRHS).get_array(S_.NPIVO).get_array(S_.NAMEV);
}

void Front::write_rhs() {
  RecordWriter w;
  w.put_array(S_.EQRHS);
  append(A_.SV.FRONT.rhs, w);
}

void Front::read_rhs() {
  RecordReader r(next_record(A_.SV.FRONT.rhs, "RIGHT-HAND-SIDE FILE"), "FRONTAL RIGHT-HAND SIDES");
  r.get_array(S_.EQRHS);
}

void Front::run() {
  FrontScratch& F = A_.SV.FRONT;
  if (q_.iteration() && C_.INCR <= 1 && C_.ITER <= 1) mark_last_elements();
  double t0 = TIMUSE(A_);
  // A call that keeps the stiffness before any call has formed it (the
  // first solve of a restarted run) forms it instead.
  const bool anew = C_.KSTIF < 2 || F.destination.records.empty();
  clear();
  // A re-solve starts with the block counted as full, so its first elimination reads block 1. That
  // step also writes a blank load record, which puts the loads of block n at record n, counting
  // from 0.
  b_ = anew ? 0 : NEBUF_;
  rewind(F.destination);
  rewind(F.equations);
  rewind(F.rhs);
  C_.KGAUS = 0;
  C_.KGAUT = 0;
  C_.KFRON = 0;
  m_ = 0;

  for (int e = 1; e <= C_.NELEM; ++e) {
    C_.IELEM = e;
    R_.load_element(A_, e);
    if (anew) {
      t0 = TIMUSE(A_);
      R_.stiffness(A_, e);
      weaken_inactive_element(A_);
      const double t1 = TIMUSE(A_);
      charge(A_, TimeCat::StiffnessMatrix, t0, t1);
      t0 = TIMUSE(A_);
      place_destinations();
      // Recorded before eliminate() frees any slot, so a re-solve finds the front as it stood at
      // this point.
      write_destinations();
    } else {
      read_destinations();
    }
    assemble(anew);
    eliminate(anew);
  }

  C_.IFIRST = 2;
  // The last block is written even when partly filled. Either path then steps back onto that
  // block, where back_substitute() expects the file to stand.
  if (anew) write_block();
  backspace(F.equations);
  if (m_ >= 1) back_substitute(anew);
  charge(A_, TimeCat::Decomposition, t0, TIMUSE(A_));
}

}  // namespace

void FRONT(Analysis& A, const ElementRoutines& R, int mode) { Front(A, R, mode).run(); }

}  // namespace tavro
