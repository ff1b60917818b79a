// Model sizes and the constraint matrix as Clp stores it. A model without a
// matrix (new, or only resized) reads as one whose matrix is empty.
#include "frame.h"

static SEXP zeros(int n) {
    if (n < 0) n = 0;
    SEXP v = Rf_allocVector(INTSXP, n);
    if (n > 0) std::memset(INTEGER(v), 0, sizeof(int) * (size_t)n);
    return v;
}

static int numElements(Clp_Simplex *m) { return hasMatrix(m) ? Clp_getNumElements(m) : 0; }

SEXP getNumRows(SEXP h) { return scalar(Clp_numberRows(guard(h))); }
SEXP getNumCols(SEXP h) { return scalar(Clp_numberColumns(guard(h))); }
SEXP getNumNnz(SEXP h) { return scalar(numElements(guard(h))); }

SEXP getVecStart(SEXP h) {
    Clp_Simplex *m = guard(h);
    int n = Clp_numberColumns(m) + 1;
    const int *p = Clp_getVectorStarts(m);
    if (p == nullptr) return zeros(n);
    return copyInt(p, n, "column starts");
}

SEXP getVecLen(SEXP h) {
    Clp_Simplex *m = guard(h);
    int n = Clp_numberColumns(m);
    if (!hasMatrix(m)) return zeros(n);
    return copyInt(Clp_getVectorLengths(m), n, "column lengths");
}

SEXP getInd(SEXP h) {
    Clp_Simplex *m = guard(h);
    int n = numElements(m);
    return copyInt(n > 0 ? Clp_getIndices(m) : nullptr, n, "row indices");
}

SEXP getNnz(SEXP h) {
    Clp_Simplex *m = guard(h);
    int n = numElements(m);
    return copyReal(n > 0 ? Clp_getElements(m) : nullptr, n, "matrix values");
}
