// tavro: nonlinear finite-element analysis of solids and structures.
#include "run/start.h"

int main() { return tavro::MAIN__(); }
