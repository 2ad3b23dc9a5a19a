#!/usr/bin/env python3
"""Writes a quarter of a plate with a central hole, pulled along x, as a
tavro data file and, on request, the same mesh as a CalculiX input file.

The quarter 0 <= x, y <= W (W = 50) outside the hole of radius R = 10, half
its thickness (0 <= z <= T, T = 2.5), in NC x NR x NZ eight-node bricks: NC
around the hole (the angle from 0 to 90 degrees in equal steps, each ray
running from the hole to the square's edge), NR along the rays (graded
towards the hole), NZ through the half thickness. Symmetry on x = 0, y = 0
and z = 0; the edge x = W is moved by U along x in NINCS equal increments
(Newton iterations), so the reaction on that edge measures the response.
The residual tolerance is PLATE_TOLER per cent of the forces (default 0.05).

Steel, E = 200000, nu = 0.3, Von Mises with linear hardening: yield stress
250, uniaxial tangent slope Et = 20000 (plastic modulus E Et / (E - Et)).

usage: make_plate.py NC NR NZ LAW OUT.dts [OUT.inp]
       make_plate.py reaction NC NR NZ LISTING
LAW 1 (explicit correction, continuum tangent) or 8 (implicit return,
algorithmic tangent). "reaction" prints the x reaction of the pulled edge
at the last increment of a tavro listing.
"""
import math
import os
import sys

E, NU, SY, ET = 200000.0, 0.3, 250.0, 20000.0
W, R, T = 50.0, 10.0, 2.5
U, NINCS = 0.15, 20
# The residual tolerance in per cent of the forces (environment PLATE_TOLER):
# 0.05 ends each increment in about CalculiX's count of iterations and gives
# its reaction to about 1e-6.
TOLER = float(os.environ.get("PLATE_TOLER", "0.05"))
GRADING = 1.6


def mesh(nc, nr, nz):
    """Nodes, elements (1-based node lists), node numbering function."""
    node = lambda i, j, k: 1 + k + (nz + 1) * (i + (nr + 1) * j)
    coords = []
    for j in range(nc + 1):
        theta = 0.5 * math.pi * j / nc
        c, s = math.cos(theta), math.sin(theta)
        if 2 * j == nc:
            ox, oy = W, W
        elif 2 * j < nc:
            ox, oy = W, W * s / c
        else:
            ox, oy = W * c / s, W
        if j == nc:
            c, ox = 0.0, 0.0
        if j == 0:
            s, oy = 0.0, 0.0
        hx, hy = R * c, R * s
        for i in range(nr + 1):
            g = (i / nr) ** GRADING
            x, y = hx + g * (ox - hx), hy + g * (oy - hy)
            for k in range(nz + 1):
                coords.append((x, y, T * k / nz))
    elements = [(node(i, j, k), node(i + 1, j, k), node(i + 1, j + 1, k), node(i, j + 1, k),
                 node(i, j, k + 1), node(i + 1, j, k + 1), node(i + 1, j + 1, k + 1),
                 node(i, j + 1, k + 1))
                for j in range(nc) for i in range(nr) for k in range(nz)]
    return coords, elements, node


def fixities(nc, nr, nz, node):
    """Node -> (x, y, z) flags and the prescribed x displacement of the
    pulled edge (its full value)."""
    fix = {}

    def hold(n, axis):
        fix.setdefault(n, [False, False, False])[axis] = True

    for j in range(nc + 1):
        for i in range(nr + 1):
            for k in range(nz + 1):
                n = node(i, j, k)
                if j == 0:
                    hold(n, 1)
                if j == nc:
                    hold(n, 0)
                if k == 0:
                    hold(n, 2)
                if i == nr and 2 * j <= nc:
                    hold(n, 0)
    pulled = sorted(node(nr, j, k) for j in range(nc // 2 + 1) for k in range(nz + 1))
    return fix, pulled


def fmt(x):
    return repr(float(x)) if x != int(x) else str(int(x))


def tavro_file(nc, nr, nz, law):
    coords, elements, node = mesh(nc, nr, nz)
    fix, pulled = fixities(nc, nr, nz, node)
    npoin, nelem = len(coords), len(elements)
    out = ["MEC3D", "1 0 0 0 0", "START1",
           "PLATE_HOLE_%dx%dx%d_LAW%d" % (nc, nr, nz, law),
           "%d %d 1 1 1 1 %d 0 6 0 0 1 0 0" % (npoin, nelem, NINCS)]
    for e, nodes in enumerate(elements, 1):
        out.append("%d 1 0 1.0 6 1 8 2 1 %s 0 0 0" % (e, " ".join(map(str, nodes))))
    out += ["1 1", "P 1.0 0 0 0", "1 1 1.0"]
    out += ["%d %r %r %r" % (n, p[0], p[1], p[2]) for n, p in enumerate(coords, 1)]
    g = E / (2.0 * (1.0 + NU))
    nmatx = 2 if law == 8 else 1
    out += ["STEEL", "1", "2 2 %d 2 3 %d" % (law, nmatx),
            "%s %s 1 0 0 0 %s 1 1 1 %s 1 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0"
            % (fmt(E), fmt(NU), fmt(SY), fmt(ET)),
            "0 0 0 0 0 0 0 0 0 0 0 0 0 0",
            "0 0 0 %s %s %s %s %s %s %s %r %r %r" % (fmt(NU), fmt(E), fmt(NU), fmt(NU), fmt(E),
                                                   fmt(NU), fmt(NU), g, g, g),
            "0 0 0 0 0 0 0 0 0 1 1 1 1 1 1", "0 0", "0 0 0 0 0 0 0 0 0 0",
            "0", "0", "0", "END", "CURV,    0"]
    # Two load intervals announced, one given: reading the second meets the
    # STOP card and ends the run with the summary of computing times.
    out += ["2", "PULL", "1 1", "0 %d 0 0 0 0 0 0 0 0 0" % NINCS, "END OF LOADS"]
    pulled_set = set(pulled)
    out.append("%d 0" % len(fix))
    for n in sorted(fix):
        code = "".join("1" if f else "0" for f in fix[n]).lstrip("0")
        ux = U if n in pulled_set else 0.0
        out.append("%d %s %s 0 0" % (n, code, fmt(ux)))
    out += ["0", "0"]
    # Newton iterations; listing and GiD file with displacements and
    # stresses once per converged increment.
    out.append("%d %r 0 %r 30 0 3 0 0 2 0 0 0 0 0 1 1 0 0 /" % (NINCS, 1.0 / NINCS, TOLER))
    out.append("STOP")
    return "\n".join(out) + "\n"


def ccx_file(nc, nr, nz):
    coords, elements, node = mesh(nc, nr, nz)
    fix, pulled = fixities(nc, nr, nz, node)
    out = ["*NODE, NSET=NALL"]
    out += ["%d, %r, %r, %r" % (n, p[0], p[1], p[2]) for n, p in enumerate(coords, 1)]
    out.append("*ELEMENT, TYPE=C3D8, ELSET=EALL")
    out += ["%d, %s" % (e, ", ".join(map(str, nodes))) for e, nodes in enumerate(elements, 1)]
    out += ["*NSET, NSET=PULLED"] + [str(n) for n in pulled]
    hp = E * ET / (E - ET)
    out += ["*MATERIAL, NAME=STEEL", "*ELASTIC", "%s, %s" % (fmt(E), fmt(NU)),
            "*PLASTIC", "%s, 0." % fmt(SY), "%r, 1." % (SY + hp),
            "*SOLID SECTION, ELSET=EALL, MATERIAL=STEEL", "*BOUNDARY"]
    pulled_set = set(pulled)
    for n in sorted(fix):
        for a, f in enumerate(fix[n]):
            if f and not (a == 0 and n in pulled_set):
                out.append("%d, %d, %d" % (n, a + 1, a + 1))
    out += ["*STEP, INC=1000", "*STATIC, DIRECT", "%r, 1." % (1.0 / NINCS),
            "*BOUNDARY", "PULLED, 1, 1, %r" % U,
            "*NODE FILE", "U, RF", "*EL FILE", "S", "*NODE PRINT, NSET=PULLED, TOTALS=ONLY", "RF",
            "*END STEP"]
    return "\n".join(out) + "\n"


def listing_reaction(nc, nr, nz, listing):
    _, _, node = mesh(nc, nr, nz)
    pulled = set(fixities(nc, nr, nz, node)[1])
    with open(listing, encoding="latin-1") as f:
        lines = f.read().split("\n")
    last = [i for i, line in enumerate(lines) if line.strip() == "0     REACTIONS"][-1]
    total = 0.0
    for line in lines[last + 2:]:
        words = line.split()
        if len(words) != 4 or not words[0].isdigit():
            break
        if int(words[0]) in pulled:
            total += float(words[1])
    return total


def main(argv):
    if len(argv) == 6 and argv[1] == "reaction":
        print("%.7e" % listing_reaction(*(int(v) for v in argv[2:5]), argv[5]))
        return
    if len(argv) < 6:
        sys.exit(__doc__)
    nc, nr, nz, law = (int(v) for v in argv[1:5])
    if law not in (1, 8):
        sys.exit(__doc__)
    with open(argv[5], "w") as f:
        f.write(tavro_file(nc, nr, nz, law))
    if len(argv) > 6:
        with open(argv[6], "w") as f:
            f.write(ccx_file(nc, nr, nz))


if __name__ == "__main__":
    main(sys.argv)
