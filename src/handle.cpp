// The problem handle: its tag, the guard, the finalizer and the handle entry points.
#include <ClpSimplex.hpp>

#include "frame.h"

SEXP clpProbTag = nullptr;

static bool isTagged(SEXP x) {
    return TYPEOF(x) == EXTPTRSXP && clpProbTag != nullptr && R_ExternalPtrTag(x) == clpProbTag;
}

Clp_Simplex *guard(SEXP h) {
    if (TYPEOF(h) == EXTPTRSXP && R_ExternalPtrAddr(h) == nullptr)
        Rf_error("You passed a nil value!");
    if (!isTagged(h)) Rf_error("You must pass a clp problem!");
    return static_cast<Clp_Simplex *>(R_ExternalPtrAddr(h));
}

// Clears the address before deleting, so a second release finds nothing.
static void releaseModel(SEXP h) {
    Clp_Simplex *m = static_cast<Clp_Simplex *>(R_ExternalPtrAddr(h));
    if (m == nullptr) return;
    R_ClearExternalPtr(h);
    Clp_deleteModel(m);
}

static void finalizeProb(SEXP h) { releaseModel(h); }

SEXP initCLP(void) {
    clpProbTag = Rf_install("TYPE_CLP_PROB");
    return R_NilValue;
}

SEXP initProb(SEXP name) {
    if (clpProbTag == nullptr) Rf_error("initCLP must run before initProb");
    SEXP a = Rf_protect(Rf_allocVector(STRSXP, 1));
    SET_STRING_ELT(a, 0, stringElt0(name, "the problem's name"));
    SEXP b = Rf_protect(Rf_allocVector(STRSXP, 1));
    SET_STRING_ELT(b, 0, Rf_mkChar("clp_ptr"));
    Clp_Simplex *model = clpCall([] { return Clp_newModel(); });
    SEXP h = Rf_protect(R_MakeExternalPtr(model, clpProbTag, R_NilValue));
    R_RegisterCFinalizerEx(h, finalizeProb, TRUE);
    Rf_setAttrib(a, b, h);
    Rf_classgets(a, b);
    Rf_unprotect(3);
    return a;
}

SEXP delProb(SEXP h) {
    if (!isTagged(h)) Rf_error("You must pass a clp problem!");
    releaseModel(h);
    return R_NilValue;
}

SEXP isCLPptr(SEXP x) { return Rf_ScalarLogical(isTagged(x)); }

SEXP isNULLptr(SEXP x) {
    return Rf_ScalarLogical(TYPEOF(x) == EXTPTRSXP && R_ExternalPtrAddr(x) == nullptr);
}

void describeException(char *msg, size_t size) {
    try {
        throw;
    } catch (const CoinError &e) {
        std::snprintf(msg, size, "Clp failed in %s::%s: %s", e.className().c_str(),
                      e.methodName().c_str(), e.message().c_str());
    } catch (const std::exception &e) {
        std::snprintf(msg, size, "Clp failed: %s", e.what());
    } catch (...) {
        std::snprintf(msg, size, "Clp failed with an unknown C++ exception");
    }
}

// Clp's C interface keeps its C++ model as the first member of its record.
// What no C function reaches (the name lists, the pivot choices) is only
// reachable there; the user pointer, visible from both sides, confirms the
// layout before use.
ClpSimplex *cppModel(Clp_Simplex *m) {
    static char probe;
    ClpSimplex *cm = *reinterpret_cast<ClpSimplex *const *>(m);
    void *saved = Clp_getUserPointer(m);
    Clp_setUserPointer(m, &probe);
    bool same = cm != nullptr && cm->getUserPointer() == &probe;
    Clp_setUserPointer(m, saved);
    if (!same) Rf_error("this build of Clp keeps its model where Varnok cannot reach it");
    return cm;
}

sigjmp_buf abortJump;
static volatile sig_atomic_t trapping = 0;

extern "C" void onAbort(int) {
    if (trapping) siglongjmp(abortJump, 1);
}

void armAbortTrap(struct sigaction *previous) {
    struct sigaction trap;
    std::memset(&trap, 0, sizeof trap);
    trap.sa_handler = onAbort;
    sigemptyset(&trap.sa_mask);
    sigaction(SIGABRT, &trap, previous);
    trapping = 1;
}

void disarmAbortTrap(const struct sigaction *previous) {
    trapping = 0;
    sigaction(SIGABRT, previous, nullptr);
}

void abandonModel(SEXP h) { R_ClearExternalPtr(h); }
