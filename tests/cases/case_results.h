// Reading the results of a run: the blocks of the GiD results file, and the
// lines of a text file.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "test_support.h"

namespace tavro::cases {

// One "Result" block of the GiD results file: per node or element, its rows
// of values (one row per node, one per integration point of an element).
struct GidBlock {
  std::string name;
  std::map<int, std::vector<std::vector<double>>> rows;
  const std::vector<double>& at(int entity, std::size_t row = 0) const;
};

// Every block of the file in file order.
std::vector<GidBlock> read_gid_results(const std::string& path);

// The node coordinates of the GiD mesh file (its "Coordinates" block).
std::map<int, std::vector<double>> read_gid_coordinates(const std::string& path);

// The blocks of one name, in file order; the last one of that name.
std::vector<const GidBlock*> blocks_named(const std::vector<GidBlock>& all, const std::string& name);
const GidBlock& last_block(const std::vector<GidBlock>& all, const std::string& name);

// A point table of the listing, the last one under a column heading that
// holds `column` ("XX-STRESS", "XX-STRAIN"): per element its rows of values
// (one row per integration point, the values after the point numbers).
std::map<int, std::vector<std::vector<double>>> listing_point_table(const std::string& listing,
                                                                    const std::string& column);

// The last reaction table of the listing: per restrained node its
// reactions, one per degree of freedom.
std::map<int, std::vector<double>> listing_reactions(const std::string& listing);
// Every reaction table of the listing, in file order (one per output).
std::vector<std::map<int, std::vector<double>>> listing_reaction_tables(const std::string& listing);
// Per reaction table of the listing, the x reactions of `nodes` summed.
std::vector<double> summed_x_reactions(const std::string& listing, const std::vector<int>& nodes);

// The lines of a text, without their line ends.
std::vector<std::string> text_lines(const std::string& text);

// A run of the executable in `dir` on the data file `name` written there.
struct RunResult {
  int status = -1;
  std::string console;
};
RunResult run_case(const std::string& dir, const std::string& name, const std::string& data);

// A run of a data file as "case.dts" in a fresh folder, with its listing
// and the blocks of its results file.
struct CaseRun {
  test::TempDir dir;
  RunResult run;
  std::string listing;
  std::vector<GidBlock> gid;
};
// `din`, when given, goes beside it as "case.din".
void run_in(CaseRun& r, const std::string& data, const std::string& din = "");

}  // namespace tavro::cases
