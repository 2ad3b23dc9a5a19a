#!/usr/bin/env python3
"""Writes a linear elastic cantilever as a tavro data file and, on request,
the same mesh as a CalculiX input file.

3D: nx x ny x nz eight-node bricks over 10 x 1 x 1, clamped at x = 0, a
downward load spread over the nodes of the free end.
2D: nx x ny four-node plane-stress quadrilaterals over 10 x 1, clamped at
x = 0, the same kind of end load.

Nodes are numbered with x varying slowest, so the band spans about one
cross-section of nodes (the renumbering stays off).

usage: make_cantilever.py 3d NX NY NZ KSOLV OUT.dts [OUT.inp]
       make_cantilever.py 2d NX NY KSOLV OUT.dts [OUT.inp]
"""
import sys

E, NU, LENGTH, LOAD = 210000.0, 0.3, 10.0, 1.0


def mesh(dims):
    """Nodes (coordinates) and elements (1-based node lists) of the grid."""
    if len(dims) == 3:
        nx, ny, nz = dims
        node = lambda i, j, k: 1 + k + (nz + 1) * (j + (ny + 1) * i)
        coords = [(LENGTH * i / nx, j / ny, k / nz)
                  for i in range(nx + 1) for j in range(ny + 1) for k in range(nz + 1)]
        elements = [(node(i, j, k), node(i + 1, j, k), node(i + 1, j + 1, k), node(i, j + 1, k),
                     node(i, j, k + 1), node(i + 1, j, k + 1), node(i + 1, j + 1, k + 1),
                     node(i, j + 1, k + 1))
                    for i in range(nx) for j in range(ny) for k in range(nz)]
        section = (ny + 1) * (nz + 1)
    else:
        nx, ny = dims
        node = lambda i, j: 1 + j + (ny + 1) * i
        coords = [(LENGTH * i / nx, j / ny) for i in range(nx + 1) for j in range(ny + 1)]
        elements = [(node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1))
                    for i in range(nx) for j in range(ny)]
        section = ny + 1
    return coords, elements, section


def fmt(x):
    return repr(float(x)) if x != int(x) else str(int(x))


def tavro_file(dims, ksolv):
    three = len(dims) == 3
    coords, elements, section = mesh(dims)
    npoin, nelem = len(coords), len(elements)
    out = ["MEC3D" if three else "MEC2D", "1 0 0 0 0", "START1",
           "CANTILEVER %s" % "x".join(map(str, dims)),
           "%d %d 1 1 1 1 10 0 %d 0 0 1 0 0" % (npoin, nelem, ksolv)]
    for e, nodes in enumerate(elements, 1):
        if three:
            out.append("%d 1 0 1.0 6 1 8 2 1 %s 0 0 0" % (e, " ".join(map(str, nodes))))
        else:
            out.append("%d 1 0 1.0 3 1 4 2 1 %s" % (e, " ".join(map(str, nodes))))
    out += ["1 1", "P 1.0 0 0 0", "1 1 1.0"] if three else ["1 P 1", "1 1.0"]
    out += ["%d %s" % (n, " ".join(fmt(c) for c in p)) for n, p in enumerate(coords, 1)]
    g = E / (2.0 * (1.0 + NU))
    out += ["ELASTIC", "1", "1 1 0 1 1 1",
            "%s %s 1 0 0 0 1.0e6 1 0 0 0 0 0 1 %s" % (fmt(E), fmt(NU), " ".join(["0"] * 15))]
    if three:
        out += ["0 0 0 0 0 0 0 0 0 0 0 0 0 0",
                "0 0 0 %s %s %s %s %s %s %s %s %s %s" % (fmt(NU), fmt(E), fmt(NU), fmt(NU), fmt(E),
                                                       fmt(NU), fmt(NU), fmt(g), fmt(g), fmt(g)),
                "0 0 0 0 0 0 0 0 0 1 1 1 1 1 1", "0 0", "0 0 0 0 0 0 0 0 0 0"]
    else:
        out += ["0 0 0 0 0 0", "0 0 0",
                "%s %s %s %s %s %s %s %s 0 1 1 1 1 0 0" % (fmt(NU), fmt(E), fmt(NU), fmt(NU), fmt(E),
                                                          fmt(NU), fmt(NU), fmt(g)),
                "0 0 0 0 0 0 0 0 0 0"]
    # Two load intervals announced, one given: reading the second meets the
    # STOP card and ends the run with the summary of computing times.
    out += ["0", "0", "0", "END", "CURV,    0", "2", "END LOAD", "1 1"]
    out.append("0 1 1 0 0 0 0 0 0 0" + (" 0" if three else ""))
    per_node = LOAD / section
    for n in range(npoin - section + 1, npoin + 1):
        out += [str(n), ("0 0 %s" if three else "0 %s") % fmt(-per_node)]
    out.append("END OF LOADS" if three else "THERMAL")
    out.append("%d 0" % section)
    out += ["%d %s%s" % (n, "111" if three else "11", " 0 0 0" if three else " 0 0")
            for n in range(1, section + 1)]
    out += ["0", "0"]
    out.append("1 1 0 1e-06 5 0 3 0 0 1 0 0 0 0 " + ("0 1 1 1 0 /" if three else "4 /"))
    out.append("STOP")
    return "\n".join(out) + "\n"


def ccx_file(dims):
    three = len(dims) == 3
    coords, elements, section = mesh(dims)
    npoin = len(coords)
    out = ["*NODE, NSET=NALL"]
    out += ["%d, %s" % (n, ", ".join(fmt(c) for c in p) + ("" if three else ", 0"))
            for n, p in enumerate(coords, 1)]
    out.append("*ELEMENT, TYPE=%s, ELSET=EALL" % ("C3D8" if three else "CPS4"))
    out += ["%d, %s" % (e, ", ".join(map(str, nodes))) for e, nodes in enumerate(elements, 1)]
    out += ["*NSET, NSET=FIX"] + [str(n) for n in range(1, section + 1)]
    out += ["*MATERIAL, NAME=STEEL", "*ELASTIC", "%s, %s" % (fmt(E), fmt(NU))]
    out += ["*SOLID SECTION, ELSET=EALL, MATERIAL=STEEL"] + ([] if three else ["1."])
    out += ["*BOUNDARY", "FIX, 1, %d" % (3 if three else 2), "*STEP", "*STATIC", "*CLOAD"]
    per_node = LOAD / section
    out += ["%d, %d, %s" % (n, 3 if three else 2, fmt(-per_node))
            for n in range(npoin - section + 1, npoin + 1)]
    out += ["*NODE FILE", "U", "*EL FILE", "S, E", "*END STEP"]
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) < 2 or argv[1] not in ("2d", "3d"):
        sys.exit(__doc__)
    n = 3 if argv[1] == "3d" else 2
    if len(argv) < 4 + n:
        sys.exit(__doc__)
    dims = tuple(int(v) for v in argv[2:2 + n])
    ksolv = int(argv[2 + n])
    with open(argv[3 + n], "w") as f:
        f.write(tavro_file(dims, ksolv))
    if len(argv) > 4 + n:
        with open(argv[4 + n], "w") as f:
            f.write(ccx_file(dims))


if __name__ == "__main__":
    main(sys.argv)
