// The elements the reaction passes of an iteration visit: those holding a
// restrained degree of freedom (the others add nothing to a reaction and
// hold no reaction's first place), made by a sweep over every element and
// kept while the restrained degrees of freedom and the mesh stay as they
// were then.
#pragma once

#include <cstdint>
#include <vector>

namespace tavro {

struct ReactionElements {
  bool made = false;
  // Every element has the same type, node count, rule and rule kind: loading
  // a few of them leaves the counts and rules as loading all of them would.
  bool uniform = false;
  std::vector<int> fixed;     // the restrained degrees of freedom, ascending
  std::uint64_t mesh = 0;     // stamp of the element and node counts and the node records
  std::vector<int> elements;  // ascending, the last element left out
  // Of each restrained degree of freedom (in `fixed` order) the first
  // element holding it (0: none) and its position in that element's vectors.
  std::vector<int> holder, place;
};

}  // namespace tavro
