// Reference shear stiffness of a beam section made of axis-parallel
// rectangles, from the continuous Jourawski flow: for cuts u = const (u = y
// or z), Q*(u) the modulus-weighted static moment of everything beyond u
// about the mechanical centre, b(u) the cut width and W(u) the sum of the
// widths over their shear moduli,
//   GA_s = (E I)^2 / integral (Q*/b)^2 W du.
// Between rectangle edges Q* is a quadratic and b, W constants: three Gauss
// points per piece integrate it exactly.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavro::test {

struct Rectangle {
  double y0, y1, z0, z1;  // extents along y and z
  double E, G;
};

struct LayeredShear {
  double EI = 0.0;   // about the centre, lever u
  double GAs = 0.0;  // shear stiffness of the flow
  double GA = 0.0;   // sum of G A
  double factor() const { return GAs / GA; }
};

// axis 0: cuts y = const (shear along y); 1: cuts z = const.
inline LayeredShear layered_shear(const std::vector<Rectangle>& rects, int axis) {
  struct Strip {
    double u0, u1, w, E, G;
  };
  std::vector<Strip> s;
  std::vector<double> edges;
  for (const Rectangle& r : rects) {
    s.push_back(axis == 0 ? Strip{r.y0, r.y1, r.z1 - r.z0, r.E, r.G} : Strip{r.z0, r.z1, r.y1 - r.y0, r.E, r.G});
    edges.push_back(s.back().u0);
    edges.push_back(s.back().u1);
  }
  double EA = 0.0, EAu = 0.0;
  LayeredShear out;
  for (const Strip& p : s) {
    EA += p.E * p.w * (p.u1 - p.u0);
    EAu += p.E * p.w * (p.u1 * p.u1 - p.u0 * p.u0) / 2.0;
    out.GA += p.G * p.w * (p.u1 - p.u0);
  }
  const double c = EAu / EA;
  for (const Strip& p : s) out.EI += p.E * p.w * (std::pow(p.u1 - c, 3) - std::pow(p.u0 - c, 3)) / 3.0;
  const auto Q = [&](double u) {
    double q = 0.0;
    for (const Strip& p : s) {
      const double a = std::max(u, p.u0);
      if (a < p.u1) q += p.E * p.w * (std::pow(p.u1 - c, 2) - std::pow(a - c, 2)) / 2.0;
    }
    return q;
  };
  std::sort(edges.begin(), edges.end());
  const double g[3] = {-std::sqrt(0.6), 0.0, std::sqrt(0.6)}, wt[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
  double S = 0.0;
  for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
    const double a = edges[k], b = edges[k + 1], m = (a + b) / 2, h = (b - a) / 2;
    if (h <= 0.0) continue;
    double width = 0.0, W = 0.0;
    for (const Strip& p : s)
      if (p.u0 <= m && m <= p.u1) width += p.w, W += p.w / p.G;
    if (width == 0.0) continue;
    for (int i = 0; i < 3; ++i) {
      const double q = Q(m + h * g[i]) / width;
      S += wt[i] * h * q * q * W;
    }
  }
  out.GAs = out.EI * out.EI / S;
  return out;
}

}  // namespace tavro::test
