// Words and tables of the model and load input that the control area does
// not hold: the element number of the card being read, the activation count
// and temperature of a load interval, and the stress-strain curves given by
// points.
#pragma once

#include "core/array.h"

namespace tavro {

struct InputWords {
  int KELEM = 0;     // element number on the element card being read
  int NACTF = 0;     // entries of the activation card of the interval
  double TEMPI = 0;  // temperature of the load interval (3D solid and shell)
  int IFACE = 0;     // shell: face loads follow in the interval (not 0)
  long size_card_line = 0;  // the data file's line of the head's size card

  // Stress-strain curves by points: point k of material m is
  // (XEPS(m, k), YSIG(m, k)). Rows run to NMATS, columns to the longest curve.
  Array2<double> XEPS{"XEPS"};
  Array2<double> YSIG{"YSIG"};
};

}  // namespace tavro
