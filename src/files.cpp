// MPS files and Clp's saved models. File problems come back as Clp's result.
#include "checks.h"

SEXP readMPS(SEXP h, SEXP fname, SEXP keepNames, SEXP ignoreErrors) {
    const char *file = stringArg(fname, "the file name");
    Clp_Simplex *m = guard(h);
    int ignore = asInt(ignoreErrors);
    int keep = asInt(keepNames);
    int result = clpCall([&] { return Clp_readMps(m, file, keep, ignore); });
    keepNamesInStep(m, false);
    return scalar(result);
}

SEXP saveModel(SEXP h, SEXP fname) {
    const char *file = stringArg(fname, "the file name");
    Clp_Simplex *m = guard(h);
    // Clp empties the file before it reads the matrix and its last column.
    needMatrix(m, "saveModel");
    if (Clp_numberColumns(m) < 1) Rf_error("saveModel needs a model with at least one column");
    return scalar(clpCall([&] { return Clp_saveModel(m, file); }));
}

SEXP restoreModel(SEXP h, SEXP fname) {
    const char *file = stringArg(fname, "the file name");
    Clp_Simplex *m = guard(h);
    int result = clpCall([&] { return Clp_restoreModel(m, file); });
    keepNamesInStep(m, result == 0);
    return scalar(result);
}
