// A reader of GiD post-processing files, written for the tests from the
// format itself: the mesh file (MESH blocks with Coordinates and Elements)
// and the results file (header, GaussPoints declarations, Result blocks).
// Every departure from the grammar is collected as a fault message: a
// header line of the wrong form, an element type with a node count it does
// not have, a mesh without elements, an element line of the wrong length
// or naming a node without coordinates, a Gauss-point set used before it is
// declared, a result type with the wrong number of component names or
// values, a Gauss-point block whose element lines do not come in groups of
// the set's points, a result written twice for one analysis and step, and
// any number that does not read whole (asterisks, "0.1+100").
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tavro::test::gid {

// Blank-separated words; a double-quoted word is one token (quotes dropped).
std::vector<std::string> tokens(const std::string& line);
std::string lower(std::string s);
// The whole text reads as a number.
bool number(const std::string& t, double& v);

struct Mesh {
  std::string name, elemtype;
  int dimension = 0, nnode = 0;
  std::map<long, std::vector<double>> coordinates;
  std::vector<std::vector<long>> elements;  // number, nodes..., material
};

std::vector<Mesh> read_mesh(const std::string& text, std::vector<std::string>& faults);

struct GaussSet {
  std::string elemtype, mesh;
  int points = 0;
};

struct Block {
  std::string name, analysis, type, location, set;
  double step = 0;
  std::vector<std::string> components;
  // One row per data line; `ids` holds the leading number of a line that
  // carries one (a node, or the element on the first point of an element),
  // else 0.
  std::vector<std::vector<double>> rows;
  std::vector<long> ids;
};

struct Results {
  std::map<std::string, GaussSet> sets;
  std::vector<Block> blocks;
  int heads = 0;
};

Results read_results(const std::string& text, std::vector<std::string>& faults);

// Values a data line of a result type holds (Vector: 2 to 4), from its type
// word; 0 for a type the format does not have.
int values_of(const std::string& type, int& most);

// Checks a mesh file and a results file together: both read without fault,
// every Gauss-point set names an element type some mesh has, every block on
// nodes lists only nodes of the mesh, and every block on Gauss points lists
// only elements of the mesh. Returns the faults.
std::vector<std::string> check_pair(const std::string& mesh_text, const std::string& results_text);

}  // namespace tavro::test::gid
