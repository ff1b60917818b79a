// Log level, scaling, printing and the version of Clp built against.
#include <ClpConfig.h>

#include "checks.h"

SEXP setLogLevel(SEXP h, SEXP level) {
    Clp_Simplex *m = guard(h);
    int v = asInt(level);
    Clp_setLogLevel(m, v);
    return R_NilValue;
}

SEXP getLogLevel(SEXP h) { return scalar(Clp_logLevel(guard(h))); }

SEXP scaleModel(SEXP h, SEXP mode) {
    Clp_Simplex *m = guard(h);
    int v = asInt(mode);
    clpCall([&] { Clp_scaling(m, v); });
    return R_NilValue;
}

SEXP getScaleFlag(SEXP h) { return scalar(Clp_scalingFlag(guard(h))); }

// Clp prints the matrix, then every bound and objective entry, without testing
// that any of them exists.
SEXP printModel(SEXP h, SEXP prefix) {
    const char *pfx = stringArg(prefix, "the prefix");
    Clp_Simplex *m = guard(h);
    needMatrix(m, "printModel");
    needProblemArrays(m);
    clpCall([&] { Clp_printModel(m, pfx); });
    return R_NilValue;
}

SEXP version(void) { return Rf_mkString(CLP_VERSION); }
