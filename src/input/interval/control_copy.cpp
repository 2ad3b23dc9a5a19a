/*
 * Loads the control data of one element family from the run record, words, integer controls and
 * file names, then sets fixed starting values and the family's own settings on top.
 */
#include "input/interval/control_copy.h"

#include "input/interval/interval_traits.h"

namespace tavro {

void BEGINS(Analysis& A, Family f, const RunData& D) {
  const interval::IntervalTraits& t = interval::traits(f);
  Control& C = A.C;
  C.family = f;

  const Array1<int>& R = D.run_record;
  C.INCR1 = R(record::INCR1);
  C.ILOAD1 = R(record::ILOAD1);
  C.NCALL = R(record::NCALL);
  C.NOUTS = R(record::NOUTS);
  C.NOUTC = R(record::NOUTC);
  C.LUSAL = R(record::LUSAL);
  C.LULOG = R(record::LULOG);
  C.LBASE = R(record::LBASE);

  for (int k = 1; k <= 3; ++k) C.WORDS(k) = D.WORDS(k);

  const Array1<int>& I = D.ICONT;
  using namespace icont;
  C.IPATH = I(IPATH), C.LARGE = I(LARGE), C.ISIME = I(ISIME), C.KTMOD = I(KTMOD);
  C.KSTRM = I(KSTRM), C.NPOIN = I(NPOIN), C.NELEM = I(NELEM), C.NMATC = I(NMATC);
  C.NMATS = I(NMATS), C.NINCM = I(NINCM), C.IMASS = I(IMASS), C.KSOLV = I(KSOLV);
  C.IRENUM = I(IRENUM), C.ISMOO = I(ISMOO), C.MCOMP = I(MCOMP), C.MTRAP = I(MTRAP);
  C.MVERT = I(MVERT), C.ICOUP = I(ICOUP), C.NKRYLO = I(NKRYLO), C.NITER = I(NITER);
  C.GMTOL = I(GMTOL), C.IPRGM = I(IPRGM), C.MNODE = I(MNODE);
  // A family without the trait leaves NFASE, and likewise IFREQ, at the value held before the
  // call.
  if (t.takes_nfase) C.NFASE = I(NFASE);
  if (t.takes_ifreq) C.IFREQ = I(IFREQ);

  for (int k = 1; k <= 20; ++k) C.CRA(k) = D.FILES(k);
  C.CB = D.FILES(21);

  C.IFIRST = 1;
  C.IUNIF = 0;
  // INPU3 bounds the restraint count and sizes the reaction arrays by MDOFN, so it must be set
  // before that runs.
  C.MDOFN = t.mdofn;
  C.IFIELD = 1;
  // Has to follow the ICONT copy, which would otherwise overwrite the forced 1.
  if (t.forces_icoup) C.ICOUP = 1;
  if (t.zeroes_timers) {
    C.TOTAL1 = 0.0;
    C.TIMES[static_cast<int>(TimeCat::Input)] = 0.0;
  }
}

}  // namespace tavro
