// The law tables of the two roads. A row whose law is nullptr names a code
// whose law is not built yet; the dispatchers stop the run on it.
#include "material/laws/beam_dissipators.h"
#include "material/laws/beam_laws.h"
#include "material/laws/damage_on_curves.h"
#include "material/laws/deviatoric_split.h"
#include "material/laws/elastic_laws.h"
#include "material/laws/implicit_return.h"
#include "material/laws/isotropic_damage.h"
#include "material/laws/iterative_return.h"
#include "material/laws/tension_compression_damage.h"
#include "material/laws/law_call.h"
#include "material/laws/misaligned_damage.h"
#include "material/laws/plastic_damage.h"
#include "material/laws/substep_return.h"
#include "material/laws/visco_damage.h"
#include "material/laws/visco_elastic.h"

namespace tavro {

namespace {

// General material block, in the order MODULP tests the codes.
constexpr LawEntry kBlockRows[] = {
    {0, "ECUA0", ECUA0},
    {1, "ECUAA", ECUAA},
    {2, "ECUAB", ECUAB},
    {3, "ECUAC", ECUAC},
    {8, "ECUAD", ECUAD},
    {9, "ECUAE", ECUAE},
    {10, "ECUAF", ECUAF},
    {12, "ECUAG", ECUAG},
    {13, "ECUAH", ECUAH},
    {14, "ECUAI", ECUAI},
    {15, "ECUAJ", ECUAJ},
    {4, "DEGRAA", DEGRAA},
    {5, "DEGRAB", DEGRAB},
    {18, "DEGRA18", DEGRA18},
    {19, "DEGRAC", DEGRAC},
    {6, "VISCOE", VISCOE},
    {7, "VISCOK", VISCOK, true},
    {11, "VISDAM", VISDAM},
};

// 2D family, in the order MODULP_V2D tests the codes.
constexpr LawEntry kRows2D[] = {
    {0, "ECUA0_V2D", ECUA0_V2D},
    {4, "DEGRAA_V2D", DEGRAA_V2D},
    {5, "DEGRAB_V2D", DEGRAB_V2D},
    {21, "DEGRAM_V2D", DEGRAM_V2D},
    {1, "ECUAA_V2D", ECUAA_V2D},
    {2, "ECUAB_V2D", ECUAB_V2D},
    {3, "ECUAC_V2D", ECUAC_V2D},
    {8, "ECUAD_V2D", ECUAD_V2D},
    {9, "ECUAE_V2D", ECUAE_V2D},
    {10, "ECUAF_V2D", ECUAF_V2D},
    {11, "VISDAM_V2D", VISDAM_V2D},
    {12, "ECUAG_V2D", ECUAG_V2D},
    {13, "ECUAH_V2D", ECUAH_V2D},
    {14, "ECUAI_V2D", ECUAI_V2D},
    {15, "ECUAJ_V2D", ECUAJ_V2D},
    {6, "VISCOE_V2D", VISCOE_V2D},
    {7, "VISCOK_V2D", VISCOK_V2D, true},
};

// Beam family, in the order MODULP_B3D tests the codes; code 0 is the
// elastic law in place.
constexpr LawEntry kRowsB3D[] = {
    {0, "ECUA0", ECUA0},
    {4, "DEGRAA_B3D", DEGRAA},
    {5, "DEGRAB_B3D", DEGRAB},
    {1, "ECUAA_B3D", ECUAA},
    {2, "ECUAB_B3D", ECUAB},
    {3, "ECUAC_B3D", ECUAC_B3D},
    {8, "ECUAD_B3D", ECUAD},
    {9, "ECUAE_B3D", ECUAE},
    {10, "ECUAF_B3D", ECUAF},
    {11, "VISDAM_B3D", VISDAM},
    {12, "ECUAG_B3D", ECUAG},
    {13, "ECUAH_B3D", ECUAH},
    {14, "ECUAI_B3D", ECUAA},
    {15, "ECUAJ_B3D", ECUAJ_B3D},
    {16, "EQUA_DISIP_B3D", EQUA_DISIP_B3D},
    {17, "EQUA_REINF_B3D", EQUA_REINF_B3D},
    {6, "VISCOE_B3D", VISCOE},
    {7, "VISCOK_B3D", VISCOK, true},
};

constexpr LawTable kBlockTable{kBlockRows, static_cast<int>(std::size(kBlockRows))};
constexpr LawTable kTable2D{kRows2D, static_cast<int>(std::size(kRows2D))};
constexpr LawTable kTableB3D{kRowsB3D, static_cast<int>(std::size(kRowsB3D))};

}  // namespace

const LawTable& block_laws() { return kBlockTable; }
const LawTable& laws_2d() { return kTable2D; }
const LawTable& beam_laws() { return kTableB3D; }

}  // namespace tavro
