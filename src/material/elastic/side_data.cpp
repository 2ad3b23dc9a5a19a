#include "material/elastic/side_data.h"

namespace tavro {

namespace {

struct SideRow {
  int nnode;  // node count of the element (0: any other count)
  int nnods;  // nodes per side (0: the caller's value stays)
  int ngaus;  // points along a side (0: the element's NGAUL)
  int nnodb;  // nodes on the boundary (0: all NNODE nodes)
};

// Frames and bars (types 1 and 2): the side is the element itself.
constexpr SideRow kLineRows[] = {{2, 2, 0, 2}, {3, 3, 0, 3}, {0, 0, 0, 0}};
// Surfaces: triangles integrate their sides with 2 points; the centre node
// of the 9-node quadrilateral is not on the boundary.
constexpr SideRow kSurfaceRows[] = {{3, 2, 2, 3}, {4, 2, 0, 4}, {6, 3, 2, 6},
                                    {8, 3, 0, 8}, {9, 3, 0, 8}, {0, 0, 0, 0}};

}  // namespace

void side_counts(int NTYPE, int NNODE, int NGAUL, bool beam_rows, int& NNODS, int& NGAUS,
                 int& NNODB) {
  if (beam_rows && NTYPE == 6) {
    NNODS = 3;
    NGAUS = NGAUL;
    NNODB = NNODE;
    return;
  }
  const SideRow* row = (NTYPE == 1 || NTYPE == 2) ? kLineRows : kSurfaceRows;
  while (row->nnode != 0 && row->nnode != NNODE) ++row;
  if (row->nnods != 0) NNODS = row->nnods;
  NGAUS = row->ngaus != 0 ? row->ngaus : NGAUL;
  NNODB = row->nnodb != 0 ? row->nnodb : NNODE;
}

}  // namespace tavro
