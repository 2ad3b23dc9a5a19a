// The family control area: the scalar control data that every family main
// and every step below it share (sizes, options, loop counters, the current
// element and point, interval and increment controls, solution results,
// dynamics coefficients, units, file names and error texts).
//
// Every field starts at 0 (texts empty) until its first writer sets it.
// Further groups live beside it in the Analysis, each in the header of the
// subsystem that defines them.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/array.h"

namespace tavro {

enum class Family { None, Solid2D, Solid3D, Shell, Beam3D };

// Category timers of the run summary, in the order of its detail lines.
enum class TimeCat {
  InitialComputations,
  StiffnessMatrix,
  Assembly,
  Decomposition,
  SolveLower,
  SolveUpper,
  UpdateDisplacements,
  ResidualForces,
  Convergence,
  Input,
  Output,
  Restart,
  Renumbering,
  kCount
};

struct Control {
  Control();

  Family family = Family::None;

  // --- Problem sizes and fixed limits
  int NPOIN = 0, NELEM = 0, NMATC = 0, NMATS = 0, NINCM = 0, NFASE = 0, MCOMP = 0;
  int MNODE = 0, MDOFN = 0, NTENS = 0, NTOTV = 0, MEVAB = 0, MBAND = 0, MFRON = 0;
  int NSECC = 0, MTRAP = 0, MVERT = 0, NCURV = 0;

  // --- Options (head of the data file)
  int IPATH = 0, LARGE = 0, ISIME = 0, KTMOD = 0, KSTRM = 0, IMASS = 0, KSOLV = 0;
  int IRENUM = 0, ISMOO = 0, ICOUP = 0, IFREQ = 0, NKRYLO = 0, NITER = 0, GMTOL = 0, IPRGM = 0;

  // --- Counters and loop state
  int NLOAD = 0, ILOAD = 0, ILOAD1 = 0, INCR = 0, INCR1 = 0, INCRL = 0, ITER = 0;
  int NCALL = 0, NINCS = 0, IFIRST = 0, IFIELD = 0, NOUTC = 0, NOUTS = 0;

  // --- Load-interval data
  int KBCON = 0, NINCL = 0, IPLOD = 0, IGRAV = 0, IEDGE = 0, IDINA = 0, INERT = 0;
  int ITPLO = 0, ITGEN = 0, ITFAC = 0, NEDGE = 0, NPLOD = 0, NVFIX = 0, NNOINT = 0;
  int NTFIX = 0, NCONV = 0, IACEL = 0, KINTP = 0, NSTEP = 0, IMCON = 0, IFATI = 0;
  double RAYLA = 0, RAYLB = 0, BETNW = 0, GAMNW = 0, TCYCL = 0, FATDN = 0, FATR = 0;
  double EXPCY = 0;
  int NFATP = 0;
  double CYCLE = 0;

  // --- Increment controls
  int KRESL = 0;
  double DFACT = 0, FACTO = 0, FACTOM = 0, DTIME = 0, TTIME = 0, TOLER = 0;
  // Step value of the GiD result blocks: every increment adds its DTIME, or
  // 1 when its DTIME is not positive (time stands still), so each increment
  // has a step of its own; and the number of increments this run began.
  double gid_step = 0;
  int increments_run = 0;
  int MITER = 0, KARCL = 0;
  double ARCLN = 0;
  int NODAR = 0, IDOFA = 0, IFEMV = 0, IEXPO = 0, NPAIR = 0;
  Array1<int> NOUTP{"NOUTP"};      // four output switches of the increment card
  Array1<int> IPOST3D{"IPOST3D"};  // four GiD result switches (3D solids, shells)
  Array1<int> IIFLAG{"IIFLAG"};    // internal-variable output flags, NVARI entries
  Array2<int> NPM{"NPM"};          // arc-length node pairs (500 x 2)

  // --- Solution state of the current iteration
  int KSTIF = 0, NEQ = 0, NBAND = 0, NBREN = 0, NBORI = 0, NFRON = 0, KFRON = 0, NCHEK = 0;
  double RATIO = 0, REMAX = 0, RATMN = 0, RATPR = 0;
  int ITBST = 0;
  // Force and displacement scales of the last converged iteration, per
  // field pass (IFIELD 1, 2): the forces the next increment starts from.
  std::array<double, 2> FCONV{}, UCONV{};
  double ANMK0 = 0, ANMK1 = 0, DTINV = 0;

  // --- Current element, node and integration point
  int IELEM = 0, NTYPE = 0, NNODE = 0, NGAUS = 0, NINTE = 0, IFASE = 0, MATNE = 0, MATNO2 = 0;
  int NUMAT = 0, NCOMP = 0, ICOMP = 0, NEVAB = 0, NSTRE = 0, NDOFN = 0, NSTR1 = 0;
  int NGAUL = 0, NGAUE = 0, NGAU3 = 0, IGAUS = 0, KGAUS = 0, KGAUT = 0, NDFRO = 0, NFISU = 0;
  double CLENG = 0, DETF = 0;
  int IPOSN = 0, NGLIB = 0, NNODB = 0, IUNIF = 0;
  // Beam family: section and cell being formed (ISECC, ITRAP), the section
  // of the current element (ISECT), and the Young and shear moduli the cell
  // stiffness uses (EMODU, GMODXY, GMODXZ; laws 16 and 17 also set EMODU).
  int ISECC = 0, ITRAP = 0, ISECT = 0;
  double EMODU = 0, GMODXY = 0, GMODXZ = 0;

  // --- Output, units and reports
  int LUSAL = 0, LULOG = 0, LBASE = 0;
  double DISGL = 0, ENEIN = 0, ENEDI = 0, POTIN = 0, POTDI = 0;
  int IFRQ1 = 0;
  double FRQV2 = 0;
  int IFRQ3 = 0, IFRQ4 = 0;

  // --- Texts (64 characters each where the file formats need the width)
  Array1<std::string> WORDS{"WORDS"};  // 1 type word, 2 restart word, 3 title
  Array1<std::string> CRA{"CRA"};      // file names, base name plus suffix
  std::string CPROB, CB, ERRMSG, DIAMSG;
  // Byte offset of the data file where the model begins, after the head:
  // the restart record keeps the data file's position from there, so that a
  // resumed run may change its head (a larger NINCM).
  std::int64_t model_start = 0;

  // --- Time keeping of the run summary
  double T0 = 0, T1 = 0;                      // start and latest clock readings
  double TOTAL1 = 0, TOTAL2 = 0;              // running totals fed by CPUTIM
  std::array<double, static_cast<int>(TimeCat::kCount)> TIMES{};  // category timers
};

// The run data that start-up and the head input gather for the family main,
// which copies it into the control area: the problem file name, the run
// control record (14 words), the type word, restart word and title (64
// characters each), the option and size block ICONT (28 words) and the file
// names (20 names and the listing name).
struct RunData {
  RunData();
  std::string CPROB1;                           // 64 characters
  Array1<int> run_record{"RUN CONTROL RECORD"};  // 14 words (word names in `record`)
  Array1<std::string> WORDS{"WORDS"};           // 1 type word, 2 restart word, 3 title
  Array1<int> ICONT{"ICONT"};                   // 28 words (word names in `icont`)
  Array1<std::string> FILES{"FILES"};           // 1..20 CRA, 21 the listing name
};

// Words of the run control record (the field of the control area each feeds).
namespace record {
inline constexpr int INCR1 = 1, ILOAD1 = 3, NCALL = 4, NOUTS = 5, NOUTC = 6, LUSAL = 7,
                     LULOG = 8, LBASE13 = 13, LBASE = 14;
}  // namespace record

// Words of ICONT. Word 18 (always 3), 20 (a second copy of NELEM) and 27 (an
// unused item of the long size card) carry nothing the families use.
namespace icont {
inline constexpr int IPATH = 1, LARGE = 2, ISIME = 3, KTMOD = 4, KSTRM = 5, NPOIN = 6,
                     NELEM = 7, NMATC = 8, NMATS = 9, NINCM = 10, IMASS = 11, KSOLV = 12,
                     IRENUM = 13, ISMOO = 14, MCOMP = 15, MTRAP = 16, MVERT = 17, WORD18 = 18,
                     ICOUP = 19, NELEM2 = 20, NKRYLO = 21, NITER = 22, GMTOL = 23, IPRGM = 24,
                     MNODE = 25, NFASE = 26, ITEM13 = 27, IFREQ = 28;
}  // namespace icont

}  // namespace tavro
