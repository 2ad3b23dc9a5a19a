// GiD files of the 3D beam family written at set-up (GEOPOST): the mesh file
// (a mesh of the 2-node and one of the 3-node elements, each only when the
// model has such elements, the first with the coordinates), the head of the
// results file with the three Gauss-point sets and the local axes of every
// element as Euler angles on the sets the elements use, and, when the cross-section file has a section
// output-point block, a mesh file and a results-file head for every point.
#pragma once

#include <array>
#include <string>

#include "base/analysis.h"

namespace tavro {

// Needs the local triads (LOCVERT); runs before the nodes are renumbered.
// The section output-point block is checked: point numbers 1..NPSEC, each
// once; elements 1..NELEM, Gauss points 1..2, material records 1..NMATS.
void GEOPOST(Analysis& A);

// Whether beam elements (types 1, 2, 30) of one and of two Gauss points are
// in the model (entries 0 and 1). Loads every element in turn.
std::array<bool, 2> beam_point_sets(Analysis& A);

// Units of the files of section output point k (51.., 76..; a point beyond
// the 25th gets units of its own).
int section_mesh_unit(int k);
int section_results_unit(int k);

// The names of the files of a section output point: the whole base name of
// the run, "_E" element, "_G" Gauss point, "_M" material record, then
// `suffix` (".post.msh" or ".post.res").
std::string section_point_file(const std::string& base, int element, int gauss, int material,
                               const std::string& suffix);

}  // namespace tavro
