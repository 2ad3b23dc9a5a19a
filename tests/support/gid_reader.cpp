/*
 * Reads GiD mesh and results text line by line and gathers what breaks the format as messages.
 * read_mesh and read_results each run their own Reader, a cursor that hands out the words of the
 * next non-blank line, and append its messages to the caller's list when done. A fault seldom ends
 * the reading, so one slip can bring further messages after it. check_pair calls both on one list,
 * mesh first, then compares the sets, nodes and elements named in the results with those of the
 * meshes.
 */
#include "gid_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <sstream>
#include <tuple>

namespace tavro::test::gid {

// A quote counts only at the start of a token; inside a word it is an ordinary character. Empty
// quotes give an empty token, so the words after it keep their positions.
std::vector<std::string> tokens(const std::string& line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    if (line[i] == '"') {
      // Without a closing quote the token takes the rest of the line and i goes to its end; npos +
      // 1 would wrap to 0 and the loop would never finish.
      const std::size_t end = line.find('"', i + 1);
      out.push_back(line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1));
      i = end == std::string::npos ? line.size() : end + 1;
    } else {
      std::size_t j = i;
      while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
      out.push_back(line.substr(i, j - i));
      i = j;
    }
  }
  return out;
}

std::string lower(std::string s) {
  // The cast to unsigned char is needed because char may be signed and tolower is undefined for
  // negative values other than EOF.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool number(const std::string& t, double& v) {
  if (t.empty()) return false;
  char* end = nullptr;
  // strtod stops at the first character it cannot use, so "0.1+100" leaves end at the plus sign
  // and fails the test below; v then holds 0.1.
  v = std::strtod(t.c_str(), &end);
  return end == t.c_str() + t.size();
}

namespace {

// The index at names the next line to take, which is also the 1-based number of the line last
// taken, so fault prints it unchanged.
struct Reader {
  std::vector<std::string> lines;
  std::size_t at = 0;
  std::vector<std::string> faults;

  explicit Reader(const std::string& text) {
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) lines.push_back(l);
  }
  // Next line with words; false at the end.
  bool next(std::vector<std::string>& words) {
    while (at < lines.size()) {
      words = tokens(lines[at++]);
      if (!words.empty()) return true;
    }
    // At the end of the text words keeps what the last line looked at gave; read_results relies on
    // this to notice a block cut short.
    return false;
  }
  // Needs an earlier successful next: with at still 0 the index would wrap.
  const std::string& line() const { return lines[at - 1]; }
  void fault(const std::string& what) { faults.push_back("line " + std::to_string(at) + ": " + what); }
};

// The word must be passed in lower case, since only the file's side is lowered. A line too short
// for index k does not match.
bool is(const std::vector<std::string>& w, std::size_t k, const char* word) {
  return w.size() > k && lower(w[k]) == word;
}

// Node counts of the element types.
const std::map<std::string, std::set<int>>& element_types() {
  static const std::map<std::string, std::set<int>> types{
      {"point", {1}},          {"linear", {2, 3}},          {"triangle", {3, 6}},
      {"quadrilateral", {4, 8, 9}}, {"tetrahedra", {4, 10}}, {"hexahedra", {8, 20, 27}},
      {"prism", {6, 15}},      {"pyramid", {5, 13}},        {"sphere", {1}},
      {"circle", {1}}};
  return types;
}

// A whole integer.
bool integer(const std::string& t, long& n) {
  if (t.empty()) return false;
  char* end = nullptr;
  // For "3.0" this stops at the point and the text is refused, but n is 3 and callers go on with
  // it after recording the fault.
  n = std::strtol(t.c_str(), &end, 10);
  return end == t.c_str() + t.size();
}

}  // namespace

std::vector<Mesh> read_mesh(const std::string& text, std::vector<std::string>& faults) {
  Reader r(text);
  std::vector<Mesh> meshes;
  std::vector<std::string> w;
  while (r.next(w)) {
    // MESH "name" dimension d ElemType word Nnode n
    if (!is(w, 0, "mesh") || w.size() != 8 || !is(w, 2, "dimension") || !is(w, 4, "elemtype") ||
        !is(w, 6, "nnode")) {
      r.fault("MESH header expected: " + r.line());
      // After a malformed header there is no known place to resume, so reading ends; meshes
      // already stored are still checked and returned.
      break;
    }
    Mesh m;
    m.name = w[1];
    m.dimension = std::atoi(w[3].c_str());
    m.elemtype = w[5];
    m.nnode = std::atoi(w[7].c_str());
    if (m.dimension != 2 && m.dimension != 3) r.fault("dimension " + w[3]);
    const auto type = element_types().find(lower(m.elemtype));
    if (type == element_types().end() || !type->second.count(m.nnode))
      r.fault("element type " + m.elemtype + " with " + w[7] + " nodes");
    if (!r.next(w) || !is(w, 0, "coordinates")) r.fault("Coordinates expected");
    while (r.next(w) && !(is(w, 0, "end") && is(w, 1, "coordinates"))) {
      std::vector<double> x;
      double v = 0;
      long n = 0;
      if (!integer(w[0], n)) r.fault("node number " + w[0]);
      for (std::size_t k = 1; k < w.size(); ++k)
        if (number(w[k], v)) x.push_back(v); else r.fault("coordinate " + w[k]);
      // A mesh of dimension 2 may also give a third coordinate, so both 2 and 3 numbers after the
      // node pass there.
      if (static_cast<int>(x.size()) != m.dimension && x.size() != 3) r.fault("coordinate count");
      m.coordinates[n] = x;
    }
    if (!r.next(w) || !is(w, 0, "elements")) r.fault("Elements expected");
    while (r.next(w) && !(is(w, 0, "end") && is(w, 1, "elements"))) {
      std::vector<long> e;
      for (const std::string& t : w) {
        long n = 0;
        if (!integer(t, n)) r.fault("element entry " + t);
        e.push_back(n);
      }
      const int n = static_cast<int>(e.size());
      // Number, nodes and an optional material: with 8 nodes a line has 9 or 10 entries.
      if (n != m.nnode + 1 && n != m.nnode + 2) r.fault("element line of " + std::to_string(n) + " numbers");
      m.elements.push_back(e);
    }
    if (m.elements.empty()) r.fault("mesh " + m.name + " has no element");
    meshes.push_back(m);
  }
  // Every element node has its coordinates somewhere in the file.
  std::set<long> nodes;
  // Coordinates are pooled over all meshes first, because an element may use nodes listed under
  // another mesh, earlier or later.
  for (const Mesh& m : meshes)
    for (const auto& [n, x] : m.coordinates) nodes.insert(n);
  // Here k stops at nnode to leave out the material, and at the end of e because short lines were
  // stored despite their fault.
  for (const Mesh& m : meshes)
    for (const auto& e : m.elements)
      for (int k = 1; k <= m.nnode && k < static_cast<int>(e.size()); ++k)
        if (!nodes.count(e[static_cast<std::size_t>(k)]))
          r.faults.push_back("element " + std::to_string(e[0]) + " names node " +
                             std::to_string(e[static_cast<std::size_t>(k)]) + " without coordinates");
  faults.insert(faults.end(), r.faults.begin(), r.faults.end());
  return meshes;
}

int values_of(const std::string& type, int& most) {
  const std::string t = lower(type);
  int fewest = 0;
  if (t == "scalar") fewest = most = 1;
  else if (t == "vector") fewest = 2, most = 4;
  else if (t == "matrix") fewest = most = 6;
  else if (t == "plaindeformationmatrix") fewest = most = 4;
  else if (t == "localaxes") fewest = most = 3;
  else most = 0;
  return fewest;
}

Results read_results(const std::string& text, std::vector<std::string>& faults) {
  Reader r(text);
  Results res;
  std::vector<std::string> w;
  // Results already met; the step is compared as a number, so 1 and 1.0 are the same step.
  std::set<std::tuple<std::string, std::string, double>> written;
  while (r.next(w)) {
    if (is(w, 0, "gid")) {
      if (lower(r.line()).find("gid post results file 1.0") == std::string::npos) r.fault("header");
      ++res.heads;
    } else if (is(w, 0, "gausspoints")) {
      // GaussPoints "name" ElemType word ["mesh"], then its lines to
      // End GaussPoints.
      if (w.size() < 4 || !is(w, 2, "elemtype")) r.fault("GaussPoints line");
      const std::string name = w.size() > 1 ? w[1] : "";
      GaussSet g;
      g.elemtype = w.size() > 3 ? w[3] : "";
      g.mesh = w.size() > 4 ? w[4] : "";
      if (!element_types().count(lower(g.elemtype))) r.fault("Gauss-point element type " + g.elemtype);
      bool number_seen = false;
      while (r.next(w) && !(is(w, 0, "end") && is(w, 1, "gausspoints"))) {
        const std::string l = lower(r.line());
        if (is(w, 0, "number")) {
          long n = 0;
          if (!integer(w.back(), n) || n < 1) r.fault("Gauss-point count " + w.back());
          g.points = static_cast<int>(n);
          number_seen = true;
        } else if (is(w, 0, "natural")) {
          if (l.find("internal") == std::string::npos) r.fault("only internal natural coordinates are read");
        } else if (!is(w, 0, "nodes")) {
          r.fault("in GaussPoints: " + r.line());
        }
      }
      if (!number_seen) r.fault("Number of Gauss Points missing in " + name);
      if (res.sets.count(name)) r.fault("Gauss-point set declared twice: " + name);
      // Stored once its block has been read, so a Result finds the set only when the declaration
      // stands before it. A repeated name replaces the earlier set.
      res.sets[name] = g;
    } else if (is(w, 0, "result")) {
      Block b;
      if (w.size() < 6) r.fault("Result line: " + r.line());
      b.name = w.size() > 1 ? w[1] : "";
      b.analysis = w.size() > 2 ? w[2] : "";
      if (w.size() > 3 && !number(w[3], b.step)) r.fault("step " + w[3]);
      b.type = w.size() > 4 ? w[4] : "";
      b.location = w.size() > 5 ? w[5] : "";
      int most = 0;
      const int fewest = values_of(b.type, most);
      if (most == 0) r.fault("result type " + b.type);
      const bool on_points = lower(b.location) == "ongausspoints";
      if (on_points) {
        b.set = w.size() > 6 ? w[6] : "";
        if (!res.sets.count(b.set)) r.fault("set used before its declaration: " + b.set);
      } else if (lower(b.location) != "onnodes") {
        r.fault("location " + b.location);
      }
      if (!written.insert({b.name, b.analysis, b.step}).second)
        r.fault("result written twice: " + b.name + " " + b.analysis + " " + (w.size() > 3 ? w[3] : ""));
      if (!r.next(w) || !is(w, 0, "componentnames")) r.fault("ComponentNames expected");
      for (std::size_t k = 1; k < w.size(); ++k)
        if (w[k] != ",") b.components.push_back(w[k]);
      const int names = static_cast<int>(b.components.size());
      if (most > 0 && (names < fewest || names > most)) r.fault(b.name + ": " + std::to_string(names) + " names for a " + b.type);
      if (!r.next(w) || !is(w, 0, "values")) r.fault("Values expected");
      // Values per line, not counting a leading number: a Vector with 3 names has width 3, with 4
      // names width 4. With too few names the type's minimum is used.
      const int width = std::max(names, fewest);
      // The count test keeps operator[] from adding an undeclared set; such a block is read as one
      // point per element.
      const int points = on_points && res.sets.count(b.set) ? res.sets[b.set].points : 1;
      int in_element = 0;  // lines of the current element so far
      while (r.next(w) && !is(w, 0, "end")) {
        std::vector<double> row;
        double v = 0;
        for (const std::string& t : w)
          if (number(t, v)) row.push_back(v); else r.fault("value " + t);
        const int n = static_cast<int>(row.size());
        // One number more than width means a leading id, hence a new node or element. For a Matrix
        // on 8 points, an element is one line of 7 numbers and then seven lines of 6, taking
        // in_element from 1 to 8.
        if (n == width + 1) {
          if (on_points && in_element != 0 && in_element != points)
            r.fault(b.name + ": element with " + std::to_string(in_element) + " of " + std::to_string(points) + " points");
          b.ids.push_back(static_cast<long>(row[0]));
          row.erase(row.begin());
          in_element = 1;
        } else if (n == width && on_points && in_element > 0) {
          // The 0 keeps ids and rows the same length, so an index means the same line in both.
          b.ids.push_back(0);
          ++in_element;
        } else {
          r.fault(b.name + ": data line of " + std::to_string(n) + " numbers, " + std::to_string(width) + " values");
          b.ids.push_back(0);
        }
        b.rows.push_back(row);
      }
      // Each element is checked when the next one begins; nothing follows the last, so it is
      // checked here.
      if (on_points && in_element != 0 && in_element != points)
        r.fault(b.name + ": last element with " + std::to_string(in_element) + " of " + std::to_string(points) + " points");
      // The loop stops at any End line or at the end of the text; both a wrong End and a missing
      // one are caught here.
      if (!is(w, 1, "values")) r.fault("End Values expected");
      res.blocks.push_back(b);
    } else {
      r.fault("unexpected line: " + r.line());
    }
  }
  if (res.heads == 0) r.faults.push_back("no header");
  faults.insert(faults.end(), r.faults.begin(), r.faults.end());
  return res;
}

std::vector<std::string> check_pair(const std::string& mesh_text, const std::string& results_text) {
  std::vector<std::string> faults;
  const std::vector<Mesh> meshes = read_mesh(mesh_text, faults);
  const Results res = read_results(results_text, faults);
  // Numbers of all meshes are pooled, so an id passes if it occurs in any of them.
  std::set<long> nodes, elements;
  std::set<std::string> types;
  for (const Mesh& m : meshes) {
    for (const auto& [n, x] : m.coordinates) nodes.insert(n);
    for (const auto& e : m.elements) elements.insert(e[0]);
    types.insert(lower(m.elemtype));
  }
  for (const auto& [name, g] : res.sets)
    if (!types.count(lower(g.elemtype))) faults.push_back("set " + name + " of " + g.elemtype + ", no such mesh");
  // Ids of 0 mark lines without a usable number and are skipped. The break limits a block to one
  // message, for its first id not found.
  for (const Block& b : res.blocks) {
    const bool on_nodes = lower(b.location) == "onnodes";
    for (long id : b.ids)
      if (id != 0 && !(on_nodes ? nodes : elements).count(id)) {
        faults.push_back(b.name + ": " + (on_nodes ? "node " : "element ") + std::to_string(id) + " not in the mesh");
        break;
      }
  }
  return faults;
}

}  // namespace tavro::test::gid
