/*
 * Builds and checks the stored list in A.RX. A sweep object marks the list as not made, collects
 * holders and elements while its caller walks the mesh, and publishes them in `finish`; the lookup
 * hands the list out only while restraints and mesh stamp still match.
 */
#include "solution/reaction_elements.h"

#include <cstring>
#include <iterator>

#include "solvers/fingerprint.h"

namespace tavro {

namespace {

std::uint64_t mesh_stamp(const Analysis& A) {
  const Control& C = A.C;
  const int counts[] = {C.NELEM, C.NPOIN, C.NTOTV, C.MNODE};
  const auto& nodes = A.M.LPNTN.storage();
  const auto& records = A.DB.VBAS6.storage();
  std::uint64_t h = fingerprint(counts, std::size(counts));
  h = fingerprint(nodes.data(), nodes.size(), h);
  return fingerprint(records.data(), records.size(), h);
}

bool restrained(const Analysis& A, int d) { return A.G.IFFIX(d, 1) > 0; }

// Relies on `fixed` being in increasing order, as `finish` fills it. With fixed = {3, 7}, a new
// restraint at 9 fails because k = 2 is already the size; if 7 was released, the loop ends with k
// = 1 and the last test fails.
bool same_restraints(const Analysis& A, const std::vector<int>& fixed) {
  std::size_t k = 0;
  for (int d = 1; d <= A.C.NTOTV; ++d) {
    if (!restrained(A, d)) continue;
    if (k == fixed.size() || fixed[k] != d) return false;
    ++k;
  }
  return k == fixed.size();
}

}  // namespace

const ReactionElements* reaction_elements(const Analysis& A) {
  const ReactionElements& X = A.RX;
  if (!X.made) return nullptr;
  // The stamp reads the whole node record storage, so it is computed only when the restraints
  // match.
  if (!same_restraints(A, X.fixed) || mesh_stamp(A) != X.mesh) return nullptr;
  return &X;
}

ReactionElementsSweep::ReactionElementsSweep(Analysis& A)
    : A_(A), holder_(static_cast<std::size_t>(A.C.NTOTV) + 1, 0), place_(holder_.size(), 0) {
  A.RX.made = false;
}

void ReactionElementsSweep::held(int e, int d, int position) {
  // Holder 0 means not yet held, which is why the first element to claim d keeps it.
  if (d < 1 || d > A_.C.NTOTV || holder_[d] != 0) return;
  holder_[d] = e;
  place_[d] = position;
}

void ReactionElementsSweep::element(int e, bool holds) {
  const Control& C = A_.C;
  const int type[4] = {C.NTYPE, C.NNODE, C.NGAUS, C.NINTE};
  if (seen_++ == 0) std::memcpy(type_, type, sizeof type_);
  else if (std::memcmp(type_, type, sizeof type_) != 0) uniform_ = false;
  // The last element is left out even when it holds a restrained freedom, so its absence says
  // nothing about its restraints.
  if (holds && e < C.NELEM) elements_.push_back(e);
}

void ReactionElementsSweep::finish() {
  ReactionElements& X = A_.RX;
  X.fixed.clear();
  X.holder.clear();
  X.place.clear();
  for (int d = 1; d <= A_.C.NTOTV; ++d)
    if (restrained(A_, d)) {
      X.fixed.push_back(d);
      X.holder.push_back(holder_[d]);
      X.place.push_back(place_[d]);
    }
  X.mesh = mesh_stamp(A_);
  X.elements = std::move(elements_);
  X.uniform = uniform_;
  X.made = true;
}

}  // namespace tavro
