// MPS files and Clp's saved models. File problems come back as Clp's result.
#include <ClpDualRowSteepest.hpp>
#include <ClpPrimalColumnSteepest.hpp>
#include <ClpSimplex.hpp>

#include "checks.h"

// Clp formats a file it cannot open into its fixed 1000-byte message buffer,
// so a longer name would overflow it.
static const int longestFileName = 900;

// A read or restore that leaves the model without names keeps the old name
// lists when the counts match; rowName would then hand back names of the
// problem that was replaced.
static void dropStaleNames(Clp_Simplex *m, int lengthBefore) {
    if (lengthBefore > 0 && Clp_lengthNames(m) == 0) Clp_dropNames(m);
}

SEXP readMPS(SEXP h, SEXP fname, SEXP keepNames, SEXP ignoreErrors) {
    const char *file = stringArg(fname, "the file name");
    Clp_Simplex *m = guard(h);
    if (std::strlen(file) > (size_t)longestFileName)
        Rf_error("readMPS takes file names of at most %d bytes", longestFileName);
    int ignore = asInt(ignoreErrors);
    int keep = asInt(keepNames);
    int before = Clp_lengthNames(m);
    int result = clpCall([&] { return Clp_readMps(m, file, keep, ignore); });
    dropStaleNames(m, before);
    keepNamesInStep(m, false);
    return scalar(result);
}

SEXP saveModel(SEXP h, SEXP fname) {
    const char *file = stringArg(fname, "the file name");
    Clp_Simplex *m = guard(h);
    // Clp empties the file before it reads the matrix and its last column.
    needMatrix(m, "saveModel");
    if (Clp_numberColumns(m) < 1) Rf_error("saveModel needs a model with at least one column");
    // Clp aborts on name lists out of step with the counts. Every change keeps
    // them in step; this costs a comparison and makes sure before Clp would abort.
    keepNamesInStep(m, false);
    return scalar(clpCall([&] { return Clp_saveModel(m, file); }));
}

// The settings Clp takes from a saved model's header before it checks the rest
// of the file. A failed restore gets the model's own back: those of a file
// that saveModel did not write are whatever its bytes say, and a later solve
// would trip Clp's assertions on them.
struct Settings {
    double direction, dualBound, infeasibilityCost, dbl[ClpLastDblParam];
    int ints[ClpLastIntParam], algorithm, scaling;
    unsigned int options;
};

static void takeSettings(const ClpSimplex *cm, Settings &s) {
    s.direction = cm->optimizationDirection();
    s.dualBound = cm->dualBound();
    s.infeasibilityCost = cm->infeasibilityCost();
    for (int k = 0; k < ClpLastDblParam; k++) cm->getDblParam(ClpDblParam(k), s.dbl[k]);
    for (int k = 0; k < ClpLastIntParam; k++) cm->getIntParam(ClpIntParam(k), s.ints[k]);
    s.algorithm = cm->algorithm();
    s.scaling = cm->scalingFlag();
    s.options = cm->specialOptions();
}

static void putSettings(ClpSimplex *cm, const Settings &s) {
    cm->setOptimizationDirection(s.direction);
    cm->setDualBound(s.dualBound);
    cm->setInfeasibilityCost(s.infeasibilityCost);
    for (int k = 0; k < ClpLastDblParam; k++) cm->setDblParam(ClpDblParam(k), s.dbl[k]);
    for (int k = 0; k < ClpLastIntParam; k++) cm->setIntParam(ClpIntParam(k), s.ints[k]);
    cm->setAlgorithm(s.algorithm);
    cm->scaling(s.scaling);
    cm->setSpecialOptions(s.options);
}

SEXP restoreModel(SEXP h, SEXP fname) {
    const char *file = stringArg(fname, "the file name");
    Clp_Simplex *m = guard(h);
    int before = Clp_lengthNames(m);
    ClpSimplex *cm = cppModel(m);
    Settings own;
    takeSettings(cm, own);
    int result = 0;
    char msg[512];
    // Clp trusts the file to be one saveModel wrote; a damaged one can make
    // it throw or abort half-way through its own arrays, and the model can
    // then no longer be trusted, not even to be deleted.
    ClpOutcome outcome = runGuarded([&] { result = Clp_restoreModel(m, file); }, msg, sizeof msg);
    if (outcome != ClpOutcome::done) {
        abandonModel(h);
        Rf_error("%s; the file is not one saveModel wrote, and the model has been detached from "
                 "its handle",
                 outcome == ClpOutcome::aborted
                     ? "Clp aborted the restore on a failed internal check (its message is above)"
                     : msg);
    }
    dropStaleNames(m, before);
    // Also after a restore cut short: the names come before the matrix in the
    // file and may have been read whole.
    keepNamesInStep(m, true, result == 0);
    if (result != 0) {
        clpCall([&] { putSettings(cm, own); });
        // Clp drops the pivot choices before it reads and makes new ones only
        // after a complete read; every later solve or save goes through them.
        if (cm->dualRowPivot() == nullptr)
            clpCall([&] {
                ClpDualRowSteepest steepest;
                cm->setDualRowPivotAlgorithm(steepest);
            });
        if (cm->primalColumnPivot() == nullptr)
            clpCall([&] {
                ClpPrimalColumnSteepest steepest;
                cm->setPrimalColumnPivotAlgorithm(steepest);
            });
    }
    return scalar(result);
}
