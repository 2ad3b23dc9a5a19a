// The frequency export of a 3D run (IFREQ = 1, IEXPO = 1): the frequency
// card in "frecuencias.dts", the elastic record of every composite in
// "Co.txt" (one framed 300-byte record each, once, in the first load
// interval) and its text copy in "fort.38"; an undamaged model writes no
// secant records.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "case_models.h"
#include "case_results.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

TEST(FrequencyExport, ElasticRecordsOfTheComposites) {
  Model m = hexahedral_block(1, 1, 1, 1, 1, 1);
  m.word = "MEC3D";
  m.materials = {isotropic(1000.0, 0.25, 2.5)};
  m.ifreq = 1;
  for (int k = 0; k < 2; ++k) {
    Interval v;
    v.points.push_back({block_node(1, 1, 1, 1, 1), {0.0, 0.0, 1.0}});
    for (int j = 0; j <= 1; ++j)
      for (int i = 0; i <= 1; ++i) v.fixities.push_back({block_node(1, 1, i, j, 0), 111, {0, 0, 0}});
    IncrementCard c;
    c.iexpo = 1;
    v.increments = {c};
    m.intervals.push_back(v);
  }
  test::TempDir dir;
  const RunResult r = run_case(dir.path().string(), "case.dts", data_file(m));
  ASSERT_EQ(r.status, 0) << r.console;
  const std::string card = test::read_file(dir.file("frecuencias.dts"));
  EXPECT_NE(card.find("0.5"), std::string::npos) << card;  // the frequency card follows the name
  const std::string co = test::read_file(dir.file("Co.txt"));
  ASSERT_EQ(co.size(), 308u);  // one record: 300 bytes between its markers
  std::uint32_t head = 0, tail = 0;
  std::memcpy(&head, co.data(), 4);
  std::memcpy(&tail, co.data() + 304, 4);
  EXPECT_EQ(head, 300u);
  EXPECT_EQ(tail, 300u);
  std::int32_t imat = 0;
  double d11 = 0, density = 0;
  std::memcpy(&imat, co.data() + 4, 4);
  std::memcpy(&d11, co.data() + 8, 8);
  std::memcpy(&density, co.data() + 8 + 36 * 8, 8);
  EXPECT_EQ(imat, 1);
  // E (1 - nu) / ((1 + nu) (1 - 2 nu)) = 1200 for E = 1000, nu = 0.25.
  EXPECT_NEAR(d11, 1200.0, 1e-9);
  EXPECT_EQ(density, 2.5);
  const std::vector<std::string> text = text_lines(test::read_file(dir.file("fort.38")));
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0].substr(0, 18), " 1        1200.000");
  EXPECT_EQ(text[0].substr(text[0].size() - 8), "   2.500");
  EXPECT_FALSE(std::filesystem::exists(dir.file("Csec.txt")));
}

// The model part of "frecuencias.dts" carries every coordinate and every
// element angle to the last bit: thirds of a millimetre in metres and a
// third of a hundred degrees (to the data file's fifteen digits), read back
// exactly (node, x, y, z on each node line; the three angles closing the
// element line), so the exported model has the analysed model's stiffness.
TEST(FrequencyExport, NodeCoordinatesKeepTheirDigits) {
  Model m = hexahedral_block(3.33333333333333e-4, 6.66666666666667e-4, 3.33333333333333e-4, 1, 1, 1);
  m.word = "MEC3D";
  m.materials = {isotropic(1000.0, 0.25, 2.5)};
  m.ifreq = 1;
  m.element_angles = {33.3333333333333, 0.0, 66.6666666666667};
  Interval v;
  for (int j = 0; j <= 1; ++j)
    for (int i = 0; i <= 1; ++i) v.fixities.push_back({block_node(1, 1, i, j, 0), 111, {0, 0, 0}});
  v.increments = {IncrementCard{}};
  m.intervals = {v};
  test::TempDir dir;
  const RunResult r = run_case(dir.path().string(), "case.dts", data_file(m));
  ASSERT_EQ(r.status, 0) << r.console;
  const std::vector<std::string> lines = text_lines(test::read_file(dir.file("frecuencias.dts")));
  std::size_t found = 0, elements = 0;
  for (const std::string& line : lines) {
    std::vector<std::string> words;
    for (std::istringstream all(line); all >> words.emplace_back();) {
    }
    words.pop_back();
    if (words.size() > 8 && line.find('E') != std::string::npos) {
      for (std::size_t k = 0; k < 3; ++k)
        EXPECT_EQ(std::stod(words[words.size() - 3 + k]), m.element_angles[k]) << line;
      ++elements;
      continue;
    }
    std::istringstream in(line);
    int node = 0;
    double x[3] = {0, 0, 0};
    std::string rest;
    if (line.find('E') == std::string::npos || !(in >> node >> x[0] >> x[1] >> x[2]) || (in >> rest) || node < 1 ||
        node > static_cast<int>(m.coords.size()))
      continue;
    const auto& c = m.coords[static_cast<std::size_t>(node - 1)];
    for (int k = 0; k < 3; ++k) EXPECT_EQ(x[k], c[static_cast<std::size_t>(k)]) << line;
    ++found;
  }
  EXPECT_EQ(found, m.coords.size());
  EXPECT_EQ(elements, 1u);
}

}  // namespace
}  // namespace tavro::cases
