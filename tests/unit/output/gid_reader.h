// A reader of GiD post-processing files, written for the tests from the
// format itself: the mesh file (MESH blocks with Coordinates and Elements)
// and the results file (header, GaussPoints declarations, Result blocks).
// Grammar faults are collected as messages; numbers must parse whole.
#pragma once

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tavro::test::gid {

// Blank-separated words; a double-quoted word is one token (quotes dropped).
inline std::vector<std::string> tokens(const std::string& line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    // Only a quote at the start of a word opens a quoted token, so blanks inside a name stay in it
    // and a quote further on in a word is kept as a character. With no closing quote the token
    // runs to the end of the line.
    if (line[i] == '"') {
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

inline std::string lower(std::string s) {
  // The cast keeps the argument in the range std::tolower accepts when char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The whole token must be consumed: "1.5" passes, "1.5x" and "0.1-100" fail. v is overwritten even
// when the parse fails, so it counts only after true. The empty token is refused first because
// strtod would stop at its start, which is also its end.
inline bool number(const std::string& t, double& v) {
  if (t.empty()) return false;
  char* end = nullptr;
  v = std::strtod(t.c_str(), &end);
  return end == t.c_str() + t.size();
}

struct Reader {
  std::vector<std::string> lines;
  // Index of the next line to read. After next() returns true it equals the 1-based number of the
  // line just read, so fault() reports it as it is and lines[at - 1] is that line's raw text.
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
    // The words may still be those of an earlier line here, so callers test the result before
    // using them.
    return false;
  }
  void fault(const std::string& what) { faults.push_back("line " + std::to_string(at) + ": " + what); }
};

struct Mesh {
  std::string name, elemtype;
  int dimension = 0, nnode = 0;
  std::map<long, std::vector<double>> coordinates;
  std::vector<std::vector<long>> elements;  // number, nodes..., material
};

// MESH "name" dimension d Elemtype word Nnode n / Coordinates ... End
// Coordinates / Elements ... End elements, repeated.
inline std::vector<Mesh> read_mesh(const std::string& text, std::vector<std::string>& faults) {
  Reader r(text);
  std::vector<Mesh> meshes;
  std::vector<std::string> w;
  while (r.next(w)) {
    // The eight words are counted with the quoted name as one: MESH, name, dimension, 2, Elemtype,
    // Triangle, Nnode, 3.
    if (lower(w[0]) != "mesh" || w.size() != 8 || lower(w[2]) != "dimension" ||
        lower(w[4]) != "elemtype" || lower(w[6]) != "nnode") {
      r.fault("MESH header expected");
      // Without a valid header the extent of the block is unknown, so reading stops; the meshes
      // before it are still returned.
      break;
    }
    Mesh m;
    m.name = w[1];
    m.dimension = std::atoi(w[3].c_str());
    m.elemtype = w[5];
    m.nnode = std::atoi(w[7].c_str());
    if (!r.next(w) || lower(w[0]) != "coordinates") r.fault("Coordinates expected");
    // An empty section ends at once and leaves the map empty, as in a mesh after the first that
    // repeats no nodes. If the text ends inside the section, the check for Elements below records
    // the fault.
    while (r.next(w) && !(lower(w[0]) == "end" && w.size() > 1 && lower(w[1]) == "coordinates")) {
      std::vector<double> x;
      double v = 0;
      for (std::size_t k = 1; k < w.size(); ++k)
        if (number(w[k], v)) x.push_back(v); else r.fault("coordinate " + w[k]);
      if (static_cast<int>(x.size()) != m.dimension) r.fault("coordinate count");
      // Keyed by node number, so a repeated node keeps its last coordinates.
      m.coordinates[std::atol(w[0].c_str())] = x;
    }
    if (!r.next(w) || lower(w[0]) != "elements") r.fault("Elements expected");
    while (r.next(w) && !(lower(w[0]) == "end" && w.size() > 1 && lower(w[1]) == "elements")) {
      std::vector<long> e;
      for (const std::string& t : w) e.push_back(std::atol(t.c_str()));
      // The two extra numbers are the element number and the material: a six-node triangle has 8
      // per line.
      if (static_cast<int>(e.size()) != m.nnode + 2) r.fault("element line of " + std::to_string(e.size()));
      m.elements.push_back(e);
    }
    meshes.push_back(m);
  }
  // Appended, so faults already in the caller's list are kept.
  faults.insert(faults.end(), r.faults.begin(), r.faults.end());
  return meshes;
}

struct GaussSet {
  std::string elemtype;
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
  // Counted, not just noted, so that a head repeated further down the file shows up.
  int heads = 0;
};

inline Results read_results(const std::string& text, std::vector<std::string>& faults) {
  Reader r(text);
  Results res;
  std::vector<std::string> w;
  while (r.next(w)) {
    const std::string key = lower(w[0]);
    if (key == "gid") {
      // The raw line is searched, since the title spans several tokens; leading blanks do no harm.
      if (lower(r.lines[r.at - 1]).find("gid post results file 1.0") == std::string::npos)
        r.fault("header");
      ++res.heads;
    } else if (key == "gausspoints") {
      if (w.size() < 4 || lower(w[2]) != "elemtype") r.fault("GaussPoints line");
      const std::string name = w.size() > 1 ? w[1] : "";
      GaussSet g;
      g.elemtype = w.size() > 3 ? w[3] : "";
      if (!r.next(w) || lower(w[0]) != "number") r.fault("Number of Gauss Points expected");
      const std::string& l = r.lines[r.at - 1];
      // The count follows the colon: "Number of Gauss Points:   8" gives 8.
      g.points = std::atoi(l.substr(l.find(':') + 1).c_str());
      if (!r.next(w) || lower(w[0]) != "natural") r.fault("Natural Coordinates expected");
      if (!r.next(w) || lower(w[0]) != "end") r.fault("End GaussPoints expected");
      res.sets[name] = g;
    } else if (key == "result") {
      Block b;
      if (w.size() < 6) r.fault("Result line");
      b.name = w[1];
      b.analysis = w.size() > 2 ? w[2] : "";
      if (w.size() > 3 && !number(w[3], b.step)) r.fault("step " + w[3]);
      b.type = w.size() > 4 ? w[4] : "";
      b.location = w.size() > 5 ? w[5] : "";
      // Only blocks on Gauss points name a set, as the seventh word; for a block on nodes it stays
      // empty.
      if (lower(b.location) == "ongausspoints") {
        b.set = w.size() > 6 ? w[6] : "";
        // Sets are stored as the single pass meets them, so a declaration further down does not
        // count.
        if (!res.sets.count(b.set)) r.fault("set used before its declaration: " + b.set);
      }
      if (!r.next(w) || lower(w[0]) != "componentnames") r.fault("ComponentNames expected");
      b.components.assign(w.begin() + 1, w.end());
      if (!r.next(w) || lower(w[0]) != "values") r.fault("Values expected");
      while (r.next(w) && lower(w[0]) != "end") {
        // A leading node or element number is kept as an ordinary value for now; it can be told
        // apart only once the widths of all rows are known.
        std::vector<double> row;
        double v = 0;
        for (const std::string& t : w)
          if (number(t, v)) row.push_back(v); else r.fault("value " + t);
        b.rows.push_back(row);
      }
      // If the text ended before the End line, w is empty or still holds the last line read, so
      // this test also reports a block cut short.
      if (w.size() < 2 || lower(w[1]) != "values") r.fault("End Values expected");
      res.blocks.push_back(b);
    } else {
      r.fault("unexpected line: " + r.lines[r.at - 1]);
    }
  }
  // Ids: the widest rows of a block carry them.
  for (Block& b : res.blocks) {
    // For a hexahedron's stresses the first of eight lines has 7 numbers and the others 6: widest
    // is 7, so the first row gives the id and keeps 6 values, and the others get id 0. When all
    // rows are equally wide, as in a nodal block, each one gives up its first number as id.
    std::size_t widest = 0;
    for (const auto& row : b.rows) widest = std::max(widest, row.size());
    for (auto& row : b.rows) {
      const bool id = row.size() == widest;
      b.ids.push_back(id ? static_cast<long>(row[0]) : 0);
      if (id) row.erase(row.begin());
    }
  }
  faults.insert(faults.end(), r.faults.begin(), r.faults.end());
  return res;
}

}  // namespace tavro::test::gid
