#include "numeric/block_stop.h"

#include "core/fixed.h"
#include "core/stop.h"

namespace tavro {

void ENDSERROR(Analysis& A, const std::string& CPARA, double VAL1, double VAL2) {
  constexpr int kUnitErrMsg = 201;
  Units& U = A.U;
  const std::string stars = fx::X(5) + fx::rep("* ", 34);
  const std::string text = pad(CPARA, 64);
  U.open(kUnitErrMsg, U.in_workdir("ErrMsg.dat"), Position::Start);
  U.blank_lines(kUnitErrMsg, 2);
  U.write(kUnitErrMsg, stars);
  U.write(kUnitErrMsg, "");
  U.write(kUnitErrMsg, fx::X(25) + "AN ERROR HAS BEEN DETECTED :");
  U.blank_lines(kUnitErrMsg, 3);
  U.write(kUnitErrMsg, stars);
  U.write(kUnitErrMsg, " -->" + fx::A(70, text));
  U.write(kUnitErrMsg, fx::X(10) + fx::X(3) + fx::D(12, 4, VAL1) + fx::X(3) + fx::D(12, 4, VAL2));
  U.close(kUnitErrMsg);
  // Not yet reported: the run's handler writes the same text and numbers in
  // the listing's error block, with the run summary and the console line, as
  // every error stop, the point and material in process named above it.
  const GeneralBlock& B = A.GB;
  std::string where;
  if (B.IELEM > 0) where = "ELEMENTO " + std::to_string(B.IELEM) + ", PUNTO " + std::to_string(B.IGAUS);
  if (B.LAW > 0) where += (where.empty() ? "" : ", ") + std::string("MATERIAL ") + std::to_string(B.LAW);
  throw RunStop(text, where, VAL1, VAL2);
}

}  // namespace tavro
