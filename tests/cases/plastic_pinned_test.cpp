// A small plastic run whose listing values are pinned: the quarter plate
// with a hole of the speed bench in miniature, under law 1 and law 8. The
// material road of a point may be made quicker, never different: each
// figure below is the value this run printed before that work began, and
// must stay so to the sixth digit the listing shows (a change of summation
// order may move the last bits, not a printed digit beyond one unit).
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "case_models.h"
#include "case_results.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

struct PinnedRun {
  std::vector<double> reactions;  // the pulled side's, after each increment
  std::vector<std::vector<double>> element1, element12;  // last stress rows
};

// The steel plate with a hole under the law `codes`, its side pulled by
// 0.6 % of its length in six increments.
PinnedRun pinned_plate(const std::string& codes) {
  const PulledPlate plate = pulled_steel_plate(codes, 6, 0.006, 1e-4);
  test::TempDir dir;
  const RunResult run = run_case(dir.path().string(), "plate.dts", data_file(plate.model));
  PinnedRun out;
  if (run.status != 0) return out;
  const std::string listing = test::read_file(dir.file("plate.mec.sal"));
  out.reactions = summed_x_reactions(listing, plate.pulled);
  const auto stresses = listing_point_table(listing, "XX-STRESS");
  if (stresses.count(1)) out.element1 = stresses.at(1);
  if (stresses.count(12)) out.element12 = stresses.at(12);
  return out;
}

// Within one unit of the sixth significant digit of the printed value.
void expect_printed(double got, double want, const std::string& where) {
  const double unit = want == 0.0 ? 1e-12 : std::pow(10.0, std::floor(std::log10(std::fabs(want))) - 5);
  EXPECT_NEAR(got, want, 1.01 * unit) << where;
}

struct Pinned {
  const char* codes;
  std::vector<double> reactions;
  // Rows 1 and 8 of elements 1 (elastic at the end) and 12 (plastic): six
  // stresses, three principal stresses and the equivalent plastic strain.
  std::vector<double> e1p1, e1p8, e12p1, e12p8;
};

TEST(PlasticPinned, ListingValuesStayAsTheyWere) {
  const std::vector<Pinned> cases = {
      {"2 2 1 2 3 1",
       {9.380264e+01, 1.208525e+02, 1.345024e+02, 1.458647e+02, 1.569524e+02, 1.679778e+02},
       {5.13141e+01, -1.70873e+02, -5.95983e+01, 3.02377e+00, 4.22263e+00, 1.41848e+00, 6.65125e+01,
        2.83286e+00, -1.85880e+02, 0.0},
       {1.23489e+02, -1.14492e+01, -1.80739e+01, -7.68365e+00, -6.40216e+00, 5.18606e+00,
        1.26237e+02, -5.76007e+00, -1.61205e+01, 0.0},
       {3.28337e+02, -2.86855e+00, 5.12454e+00, -2.17993e+01, 3.91082e-01, -1.22395e+00,
        3.28416e+02, -2.86792e+00, -2.18796e+01, 4.10344e-03},
       {3.45075e+02, 2.63396e+01, 3.33595e+01, 2.29751e+01, -1.79906e+00, 2.67594e+00, 3.48536e+02,
        2.57741e+01, 2.00795e+01, 3.40410e-03}},
      {"2 2 8 2 3 2",
       {9.380264e+01, 1.208525e+02, 1.345024e+02, 1.458647e+02, 1.569524e+02, 1.679778e+02},
       {5.13141e+01, -1.70873e+02, -5.95983e+01, 3.02375e+00, 4.22263e+00, 1.41848e+00, 6.65124e+01,
        2.83285e+00, -1.85880e+02, 0.0},
       {1.23489e+02, -1.14492e+01, -1.80739e+01, -7.68365e+00, -6.40216e+00, 5.18606e+00,
        1.26237e+02, -5.76006e+00, -1.61205e+01, 0.0},
       {3.28337e+02, -2.86857e+00, 5.12455e+00, -2.17993e+01, 3.91082e-01, -1.22395e+00,
        3.28416e+02, -2.86795e+00, -2.18796e+01, 4.10344e-03},
       {3.45075e+02, 2.63396e+01, 3.33595e+01, 2.29751e+01, -1.79906e+00, 2.67593e+00, 3.48536e+02,
        2.57741e+01, 2.00796e+01, 3.40410e-03}},
  };
  std::vector<std::vector<double>> reactions;
  for (const Pinned& c : cases) {
    const PinnedRun r = pinned_plate(c.codes);
    ASSERT_EQ(r.reactions.size(), c.reactions.size()) << c.codes;
    for (std::size_t k = 0; k < c.reactions.size(); ++k)
      EXPECT_NEAR(r.reactions[k], c.reactions[k], 2e-6 * c.reactions[k]) << c.codes << " increment " << k + 1;
    ASSERT_EQ(r.element1.size(), 8u) << c.codes;
    ASSERT_EQ(r.element12.size(), 8u) << c.codes;
    const std::vector<std::pair<const std::vector<double>*, const std::vector<double>*>> rows = {
        {&r.element1[0], &c.e1p1}, {&r.element1[7], &c.e1p8},
        {&r.element12[0], &c.e12p1}, {&r.element12[7], &c.e12p8}};
    for (std::size_t k = 0; k < rows.size(); ++k) {
      const auto& [got, want] = rows[k];
      ASSERT_EQ(got->size(), want->size()) << c.codes << " row " << k;
      for (std::size_t i = 0; i < want->size(); ++i)
        expect_printed((*got)[i], (*want)[i], std::string(c.codes) + " row " + std::to_string(k) +
                                                  " value " + std::to_string(i + 1));
    }
    reactions.push_back(r.reactions);
  }
  // The same hardening under both returns: the same reactions, and at the
  // end the net section (2 x 0.2) carries more than its yield load.
  for (std::size_t k = 0; k < reactions[0].size(); ++k)
    EXPECT_NEAR(reactions[1][k], reactions[0][k], 1e-5 * reactions[0][k]);
  EXPECT_GT(reactions[0].back(), 250.0 * 2.0 * 0.2);
}

}  // namespace
}  // namespace tavro::cases
