// tavro: nonlinear finite-element analysis of solids and structures.
#include "run/huge_pages.h"
#include "run/start.h"

int main(int, char** argv) {
  tavro::rerun_with_huge_pages(argv);
  return tavro::MAIN__();
}
