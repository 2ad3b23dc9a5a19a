/*
 * Turns what a run of the executable writes into maps and vectors that the tests can index by
 * node, element and row. The results and mesh files are read by path, while the listing is passed
 * around as one string; the readers work line by line over text_lines and switch a flag on and off
 * at the headings. run_in ties this together: it writes the input, starts the run, then loads the
 * listing and the result blocks. Numbers keep the printed precision, so callers choose their
 * tolerances accordingly.
 */
#include "case_results.h"

#include <sstream>
#include <stdexcept>

#include "test_support.h"

namespace tavro::cases {

// Rows count from zero in file order. A missing entity and a row past the end both throw, so a
// test stops with the block's name instead of reading out of range.
const std::vector<double>& GidBlock::at(int entity, std::size_t row) const {
  const auto it = rows.find(entity);
  if (it == rows.end() || row >= it->second.size())
    throw std::runtime_error("no value for " + std::to_string(entity) + " in block " + name);
  return it->second[row];
}

// A final newline adds no empty last line, and empty text gives an empty vector.
std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream s(text);
  for (std::string line; std::getline(s, line);) out.push_back(line);
  return out;
}

namespace {

std::string trimmed(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  // Only spaces are cut. For "  ab " the first kept index is 2 and the last 3, giving length 3 - 2
  // + 1 = 2.
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// A first field that is a whole number names the node or element of the row.
bool entity_field(const std::string& token) {
  return !token.empty() && token.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::vector<GidBlock> read_gid_results(const std::string& path) {
  std::vector<GidBlock> blocks;
  bool in_values = false;
  int entity = 0;
  for (const std::string& raw : text_lines(test::read_file(path))) {
    const std::string line = trimmed(raw);
    if (line.rfind("Result ", 0) == 0) {
      const auto q1 = line.find('"'), q2 = line.find('"', q1 + 1);
      // In a line starting Result "DISPLACEMENTS" the quotes stand at 7 and 21, so 21 - 7 - 1 = 13
      // characters are taken.
      blocks.push_back({line.substr(q1 + 1, q2 - q1 - 1), {}});
      in_values = false;
    } else if (line == "Values") {
      in_values = !blocks.empty();
    } else if (line == "End Values") {
      in_values = false;
    } else if (in_values && !line.empty()) {
      std::istringstream s(line);
      std::string first;
      s >> first;
      std::vector<double> values;
      // A row without a leading whole number continues the entity of the row before it, which is
      // how several integration points gather under one element. Its first token is then already a
      // value and must be kept.
      if (entity_field(first)) entity = std::stoi(first);
      else values.push_back(std::stod(first));
      for (double v; s >> v;) values.push_back(v);
      blocks.back().rows[entity].push_back(values);
    }
  }
  return blocks;
}

std::map<int, std::vector<double>> read_gid_coordinates(const std::string& path) {
  std::map<int, std::vector<double>> nodes;
  bool inside = false;
  for (const std::string& raw : text_lines(test::read_file(path))) {
    const std::string line = trimmed(raw);
    if (line == "Coordinates") inside = true;
    else if (line == "End Coordinates") inside = false;
    else if (inside) {
      std::istringstream s(line);
      int n = 0;
      s >> n;
      // Values are appended, so a node listed twice would hold both sets of coordinates in one
      // vector.
      for (double v; s >> v;) nodes[n].push_back(v);
    }
  }
  return nodes;
}

// The pointers refer into `all`, which must outlive them and stay unmodified.
std::vector<const GidBlock*> blocks_named(const std::vector<GidBlock>& all, const std::string& name) {
  std::vector<const GidBlock*> out;
  for (const GidBlock& b : all)
    if (b.name == name) out.push_back(&b);
  return out;
}

const GidBlock& last_block(const std::vector<GidBlock>& all, const std::string& name) {
  const auto found = blocks_named(all, name);
  if (found.empty()) throw std::runtime_error("no block " + name);
  return *found.back();
}

std::map<int, std::vector<std::vector<double>>> listing_point_table(const std::string& listing,
                                                                    const std::string& column) {
  std::map<int, std::vector<std::vector<double>>> table;
  bool inside = false;
  int element = 0;
  for (const std::string& line : text_lines(listing)) {
    if (line.rfind("0 G.P.", 0) == 0) {
      inside = line.find(column) != std::string::npos;
      // Each matching heading discards the rows gathered so far, which leaves the last such table.
      // Other headings only stop the reading.
      if (inside) table.clear();
      continue;
    }
    if (!inside) continue;
    if (const auto at = line.find("ELEMENT NO. ="); at != std::string::npos) {
      element = std::stoi(line.substr(line.find('=', at) + 1));
      continue;
    }
    // A point row: three whole numbers, then the values.
    std::istringstream s(line);
    std::string a, b, c;
    if (!(s >> a >> b >> c) || !entity_field(a) || !entity_field(b) || !entity_field(c)) {
      // Any other line, even a blank one, closes the table until the next matching heading.
      inside = false;
      continue;
    }
    std::vector<double> values;
    for (double v; s >> v;) values.push_back(v);
    table[element].push_back(values);
  }
  return table;
}

std::vector<std::map<int, std::vector<double>>> listing_reaction_tables(const std::string& listing) {
  std::vector<std::map<int, std::vector<double>>> tables;
  bool inside = false;
  for (const std::string& line : text_lines(listing)) {
    if (line.size() > 1 && line[0] == '0' && trimmed(line.substr(1)) == "REACTIONS") {
      inside = true;
      tables.emplace_back();
      continue;
    }
    if (!inside) continue;
    std::map<int, std::vector<double>>& table = tables.back();
    // A row: the node, then only numbers; the column heading comes first.
    std::istringstream s(line);
    std::string first, token;
    std::vector<double> values;
    bool numbers = static_cast<bool>(s >> first) && entity_field(first);
    while (numbers && s >> token) {
      try {
        std::size_t used = 0;
        values.push_back(std::stod(token, &used));
        // stod accepts a numeric prefix, so the whole token must be consumed: "12abc" uses 2 of 5
        // characters and disqualifies the row.
        numbers = used == token.size();
      } catch (const std::exception&) {
        numbers = false;
      }
    }
    if (numbers && !values.empty()) table[std::stoi(first)] = values;
    else if (!table.empty()) inside = false;
  }
  return tables;
}

std::vector<double> summed_x_reactions(const std::string& listing, const std::vector<int>& nodes) {
  std::vector<double> sums;
  for (const auto& t : listing_reaction_tables(listing)) {
    double r = 0.0;
    // The first value of a row is the x reaction. A node absent from any table makes at() throw
    // rather than count as zero.
    for (int n : nodes) r += t.at(n).at(0);
    sums.push_back(r);
  }
  return sums;
}

std::map<int, std::vector<double>> listing_reactions(const std::string& listing) {
  const auto tables = listing_reaction_tables(listing);
  return tables.empty() ? std::map<int, std::vector<double>>{} : tables.back();
}

RunResult run_case(const std::string& dir, const std::string& name, const std::string& data) {
  test::write_file(dir + "/" + name, data);
  RunResult r;
  r.status = test::run_tavro(dir, name, &r.console);
  return r;
}

// Both input files must be written before the run starts. The exit status is stored but not
// checked here, so callers test r.run.status themselves.
void run_in(CaseRun& r, const std::string& data, const std::string& din) {
  if (!din.empty()) test::write_file(r.dir.file("case.din"), din);
  r.run = run_case(r.dir.path().string(), "case.dts", data);
  r.listing = test::read_file(r.dir.file("case.mec.sal"));
  r.gid = read_gid_results(r.dir.file("case.post.res"));
}

}  // namespace tavro::cases
