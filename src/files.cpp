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
    // Clp aborts on name lists out of step with the counts, which a shrinking
    // resize leaves behind.
    keepNamesInStep(m, false);
    return scalar(clpCall([&] { return Clp_saveModel(m, file); }));
}

SEXP restoreModel(SEXP h, SEXP fname) {
    const char *file = stringArg(fname, "the file name");
    Clp_Simplex *m = guard(h);
    int before = Clp_lengthNames(m);
    ClpSimplex *cm = cppModel(m);
    unsigned int options = cm->specialOptions();
    int scaling = Clp_scalingFlag(m);
    int result = 0;
    char msg[512];
    if (!clpTry([&] { result = Clp_restoreModel(m, file); }, msg, sizeof msg)) {
        // Clp stopped half-way through its own arrays: the model can no longer
        // be trusted, not even to be deleted, so the handle gets a new one.
        int level = Clp_logLevel(m);
        Clp_Simplex *fresh = clpCall([] { return Clp_newModel(); });
        Clp_setLogLevel(fresh, level);
        R_SetExternalPtrAddr(h, fresh);
        Rf_error("%s; the file is not one saveModel wrote, and the handle now holds a new model",
                 msg);
    }
    dropStaleNames(m, before);
    // Also after a restore cut short: the names come before the matrix in the
    // file and may have been read whole.
    keepNamesInStep(m, true);
    if (result != 0) {
        // Clp takes its settings from the file before it checks the file; the
        // internal options and a scaling mode out of range, from a file that
        // saveModel did not write, would abort a later solve.
        cm->setSpecialOptions(options);
        int read = Clp_scalingFlag(m);
        if (read < 0 || read > 5) clpCall([&] { Clp_scaling(m, scaling); });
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
