// Serial-parallel and NT composite layers run end to end: the examples'
// cubes under uniform stress against the closed-form layer moduli, a layer
// turned a quarter turn, and the input checks of the layer cards.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <sstream>
#include <string>

#include "case_results.h"
#include "test_support.h"

namespace tavro::cases {
namespace {

std::string example_text(const std::string& name) {
  return test::read_file(std::string(TAVRO_SOURCE_DIR) + "/examples/" + name + ".dts");
}

// `data` with its first `from` replaced by `to` (which must be there).
std::string replaced(std::string data, const std::string& from, const std::string& to) {
  const std::size_t at = data.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) data.replace(at, from.size(), to);
  return data;
}

struct LayerRun {
  test::TempDir dir;
  RunResult run;
  std::string listing;
  std::map<int, std::vector<double>> u;  // node -> displacement
  explicit LayerRun(const std::string& data) {
    run = run_case(dir.path().string(), "case.dts", data);
    listing = test::read_file(dir.file("case.mec.sal"));
    if (run.status != 0) return;
    const std::vector<GidBlock> gid = read_gid_results(dir.file("case.post.res"));
    for (const auto& [node, rows] : last_block(gid, "DISPLACEMENTS").rows) u[node] = rows.at(0);
  }
};

constexpr double kEm = 3000.0, kEf = 200000.0, kKm = 0.4, kKf = 0.6, kLoad = 10.0;
const double kVoigt = kKm * kEm + kKf * kEf;
const double kReuss = kEm * kEf / (kKm * kEf + kKf * kEm);

// Unit cube, nu = 0, tension 10 along x and along y: the fibre along x gives
// Voigt's modulus along x and Reuss's across; node 7 is the far corner.
TEST(CompositeLayers, SerialParallelCubeHasVoigtAlongAndReussAcross) {
  LayerRun r(example_text("sp_cube_3d"));
  ASSERT_EQ(r.run.status, 0) << r.run.console;
  EXPECT_NEAR(r.u.at(7)[0], kLoad / kVoigt, 1e-10 * kLoad / kVoigt);
  EXPECT_NEAR(r.u.at(7)[1], kLoad / kReuss, 1e-10 * kLoad / kReuss);
  EXPECT_NEAR(r.u.at(7)[2], 0.0, 1e-15);
}

// The same layer turned a quarter turn about z: the fibre lies along y and
// the moduli swap.
TEST(CompositeLayers, QuarterTurnedLayerSwapsTheModuli) {
  LayerRun r(replaced(example_text("sp_cube_3d"), "SP 1.0 0 0 0", "SP 1.0 90 0 0"));
  ASSERT_EQ(r.run.status, 0) << r.run.console;
  EXPECT_NEAR(r.u.at(7)[0], kLoad / kReuss, 1e-10 * kLoad / kReuss);
  EXPECT_NEAR(r.u.at(7)[1], kLoad / kVoigt, 1e-10 * kLoad / kVoigt);
}

// The 2D strip (one quadrilateral, plane stress) with the same layer: the
// same moduli in plane stress and plane strain (nu = 0), swapped when the
// fibre material lies at 90 degrees. Node 3 is the far corner.
TEST(CompositeLayers, SerialParallelStripIn2D) {
  struct Case {
    const char* from;
    const char* to;
    double ux, uy;
  };
  const std::string fibre_axes = "0 200000 0 0 200000 0 0 100000 0 1 1 1 1 0 0";
  const Case cases[] = {
      {"", "", kLoad / kVoigt, kLoad / kReuss},
      {"1 1 0 1.0 3 1 4 2 1", "1 1 0 1.0 4 1 4 2 1", kLoad / kVoigt, kLoad / kReuss},
      {fibre_axes.c_str(), "0 200000 0 0 200000 0 0 100000 90 1 1 1 1 0 0", kLoad / kReuss,
       kLoad / kVoigt},
  };
  for (const Case& c : cases) {
    const std::string data = example_text("sp_strip_2d");
    LayerRun r(*c.from ? replaced(data, c.from, c.to) : data);
    ASSERT_EQ(r.run.status, 0) << r.run.console;
    // The 2D results file carries six significant digits.
    EXPECT_NEAR(r.u.at(3)[0], c.ux, 5e-6 * c.ux) << c.to;
    EXPECT_NEAR(r.u.at(3)[1], c.uy, 5e-6 * c.uy) << c.to;
  }
  // A fibre radius switches the micro-buckling model on: in tension the
  // fibres stay straight and the moduli are the same.
  LayerRun b(replaced(example_text("sp_strip_2d"), "1.0 1 0.4 2 0.6 0 0 0 0 0",
                      "1.0 1 0.4 2 0.6 0.004 0 0 0 0"));
  ASSERT_EQ(b.run.status, 0) << b.run.console;
  EXPECT_NEAR(b.u.at(3)[0], kLoad / kVoigt, 5e-6 * kLoad / kVoigt);
  EXPECT_FALSE(std::filesystem::exists(b.dir.file("fort.72")));
  // No fibre: refused at input.
  LayerRun f(replaced(example_text("sp_strip_2d"), "1.0 1 0.4 2 0.6 0 0 0 0 0",
                      "1.0 1 1.0 2 0.0 0 0 0 0 0"));
  EXPECT_EQ(f.run.status, 1);
  EXPECT_NE(f.listing.find("CAPA SP CON FRACCION DE FIBRA NULA"), std::string::npos);
}

// The strip with fibres of radius 0.0035 (matrix 3500, fibre 230000, nu = 0)
// shortened along the fibre by 0.01 per increment: on the Voigt line and
// without buckling events while the strain is above the onset -sqrt(Em /
// (pi Ef)) (where the fibre force pi r^2 Ef e reaches the critical load
// -2 sqrt(k E I) of a beam on an elastic foundation, k = Em); the increment
// that crosses it reports the straight fibres' buckling and the stress falls
// short of the line; the next one treats the fibres as curved (their
// committed shape), with no new straight-fibre event.
TEST(CompositeLayers, CompressedStripBucklesItsFibresAtTheOnsetStrain) {
  LayerRun r(example_text("sp_buckling_strip_2d"));
  ASSERT_EQ(r.run.status, 0) << r.run.console;
  const double Em = 3500, Ef = 230000, voigt = kKm * Em + kKf * Ef, step = 0.01;
  const double onset = std::sqrt(Em / (std::numbers::pi * Ef));
  EXPECT_NEAR(onset, 0.0695977, 5e-8);
  const int first = static_cast<int>(std::ceil(onset / step));
  ASSERT_EQ(first, 7);
  // Node 2 (x = 1, y = 0) takes half the end force of the unit square.
  const auto tables = listing_reaction_tables(r.listing);
  ASSERT_EQ(tables.size(), 8u);
  for (int k = 1; k <= 8; ++k) {
    const double voigt_force = 0.5 * voigt * step * k, got = -tables[k - 1].at(2)[0];
    if (k < first)
      EXPECT_NEAR(got, voigt_force, 1e-6 * voigt_force) << k;
    else
      EXPECT_LT(got, 0.9 * voigt_force) << k;
  }
  // Every event is the straight fibres' buckling in the crossing increment.
  const std::vector<std::string> lines = text_lines(test::read_file(r.dir.file("fort.72")));
  ASSERT_GE(lines.size(), 2u);
  ASSERT_EQ(lines.size() % 2, 0u);
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    EXPECT_EQ(lines[i], "  Straight fibres have buckled         ");
    EXPECT_EQ(lines[i + 1].substr(0, 14), "    IINCS:   7") << lines[i + 1];
  }
}

// Isotropic stiffness in the order 11, 22, 12, 33, 13, 23 (engineering shears).
using M6 = std::array<std::array<double, 6>, 6>;
M6 isotropic(double E, double nu) {
  const double lam = E * nu / ((1 + nu) * (1 - 2 * nu)), mu = E / (2 * (1 + nu));
  M6 d{};
  for (int i : {0, 1, 3})
    for (int j : {0, 1, 3}) d[i][j] = lam + (i == j ? 2 * mu : 0.0);
  for (int i : {2, 4, 5}) d[i][i] = mu;
  return d;
}
M6 inverse(M6 a) {
  M6 r{};
  for (int i = 0; i < 6; ++i) r[i][i] = 1.0;
  for (int k = 0; k < 6; ++k) {
    const double p = a[k][k];
    for (int j = 0; j < 6; ++j) a[k][j] /= p, r[k][j] /= p;
    for (int i = 0; i < 6; ++i) {
      if (i == k) continue;
      const double f = a[i][k];
      for (int j = 0; j < 6; ++j) a[i][j] -= f * a[k][j], r[i][j] -= f * r[k][j];
    }
  }
  return r;
}

// The serial-parallel cube (matrix 0.4, fibre 0.6, nu = 0.3 in both) with a
// Von Mises matrix of yield stress 30 and no hardening, stretched along the
// fibre to 0.03 in six increments under Newton iterations (KRESL 2). Free
// across the fibre, both parts carry no serial stress, so the layer stress
// is Vf Ef e + Vm min(Em e, sy) at every point; the balance test is relative
// to the layer's stress level, so the same model in MPa and in Pa converges
// alike.
std::string plastic_sp_cube(double scale) {
  const double Em = 3000 * scale, Ef = 200000 * scale, nu = 0.3;
  auto material = [&](const char* title, int number, const char* codes, double E, double p7) {
    std::ostringstream m;
    m.precision(17);
    const double G = E / (2 * (1 + nu));
    m << title << "\n" << number << "\n" << codes << "\n"
      << E << " " << nu << " 1 0 0 0 " << p7
      << " 3 0 0 0 0 0 1 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0\n"
      << "0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
      << "0 0 0 " << nu << " " << E << " " << nu << " " << nu << " " << E << " " << nu << " "
      << nu << " " << G << " " << G << " " << G << "\n"
      << "0 0 0 0 0 0 0 0 0 1 1 1 1 1 1\n0 0\n0 0 0 0 0 0 0 0 0 0\n0\n0\n0\n";
    return m.str();
  };
  const double u = 0.03;
  std::ostringstream d;
  d.precision(17);
  d << "MEC3D\n1 0 0 0 0\nSTART1\n'SP PLASTIC'\n8 1 1 1 2 1 6 0 4 0 0 1 0 0\n"
    << "1 1 0 1.0 6 1 8 2 1 1 2 3 4 5 6 7 8 0 0 0\n1 1\nSP 1.0 0 0 0\n1 0.4 2 0.6 1 0 0 0 0 0\n"
    << "1 0 0 0\n2 1 0 0\n3 1 1 0\n4 0 1 0\n5 0 0 1\n6 1 0 1\n7 1 1 1\n8 0 1 1\n"
    << material("MATRIX", 1, "2 2 1 2 3 1", Em, 30 * scale)
    << material("FIBRE", 2, "1 1 0 1 1 1", Ef, 1.0e6 * scale)
    << "END\nCURV,    0\n1\nPULL\n1 1\n0 6 0 0 0 0 0 0 0 0 0\nEND OF LOADS\n8 0\n"
    << "1 111 0 0 0\n2 111 " << u << " 0 0\n3 101 " << u << " 0 0\n4 101 0 0 0\n"
    << "5 110 0 0 0\n6 110 " << u << " 0 0\n7 100 " << u << " 0 0\n8 100 0 0 0\n0\n0\n"
    << "6 0.16666666666666667 0 1e-06 30 0 3 0 0 2 0 0 0 0 0 1 1 1 0 /\n";
  return d.str();
}

TEST(CompositeLayers, PlasticMatrixAlongTheFibreInAnyUnits) {
  for (double scale : {1.0, 1.0e6}) {
    test::TempDir dir;
    const RunResult run = run_case(dir.path().string(), "case.dts", plastic_sp_cube(scale));
    ASSERT_EQ(run.status, 0) << scale << run.console;
    const auto gid = read_gid_results(dir.file("case.post.res"));
    const auto stresses = blocks_named(gid, "STRESSES//COMPOSITE");
    ASSERT_EQ(stresses.size(), 6u);
    for (int k = 1; k <= 6; ++k) {
      const double e = 0.005 * k;
      const double want = scale * (kKf * kEf * e + kKm * std::min(kEm * e, 30.0));
      for (std::size_t p = 0; p < 8; ++p)
        EXPECT_NEAR(stresses[k - 1]->at(1, p)[0], want, 1e-8 * want) << scale << " " << k;
    }
  }
}

// The 2D strip in plane stress with a Von Mises matrix (law 1, yield
// stress 30, no hardening, nu = 0.3) pulled across the fibre, its top edge
// raised to 0.05 in 25 increments under Newton iterations. The stiff fibre
// holds the matrix's strain along it, so the matrix flows in plane stress
// with s_xx = 0 and the layer's stress across the fibre settles on
// 2 sigma_y / sqrt(3) = 34.641 without drifting below it.
TEST(CompositeLayers, PlasticMatrixAcrossTheFibreHoldsItsPlateau) {
  const std::map<std::string, std::string> changes = {
      {"4 1 1 1 2 1 10 0 4 0 0 1 0 0", "4 1 1 1 2 1 25 0 4 0 0 1 0 0"},
      {"1 1 0 1 1 1\n3000 0 1 0 0 0 1.0e6 1 0", "2 2 1 2 3 1\n3000 0.3 1 0 0 0 30 3 0"},
      {"0 3000 0 0 3000 0 0 1500 0 1 1 1 1 0 0",
       "0.3 3000 0.3 0.3 3000 0.3 0.3 1153.8461538461538 0 1 1 1 1 0 0"},
      {"0 1 0 0 1 0 0 0 0 0\n2\n1\n2 3\n-10 0 -10 0\n1\n3 4\n-10 0 -10 0\nTHERMAL\n3 0\n1 11 0 0\n"
       "2 1 0 0\n4 10 0 0",
       "0 25 0 0 0 0 0 0 0 0\nTHERMAL\n4 0\n1 11 0 0\n2 1 0 0\n3 1 0 0.05\n4 11 0 0.05"},
      {"1 1 0 1e-06 5 0 3 0 0 1 0 0 0 0 4 /", "25 0.04 0 1e-06 30 0 3 0 0 2 0 0 0 0 4 /"}};
  std::string data = example_text("sp_strip_2d");
  for (const auto& [from, to] : changes) data = replaced(data, from, to);
  LayerRun r(data);
  ASSERT_EQ(r.run.status, 0) << r.run.console;
  const auto tables = listing_reaction_tables(r.listing);
  ASSERT_EQ(tables.size(), 25u);
  const double plateau = 2 * 30 / std::sqrt(3.0);
  for (std::size_t k = 9; k < tables.size(); ++k) {
    const double across = tables[k].at(3).at(1) + tables[k].at(4).at(1);
    EXPECT_NEAR(across, plateau, 1e-4 * plateau) << "increment " << k + 1;
  }
}

// NT layer cube under tension 10 along x: the strains are the compliance of
// k1 D1 + (k2 + k3)(n DV + (1 - n) DR), n the shear-lag parameter of the
// fibre (radius 0.004, length 0.5) in the matrix.
TEST(CompositeLayers, NtCubeFollowsTheShearLagBlend) {
  LayerRun r(example_text("nt_cube_3d"));
  ASSERT_EQ(r.run.status, 0) << r.run.console;
  const double k1 = 0.2, k2 = 0.5, k3 = 0.3, Ef = 230000, rad = 0.004, H = 0.5;
  const double Gm = 1296.2962962962963;
  const double beta = std::sqrt(2 * Gm / (Ef * rad * rad * std::log(std::sqrt(k3 / k2 + 1))));
  const double n = std::acosh(std::cosh(beta * H) / 3) / (beta * H);
  const M6 D1 = isotropic(5000, 0.25), D2 = isotropic(Ef, 0.2), D3 = isotropic(3500, 0.35);
  const M6 S2 = inverse(D2), S3 = inverse(D3);
  M6 SR{}, DV{};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      DV[i][j] = (k2 * D2[i][j] + k3 * D3[i][j]) / (k2 + k3);
      SR[i][j] = (k2 * S2[i][j] + k3 * S3[i][j]) / (k2 + k3);
    }
  const M6 DR = inverse(SR);
  M6 D{};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) D[i][j] = k1 * D1[i][j] + (k2 + k3) * (n * DV[i][j] + (1 - n) * DR[i][j]);
  const M6 S = inverse(D);
  const double want[3] = {kLoad * S[0][0], kLoad * S[1][0], kLoad * S[3][0]};
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(r.u.at(7)[static_cast<std::size_t>(c)], want[c], 1e-9 * want[0]) << c;
}

// Layer cards that would divide by zero or give no real parameter stop the
// run with the diagnostic, composite and layer numbers, exit status 1.
TEST(CompositeLayers, LayerCardsThatCannotWorkStop) {
  struct Case {
    const char* example;
    const char* from;
    const char* to;
    const char* text;
  };
  const Case cases[] = {
      {"sp_cube_3d", "1 0.4 2 0.6 1 0 0 0 0 0", "1 1.0 2 0.0 1 0 0 0 0 0",
       "CAPA SP CON FRACCION DE FIBRA NULA"},
      {"sp_cube_3d", "1 0.4 2 0.6 1 0 0 0 0 0", "1 0.4 2 0.6 2 0 0 0 0 0",
       "CAPA SP: INDICADOR DE DIRECCION DISTINTO DE 0 Y 1"},
      {"nt_cube_3d", "1 0.2 2 0.5 3 0.3", "1 0.5 2 0.5 3 0.0",
       "CAPA NT CON FRACCION DE FIBRA O DE MATRIZ NULA"},
      {"nt_cube_3d", "0.004 0.5 0", "0.004 0.0001 0", "CAPA NT: COSH(BETA*H) < 3"},
      {"nt_cube_3d", "0.004 0.5 0", "0 0.5 0", "CAPA NT: RADIO, LONGITUD O MODULO DE FIBRA NULOS"},
      {"sp_strip_2d", "0.6 0 0 0 0 0", "0.6 -0.004 0 0 0 0",
       "CAPA SP: RADIO O AMPLITUD DE ONDULACION NEGATIVOS"},
      {"sp_strip_2d", "0.6 0 0 0 0 0", "0.6 0.004 -0.001 0.05 0 0",
       "CAPA SP: RADIO O AMPLITUD DE ONDULACION NEGATIVOS"},
      {"sp_strip_2d", "0.6 0 0 0 0 0", "0.6 0.004 0.001 0 0 0",
       "CAPA SP: ONDULACION SIN LONGITUD DE ONDA POSITIVA"},
  };
  for (const Case& c : cases) {
    LayerRun r(replaced(example_text(c.example), c.from, c.to));
    EXPECT_EQ(r.run.status, 1) << c.text;
    EXPECT_NE(r.listing.find(c.text), std::string::npos) << c.text;
    EXPECT_NE(r.listing.find("0.1000E+01     0.1000E+01"), std::string::npos) << c.text;
  }
}

}  // namespace
}  // namespace tavro::cases
