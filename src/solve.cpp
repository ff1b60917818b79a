// Solving: the five initial solves, dual and primal simplex runs, and idiot.
#include <ClpSimplex.hpp>
#include <cmath>

#include "checks.h"

// Every solve reads all the bound and objective arrays of a model that has
// rows or columns; a restored file can leave one of them out.
template <class F>
static int runSolve(SEXP h, Clp_Simplex *m, F &&solve) {
    needProblemArrays(m);
    // The initial solves put a SIGINT handler of Clp's in place until they
    // return, so an abort in between leaves it there.
    struct sigaction oldInt;
    sigaction(SIGINT, nullptr, &oldInt);
    char msg[512];
    int status = -1;
    ClpOutcome outcome = runGuarded([&] { status = solve(); }, msg, sizeof msg);
    if (outcome == ClpOutcome::aborted) {
        sigaction(SIGINT, &oldInt, nullptr);
        abandonModel(h);
        Rf_error("Clp aborted the solve on a failed internal check (its message is above); "
                 "the model is no longer usable and has been detached from its handle");
    }
    if (outcome == ClpOutcome::threw) Rf_error("%s", msg);
    return status;
}

// Clp's simplex asserts that each objective coefficient, as it works with it
// (times the direction), is below 1e25 in size, and idiot never returns on an
// infinite one.
static void needModestObjective(Clp_Simplex *m, const char *op) {
    const double *c = Clp_objective(m);
    if (c == nullptr) return;
    double dir = std::fabs(Clp_optimizationDirection(m));
    int n = Clp_numberColumns(m);
    for (int j = 0; j < n; j++)
        if (!(std::fabs(c[j] * dir) < 1e25))
            Rf_error("%s: objective coefficient %d is %g under direction %g; Clp takes them "
                     "below 1e25 in size",
                     op, j, c[j], Clp_optimizationDirection(m));
}

using SolveFn = int (*)(Clp_Simplex *);

// Clp answers a model without an objective or a matrix with -1 itself.
static SEXP initialSolve(SEXP h, SolveFn solve, const char *checkedAs = nullptr) {
    Clp_Simplex *m = guard(h);
    if (checkedAs) needModestObjective(m, checkedAs);
    return scalar(runSolve(h, m, [&] { return solve(m); }));
}

SEXP solveInitial(SEXP h) { return initialSolve(h, Clp_initialSolve); }
SEXP solveInitialDual(SEXP h) { return initialSolve(h, Clp_initialDualSolve); }
SEXP solveInitialPrimal(SEXP h) { return initialSolve(h, Clp_initialPrimalSolve); }
SEXP solveInitialBarrier(SEXP h) { return initialSolve(h, Clp_initialBarrierSolve); }
// Without crossover the barrier's answer goes through the simplex's checks.
SEXP solveInitialBarrierNoCross(SEXP h) {
    return initialSolve(h, Clp_initialBarrierNoCrossSolve, "solveInitialBarrierNoCross");
}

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
    needModestObjective(m, "dual");
    return scalar(runSolve(h, m, [&] { return Clp_dual(m, v); }));
}

SEXP primal(SEXP h, SEXP ifValuesPass) {
    Clp_Simplex *m = guard(h);
    int v = asInt(ifValuesPass);
    bool accepted = (v >= 0 && v <= 2) || (v >= 12 && v <= 99) || (v >= 112 && v <= 199);
    if (!accepted) badValuesPass("primal", v, "0 to 2, 12 to 99 or 112 to 199");
    needMatrix(m, "primal");
    needModestObjective(m, "primal");
    return scalar(runSolve(h, m, [&] { return Clp_primal(m, v); }));
}

SEXP idiot(SEXP h, SEXP effortCode) {
    Clp_Simplex *m = guard(h);
    int code = asInt(effortCode);
    if (Clp_numberRows(m) > 0 || Clp_numberColumns(m) > 0) needMatrix(m, "idiot");
    needModestObjective(m, "idiot");
    // Idiot reads the basis unchecked, and only loads, reads, restores and
    // solves make one; a model built by adding rows and columns has none yet.
    if (!Clp_statusExists(m)) clpCall([&] { cppModel(m)->createStatus(); });
    runSolve(h, m, [&] {
        Clp_idiot(m, code);
        return 0;
    });
    return R_NilValue;
}
