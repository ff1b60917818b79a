// Objective direction, objective coefficients and row and column bounds.
#include "checks.h"

using ChgFn = void (*)(Clp_Simplex *, const double *);

// A chg vector must cover the model's count, and Clp must hold the array it
// writes into.
static SEXP chgArray(SEXP h, SEXP x, CountFn count, DoubleArrayFn array, ChgFn chg,
                     const char *what) {
    Clp_Simplex *m = guard(h);
    // REAL refuses a vector that is not of doubles, so an integer vector raises an R error here
    // instead of being converted.
    const double *p = realData(x);
    int n = count(m);
    // Only a vector that is too short is refused. For a model of 3 columns, 2 values raise an
    // error, while 5 pass and the last two go unused.
    needLength(x, n, what);
    // A count of 0 passes even when Clp holds no array.
    needArray(array(m), n, what);
    clpCall([&] { chg(m, p); });
    return R_NilValue;
}

SEXP setObjDir(SEXP h, SEXP dir) {
    Clp_Simplex *m = guard(h);
    // Unlike the vectors above, the direction is coerced, so an integer works too. Clp reads 1 as
    // minimise, -1 as maximise and 0 as ignoring the objective.
    double d = Rf_asReal(dir);
    Clp_setOptimizationDirection(m, d);
    return R_NilValue;
}

SEXP getObjDir(SEXP h) { return scalar(Clp_optimizationDirection(guard(h))); }

// The count function must fit the array: columns for the objective and column bounds, rows for the
// row bounds.
SEXP chgObjCoefs(SEXP h, SEXP x) {
    return chgArray(h, x, Clp_numberColumns, Clp_objective, Clp_chgObjCoefficients,
                    "objective coefficients");
}
SEXP chgRowLower(SEXP h, SEXP x) {
    return chgArray(h, x, Clp_numberRows, Clp_rowLower, Clp_chgRowLower, "row lower bounds");
}
SEXP chgRowUpper(SEXP h, SEXP x) {
    return chgArray(h, x, Clp_numberRows, Clp_rowUpper, Clp_chgRowUpper, "row upper bounds");
}
SEXP chgColLower(SEXP h, SEXP x) {
    return chgArray(h, x, Clp_numberColumns, Clp_columnLower, Clp_chgColumnLower,
                    "column lower bounds");
}
SEXP chgColUpper(SEXP h, SEXP x) {
    return chgArray(h, x, Clp_numberColumns, Clp_columnUpper, Clp_chgColumnUpper,
                    "column upper bounds");
}

// The getters return a fresh R vector, so later changes to the model do not show in it.
SEXP getObjCoefs(SEXP h) {
    return getDoubles(h, Clp_numberColumns, Clp_objective, "objective coefficients");
}
SEXP getRowLower(SEXP h) { return getDoubles(h, Clp_numberRows, Clp_rowLower, "row lower bounds"); }
SEXP getRowUpper(SEXP h) { return getDoubles(h, Clp_numberRows, Clp_rowUpper, "row upper bounds"); }
SEXP getColLower(SEXP h) {
    return getDoubles(h, Clp_numberColumns, Clp_columnLower, "column lower bounds");
}
SEXP getColUpper(SEXP h) {
    return getDoubles(h, Clp_numberColumns, Clp_columnUpper, "column upper bounds");
}
