// Checks on input that would make Clp read or write outside an array, or
// crash. Each raises an R error before Clp is called, so the model is left
// as it was, and none costs more than one pass over its input.
#ifndef VARNOK_CHECKS_H
#define VARNOK_CHECKS_H

#include "frame.h"

inline void needCount(int n, const char *what) {
    if (n == NA_INTEGER) Rf_error("%s is NA", what);
    if (n < 0) Rf_error("%s is %d; it must be 0 or more", what, n);
}

inline void needLength(SEXP v, R_xlen_t n, const char *what) {
    if (XLENGTH(v) < n)
        Rf_error("%s has %lld elements; %lld are needed", what, (long long)XLENGTH(v),
                 (long long)n);
}

// Starts of a compressed matrix with n vectors: n + 1 entries, the first 0,
// never decreasing. Returns the number of entries they describe.
inline int checkStarts(SEXP sv, const int *s, int n, const char *what) {
    needLength(sv, (R_xlen_t)n + 1, what);
    if (s[0] != 0) Rf_error("%s must begin with 0, not %d", what, s[0]);
    for (int i = 0; i < n; i++)
        if (s[i + 1] < s[i]) Rf_error("%s decrease at position %d (%d after %d)", what, i + 2,
                                      s[i + 1], s[i]);
    return s[n];
}

[[noreturn]] inline void badIndex(int i, int k, int bound, const char *what) {
    if (i == NA_INTEGER) Rf_error("%s: NA at position %d", what, k + 1);
    Rf_error("%s: index %d at position %d is outside 0 to %d", what, i, k + 1, bound - 1);
}

inline void checkRange(const int *ind, int len, int bound, const char *what) {
    for (int k = 0; k < len; k++)
        if (ind[k] < 0 || ind[k] >= bound) badIndex(ind[k], k, bound, what);
}

// Indices in range and all different; the marks live until the call returns.
inline void checkDistinct(const int *ind, int len, int bound, const char *what) {
    char *seen = (char *)R_alloc((size_t)(bound > 0 ? bound : 1), 1);
    std::memset(seen, 0, (size_t)(bound > 0 ? bound : 1));
    for (int k = 0; k < len; k++) {
        int i = ind[k];
        if (i < 0 || i >= bound) badIndex(i, k, bound, what);
        if (seen[i]) Rf_error("%s: index %d is repeated", what, i);
        seen[i] = 1;
    }
}

inline void needArray(const void *p, int n, const char *what) {
    if (n > 0 && p == nullptr)
        Rf_error("the model holds no %s for its %d entries (was a restore incomplete?)", what, n);
}

// The five bound and objective arrays behind positive counts; a restore of a
// file whose array is stored empty leaves the counts without them.
inline void needProblemArrays(Clp_Simplex *m) {
    int rows = Clp_numberRows(m), cols = Clp_numberColumns(m);
    needArray(Clp_columnLower(m), cols, "column lower bounds");
    needArray(Clp_columnUpper(m), cols, "column upper bounds");
    needArray(Clp_objective(m), cols, "objective coefficients");
    needArray(Clp_rowLower(m), rows, "row lower bounds");
    needArray(Clp_rowUpper(m), rows, "row upper bounds");
}

// The four solution arrays, which Clp grows and shrinks with the model.
inline void needSolutionArrays(Clp_Simplex *m) {
    int rows = Clp_numberRows(m), cols = Clp_numberColumns(m);
    needArray(Clp_primalColumnSolution(m), cols, "column solution");
    needArray(Clp_dualColumnSolution(m), cols, "reduced costs");
    needArray(Clp_primalRowSolution(m), rows, "row solution");
    needArray(Clp_dualRowSolution(m), rows, "row duals");
}

inline void needMatrix(Clp_Simplex *m, const char *op) {
    if (!hasMatrix(m)) Rf_error("%s needs a constraint matrix; load a problem first", op);
}

#endif
