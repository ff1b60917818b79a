// The call frame shared by every entry point: the guard, argument conversions,
// the three result shapes, and the boundary that keeps C++ exceptions out of R.
//
// Rf_error unwinds with longjmp, so nothing here keeps an object with a
// destructor alive on a path that can raise an R error.
#ifndef VARNOK_FRAME_H
#define VARNOK_FRAME_H

#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>

#include <Clp_C_Interface.h>
#include <CoinError.hpp>

#include "Varnok.h"

class ClpSimplex;

// The handle tag, the symbol TYPE_CLP_PROB once initCLP has run.
extern SEXP clpProbTag;

// Returns the model behind a problem handle, or raises the guard's R error.
Clp_Simplex *guard(SEXP h);

// The C++ model behind the C interface's record, or an R error.
ClpSimplex *cppModel(Clp_Simplex *m);

// Describes the exception being handled; called only inside a catch block.
void describeException(char *msg, size_t size);

// Runs one call into Clp. A C++ exception that escapes Clp is caught here, its
// message kept in a buffer, and the R error raised only once the handler has
// closed, so no exception object is alive when R unwinds.
template <class F>
auto clpCall(F &&f) -> decltype(f()) {
    char msg[512];
    try {
        return f();
    } catch (...) {
        describeException(msg, sizeof msg);
    }
    Rf_error("%s", msg);
}

// As clpCall, for a call after which the caller must release memory before
// any R error: returns false with the message in msg when Clp threw.
template <class F>
bool clpTry(F &&f, char *msg, size_t size) {
    try {
        f();
        return true;
    } catch (...) {
        describeException(msg, size);
    }
    return false;
}

// This Clp build keeps its assertions, and a few models and files make one
// fail (the barrier on some unbounded problems, a damaged saved model), which
// would abort the R process. runTrapped runs f with SIGABRT turned into a jump
// back to it, and returns false when Clp aborted. Clp's frames are then
// abandoned half-way, so the model they leave must never be touched again:
// abandonModel detaches it from its handle and leaks it rather than delete it.
extern sigjmp_buf abortJump;
void armAbortTrap(struct sigaction *previous);
void disarmAbortTrap(const struct sigaction *previous);
void abandonModel(SEXP h);

template <class F>
bool runTrapped(F &&f) {
    struct sigaction previous;
    armAbortTrap(&previous);
    if (sigsetjmp(abortJump, 1) != 0) {
        disarmAbortTrap(&previous);
        return false;
    }
    f();
    disarmAbortTrap(&previous);
    return true;
}

// Runs one call into Clp under both the abort trap and the exception boundary.
enum class ClpOutcome { done, threw, aborted };
template <class F>
ClpOutcome runGuarded(F &&f, char *msg, size_t size) {
    bool ok = true;
    if (!runTrapped([&] { ok = clpTry(f, msg, size); })) return ClpOutcome::aborted;
    return ok ? ClpOutcome::done : ClpOutcome::threw;
}

// Keeps Clp's row and column name lists as long as the model's rows and
// columns after Clp replaced the problem (loads, reads, restores), where it can
// leave them out of step. After a restore, a list that Clp left twice as long
// with the saved names in its second half is put back as it was saved. Names
// missing from a list get Clp's default names, or, without fillDefaults (after
// a failed restore, whose counts come from a file that may not be Clp's), the
// model loses its names.
void keepNamesInStep(Clp_Simplex *m, bool restored, bool fillDefaults = true);

// Argument conversions.
inline int asInt(SEXP x) { return Rf_asInteger(x); }
inline double *realData(SEXP x) { return REAL(x); }
inline int *intData(SEXP x) { return INTEGER(x); }

// Element 0 of a character vector. A value with no element 0 is refused here,
// before it can reach STRING_ELT.
inline SEXP stringElt0(SEXP x, const char *what) {
    if (TYPEOF(x) != STRSXP || XLENGTH(x) < 1)
        Rf_error("%s must be a character vector with at least one element", what);
    return STRING_ELT(x, 0);
}
inline const char *stringArg(SEXP x, const char *what) { return R_CHAR(stringElt0(x, what)); }

// Result shapes.
inline SEXP scalar(int v) { return Rf_ScalarInteger(v); }
inline SEXP scalar(double v) { return Rf_ScalarReal(v); }

// Array copy: one pass from Clp's array into a vector allocated at its final
// length. A positive count with no array behind it (a model left incomplete by
// a failed restore) is an R error, never a read through a null pointer.
template <int RTYPE, class T>
SEXP copyArray(const T *p, int n, const char *what) {
    if (n < 0) n = 0;
    if (n > 0 && p == nullptr)
        Rf_error("the model holds no %s for its %d entries (was a restore incomplete?)", what, n);
    SEXP v = Rf_protect(Rf_allocVector(RTYPE, n));
    if (n > 0) {
        if constexpr (RTYPE == REALSXP)
            std::memcpy(REAL(v), p, sizeof(double) * (size_t)n);
        else
            std::memcpy(INTEGER(v), p, sizeof(int) * (size_t)n);
    }
    Rf_unprotect(1);
    return v;
}
inline SEXP copyReal(const double *p, int n, const char *what) {
    return copyArray<REALSXP>(p, n, what);
}
inline SEXP copyInt(const int *p, int n, const char *what) { return copyArray<INTSXP>(p, n, what); }

// The array copy of a getter: the count first, then the array, each from Clp.
using CountFn = int (*)(Clp_Simplex *);
using DoubleArrayFn = double *(*)(Clp_Simplex *);
inline SEXP getDoubles(SEXP h, CountFn count, DoubleArrayFn array, const char *what) {
    Clp_Simplex *m = guard(h);
    int n = count(m);
    return copyReal(array(m), n, what);
}

// Whether Clp holds a constraint matrix for the model.
inline bool hasMatrix(Clp_Simplex *m) { return Clp_getVectorStarts(m) != nullptr; }

#endif
