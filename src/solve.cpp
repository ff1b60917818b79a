// Solving: the five initial solves, dual and primal simplex runs, and idiot.
#include "checks.h"

using SolveFn = int (*)(Clp_Simplex *);

// Clp answers a model without an objective or a matrix with -1 itself.
static SEXP initialSolve(SEXP h, SolveFn solve) {
    Clp_Simplex *m = guard(h);
    return scalar(clpCall([&] { return solve(m); }));
}

SEXP solveInitial(SEXP h) { return initialSolve(h, Clp_initialSolve); }
SEXP solveInitialDual(SEXP h) { return initialSolve(h, Clp_initialDualSolve); }
SEXP solveInitialPrimal(SEXP h) { return initialSolve(h, Clp_initialPrimalSolve); }
SEXP solveInitialBarrier(SEXP h) { return initialSolve(h, Clp_initialBarrierSolve); }
SEXP solveInitialBarrierNoCross(SEXP h) { return initialSolve(h, Clp_initialBarrierNoCrossSolve); }

[[noreturn]] static void badValuesPass(const char *method, int v, const char *accepted) {
    if (v == NA_INTEGER) Rf_error("%s: ifValuesPass is NA; it must be %s", method, accepted);
    Rf_error("%s: ifValuesPass is %d; it must be %s", method, v, accepted);
}

SEXP dual(SEXP h, SEXP ifValuesPass) {
    Clp_Simplex *m = guard(h);
    int v = asInt(ifValuesPass);
    if (v < 0 || v > 2) badValuesPass("dual", v, "0, 1 or 2");
    // Without an objective Clp's dual returns at once; with one it needs a matrix.
    if (Clp_objective(m) != nullptr) needMatrix(m, "dual");
    return scalar(clpCall([&] { return Clp_dual(m, v); }));
}

SEXP primal(SEXP h, SEXP ifValuesPass) {
    Clp_Simplex *m = guard(h);
    int v = asInt(ifValuesPass);
    bool accepted = (v >= 0 && v <= 2) || (v >= 12 && v <= 99) || (v >= 112 && v <= 199);
    if (!accepted) badValuesPass("primal", v, "0 to 2, 12 to 99 or 112 to 199");
    needMatrix(m, "primal");
    return scalar(clpCall([&] { return Clp_primal(m, v); }));
}

SEXP idiot(SEXP h, SEXP effortCode) {
    Clp_Simplex *m = guard(h);
    int code = asInt(effortCode);
    if (Clp_numberRows(m) > 0 || Clp_numberColumns(m) > 0) needMatrix(m, "idiot");
    clpCall([&] { Clp_idiot(m, code); });
    return R_NilValue;
}
