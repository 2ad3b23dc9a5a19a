#include "input/beam/shear_flow.h"

#include <algorithm>
#include <cmath>

namespace tavro {

namespace {

// Ten-point Gauss-Legendre rule on [-1, 1]: exact to degree 19.
constexpr double kNode[5] = {0.1488743389816312, 0.4333953941292472, 0.6794095682990244,
                             0.8650633666889845, 0.9739065285171717};
constexpr double kWeight[5] = {0.2955242247147529, 0.2692667193099963, 0.2190863625159820,
                               0.1494513491505806, 0.0666713443086881};

template <typename F>
double gauss(F&& f, double a, double b) {
  const double m = 0.5 * (a + b), h = 0.5 * (b - a);
  double s = 0.0;
  for (int k = 0; k < 5; ++k) s += kWeight[k] * (f(m - h * kNode[k]) + f(m + h * kNode[k]));
  return s * h;
}

// The integral over [t0, t1] of f, whose only non-polynomial factor is
// 1 / b(t)^2 with b linear, b(t0) = b0 and b(t1) = b1 of one sign: pieces
// over which |b| at most halves, finer towards the narrow end. A width that
// vanishes there is followed down to 1e-15 of the wide end; the rest is left
// out (where the flow runs out with the width it adds nothing).
template <typename F>
double graded(F&& f, double t0, double t1, double b0, double b1) {
  double ts = t0, tl = t1, bs = std::abs(b0), bl = std::abs(b1);
  if (bs > bl) std::swap(ts, tl), std::swap(bs, bl);
  if (bs >= 0.5 * bl) return gauss(f, t0, t1);
  const double floor = std::max(bs, 1e-15 * bl);
  double s = 0.0, t = tl, b = bl;
  while (0.5 * b > floor) {
    b = 0.5 * b;
    const double next = ts + (b - bs) / (bl - bs) * (tl - ts);
    s += gauss(f, std::min(next, t), std::max(next, t));
    t = next;
  }
  return bs > 0.0 ? s + gauss(f, std::min(ts, t), std::max(ts, t)) : s;
}

// An edge of a cell that spans a range of u: the other coordinate v on it
// is linear in u, and it adds `sign` times v to its cell's width.
struct Edge {
  double umin, umax, pu, pv, slope, sign, E, invG;
  double v(double u) const { return pv + (u - pu) * slope; }
};

// Between two consecutive levels lo < hi: the cut width b, the modulus-
// weighted width wE and the compliance-weighted width wG at both ends.
struct Slab {
  double lo, hi;
  double b[2], wE[2], wG[2];  // [0] at lo, [1] at hi
};

std::vector<Slab> slabs(const std::vector<FlowCell>& cells, int axis) {
  const int other = 1 - axis;
  // For cuts across y (u = y, v = z) a counter-clockwise cell has its
  // upper side on the edges that run towards -y; across z, (u, v) = (z, y)
  // is the mirror image and the sides swap.
  const double turn = axis == 0 ? -1.0 : 1.0;
  std::vector<Edge> edges;
  std::vector<double> levels;
  edges.reserve(4 * cells.size());
  levels.reserve(4 * cells.size());
  for (const FlowCell& c : cells)
    for (int k = 0; k < 4; ++k) {
      const auto& p = c.vertex[static_cast<std::size_t>(k)];
      const auto& q = c.vertex[static_cast<std::size_t>((k + 1) % 4)];
      levels.push_back(p[static_cast<std::size_t>(axis)]);
      const double pu = p[static_cast<std::size_t>(axis)], qu = q[static_cast<std::size_t>(axis)];
      if (pu == qu) continue;
      const double pv = p[static_cast<std::size_t>(other)], qv = q[static_cast<std::size_t>(other)];
      edges.push_back({std::min(pu, qu), std::max(pu, qu), pu, pv, (qv - pv) / (qu - pu),
                       qu > pu ? turn : -turn, c.E, 1.0 / c.G});
    }
  std::sort(levels.begin(), levels.end(), std::greater<>());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.umax > b.umax; });

  // Sweep from the top: an edge is active from the slab below its upper end
  // to the slab above its lower end.
  std::vector<Slab> out;
  out.reserve(levels.size());
  std::vector<const Edge*> active;
  std::size_t next = 0;
  for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
    Slab s{levels[i + 1], levels[i], {0, 0}, {0, 0}, {0, 0}};
    while (next < edges.size() && edges[next].umax >= s.hi) active.push_back(&edges[next++]);
    for (std::size_t k = 0; k < active.size();) {
      const Edge& e = *active[k];
      if (e.umin >= s.hi) {
        active[k] = active.back();
        active.pop_back();
        continue;
      }
      const double u[2] = {s.lo, s.hi};
      for (int j = 0; j < 2; ++j) {
        const double w = e.sign * e.v(u[j]);
        s.b[j] += w;
        s.wE[j] += e.E * w;
        s.wG[j] += e.invG * w;
      }
      ++k;
    }
    // A width left by round-off where the cells close is none.
    for (double* v : {s.b, s.wE, s.wG}) {
      const double tiny = 1e-13 * (std::abs(v[0]) + std::abs(v[1]));
      for (int j = 0; j < 2; ++j)
        if (std::abs(v[j]) <= tiny) v[j] = 0.0;
    }
    out.push_back(s);
  }
  return out;
}

// A linear function by its values at the ends of [0, H].
double linear(const double (&v)[2], double t, double H) { return v[0] + (v[1] - v[0]) * (t / H); }

}  // namespace

ShearFlow jourawski_flow(const std::vector<FlowCell>& cells, int axis) {
  ShearFlow r;
  const std::vector<Slab> slab = slabs(cells, axis);
  if (slab.empty()) return r;

  // Mechanical centre, first moments about the middle of the section.
  const double ref = 0.5 * (slab.front().hi + slab.back().lo);
  double moment = 0.0;
  for (const Slab& s : slab) {
    const double H = s.hi - s.lo, mid = 0.5 * (s.wE[0] + s.wE[1]);
    r.EA += H * mid;
    // Simpson's rule, exact for the quadratic (u - ref) wE(u).
    moment += H / 6.0 * ((s.lo - ref) * s.wE[0] + 4.0 * (0.5 * (s.lo + s.hi) - ref) * mid +
                         (s.hi - ref) * s.wE[1]);
  }
  if (r.EA == 0.0) return r;
  r.centre = ref + moment / r.EA;

  // From the top down: Q* at the slab's upper end, carried to its lower end.
  double Qtop = 0.0;
  for (const Slab& s : slab) {
    const double H = s.hi - s.lo;
    if (H <= 0.0) continue;
    // With t = u - lo: (u - centre) wE(u) = (t + d)(e0 + e1 t), and P(t) its
    // integral from 0, so Q*(t) = Qtop + P(H) - P(t).
    const double d = s.lo - r.centre, e0 = s.wE[0], e1 = (s.wE[1] - s.wE[0]) / H;
    const auto P = [&](double t) { return t * (e0 * d + t * ((e0 + e1 * d) / 2.0 + t * e1 / 3.0)); };
    const double PH = P(H);
    r.EI += gauss([&](double t) { return (t + d) * (t + d) * (e0 + e1 * t); }, 0.0, H);
    if (s.b[0] != 0.0 || s.b[1] != 0.0) {
      const auto energy = [&](double t) {
        const double q = (Qtop + PH - P(t)) / linear(s.b, t, H);
        return q * q * linear(s.wG, t, H);
      };
      if (s.b[0] * s.b[1] < 0.0) {
        // The width changes sign inside (cells of both turns): up to its zero.
        const double t0 = s.b[0] / (s.b[0] - s.b[1]) * H;
        r.S += graded(energy, 0.0, t0, s.b[0], 0.0) + graded(energy, t0, H, 0.0, s.b[1]);
      } else {
        r.S += graded(energy, 0.0, H, s.b[0], s.b[1]);
      }
    }
    Qtop = Qtop + PH;
  }
  return r;
}

}  // namespace tavro
